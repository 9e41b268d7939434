// What the item editor tests stand on: a fresh vocab with the message and standards files, a headless
// terminal of 25 rows by 80 columns, scripted keys, scripted answers of the editor's dialogs, and helpers
// that type statements as keys and read back what the vocab holds.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/vocab/vocab_internal.h"
#include "forms/creator/item_creator.h"
#include "runtime/terminal/headless_terminal_view.h"
#include "runtime/terminal/terminal.h"
#include "runtime/terminal/terminal_keys.h"
#include "runtime/walker/verb_code_walker.h"
#include "tests/runtime/input/field_fixture.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"
#include "tools/editor/editor_dialogs.h"
#include "tools/editor/item_editor.h"
#include "tools/editor/item_editor_loop.h"
#include "tools/host/tool_host.h"

// The editor's dialogs answered from queues; each question asked is recorded.
class ScriptedEditorDialogs : public ItemEditorDialogs {
public:
    SaveAnswer SaveQuestion(bool eventVerb) override {
        asked.push_back(eventVerb ? "save event verb" : "save");
        if (saveAnswers.empty()) return SaveAnswer();
        const SaveAnswer answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    int LineNumber(const std::string& prompt) override {
        asked.push_back("line: " + prompt);
        if (lineNumbers.empty()) return -1;
        const int line = lineNumbers.front();
        lineNumbers.pop_front();
        return line;
    }
    bool NewName(const std::string& prompt, const std::string& oldName, std::string* newName) override {
        asked.push_back("name: " + prompt + " / " + oldName);
        if (names.empty()) return false;
        *newName = names.front();
        names.pop_front();
        return true;
    }
    bool EditHeader(FileHandle*, VocabItem*, const std::string& caption) override {
        asked.push_back("header: " + caption);
        return true;
    }

    std::deque<SaveAnswer> saveAnswers;
    std::deque<int> lineNumbers;
    std::deque<std::string> names;
    std::vector<std::string> asked;
};

// A key of the scripted keys that types nothing: the screen as it stands is kept in `Snapshots()`.
constexpr int KEY_SNAPSHOT = -2;

class ItemEditorTest : public VocabTextTest {
protected:
    void SetUp() override {
        VocabTextTest::SetUp();
        view_ = std::make_unique<HeadlessTerminalView>(25, 80);
        TerminalCreate(view_.get(), 25, 80, 0, 7);
        static const TerminalKeySource source{&WaitOrSnapshot, &ScriptedKeys::Poll};
        TerminalSetKeySource(&source);
        ScriptedKeys::keys().clear();
        ScriptedKeys::view() = view_.get();
        Snapshots().clear();
        runtimeServices_.ToolHost(&host_);
    }
    void TearDown() override {
        FreeVocabItem(BlockBuffer());
        BlockBuffer() = nullptr;
        ScriptedKeys::view() = nullptr;
        ScriptedKeys::keys().clear();
        TerminalSetKeySource(nullptr);
        TerminalDestroy();
        VocabTextTest::TearDown();
    }

    static std::vector<std::string>& Snapshots() {
        static std::vector<std::string> screens;
        return screens;
    }
    static std::string ScreenText() {
        std::string text;
        for (int r = 0; r < 25; ++r) {
            std::string row = ScriptedKeys::view()->RowText(r);
            text += row.substr(0, row.find_last_not_of(' ') + 1) + "\n";
        }
        return text;
    }
    static int WaitOrSnapshot() {
        for (;;) {
            if (ScriptedKeys::keys().empty() || ScriptedKeys::keys().front() != KEY_SNAPSHOT)
                return ScriptedKeys::Wait();
            ScriptedKeys::keys().pop_front();
            Snapshots().push_back(ScreenText());
        }
    }

    // A text typed as keys, each character one key.
    static std::vector<int> Text(const std::string& text) {
        std::vector<int> keys;
        for (char c : text)
            keys.push_back(static_cast<BYTE>(c));
        return keys;
    }
    // Words typed one after another, each ended by Enter.
    static std::vector<int> Words(std::initializer_list<std::string> words) {
        std::vector<int> keys;
        for (const std::string& word : words) {
            const std::vector<int> typed = Text(word);
            keys.insert(keys.end(), typed.begin(), typed.end());
            keys.push_back(EDITOR_KEY_ENTER);
        }
        return keys;
    }
    static std::vector<int> Keys(std::initializer_list<std::vector<int>> parts) {
        std::vector<int> keys;
        for (const std::vector<int>& part : parts)
            keys.insert(keys.end(), part.begin(), part.end());
        return keys;
    }

    // A new empty verb; its record address.
    DWORD NewVerb(const std::string& name) { return CItemCreator().CreateUserVerb(vocab(), name); }

    // Runs the editor on the item at the address with the keys; false when the keys ran out before the run
    // ended.
    bool Edit(DWORD address, const std::vector<int>& keys) {
        ScriptedKeys::keys().assign(keys.begin(), keys.end());
        CItemEditor editor;
        editor.m_dialogs = &dialogs_;
        const int code = run_guarded([&] {
            editor.Run(vocab(), address, nullptr);
            return 0;
        });
        return code == 0 && ScriptedKeys::keys().empty();
    }

    // The stored code of the item at the address: kind and operand of each instruction.
    std::vector<VerbInstruction> CodeAt(DWORD address) {
        ScopedVocabItem item(Read(address));
        std::vector<VerbInstruction> code;
        if (!item) return code;
        DWORD n = 0;
        const VerbInstruction* in =
            item_kind(item->kind) == ITEM_USER_FILE ? item->file.operands : item->verb.instructions;
        n = item_kind(item->kind) == ITEM_USER_FILE ? item->file.operandCount : item->verb.instructionCount;
        code.assign(in, in + n);
        return code;
    }

    // The export lines of the item at the address.
    std::vector<std::string> ExportAt(DWORD address) {
        ScopedVocabItem item(Read(address));
        std::vector<std::string> lines;
        if (!item) return lines;
        VerbCodeWalker walker;
        DWORD index = 0, counter = 0;
        const DWORD n = item->verb.instructionCount;
        while (index < n)
            lines.push_back(walker.VerbToText(vocab(), item.get(), nullptr, &index, &counter));
        return lines;
    }

    // The screen's row without the blanks at its end.
    std::string Shown(int row) const {
        std::string text = view_->RowText(row);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    std::string Screen(int rows) const {
        std::string text;
        for (int r = 0; r < rows; ++r)
            text += Shown(r) + "\n";
        return text;
    }

    std::unique_ptr<HeadlessTerminalView> view_;
    ToolHost host_;
    ScriptedEditorDialogs dialogs_;
};

inline bool operator==(const VerbInstruction& a, const VerbInstruction& b) {
    return a.kind == b.kind && a.operand == b.operand;
}
