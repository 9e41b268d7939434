// Helpers of the vocab text tests: statement lines joined by the word separator, verb blocks, and
// the code of stored verbs.
#pragma once

#include <string>
#include <vector>

#include "core/vocab/noun_record.h"
#include "core/vocab/vocab.h"
#include "tests/core/vocab/open_vocab_fixture.h"
#include "tests/core/vocab/vocab_test_util.h"
#include "tests/support/scoped_runtime_services.h"
#include "tools/vocabtext/vocab_text.h"

// One statement line: the words joined by 0xFF, ended by CR LF.
inline std::string Line(std::initializer_list<std::string> words) {
    std::string line;
    bool first = true;
    for (const std::string& w : words) {
        if (!first) line += '\xFF';
        line += w;
        first = false;
    }
    return line + "\r\n";
}

// A verb block without objects, ended by an empty line.
inline std::string VerbBlock(const std::string& name, const std::string& body) {
    return "verb=" + name + "\r\nnumber of objects=0\r\n" + body + "\r\n";
}

class VocabTextTest : public OpenVocabTest {
protected:
    // An instruction as a test expects it: the key is the address of the item named, when one is.
    struct Expected {
        DWORD kind;
        DWORD key;
        const char* item = nullptr;
    };

    // Imports the text; true when a block failed.
    bool Import(const std::string& text) {
        CVocabText importer;
        const bool failed = importer.Import(text);
        result_ = importer.m_result;
        return failed;
    }

    // The instructions of the verb of that name, as stored (jumps by instruction index).
    std::vector<VerbInstruction> StoredCode(const std::string& name) {
        const std::vector<BYTE> record = Record(Find(name));
        std::vector<VerbInstruction> code;
        if (record.size() < VERB_RECORD_FIXED) return code;
        const DWORD n = read_le32(&record[36]);
        for (DWORD i = 0; i < n && VERB_RECORD_FIXED + 8 * (i + 1) <= record.size(); ++i)
            code.push_back({read_le32(&record[VERB_RECORD_FIXED + 8 * i]),
                            read_le32(&record[VERB_RECORD_FIXED + 8 * i + 4])});
        return code;
    }

    std::vector<VerbInstruction> Resolve(const std::vector<Expected>& expected) {
        std::vector<VerbInstruction> code;
        for (const Expected& e : expected)
            code.push_back({e.kind, e.item ? Find(e.item) : e.key});
        return code;
    }

    static std::string Show(const std::vector<VerbInstruction>& code) {
        std::string text;
        for (const VerbInstruction& in : code)
            text += "{" + std::to_string(in.kind) + "," + std::to_string(in.operand) + "} ";
        return text;
    }

    // The value of a noun as the vocab stores it: texts as they are, numbers as integers.
    std::string Noun(const std::string& name) {
        const std::vector<BYTE> record = Record(Find(name));
        ValueCell cell;
        value_init(&cell);
        value_set_empty_text(&cell);
        std::string value = "<none>";
        if (noun_record_value(record.data(), record.size(), &cell))
            value = cell.type == VALUE_TEXT ? std::string(cell.buffer, cell.length)
                                            : std::to_string(value_to_long(&cell));
        value_free_buffer(&cell);
        return value;
    }

    std::string result_;
    // The runtime's services a test puts in place (the core's are the store fixture's).
    ScopedServices runtimeServices_;
};

constexpr DWORD S = INSTRUCTION_STATEMENT;
