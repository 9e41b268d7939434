// The events, scripts and objects pages need event verbs: verbs made with chosen code and bound to the form
// or an element, and the text-mode item editor, which the events and scripts pages open on a headless
// terminal whose keys the test types. The host records how the editor was shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/terminal/headless_terminal_view.h"
#include "runtime/terminal/terminal.h"
#include "tests/runtime/input/field_fixture.h"
#include "tests/tools/graphed/element_pages_fixture.h"
#include "tools/editor/item_editor.h"

class EditingHost : public PropertiesHost {
public:
    CWnd* ShowTerminal() override {
        ++terminalShown;
        return nullptr;
    }
    void HideTerminal() override { ++terminalHidden; }
    void SetStatusText(const std::string& oemText) override {
        if (!oemText.empty()) statusTexts.push_back(oemText);
    }
    int terminalShown = 0;
    int terminalHidden = 0;
    std::vector<std::string> statusTexts;
};

class EventPagesTest : public ElementPagesTest {
protected:
    void SetUp() override {
        ElementPagesTest::SetUp();
        view_ = std::make_unique<HeadlessTerminalView>(25, 80);
        TerminalCreate(view_.get(), 25, 80, 0, 7);
        static const TerminalKeySource source{&ScriptedKeys::Wait, &ScriptedKeys::Poll};
        TerminalSetKeySource(&source);
        ScriptedKeys::keys().clear();
        ScriptedKeys::view() = view_.get();
        editingServices_.ToolHost(&editing);
    }
    void TearDown() override {
        ElementPagesTest::TearDown();
        ScriptedKeys::view() = nullptr;
        ScriptedKeys::keys().clear();
        TerminalSetKeySource(nullptr);
        TerminalDestroy();
    }

    // An event verb of the key whose code is `code`, written to the vocab; its record position.
    DWORD MakeEventVerb(DWORD element, DWORD event, const std::vector<VerbInstruction>& code) {
        const DWORD at = CItemCreator().CreateEventVerb(vocab(), {form.position, element, event});
        ScopedVocabItem verb(Read(at));
        mem_free(verb->verb.instructions);
        verb->verb.instructions =
            static_cast<VerbInstruction*>(mem_alloc(sizeof(VerbInstruction) * (code.size() + 1)));
        for (size_t i = 0; i < code.size(); ++i)
            verb->verb.instructions[i] = code[i];
        verb->verb.instructionCount = static_cast<DWORD>(code.size());
        DWORD length = 0;
        BYTE* record = PackVocabItem(verb.release(), &length);
        EXPECT_EQ(UpdateItemRecord(vocab(), at, record, length), 1);
        mem_free(record);
        return at;
    }
    // Binds the verb to event `event` of element n (the form's initialisation or termination for n < 0).
    void Bind(LONG n, DWORD event, DWORD verb) {
        FormDefinition& f = form.item->form;
        if (n < 0) {
            FormEventEntry& entry = event == 0 ? f.initEvent : f.terminationEvent;
            entry.event = event;
            entry.verb = verb;
            return;
        }
        ElementRecord& e = f.elements[n];
        e.events = static_cast<FormEventEntry*>(mem_resize(
            e.events, sizeof(FormEventEntry) * (e.eventCount + 1), sizeof(FormEventEntry) * e.eventCount));
        e.events[e.eventCount++] =
            FormEventEntry{event, verb, 0, static_cast<VerbInstruction*>(mem_alloc(1))};
    }
    // A statement of a built-in verb with one argument operand naming object `object`.
    static std::vector<VerbInstruction> UsingObject(DWORD object) {
        return {{INSTRUCTION_STATEMENT | KindBuiltin, 1}, {KindArgument, object}};
    }

    EditingHost editing;
    std::unique_ptr<HeadlessTerminalView> view_;
    ScopedServices editingServices_;
};
