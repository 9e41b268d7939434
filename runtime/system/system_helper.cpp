// The machine facts, the error beep and the sound files of CSystemHelper.
#include "runtime/system/system_helper.h"

#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "platform/base/paths.h"
#include "platform/base/system_info.h"
#include "platform/devices/sound.h"
#include "platform/window/window.h"
#include "runtime/system/system_host.h"

namespace {

// GetVolumeInformationA requires the closing backslash on a root path.
constexpr const char* kVolumeRoot = "C:\\";
// The volume texts' buffers (the longest label is 39 characters, the longest file-system name 19).
constexpr DWORD kLabelBuffer = 40;
constexpr DWORD kFileSystemBuffer = 20;
constexpr long kMessageNoSoundFile = 52110;

// The one fact asked for of the volume "C:\"; false when it cannot be read.
bool volume_facts(std::string* label, DWORD* serial, DWORD* maxComponent, std::string* fileSystem) {
    // Both buffers start out zeroed and live only for this call; the caller's strings get copies.
    char labelText[kLabelBuffer] = {};
    char fileSystemText[kFileSystemBuffer] = {};
    // A null pointer with size 0 tells the system that a text is not wanted, so each caller passes
    // an address for its own fact only. A buffer that is too small makes the call fail.
    if (!::GetVolumeInformationA(kVolumeRoot, label ? labelText : nullptr, label ? kLabelBuffer : 0, serial,
                                 maxComponent, nullptr, fileSystem ? fileSystemText : nullptr,
                                 fileSystem ? kFileSystemBuffer : 0))
        return false;
    // The strings are written only after success, so a failed call leaves them as they were.
    if (label) *label = labelText;
    if (fileSystem) *fileSystem = fileSystemText;
    return true;
}

} // namespace

int CSystemHelper::GetSystemMetric(int index) {
    return ::GetSystemMetrics(index);
}

std::string CSystemHelper::ComputerName() {
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    // The size goes in as the buffer's capacity, including the terminating zero.
    DWORD size = sizeof name;
    return ::GetComputerNameA(name, &size) ? std::string(name) : std::string();
}

std::string CSystemHelper::UserName() {
    char name[256] = {};
    DWORD size = sizeof name;
    // A name that does not fit the buffer makes the call fail and gives an empty text.
    return ::GetUserNameA(name, &size) ? std::string(name) : std::string();
}

std::string CSystemHelper::ComputerAndUser() {
    // The separator stays even when a name cannot be read: with both missing the result is ", ".
    return ComputerName() + ", " + UserName();
}

std::string CSystemHelper::VolumeLabel() {
    std::string label;
    return volume_facts(&label, nullptr, nullptr, nullptr) ? label : std::string();
}

DWORD CSystemHelper::VolumeSerial() {
    DWORD serial = 0;
    if (volume_facts(nullptr, &serial, nullptr, nullptr)) return serial;
    // The error number is the one left by the failed volume query. Another system call placed
    // between the two could replace it.
    plain_message_box(CConvert().IntToText(static_cast<int>(::GetLastError())).c_str());
    return 0;
}

DWORD CSystemHelper::MaxComponentLength() {
    DWORD length = 0;
    return volume_facts(nullptr, nullptr, &length, nullptr) ? length : 0;
}

std::string CSystemHelper::FileSystemName() {
    std::string name;
    return volume_facts(nullptr, nullptr, nullptr, &name) ? name : std::string();
}

int CSystemHelper::PlaySoundFile(const std::string& fileName) {
    if (fileName.empty() || !file_exists(fileName.c_str())) {
        CMessageFile().ShowRuntimeError(kMessageNoSoundFile);
        return 0;
    }
    // SND_FILENAME makes the text a file path and not the name of a system sound; SND_ASYNC
    // returns while the sound is still playing.
    return ::PlaySoundA(fileName.c_str(), nullptr, SND_ASYNC | SND_FILENAME);
}

int BeepOnError(int forced, UINT type) {
    // Facts returns a copy, so both settings are judged from one reading.
    const ApplicationFacts facts = system_host().Facts();
    if (!forced && !facts.errorBeep) return 0;
    return ::MessageBeep(facts.beepWithSound ? type : MB_SIMPLE_BEEP);
}

int BeepIfEnabled(int forced) {
    if (!forced && !system_host().Facts().errorBeep) return 0;
    // Whether to beep is settled by now, so the forced beep is used; "Beep With Sound" still
    // decides which sound is heard.
    return BeepOnWarning();
}

int BeepOnWarning() {
    return BeepOnError(1, MB_ICONEXCLAMATION);
}
