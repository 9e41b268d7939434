#include "forms/elements/form_verb_rows.h"

#include <utility>

#include "forms/elements/element_verbs.h"
#include "runtime/builtins/form_verbs.h"

namespace {

// Each row with its handler.
constexpr std::pair<DWORD, const BuiltinHandler*> kRows[] = {
    {51, builtin_handler<&verb_set_progress_range>},
    {91, builtin_handler<&verb_set_progress_position>},
    {234, builtin_handler<&verb_set_element_property>},
    {235, builtin_handler<&verb_get_element_property>},
    {271, builtin_handler<&verb_insert_tab>},
    {272, builtin_handler<&verb_get_current_tab>},
    {273, builtin_handler<&verb_get_element_rectangle>},
    {314, builtin_handler<&verb_select_tab>},
    {336, builtin_handler<&verb_set_element_colour>},
    {359, builtin_handler<&verb_set_selection>},
};

class ElementVerbRows : public FormVerbs {
public:
    const BuiltinHandler* RowHandler(DWORD row) const override {
        for (const auto& [number, handler] : kRows)
            if (number == row) return handler;
        return nullptr;
    }
};

} // namespace

FormVerbs& form_element_verbs() {
    static ElementVerbRows rows;
    return rows;
}
