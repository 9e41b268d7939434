// CStartup: carries the program from an empty main window to a ready system, and ends it. Initialize
// runs the start-up's steps in their order (version, program directory, hosted mode, working and
// message directories, station settings, message file, standards, settings file, vocab, runtime
// configuration, start mode, registry settings, system nouns, printer controls, log entry); a step
// that fails ends the program through ExitProgram and no later step runs. ExitProgram is the one way
// the program ends with an exit code: it closes the main window (whose close runs the shutdown) and
// unwinds to the top of the program; it never returns. Everything read is stored in the application
// object, the runtime core's globals or the output device; the object itself only keeps the version
// name.
#pragma once

#include <string>

// Exit codes of the start-up.
constexpr int EXIT_NORMAL = 0;
constexpr int EXIT_NO_MESSAGE_FILE_OPEN = 1;
// The user stopped the run in the Debug dialog (after Ctrl+Break or at a break): it did not reach its end.
constexpr int EXIT_TERMINATED_BY_OPERATOR = 4;
constexpr int EXIT_NO_MESSAGE_FILE = 20;
constexpr int EXIT_VOCAB = 21;
constexpr int EXIT_STANDARDS = 22;
constexpr int EXIT_RUN_ENDED = 30;
// The program to run at start names no item of the vocab: a vocab error, not a normal end.
constexpr int EXIT_NO_SUCH_PROGRAM = EXIT_VOCAB;
// A run stopped at an item it could not find or use (a word without an action, an item another program
// removed): a vocab error, like a program that cannot be found.
constexpr int EXIT_RUN_ITEM_MISSING = EXIT_VOCAB;
constexpr int EXIT_UNSUPPORTED_SYSTEM = 33;

// The exit code of a program that ends with its run (run modes 1 and 2, and an ending program menu entry):
// `found` false when the name was no item, else the run's result (RUN_NOT_RUN when the item was no program).
// Only a run that reached its own end ends normally (30); a stop the user chose in the Debug dialog is 4; a
// run stopped at an item it could not find or use, or that never ran, is the vocab's error 21. (A runtime
// error stopped in the Debug dialog ends the program with its own number before the run returns.)
int program_exit_code(bool found, int runResult);

// Texts of the start-up's own boxes (the message file may not be open yet).
constexpr const char* NO_MESSAGE_FILE_TEXT = "No message file OLMSG.VDF could be found in the directory "
                                             "indicated by the various options (if any entry "
                                             "was made), in the current directory or in the directory where "
                                             "the K5.EXE resides that is associated with "
                                             "the VDF files.  Ostrel 5 will now abort.";
constexpr const char* STATION_CORRECTED_TEXT =
    "Your process ID was an invalid number.  It has been changed to 0 (zero).";
constexpr const char* LOCKING_DISABLED_TEXT =
    "You have implemented strong network locking without assigning a Process ID to the machine.  Ostrel will "
    "now disable strong network locking.";

constexpr const char* LONG_VERSION_TEXT = "Ostrel 5 version 5.42 build 45";
constexpr const char* SHORT_VERSION_TEXT = "5.42/45";

// The file whose key "MIREL" makes the program hosted, in the current directory.
constexpr const char* HOST_FILE_NAME = "vastorn.des";
constexpr const char* SETTINGS_FILE_NAME = "ostrel.des";

class CStartup {
public:
    CStartup() = default;

    // Runs every step; 1 when the program may go on (a failing step does not return).
    int Initialize();
    // Ends the program with `code`; never returns.
    [[noreturn]] void ExitProgram(int code);

    // Steps of Initialize; each returns 1.
    int ReadSettingsFile();
    int ReadRegistrySettings();
    int SetSystemNouns();
    int SetStdioRawMode();
    int LoadPrinterControls();
    // One printer control string from its setting.
    void SetPrinterControl(const std::string& value, int slot);
    // The folder (with its trailing backslash) that holds the message file; ends the program when
    // none does.
    std::string FindMessageDirectory();
    // The folder of the program and its data files, stored in the application object; "" when it
    // cannot be found.
    std::string GetProgramDirectory();
    // Corrects the station number and the network-locking switch, writing corrections back.
    void CheckProcessId();
    // The n-th argument of the command line (from 1); "" when there are fewer.
    std::string GetCommandLineToken(int n);

    // The version name the version check found.
    std::string m_version;

private:
    void CheckVersion();
    void DecideHostedMode();
    void ReadStationSettings();
    void OpenSettingsFile();
    void ReadStartMode();
};

// CStartup::ExitProgram as the exit handler of the core's exit helper (CoreServices::exitProgram).
[[noreturn]] void exit_through_startup(int code);
