// Starting other programs from a verb: a program with one argument (never through a shell), a
// shell command when the settings file asks for the older way, and the previous version's console
// program, which takes the start verb through the settings file while the user files and the vocab
// are closed.
#include <cerrno>
#include <cstring>

#include "core/base/message_box.h"
#include "core/config/app_settings.h"
#include "core/files/file_layer.h"
#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/util/utilities.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "platform/base/paths.h"
#include "platform/base/process.h"
#include "runtime/interp/verb_interpreter.h"
#include "runtime/system/system_helper.h"
#include "runtime/system/system_host.h"
#include "runtime/system/system_verbs.h"

namespace {

// The first argument every started program gets, as programs of this system have always had it.
constexpr const char* kFirstArgument = "_T['";
constexpr const char* kShellModeKey = "SYSTEM CALL K4 MODE";
constexpr const char* kStartVerbKey = "CONSOLE STARTVERB";
constexpr int kStatusNoProgram = 1;

void reap_ended_programs() {
    std::vector<pid_t>& started = system_verbs_state().startedPrograms;
    std::vector<pid_t> still;
    for (pid_t pid : started) {
        int status = 0;
        if (process_poll(pid, &status) == 0) still.push_back(pid);
    }
    started.swap(still);
}

// Only the bare name counts as the previous version: a path or another name ending in it is a program
// like any other.
bool is_previous_version(const std::string& program) {
    return ansi_upper(program) == PREVIOUS_VERSION_PROGRAM;
}

// The program text run by the shell, waiting for its end.
int run_through_shell(const std::string& command) {
    close_all_files();
    errno = 0;
    const int result = run_shell_command(command.c_str());
    if (result < 0) return errno;
    if (result != 0) return 0;
    return errno == ENOENT ? ENOENT : 0;
}

// The program started with its argument, not waited for.
int start_program(const std::string& program, const std::string& argument) {
    reap_ended_programs();
    const bool withArgument = !argument.empty() && argument != "0";
    errno = 0;
    const intptr_t handle =
        withArgument ? _spawnl(_P_NOWAIT, program.c_str(), kFirstArgument, argument.c_str(), nullptr)
                     : _spawnl(_P_NOWAIT, program.c_str(), kFirstArgument, nullptr);
    if (handle == -1) return errno ? errno : ENOENT;
    system_verbs_state().startedPrograms.push_back(static_cast<pid_t>(handle));
    return 0;
}

// Opens the working directory's vocab again as the program's vocab; true when it is open.
bool reopen_vocab(const std::string& workingDir) {
    if (!open_program_vocab(path_join(workingDir, VOCAB_FILE_NAME))) return false;
    // The program's vocab context follows the handle, so a run reading it reads the reopened vocab.
    program_vocab_context();
    return true;
}

} // namespace

SystemVerbsState& system_verbs_state() {
    static SystemVerbsState state;
    return state;
}

std::vector<pid_t> started_programs() {
    reap_ended_programs();
    return system_verbs_state().startedPrograms;
}

int CSystemHelper::RunPreviousVersion(const std::string& startVerb) {
    const std::string path = path_join(g_app_settings.programDir, PREVIOUS_VERSION_PROGRAM);
    if (g_app_settings.programDir.empty() || !file_exists(path.c_str())) {
        plain_message_box(("K4.exe file not found for startverb " + startVerb).c_str());
        return PREVIOUS_VERSION_MISSING;
    }
    close_all_files();
    if (FileHandle* vocab = vocab_handle()) {
        set_vocab_handle(nullptr);
        CloseVocab(vocab);
        // The program's vocab context (the running verb may read through it) lets go of the closed file.
        program_vocab_context();
    }
    CUtilities().SetKeyValue(kStartVerbKey, startVerb, "", g_app_settings.settingsPath);
    const char* argv[] = {path.c_str(), nullptr};
    _spawnv(_P_WAIT, path.c_str(), argv);
    return reopen_vocab(system_host().Facts().workingDir) ? PREVIOUS_VERSION_RAN : PREVIOUS_VERSION_NO_VOCAB;
}

int verb_run_program(ValueCell* programCell, ValueCell* argumentCell) {
    CConvert convert;
    const std::string program = oem_to_ansi(convert.ValueToText(programCell));
    const std::string argument = oem_to_ansi(convert.ValueToText(argumentCell));
    int status;
    if (program.empty() || program == " ")
        status = kStatusNoProgram;
    else if (is_previous_version(program))
        status = CSystemHelper().RunPreviousVersion(argument);
    else if (ansi_upper(CUtilities().GetKeyValue(kShellModeKey, "NO", g_app_settings.settingsPath)) == "YES")
        status = run_through_shell(program);
    else
        status = start_program(program, argument);
    CMessageFile().ErrorText(status, ERROR_CLASS_PROGRAM);
    return 0;
}
