// Compiled verb code as the interpreter loads it: the verb record becomes the code of a call frame and
// every operand of it is resolved, which loads the literals and the verbs, nouns, files and forms the
// code names from a vocab of the input's other records. The input is a row of records, each a 16-bit
// length (little-endian) and its bytes; the first is the verb, and record n has the key n + 1.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/values/value_cell.h"
#include "runtime/interp/verb_interpreter.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/fuzz_vocab.h"
#include "tests/support/scoped_runtime_services.h"

namespace {

class InputVocab : public VocabContext {
public:
    bool ReadItemRecord(DWORD key, std::vector<BYTE>* record) override {
        auto it = records.find(key);
        if (it == records.end()) return false;
        *record = it->second;
        return true;
    }
    bool RewriteItemRecord(DWORD, const BYTE*, size_t) override { return false; }
    bool SearchItem(const OemText&, DWORD*, DWORD*) override { return false; }

    std::map<DWORD, std::vector<BYTE>> records;
};

// A copy of a literal read as a text, as statements read their values.
void read_value(ValueCell* cell) {
    const CellPtr copy(value_new());
    value_copy(cell, copy.get());
    value_as_text(copy.get(), 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_open_data_files();
    // The built-in verb table in place, as the program puts it, for the fuzzer's life.
    static ScopedServices services;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputVocab vocab;
    for (DWORD key = 1; size >= 2; ++key) {
        const size_t n = std::min<size_t>(size - 2, size_t(data[0]) | (size_t(data[1]) << 8));
        vocab.records[key].assign(data + 2, data + 2 + n);
        data += 2 + n;
        size -= 2 + n;
    }

    CVerbInterpreter interpreter;
    InterpreterState& state = interpreter_state();
    fuzz_guarded([&] {
        CodeItem* code = interpreter.GetVerbCode(&vocab, 1);
        if (!code) return;
        state.frames.push_back(CallFrame{KindVerb, 0, 1, 0, code, nullptr});
        state.currentCode = code;
        for (DWORD i = 0; i < code->instructionCount; ++i) {
            const ResolvedOperand operand = interpreter.Operand(&vocab, i);
            if (operand.address && operand.target == TARGET_CELL &&
                instruction_kind(code->instructions[i]) == KindLiteral)
                read_value(static_cast<ValueCell*>(operand.address));
            // A form's elements are what element operands after it name.
            if (operand.address && operand.target == TARGET_FORM)
                state.currentForm = static_cast<FormDefinition*>(operand.address);
        }
    });
    state.currentForm = nullptr;
    interpreter.Reset();
    return 0;
}
