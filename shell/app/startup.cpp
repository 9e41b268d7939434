// The start-up's sequence: Initialize and the steps that decide where the program's files are and
// open them. The settings it reads afterwards are in startup_settings.cpp.
#include "shell/app/startup.h"

#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "core/standards/standard_lookup.h"
#include "core/startup/startup_settings.h"
#include "core/util/command_line.h"
#include "core/util/helper.h"
#include "core/util/utilities.h"
#include "core/vocab/vocab.h"
#include "platform/base/file_replace.h"
#include "platform/base/paths.h"
#include "platform/base/regular_file.h"
#include "runtime/net/server_link.h"
#include "runtime/print/printer.h"
#include "shell/app/app_windows.h"
#include "shell/app/k5_app.h"

namespace {

constexpr const char* INIT_SECTION = "Initialization";
// The message written to the log when the program has started.
constexpr LONG MESSAGE_STARTED = 51182;
constexpr LONG MESSAGE_SETTINGS_CREATED = 51005;
constexpr LONG MESSAGE_SETTINGS_NOT_CREATED = 51013;

std::string text_of(const CString& s) {
    return std::string(static_cast<LPCSTR>(s));
}

} // namespace

int CStartup::Initialize() {
    CK5App* app = K5App();
    CUtilities utilities;
    CheckVersion();
    GetProgramDirectory();
    DecideHostedMode();
    app->m_strLongVersion = LONG_VERSION_TEXT;
    app->m_strShortVersion = SHORT_VERSION_TEXT;
    ReadStationSettings();

    CMessageFile messages;
    if (!messages.Open()) ExitProgram(EXIT_NO_MESSAGE_FILE_OPEN);
    app->m_strVastornHost = utilities.GetRegistryString(SERVER_SECTION, SERVER_HOST_VALUES[0], "");
    SetStdioRawMode();
    if (!CStandardLookup().OpenStandardsFile()) ExitProgram(EXIT_STANDARDS);

    OpenSettingsFile();
    app->m_bWriteNounsBack = utilities.GetKeyValue("WRITE NOUNS", "NO", app->m_strSettingsPath) != "NO";
    // Scratch files that a killed replacement (a restore, a create) left in the working folder go first.
    const std::string working = map_path(text_of(app->m_strWorkingDir));
    file_remove_stale_scratches_in(working.empty() ? "." : working);
    if (!open_program_vocab(path_join(text_of(app->m_strWorkingDir), VOCAB_FILE_NAME)))
        ExitProgram(EXIT_VOCAB);
    settings_load_runtime_or_exit();

    ReadSettingsFile();
    ReadRegistrySettings();
    SetSystemNouns();
    if (utilities.GetRegistryInt("Print", "Enable dinosaurs", 0) != 0) LoadPrinterControls();
    utilities.WriteLogEntry(app->m_strLogPath, messages.GetText(MESSAGE_STARTED));

    CPrinter& printer = app_printer();
    printer.useStoredFont = 1;
    printer.current.face.clear();
    printer.current.size = 0;
    printer.current.weight = 0;
    printer.current.style = 0;
    return 1;
}

// The system the program runs on: its name and release stand for the version name. Every system
// here belongs to the class of the later versions, whose program folder is its own.
void CStartup::CheckVersion() {
    struct utsname name;
    if (uname(&name) != 0) ExitProgram(EXIT_UNSUPPORTED_SYSTEM);
    m_version = std::string(name.sysname) + " " + name.release;
    K5App()->m_strWindowsVersion = m_version.c_str();
    K5App()->m_nWindowsClass = 2;
}

// The program directory is the folder of the program's own data files (the standards file, and the
// message file when no other folder holds one): beside the executable as ./run lays them out, else the
// installed share folder or the data folder of a build tree beside the executable's folder. With none
// of them holding the standards file it is the executable's folder.
std::string CStartup::GetProgramDirectory() {
    CK5App* app = K5App();
    std::string exe = text_of(app->m_strExecutablePath);
    std::string dir;
    if (!exe.empty()) {
        path_split(exe, &dir, nullptr);
        CHelper helper;
        for (const std::string& candidate : {dir, dir + "../share/ostrel/", dir + "../data/"}) {
            if (helper.FileExists(candidate + STANDARDS_FILE_NAME)) {
                dir = candidate;
                break;
            }
        }
    }
    app->m_strProgramDir = dir;
    return dir;
}

