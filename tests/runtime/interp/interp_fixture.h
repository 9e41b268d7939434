// What the interpreter tests stand on: a vocab of hand-made records kept in memory, a host that
// records what the run asks of the shell and the debugger, built-in handlers that leave a trace,
// and a fixture that puts them in place and cleans the process-wide state up again.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/memory.h"
#include "core/base/message_box.h"
#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "core/standards/standard_lookup.h"
#include "core/util/convert.h"
#include "core/values/standard_cells.h"
#include "core/vocab/vocab_internal.h"
#include "core/vocab/vocab_item.h"
#include "runtime/interp/builtin_table.h"
#include "runtime/interp/verb_interpreter.h"
#include "runtime/terminal/run_interrupt.h"
#include "runtime/terminal/terminal_keys.h"
#include "tests/runtime/interp/verb_assembler.h"
#include "tests/support/scoped_runtime_services.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/test_paths.h"

// Items by key; keys grow like record addresses do.
class MemoryVocab : public VocabContext {
public:
    DWORD Add(const std::vector<BYTE>& record) {
        DWORD key = next_;
        next_ += 0x100;
        records[key] = record;
        return key;
    }
    // Replaces an item's record under the same key (to fill in a verb that names keys added later).
    void Set(DWORD key, const std::vector<BYTE>& record) { records[key] = record; }

    bool ReadItemRecord(DWORD key, std::vector<BYTE>* record) override {
        ++reads[key];
        auto it = records.find(key);
        if (it == records.end()) return false;
        *record = it->second;
        return true;
    }
    bool RewriteItemRecord(DWORD key, const BYTE* record, size_t length) override {
        if (!records.count(key)) return false;
        records[key].assign(record, record + length);
        rewrites.push_back(key);
        return true;
    }
    // The record's kind word and name, as a vocab file reads them from a record's first page.
    bool TellsItemHeaders() const override { return true; }
    bool ReadItemHeader(DWORD key, BYTE header[ITEM_HEADER_SIZE]) override {
        auto it = records.find(key);
        if (it == records.end() || it->second.size() < ITEM_HEADER_SIZE) return false;
        std::memcpy(header, it->second.data(), ITEM_HEADER_SIZE);
        return true;
    }
    bool SearchItem(const OemText& name, DWORD* key, DWORD* kindWord) override {
        for (auto& [k, r] : records) {
            std::string stored(reinterpret_cast<const char*>(r.data() + 4), 32);
            stored.resize(stored.find('\0') == std::string::npos ? 32 : stored.find('\0'));
            if (stored == name.Bytes()) {
                *key = k;
                *kindWord = read_le32(r.data());
                return true;
            }
        }
        return false;
    }

    std::map<DWORD, std::vector<BYTE>> records;
    std::map<DWORD, int> reads;
    std::vector<DWORD> rewrites;

private:
    DWORD next_ = 0x400;
};

class TestHost : public InterpreterHost, public FormDialogRunner {
public:
    void PumpAppMessages() override { ++pumps; }
    bool ShowStopDialog(int code, const std::string& detail) override {
        stops.push_back({code, detail});
        return continueCount-- > 0;
    }
    void ShowWatchedNoun() override { ++watched; }
    void ShowVerbStack() override { ++verbStacks; }
    // A form's dialog runs its initialization verb as an event; a nonzero result closes it.
    INT_PTR RunFormDialog(FormDefinition* form, int* endCode) override {
        ++formsRun;
        *endCode = 0;
        if (form->initEvent.verb) {
            eventResults.push_back(CVerbInterpreter().RunEventVerb(form, form->initEvent.verb));
            *endCode = eventResults.back();
        }
        return 1;
    }
    void CloseOutputFile() override { log.push_back("close output"); }
    void OpenScreenDevice() override { log.push_back("open screen"); }
    struct Stop {
        int code;
        std::string detail;
    };
    std::vector<Stop> stops;
    int continueCount = 0; // how many stops the user continues from
    int pumps = 0;
    int watched = 0;
    int verbStacks = 0;
    int formsRun = 0;
    std::vector<int> eventResults;
    std::vector<std::string> log;
};

