// Beginning and ending runs: the frame stack, the reset, runs by name and event verbs.
#include <string>

#include "core/files/file_layer.h"
#include "core/messages/message_file.h"
#include "platform/base/codepage.h"
#include "runtime/interp/interp_internal.h"
#include "runtime/interp/verb_interpreter.h"

namespace {

// Where the object count of a verb record and of a form record stands.
constexpr size_t kVerbObjectCountOffset = 64;
constexpr size_t kFormObjectCountOffset = 44;
// The event stub's instruction: a statement calling a verb that receives its frame's arguments.
constexpr DWORD kEventCall = INSTRUCTION_STATEMENT | INSTRUCTION_PASS_ARGUMENTS | KindVerb;

void show_warning(long number) {
    CMessageFile().ShowWarning(number);
}

} // namespace

void CVerbInterpreter::InitFrameStack(CodeItem* code) {
    Reset();
    InterpreterState& s = interpreter_state();
    s.lastRunResult = 0;
    s.frames.push_back(CallFrame{KindVerb, 0, 0, 0, code, nullptr});
    s.currentCode = code;
}

void CVerbInterpreter::Reset() {
    InterpreterHost& host = interpreter_host();
    host.CloseOdbcConnections();
    close_all_files();
    ClearFormCache();
    host.CloseTerminalWindows();
    ClearVerbCache();
    ClearFileCache();
    host.RestoreFilePaths();
    host.CloseOutputFile();
    ClearNounCache();
    host.OpenScreenDevice();
    InterpreterState& s = interpreter_state();
    forget_references(s.eventStub);
    code_item_free(s.eventStub);
    s.eventStub = nullptr;
    s.currentCode = nullptr;
}

bool CVerbInterpreter::RunItemByName(const AnsiText& name, int* result) {
    int ignored = 0;
    int& ran = result ? *result : ignored;
    ran = RUN_NOT_RUN;
    InterpreterHost& host = interpreter_host();
    host.SetRunTitle();
    const OemText oemName = to_oem(name);
    host.SelectScreenOutput();
    if (oemName.empty()) return true;

    VocabContext* context = program_vocab_context();
    DWORD key = 0, kindWord = 0;
    if (!context || !context->SearchItem(oemName, &key, &kindWord)) {
        CMessageFile().ShowError(MESSAGE_NO_SUCH_ITEM);
        return false;
    }
    if (RunsAsProgram(context, key, kindWord)) {
        RunItem(context, key, kindWord);
        ran = interpreter_state().lastRunResult;
    }
    return true;
}

bool CVerbInterpreter::RunsAsProgram(VocabContext* context, DWORD key, DWORD kindWord) {
    const DWORD kind = kindWord & INSTRUCTION_KIND_MASK;
    if (kind != KindVerb && kind != KindForm) {
        show_warning(MESSAGE_NOT_RUNNABLE);
        return false;
    }
    // Only an item that takes no objects runs on its own.
    std::vector<BYTE> record;
    const size_t at = kind == KindVerb ? kVerbObjectCountOffset : kFormObjectCountOffset;
    if (context->ReadItemRecord(key, &record) && record.size() >= at + 4 &&
        read_le32(record.data() + at) != 0) {
        show_warning(kind == KindForm ? MESSAGE_FORM_TAKES_OBJECTS : MESSAGE_VERB_TAKES_OBJECTS);
        return false;
    }
    return true;
}

void CVerbInterpreter::RunItem(VocabContext* context, DWORD key, DWORD kindWord) {
    CodeItemPtr starter(code_item_new_single(kindWord | INSTRUCTION_STATEMENT, key));
    InitFrameStack(starter.get());
    Run(context);
    Reset();
}

int CVerbInterpreter::RunEventVerb(FormDefinition* form, DWORD verbKey) {
    InterpreterState& s = interpreter_state();
    if (s.frames.empty()) return RUN_UNRESOLVED;
    FormDefinition* previous = s.currentForm;
    s.currentForm = form;
    // One stub serves every event verb: its call instruction is rewritten each time (a verb call is
    // never marked resolved, so nothing of the last call stays in it).
    if (!s.eventStub) s.eventStub = code_item_new_single(kEventCall, verbKey);
    s.eventStub->instructions[0] = VerbInstruction{kEventCall, verbKey};
    // The stub's call is checked as the form's reference to its event verb.
    s.eventStub->statementFlags[0] &= static_cast<BYTE>(~CODE_REFERENCE_CHECKED);
    forget_references(s.eventStub);
    auto formReferences = s.references.find(form);
    if (const ItemIdentity* expected =
            formReferences == s.references.end() ? nullptr : formReferences->second.Find(verbKey))
        s.references[s.eventStub].Add(verbKey, *expected);
    const size_t base = s.frames.size();
    CallFrame& frame = s.frames.back();
    void* formCode = frame.code;
    frame.code = s.eventStub;
    frame.index = 0;
    s.currentCode = s.eventStub;
    int result = Run(s.runContext);
    // A stop leaves the verbs it stopped in on the stack: they are left here, so the verb that ran the
    // form finds its own frames as it left them.
    while (s.frames.size() > base)
        ReturnFromCall(nullptr);
    if (s.frames.size() == base) {
        s.frames.back().code = formCode;
        s.currentCode = nullptr;
    }
    s.currentForm = previous;
    return result;
}
