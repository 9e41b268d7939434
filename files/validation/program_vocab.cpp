/*
 * Closes the program's vocab and opens it again around work that needs the file to itself. Callers
 * ask vocab_held_by_editor first, then close, do their work and reopen; the close functions do not
 * check for an editor themselves.
 */
#include "files/validation/program_vocab.h"

#include "core/base/message_box.h"
#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "core/vocab/vocab.h"
#include "platform/base/paths.h"
#include "platform/framework/winapp.h"
#include "runtime/host/interp_services.h"
#include "tools/host/tool_host.h"

namespace {

constexpr LONG kEditorHoldsVocab = 51109;

} // namespace

bool vocab_held_by_editor() {
    if (!tool_host().EditorActive()) return false;
    CMessageFile().ShowInformation(kEditorHoldsVocab);
    return true;
}

void close_program_vocab() {
    FileHandle* vocab = vocab_handle();
    if (!vocab) return;
    // The shared handle is emptied before the file is closed, so vocab_handle() never hands out a
    // handle that is being closed.
    set_vocab_handle(nullptr);
    CloseVocab(vocab);
    // The program's vocab context lets go of the closed file.
    program_vocab_context();
}

bool reopen_program_vocab() {
    // Does nothing when the vocab is closed already, so a reopen works from either state.
    close_program_vocab();
    if (!open_program_vocab(working_vocab_path(VOCAB_FILE_NAME))) return false;
    program_vocab_context();
    return true;
}

bool reopen_program_vocab_or_say() {
    if (reopen_program_vocab()) return true;
    plain_message_box("Error in opening vocab again");
    return false;
}

std::string working_vocab_path(const char* name) {
    return tool_host().WorkingDirectory() + name;
}

std::string application_log_path() {
    return g_app_settings.logPath;
}