void CStartup::DecideHostedMode() {
    CK5App* app = K5App();
    CHelper helper;
    std::string host = CUtilities().GetKeyValue("MIREL", "", HOST_FILE_NAME);
    std::string working;
    std::string messageDir;
    if (host.empty()) {
        char current[MAX_PATH + 1] = {};
        DWORD length = GetCurrentDirectoryA(sizeof current, current);
        if (length > 0 && length < sizeof current) working = helper.AddTrailingBackslash(current);
        app->m_strWorkingDir = working.c_str();
        messageDir = FindMessageDirectory();
    } else {
        app->m_bHosted = 1;
        working = helper.AddTrailingBackslash(GetCommandLineToken(3));
        app->m_strWorkingDir = working.c_str();
    }
    app->m_strMessageDir = messageDir;
}

std::string CStartup::FindMessageDirectory() {
    CK5App* app = K5App();
    CHelper helper;
    std::string configured = CUtilities().GetRegistryString(INIT_SECTION, "OLMSG and OLSTD Path", "");
    std::vector<std::string> candidates;
    if (!configured.empty()) candidates.push_back(helper.AddTrailingBackslash(configured));
    candidates.push_back(text_of(app->m_strWorkingDir));
    candidates.push_back("\\Ostrel_5\\");
    candidates.push_back(app->m_strProgramDir);
    for (const std::string& dir : candidates) {
        if (helper.FileExists(path_join(dir, MESSAGE_FILE_NAME))) return dir;
    }
    plain_message_box(NO_MESSAGE_FILE_TEXT);
    ExitProgram(EXIT_NO_MESSAGE_FILE);
}

void CStartup::ReadStationSettings() {
    CK5App* app = K5App();
    CUtilities utilities;
    app->m_nStation = static_cast<DWORD>(utilities.GetRegistryInt(INIT_SECTION, "Process ID", 0));
    app->m_bNetworkLocking = utilities.GetRegistryInt(INIT_SECTION, "Network Locking", 0) == 1;
    CheckProcessId();
    app->m_nLanguage = utilities.GetRegistryInt(INIT_SECTION, "Language", 0);
    app->m_bMessageNumbers = utilities.GetRegistryInt(INIT_SECTION, "Message Numbers", 0) != 0;
}

void CStartup::CheckProcessId() {
    CK5App* app = K5App();
    CUtilities utilities;
    if (app->m_nStation > 255) {
        plain_message_box(STATION_CORRECTED_TEXT);
        app->m_nStation = 0;
        utilities.SetRegistryInt(INIT_SECTION, "Process ID", 0);
    }
    if (app->m_nStation == 0 && app->m_bNetworkLocking) {
        plain_message_box(LOCKING_DISABLED_TEXT);
        app->m_bNetworkLocking = 0;
        utilities.SetRegistryInt(INIT_SECTION, "Network Locking", 0);
    }
}

// The settings file belongs to the working directory; a missing one is made empty so that every key
// takes its default and the options can be written to it.
void CStartup::OpenSettingsFile() {
    CK5App* app = K5App();
    const std::string path = text_of(app->m_strWorkingDir) + SETTINGS_FILE_NAME;
    app->m_strSettingsPath = path;
    CUtilities utilities;
    if (utilities.FileExists(path)) return;
    CMessageFile messages;
    messages.ShowWarning(MESSAGE_SETTINGS_CREATED);
    const int fd = open_regular_file(map_path(path).c_str(), O_WRONLY | O_CREAT, 0666);
    if (fd < 0)
        messages.ShowWarning(MESSAGE_SETTINGS_NOT_CREATED);
    else
        close(fd);
}

int CStartup::SetStdioRawMode() {
    // Standard input and output carry bytes unchanged here: there is no text mode to leave.
    return 1;
}

std::string CStartup::GetCommandLineToken(int n) {
    CWinApp* app = K5App();
    return command_line_token(app && app->m_lpCmdLine ? app->m_lpCmdLine : "", n);
}

void run_startup() {
    CStartup().Initialize();
}
