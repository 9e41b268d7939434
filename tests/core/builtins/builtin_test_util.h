// Support of the built-in verb tests: the configuration and the standard result cells are put back
// after each test, and a runtime-error service records errors and lets the test answer them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/runtime_error.h"
#include "core/values/standard_cells.h"
#include "tests/core/values/value_test_util.h"
#include "tests/support/scoped_services.h"
#include "tests/support/scoped_settings.h"

class BuiltinTest : public ::testing::Test {
protected:
    BuiltinTest() { services_.RuntimeErrors(&errors_); }
    void SetUp() override { standard_nouns_reset(); }
    void TearDown() override { standard_nouns_reset(); }

    // Both number forms, for tests that run in each.
    static constexpr BYTE kForms[] = {0, 1};
    static BYTE form_type() { return g_runtime_config.math_float == 1 ? VALUE_DOUBLE : VALUE_BCD; }

    // Answers the next runtime errors by writing `text` into the failing cell (the user's
    // correction in the error dialog).
    void answer_with(const char* text) {
        errors_.answer = [text](int, ValueCell* cell) {
            cell->type = VALUE_TEXT;
            cell->length = static_cast<DWORD>(std::strlen(text));
            value_fit_buffer(cell);
            std::memcpy(cell->buffer, text, cell->length);
        };
    }

    ScopedSettings config_;
    ScriptedRuntimeErrorService errors_;
    ScopedCoreServices services_;
};
