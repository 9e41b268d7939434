// Calling the element built-ins as the interpreter does while a form runs: through their rows of the built-in
// verb table, with the running form's element record and cells of the given texts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/core/values/value_test_util.h"
#include "tests/forms/runtime/form_run_fixture.h"

// The running form's element of that number, as the interpreter hands it to a built-in.
inline ElementRecord* running_element(DWORD number) {
    return &form_run_state().currentForm->Form()->elements[number];
}

// Calls a row with the element and cells of the given texts; the cells' texts afterwards.
inline std::vector<std::string> call_element_row(DWORD row, DWORD e, const std::vector<std::string>& values) {
    std::vector<std::unique_ptr<Cell>> cells;
    std::vector<void*> operands{running_element(e)};
    for (const std::string& v : values) {
        cells.push_back(std::make_unique<Cell>(v.c_str()));
        operands.push_back(cells.back()->cell);
    }
    BuiltinVerbTable[row].handler->call(operands.data());
    std::vector<std::string> out;
    for (auto& c : cells)
        out.push_back(shown(*c));
    return out;
}

// The same, giving the last cell's text (the result) or "" without cells.
inline std::string call_element_row_result(DWORD row, DWORD e, const std::vector<std::string>& values) {
    const std::vector<std::string> out = call_element_row(row, e, values);
    return out.empty() ? std::string() : out.back();
}
