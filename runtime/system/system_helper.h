// CSystemHelper: the machine and the desktop as the system built-ins see them: system metrics, the
// computer and user names, the facts of the volume "C:\", sound files, the previous version of the
// program, the outside media player and the tag of a media file. It has no state and is built on the
// stack by each user. Texts it gives and takes are ANSI.
//
// Beside it, the runtime's error beep: the one place that applies the "Error Beep" and "Beep With
// Sound" settings (the message service's boxes beep through it as well).
#pragma once

#include <string>

#include "platform/base/types.h"

// The previous version's console program: looked for in the program directory only, under this name.
constexpr const char* PREVIOUS_VERSION_PROGRAM = "K4";
// The window class by which the outside media player is found, and its commands (the second
// parameter of a WM_USER message): add a file, clear the playlist, play, change directory.
constexpr const char* MEDIA_PLAYER_CLASS = "Winamp v1.x";
constexpr LPARAM MEDIA_PLAYER_ADD_FILE = 100;
constexpr LPARAM MEDIA_PLAYER_CLEAR = 101;
constexpr LPARAM MEDIA_PLAYER_PLAY = 102;
constexpr LPARAM MEDIA_PLAYER_CHANGE_DIR = 103;
// A media file's tag: its last 128 bytes, starting with "TAG".
constexpr size_t MEDIA_TAG_SIZE = 128;

// Outcomes of RunPreviousVersion.
constexpr int PREVIOUS_VERSION_RAN = 0;
constexpr int PREVIOUS_VERSION_NO_VOCAB = 1; // it ran, but the vocab could not be opened again
constexpr int PREVIOUS_VERSION_MISSING = 2;  // no such program (the C run time's "no such file")

class CSystemHelper {
public:
    int GetSystemMetric(int index);
    std::string ComputerName();
    std::string UserName();
    std::string ComputerAndUser();
    // Facts of the volume "C:\": empty texts and 0 when they cannot be read. A serial number that
    // cannot be read also shows the system's error number in a box.
    std::string VolumeLabel();
    DWORD VolumeSerial();
    DWORD MaxComponentLength();
    std::string FileSystemName();

    // Runs the previous version with `startVerb` handed over through the settings file, the user
    // files and the vocab closed while it runs; one of the outcomes above.
    int RunPreviousVersion(const std::string& startVerb);
    // Plays a wave file without waiting: the play result; 0 (after the runtime-error box 52110) when
    // the file does not exist.
    int PlaySoundFile(const std::string& fileName);

    // The media player: true when its window was found and told; otherwise a box says so.
    bool WinampClearPlaylist();
    bool WinampStartPlaying();
    bool WinampAddFile(const std::string& directory, const std::string& fileName);
    // The tag of a media file without its "TAG" mark (up to its first zero byte), or an empty text.
    std::string ReadMp3Tag(const std::string& fileName);
};

// Beeps when `forced` or when "Error Beep" is on: `type` when "Beep With Sound" is on, else the
// simple beep. The beep's result, 0 when silent.
int BeepOnError(int forced, UINT type);
// When `forced` or "Error Beep" is on: BeepOnWarning.
int BeepIfEnabled(int forced);
// BeepOnError forced, with the warning beep.
int BeepOnWarning();