// Records every message box.
class RecordedBoxes : public MessageBoxService {
public:
    int Show(const std::string& title, const std::string& text, UINT style) override {
        boxes.push_back({title, text, style});
        return box_default_result(style);
    }
    void Beep(int, UINT) override {}
    struct Box {
        std::string title;
        std::string text;
        UINT style;
    };
    std::vector<Box> boxes;
};

// The trace that the test built-ins write: the text of each value they are given.
inline std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}

inline std::string cell_text(const ValueCell* cell) {
    if (!cell) return "<none>";
    if (cell->type == VALUE_TEXT || cell->type == VALUE_BINARY)
        return std::string(cell->buffer, cell->length);
    return std::to_string(value_to_long(cell));
}

// The value bytes of a noun record holding a text.
inline std::string noun_text(const std::vector<BYTE>& record) {
    if (record.size() < 52) return "<short>";
    return std::string(reinterpret_cast<const char*>(record.data() + 52), read_le32(record.data() + 44));
}

// Built-in stand-ins that the tests put into rows. note_value traces the text of its value.
inline int note_value(ValueCell* a) {
    trace().push_back(cell_text(a));
    return 0;
}
// Appends the text of b to the text of a, in place.
inline int append_text(ValueCell* a, ValueCell* b) {
    std::string joined = cell_text(a) + cell_text(b);
    a->type = VALUE_TEXT;
    a->length = static_cast<DWORD>(joined.size());
    value_fit_buffer(a);
    std::memcpy(a->buffer, joined.data(), joined.size());
    return 0;
}
// The truth of a number.
inline int truth(ValueCell* a) {
    return value_to_long(a) != 0;
}

// Standard numbers used by the tests: real built-ins, and rows that the tests fill with the
// stand-ins above in place of the rows' own handlers.
constexpr DWORD STD_ADD = 14;       // sum = a + b
constexpr DWORD STD_SUBTRACT = 128; // difference = b - a
constexpr DWORD STD_COPY = 35;      // target = source
constexpr DWORD STD_IF = 82;        // a test: a, operator, b
constexpr DWORD STD_JOIN = 90;      // text part 1 = a followed by b
constexpr DWORD STD_SUM = 129, STD_DIFFERENCE = 45, STD_TEXT_PART1 = 81;
constexpr DWORD STD_CURSOR_COLUMN = 36, STD_CURSOR_ROW = 37;
constexpr DWORD STD_NOTE = 46, ROW_NOTE = 30;      // stand-in: note_value
constexpr DWORD STD_DEPTH = 12, ROW_DEPTH = 12;    // stand-in: the frame count
constexpr DWORD STD_APPEND = 105, ROW_APPEND = 82; // stand-in: append_text
constexpr DWORD STD_TRUTH = 76, ROW_TRUTH = 58;    // stand-in: truth, a test-and-return (kind 9)

inline int note_depth() {
    trace().push_back("depth " + std::to_string(interpreter_state().frames.size()));
    return 0;
}

class InterpTest : public ::testing::Test {
protected:
    ScopedBuiltinHandler note_{ROW_NOTE, builtin_handler<&note_value>};
    ScopedBuiltinHandler depth_{ROW_DEPTH, builtin_handler<&note_depth>};
    ScopedBuiltinHandler append_{ROW_APPEND, builtin_handler<&append_text>};
    ScopedBuiltinHandler truth_{ROW_TRUTH, builtin_handler<&truth>};

    void SetUp() override {
        services_.InterpreterHost(&host).FormDialogs(&host).ProgramVocab(&vocab);
        trace().clear();
        standard_nouns_reset();
        InterruptCounter = 0;
        settings_.emplace();
        g_app_settings.writeNounsBack = 0;
        services_.MessageBoxes(&boxes);
        // As at the start of the process: no run has given a vocab context yet.
        interpreter_state().runContext = nullptr;
    }
    void TearDown() override {
        CVerbInterpreter().Reset();
        interpreter_state().runContext = nullptr;
        TerminalSetKeySource(nullptr);
        standard_nouns_reset();
        run_requests().nounWatchStyle = 0;
        run_interrupt_state().breakRequest = 0;
        CMessageFile().Close();
        CStandardLookup::CloseStandardsFile();
        settings_.reset();
    }
    // Opens the message file and the standards file that the build made from the data sources.
    void OpenDataFiles() {
        g_app_settings.messageDir = test_data_dir();
        g_app_settings.programDir = test_data_dir();
        ASSERT_EQ(CMessageFile().Open(), 1);
        ASSERT_TRUE(CStandardLookup().OpenStandardsFile());
    }

