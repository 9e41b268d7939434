/*
 * Fills the service slots of the core, the runtime, the tools and the application object with the
 * program's own objects and functions. install_program_services does the whole job and ends by
 * calling install_app_windows. The slots take plain addresses, so what is built here is a
 * function-local static, made on the first call and alive until the program ends.
 */
#include "shell/program/program_services.h"

#include "core/base/core_services.h"
#include "core/base/platform_message_boxes.h"
#include "core/files/file_layer.h"
#include "core/messages/message_file.h"
#include "files/host/files_dialogs.h"
#include "files/odbc/odbc_verb_table.h"
#include "forms/dialogs/verb_dialogs.h"
#include "forms/elements/form_verb_rows.h"
#include "forms/runtime/form_run_state.h"
#include "runtime/debugger/runtime_error_report.h"
#include "runtime/device/output_device.h"
#include "runtime/interp/builtin_table.h"
#include "runtime/services/runtime_services.h"
#include "runtime/system/system_helper.h"
#include "shell/app/app_pump.h"
#include "shell/app/app_windows.h"
#include "shell/app/startup.h"
#include "shell/app/system_host.h"
#include "shell/app/tool_host.h"
#include "shell/options/options_dlg.h"
#include "shell/start/start_dlg.h"
#include "tools/host/tool_services.h"

namespace {

// The platform's message boxes with the beeps of the settings.
class PlatformBoxes : public PlatformMessageBoxes {
public:
    // Only the sound is replaced here; both arguments go on unchanged.
    void Beep(int forced, UINT sound) override { BeepOnError(forced, sound); }
};

} // namespace

MessageBoxService& program_message_boxes() {
    static PlatformBoxes platform;
    // Built on top of `platform`, which is declared first and therefore also destroyed last.
    static MessageFileBoxes boxes(platform);
    return boxes;
}

void install_program_services() {
    static DebuggerRuntimeErrorService runtimeErrors;
    static CommonVerbDialogs verbDialogs;
    CoreServices& core = core_services();
    core.messageBoxes = &program_message_boxes();
    core.runtimeErrors = &runtimeErrors;
    core.exitProgram = exit_through_startup;
    core.closeUserFiles = close_all_files;
    RuntimeServices& runtime = runtime_services();
    runtime.interpreterHost = &shell_interpreter_host();
    // The interpreter and the terminal share one host object, so both slots must change together
    // if the host is ever replaced.
    runtime.terminalHost = &shell_interpreter_host();
    // The table goes in as a bare pointer to its first row, without a row count.
    runtime.builtinVerbs = BuiltinVerbTable.data();
    runtime.formDialogs = &dialog_form_runner();
    runtime.systemHost = &shell_system_host();
    runtime.verbDialogs = &verbDialogs;
    runtime.formVerbs = &form_element_verbs();
    runtime.odbcVerbs = &odbc_verb_rows();
    ToolServices& tools = tool_services();
    tools.toolHost = &shell_tool_host();
    tools.userFileDialogs = &files_dialogs();
    // The terminal has no slot in the tables above; its hooks go in through a call of its own.
    TerminalSetHooks(device_terminal_hooks());
    install_app_windows();
}

void install_app_windows() {
    AppWindows& windows = app_windows();
    windows.runOptionsSheet = RunOptionsSheet;
    windows.openStartWindow = open_start_window;
}
