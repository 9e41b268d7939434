// CUtilities: the file helper built on the stack by the shell, the dialogs, the tools and the
// built-ins. It reads whole files, tests for and deletes files, appends entries to log and text
// files, reads and writes single keys of KEY = VALUE files (above all the settings file) and reads
// and writes registry values under "Software\Brennik\<application>\<section>". Paths are the
// program's Windows-style paths. Failures come back as results; writes that fail also show a plain
// message box with a fixed text.
#pragma once

#include <string>

#include "platform/base/types.h"

// Causes of a failed open, as a file exception reports them.
constexpr int FILE_CAUSE_NONE = 0;
constexpr int FILE_CAUSE_GENERIC = 1;
constexpr int FILE_CAUSE_NOT_FOUND = 2;
constexpr int FILE_CAUSE_BAD_PATH = 3;
constexpr int FILE_CAUSE_TOO_MANY_OPEN = 4;
constexpr int FILE_CAUSE_ACCESS_DENIED = 5;
constexpr int FILE_CAUSE_SHARING_VIOLATION = 11;
constexpr int FILE_CAUSE_DISK_FULL = 13;

class CUtilities {
public:
    CUtilities();
    ~CUtilities();
    CUtilities(const CUtilities&) = delete;
    CUtilities& operator=(const CUtilities&) = delete;

    // Whole files.
    int Open(const std::string& path); // 0, or the cause of the failure
    int Close();                       // 1 when a file was open, else 0
    std::string ReadAll();             // the open file up to its first NUL byte; "" when none is open
    std::string ReadAllBytes();        // the whole open file, NUL bytes and all; "" when none is open
    std::string ReadFile(const std::string& path);
    std::string ReadFileText(const std::string& path);
    std::string ReadTextFile(const std::string& path);
    int FileExists(const std::string& path);
    ULONGLONG GetFileSize(const std::string& path);
    // Delete the file (when the path is not empty, or when it exists). 1 when done or nothing was to
    // be done, 0 when the file exists and could not be deleted.
    int RemoveFile(const std::string& path);
    int DeleteIfExists(const std::string& path);

    // Logs and text files.
    int WriteLogEntry(const std::string& path, const std::string& text);
    int AppendToLog(const std::string& path, const std::string& text);
    int AppendTimestamped(const std::string& path, const std::string& text);
    bool AppendTextFile(const std::string& path, const std::string& text);
    std::string TodayText();

    // KEY = VALUE files.
    std::string GetKeyValue(const std::string& key, const std::string& def, const std::string& path);
    bool SetKeyValue(const std::string& key, const std::string& value, const std::string& def,
                     const std::string& path);

    // Registry values; HKEY_CURRENT_USER, or HKEY_LOCAL_MACHINE for the Machine forms. Reads give the
    // default on any failure. Writes return 1, or 0 when the value could not be stored.
    int GetRegistryInt(const std::string& section, const std::string& name, int def,
                       const std::string& application = "Ostrel");
    int GetMachineRegistryInt(const std::string& section, const std::string& name, int def,
                              const std::string& application = "Ostrel");
    std::string GetRegistryString(const std::string& section, const std::string& name, const std::string& def,
                                  const std::string& application = "Ostrel");
    std::string GetMachineRegistryString(const std::string& section, const std::string& name,
                                         const std::string& def, const std::string& application = "Ostrel");
    int SetRegistryInt(const std::string& section, const std::string& name, int value,
                       const std::string& application = "Ostrel");
    int SetMachineRegistryInt(const std::string& section, const std::string& name, int value,
                              const std::string& application = "Ostrel");
    int SetRegistryString(const std::string& section, const std::string& name, const std::string& value,
                          const std::string& application = "Ostrel");

private:
    int AppendEntry(const std::string& path, const std::string& entry, const char* open_failed,
                    const char* create_failed, bool create);

    int file;      // the descriptor of the file opened by Open, -1 when none
    int exception; // the cause of the last failed Open
    std::string space;
    std::string lineEnd;
    int isOpen;
};

// The time line of log entries for a local time: "%a, %b %d, %Y, %X" with English names and a
// 24-hour clock ("Sat, Jan 01, 2000, 13:05:09").
std::string log_time_text(const struct tm& t);