    // Runs the verb with this key as a run by name does: a starter calling it, then the reset.
    int RunVerb(DWORD key, CVerbInterpreter* interpreter = nullptr) {
        CVerbInterpreter local;
        CVerbInterpreter& in = interpreter ? *interpreter : local;
        CodeItemPtr starter(code_item_new_single(INSTRUCTION_STATEMENT | KindVerb, key));
        in.InitFrameStack(starter.get());
        int result = in.Run(&vocab);
        in.Reset();
        return result;
    }

    // Runs a verb without the final reset, so that the caches can be looked at; EndRun resets.
    int RunKeepingCaches(DWORD key) {
        starter_.reset(code_item_new_single(INSTRUCTION_STATEMENT | KindVerb, key));
        CVerbInterpreter in;
        in.InitFrameStack(starter_.get());
        return in.Run(&vocab);
    }
    void EndRun() {
        CVerbInterpreter().Reset();
        starter_.reset();
    }

    MemoryVocab vocab;
    TestHost host;
    RecordedBoxes boxes;
    CodeItemPtr starter_;
    std::optional<ScopedSettings> settings_;
    ScopedServices services_;
};

// Shorthands of the tests' verbs.
inline VerbAssembler& note(VerbAssembler& v, const char* text) {
    return v.Builtin(STD_NOTE).Text(text);
}

// Records of forms and files, packed by the vocab store from items made here.
inline std::vector<BYTE> packed(VocabItem* item) {
    DWORD length = 0;
    BYTE* record = PackVocabItem(item, &length);
    std::vector<BYTE> r(record, record + length);
    mem_free(record);
    return r;
}

inline std::vector<BYTE> FormRecord(DWORD objects, DWORD initializationVerb) {
    VocabItem* item = NewVocabItem(ITEM_USER_FORM);
    item_set_name(item->name, "FORM", 4);
    FormDefinition& form = item->form;
    cell_array_free(form.objectNames, 0);
    cell_array_free(form.objectPrompts, 0);
    form.objectNames = cell_array_new(objects);
    form.objectPrompts = cell_array_new(objects);
    form.objectCount = objects;
    form.initEvent.verb = initializationVerb;
    return packed(item);
}

struct FileOperand {
    DWORD kind;
    DWORD operand;
};

inline std::vector<BYTE> FileRecord(const std::string& name, const std::string& shortName, BYTE fileMode,
                                    const std::vector<FileOperand>& operands, DWORD literals = 0,
                                    const std::string& table = "", const std::string& dsn = "") {
    VocabItem* item = NewVocabItem(ITEM_USER_FILE);
    item_set_name(item->name, name.data(), name.size());
    FileItemPart& f = item->file;
    std::memcpy(f.shortName, shortName.data(), std::min<size_t>(shortName.size(), FILE_SHORT_NAME_SIZE));
    f.handle.fileMode = fileMode;
    mem_free(f.operands);
    f.operands = static_cast<VerbInstruction*>(mem_alloc(sizeof(VerbInstruction) * (operands.size() + 1)));
    for (size_t i = 0; i < operands.size(); ++i)
        f.operands[i] = {operands[i].kind, operands[i].operand};
    f.operandCount = static_cast<DWORD>(operands.size());
    cell_array_free(f.literals, 0);
    f.literals = cell_array_new(literals);
    f.literalCount = literals;
    CConvert().TextToValue(f.sqlTableName, table);
    CConvert().TextToValue(f.sqlDsnFileName, dsn);
    return packed(item);
}
