/*
 * Reads, appends to and deletes files, edits single keys of settings files and reads and writes
 * registry values. Open keeps one descriptor in the object, which the reading methods and
 * GetFileSize share; opening another file closes the one before, so a path-based read also ends a
 * file the caller had open. Appending and SetKeyValue work apart from that descriptor. The
 * registry methods share no state with the files: each call opens its key, does one thing and
 * closes it again.
 */
#include "core/util/utilities.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/message_box.h"
#include "core/config/settings_text.h"
#include "platform/base/byte_order.h"
#include "platform/base/clock.h"
#include "platform/base/file_replace.h"
#include "platform/base/file_rewrite.h"
#include "platform/base/paths.h"
#include "platform/base/regular_file.h"
#include "platform/registry/registry.h"

namespace {

const char* const kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonthShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthLong[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};

int cause_of_errno(int err) {
    switch (err) {
    case ENOENT:
        return FILE_CAUSE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
        return FILE_CAUSE_BAD_PATH;
    case EMFILE:
    case ENFILE:
        return FILE_CAUSE_TOO_MANY_OPEN;
    case EACCES:
    case EPERM:
    case EROFS:
    // A directory counts as refused access, which is also what Windows reports when one is opened
    // as a file.
    case EISDIR:
        return FILE_CAUSE_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
        return FILE_CAUSE_DISK_FULL;
    default:
        return FILE_CAUSE_GENERIC;
    }
}

std::string registry_key_path(const std::string& application, const std::string& section) {
    return "Software\\Brennik\\" + application + "\\" + section;
}

// The log's times move forward only: a script's clock that ran ahead of the system clock does not take the
// log back once the system clock is in force again. A clock put in by a test is taken as it is.
std::string now_log_time() {
    static time_t latest = 0;
    Clock& clock = current_clock();
    time_t now = clock.now();
    // With the system clock, an entry at 13:05:09 followed by a clock reading of 13:04:00 is
    // stamped 13:05:09 again, until the clock has caught up. Another clock also sets `latest`,
    // even backwards.
    if (dynamic_cast<SystemClock*>(&clock)) now = std::max(now, latest);
    latest = now;
    struct tm t;
    localtime_r(&latest, &t);
    return log_time_text(t);
}

bool read_int(HKEY root, const std::string& key_path, const std::string& name, int* out) {
    HKEY key;
    // A key that cannot be opened with full access counts as missing, so the public readers return
    // their default.
    if (RegOpenKeyEx(root, key_path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
    DWORD type = 0, size = 0;
    if (RegQueryValueEx(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
        RegCloseKey(key);
        return false;
    }
    // Values longer than four bytes fail the second query and count as missing. The zeros stand in
    // for bytes that a shorter value does not fill.
    BYTE data[4] = {0, 0, 0, 0};
    size = sizeof data;
    LONG rc = RegQueryValueEx(key, name.c_str(), nullptr, &type, data, &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return false;
    // Only a REG_DWORD gives its number; any other value small enough to read gives 0.
    *out = type == REG_DWORD ? static_cast<int>(read_le32(data)) : 0;
    return true;
}

bool read_string(HKEY root, const std::string& key_path, const std::string& name, std::string* out) {
    HKEY key;
    if (RegOpenKeyEx(root, key_path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
    DWORD type = 0, size = 0;
    if (RegQueryValueEx(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
        RegCloseKey(key);
        return false;
    }
    // The size comes from the first query; a value that has grown since then fails the second one
    // and counts as missing. The spare byte keeps the buffer from being empty when the value has
    // no data.
    std::string data(size + 1, '\0');
    LONG rc =
        RegQueryValueEx(key, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(data.data()), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return false;
    // The data up to the first NUL, whatever the value's type.
    data.resize(size);
    *out = data.substr(0, data.find('\0'));
    return true;
}

// Creates the key when it does not exist yet, so a first write needs no preparation.
int write_value(HKEY root, const std::string& key_path, const std::string& name, DWORD type, const BYTE* data,
                DWORD size) {
    HKEY key;
    DWORD disposition;
    // A writable array, because the registry call takes the class text as a non-const pointer.
    char class_text[] = " ";
    if (RegCreateKeyEx(root, key_path.c_str(), 0, class_text, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                       nullptr, &key, &disposition) != ERROR_SUCCESS)
        return 0;
    LONG rc = RegSetValueEx(key, name.c_str(), 0, type, data, size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? 1 : 0;
}

int write_int(HKEY root, const std::string& key_path, const std::string& name, int value) {
    BYTE data[4];
    // Negative numbers keep their bits: -1 is stored as four FF bytes, and the cast in read_int
    // turns them back into -1.
    write_le32(data, static_cast<DWORD>(value));
    return write_value(root, key_path, name, REG_DWORD, data, 4);
}

} // namespace

std::string log_time_text(const struct tm& t) {
    char buf[64];
    // The double remainder keeps the index inside the table even for fields out of range: a
    // weekday of -1 gives 6 (Sat), and 7 gives 0 (Sun).
    std::snprintf(buf, sizeof buf, "%s, %s %02d, %d, %02d:%02d:%02d", kDayNames[(t.tm_wday % 7 + 7) % 7],
                  kMonthShort[(t.tm_mon % 12 + 12) % 12], t.tm_mday, t.tm_year + 1900, t.tm_hour, t.tm_min,
                  t.tm_sec);
    return buf;
}

CUtilities::CUtilities() : file(-1), exception(FILE_CAUSE_NONE), space(" "), lineEnd("\r\n"), isOpen(0) {}

CUtilities::~CUtilities() {
    if (file >= 0) close(file);
}

int CUtilities::Open(const std::string& path) {
    // Done before the new path is tried, so a failed Open leaves no file open.
    Close();
    std::string p = map_path(path);
    int fd = p.empty() ? -1 : open_regular_file(p.c_str(), O_RDONLY);
    if (fd < 0) {
        // errno means something only when an open was tried; an empty mapped path gets its own
        // cause.
        exception = p.empty() ? FILE_CAUSE_BAD_PATH : cause_of_errno(errno);
        return exception;
    }
    file = fd;
    isOpen = 1;
    exception = FILE_CAUSE_NONE;
    return 0;
}

int CUtilities::Close() {
    // Calling this twice does no harm: the second call returns 0 and leaves the descriptor number
    // alone, which may belong to another file by then.
    if (isOpen != 1) return 0;
    close(file);
    file = -1;
    isOpen = 0;
    return 1;
}

std::string CUtilities::ReadAll() {
    std::string out = ReadAllBytes();
    size_t nul = out.find('\0');
    if (nul != std::string::npos) out.resize(nul);
    return out;
}

std::string CUtilities::ReadAllBytes() {
    if (isOpen != 1) return "";
    // What could be read before a failure is what the file gives.
    std::string out;
    read_whole_descriptor(file, &out);
    return out;
}

std::string CUtilities::ReadFile(const std::string& path) {
    if (path.empty()) return "";
    return ReadTextFile(path);
}

std::string CUtilities::ReadFileText(const std::string& path) {
    return ReadTextFile(path);
}

// A failed open and an empty file both give "". A caller that must tell them apart calls Open
// itself and looks at its result.
std::string CUtilities::ReadTextFile(const std::string& path) {
    if (Open(path) != 0) return "";
    std::string text = ReadAll();
    Close();
    return text;
}

int CUtilities::FileExists(const std::string& path) {
    struct stat st;
    std::string p = map_path(path);
    // stat succeeds for directories too, so an existing folder also gives 1.
    return !p.empty() && stat(p.c_str(), &st) == 0 ? 1 : 0;
}

ULONGLONG CUtilities::GetFileSize(const std::string& path) {
    // The file is really opened, so one that exists but cannot be read gives 0, just like an empty
    // one.
    if (path.empty() || Open(path) != 0) return 0;
    struct stat st;
    ULONGLONG size = fstat(file, &st) == 0 ? static_cast<ULONGLONG>(st.st_size) : 0;
    Close();
    return size;
}

int CUtilities::RemoveFile(const std::string& path) {
    if (path.empty()) return 1;
    // A missing file is still handed to DeleteFileA here, whereas DeleteIfExists counts it as
    // done.
    return DeleteFileA(path.c_str()) ? 1 : 0;
}

int CUtilities::DeleteIfExists(const std::string& path) {
    if (!FileExists(path)) return 1;
    return DeleteFileA(path.c_str()) ? 1 : 0;
}

int CUtilities::AppendEntry(const std::string& path, const std::string& entry, const char* open_failed,
                            const char* create_failed, bool create) {
    std::string p = map_path(path);
    // First tried without O_CREAT, so that the message can tell a log that would not open from one
    // that could not be created. O_APPEND puts the write at the end of the file even if another
    // program has added to it since.
    int fd = open(p.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const char* failure = open_failed;
    if (fd < 0 && errno == ENOENT && create) {
        // Without O_EXCL, a file that another program creates between the two opens is simply
        // appended to.
        fd = open(p.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        failure = create_failed;
    }
    if (fd < 0) {
        plain_message_box(failure);
        return 0;
    }
    // One write, so that entries of programs logging at the same time do not interleave.
    bool ok = write_all(fd, entry.data(), entry.size()) == 0;
    // Some file systems report a failed write only at close, so its result counts too.
    if (close(fd) != 0) ok = false;
    if (!ok) {
        plain_message_box(failure);
        return 0;
    }
    return 1;
}

int CUtilities::WriteLogEntry(const std::string& path, const std::string& text) {
    // An empty path means that no log is wanted, which counts as success.
    if (path.empty()) return 1;
    std::string entry = lineEnd + std::string(31, '*') + lineEnd + now_log_time() + lineEnd + text + lineEnd;
    return AppendEntry(path, entry, "Failed to open the log file", "Failed to create the log file", true);
}

int CUtilities::AppendToLog(const std::string& path, const std::string& text) {
    if (path.empty()) return 1;
    // The text goes in as it is, with no time and no line end added.
    return AppendEntry(path, text, "Failed to open the log file", "Failed to create the log file", true);
}

int CUtilities::AppendTimestamped(const std::string& path, const std::string& text) {
    if (path.empty()) return 1;
    std::string entry = now_log_time() + lineEnd + text + lineEnd;
    // With create false a missing log stays missing and the call fails with the box; the second
    // message is then never used.
    return AppendEntry(path, entry, "Failed to open the log file", "Failed to open the log file", false);
}

bool CUtilities::AppendTextFile(const std::string& path, const std::string& text) {
    // Unlike in the log methods, an empty path is a failure here.
    if (path.empty()) return false;
    return AppendEntry(path, text, "Failed to open the text file", "Failed to create the text file", true) ==
           1;
}

std::string CUtilities::TodayText() {
    struct tm t;
    current_local_time(&t);
    char buf[64];
    // Gives, for example, "01 January 2000".
    std::snprintf(buf, sizeof buf, "%02d %s %d", t.tm_mday, kMonthLong[(t.tm_mon % 12 + 12) % 12],
                  t.tm_year + 1900);
    return buf;
}

std::string CUtilities::GetKeyValue(const std::string& key, const std::string& def, const std::string& path) {
    if (Open(path) != 0) return def;
    // All of the file, as the start-up reads it and as SetKeyValue rewrites it: a stray NUL byte must not
    // hide the keys after it from this reader alone.
    std::string text = ReadAllBytes();
    Close();
    std::string value;
    // A key that is present with an empty value gives "" if settings_text_find reports it as
    // found; `def` stands in only for a key not found or a file that would not open.
    return settings_text_find(text, key, &value) ? value : def;
}

bool CUtilities::SetKeyValue(const std::string& key, const std::string& value, const std::string& def,
                             const std::string& path) {
    // A line break in the key or the value would make lines of other keys; such a setting is refused.
    if (!settings_text_storable(key) || !settings_text_storable(value)) return false;
    std::string p = map_path(path);
    // Without a file the key already reads as its default, so storing that default would only
    // create a file for nothing.
    if (!FileExists(path) && value == def) return true;
    // ENOENT sends an empty mapped path down the same failure route as a failed rewrite. The
    // callback edits the text in memory, and its choice depends on whether settings_text_set
    // returned true.
    int err = p.empty() ? ENOENT : rewrite_file(p, true, 0666, [&](std::string* text, bool) {
        return settings_text_set(text, key, value, def) ? RewriteChoice::write : RewriteChoice::keep;
    });
    if (err) {
        plain_message_box("Failed to open or create OSTREL.DES");
        return false;
    }
    return true;
}

int CUtilities::GetRegistryInt(const std::string& section, const std::string& name, int def,
                               const std::string& application) {
    int v;
    // `v` is set only when read_int returns true, so it must not be read in the other case.
    return read_int(HKEY_CURRENT_USER, registry_key_path(application, section), name, &v) ? v : def;
}

int CUtilities::GetMachineRegistryInt(const std::string& section, const std::string& name, int def,
                                      const std::string& application) {
    int v;
    return read_int(HKEY_LOCAL_MACHINE, registry_key_path(application, section), name, &v) ? v : def;
}

std::string CUtilities::GetRegistryString(const std::string& section, const std::string& name,
                                          const std::string& def, const std::string& application) {
    std::string v;
    // A stored empty string counts as found and gives "", not the default.
    return read_string(HKEY_CURRENT_USER, registry_key_path(application, section), name, &v) ? v : def;
}

std::string CUtilities::GetMachineRegistryString(const std::string& section, const std::string& name,
                                                 const std::string& def, const std::string& application) {
    std::string v;
    return read_string(HKEY_LOCAL_MACHINE, registry_key_path(application, section), name, &v) ? v : def;
}

int CUtilities::SetRegistryInt(const std::string& section, const std::string& name, int value,
                               const std::string& application) {
    return write_int(HKEY_CURRENT_USER, registry_key_path(application, section), name, value);
}

int CUtilities::SetMachineRegistryInt(const std::string& section, const std::string& name, int value,
                                      const std::string& application) {
    // On Windows, writing under this root usually takes administrator rights; a refusal comes back
    // as 0, with no message box.
    return write_int(HKEY_LOCAL_MACHINE, registry_key_path(application, section), name, value);
}

int CUtilities::SetRegistryString(const std::string& section, const std::string& name,
                                  const std::string& value, const std::string& application) {
    // The size leaves out a terminating NUL: "abc" is stored as 3 bytes. read_string goes by the
    // stored size and gives "abc" back; a value with a NUL inside comes back cut off there.
    return write_value(HKEY_CURRENT_USER, registry_key_path(application, section), name, REG_SZ,
                       reinterpret_cast<const BYTE*>(value.data()), static_cast<DWORD>(value.size()));
}
