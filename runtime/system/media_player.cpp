// The outside media player, driven through its window's messages, and the tag at the end of a media
// file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "core/base/message_box.h"
#include "platform/base/file_rewrite.h"
#include "platform/base/paths.h"
#include "platform/base/regular_file.h"
#include "platform/window/window.h"
#include "runtime/system/system_helper.h"

namespace {

constexpr const char* kNoPlayer = "Error.  The Winamp program must first be opened.";
constexpr const char* kTagOpenFailed = "Failed to open the mp3 file";
constexpr size_t kTagMarkLength = 3; // "TAG"
constexpr size_t kTagTextLength = 124;

// The player's window; when there is none a box says so.
HWND player_window() {
    HWND player = ::FindWindow(MEDIA_PLAYER_CLASS, nullptr);
    if (!player) plain_message_box(kNoPlayer);
    return player;
}

// Hands a text to the player one character per message, its terminating zero last.
void post_text(HWND player, LPARAM command, const std::string& text) {
    for (size_t i = 0; i <= text.size(); ++i)
        ::PostMessage(player, WM_USER, static_cast<WPARAM>(static_cast<BYTE>(text.c_str()[i])), command);
}

bool post_command(LPARAM command) {
    HWND player = player_window();
    if (!player) return false;
    ::PostMessage(player, WM_USER, 0, command);
    return true;
}

} // namespace

bool CSystemHelper::WinampClearPlaylist() {
    return post_command(MEDIA_PLAYER_CLEAR);
}

bool CSystemHelper::WinampStartPlaying() {
    return post_command(MEDIA_PLAYER_PLAY);
}

bool CSystemHelper::WinampAddFile(const std::string& directory, const std::string& fileName) {
    HWND player = player_window();
    if (!player) return false;
    post_text(player, MEDIA_PLAYER_CHANGE_DIR, directory);
    post_text(player, MEDIA_PLAYER_ADD_FILE, fileName);
    return true;
}

std::string CSystemHelper::ReadMp3Tag(const std::string& fileName) {
    if (fileName.empty() || !file_exists(fileName.c_str())) return std::string();
    const int fd = open_regular_file(map_path(fileName).c_str(), O_RDONLY);
    if (fd < 0) {
        plain_message_box(kTagOpenFailed);
        return std::string();
    }
    // The tag lies in the last 128 bytes; its last byte (the genre) is not read. A file too short to hold
    // a tag has none.
    char tag[MEDIA_TAG_SIZE - 1] = {};
    struct stat facts {};
    const bool read =
        fstat(fd, &facts) == 0 && facts.st_size >= static_cast<off_t>(MEDIA_TAG_SIZE) &&
        read_up_to(fd, tag, sizeof tag, uint64_t(facts.st_size) - MEDIA_TAG_SIZE) == int64_t(sizeof tag);
    close(fd);
    if (!read) return std::string();
    const std::string text(tag, strnlen(tag, sizeof tag));
    if (text.compare(0, kTagMarkLength, "TAG") != 0) return std::string();
    // Its last 124 characters: after the mark when the text fills the tag, else the whole text.
    return text.size() > kTagTextLength ? text.substr(text.size() - kTagTextLength) : text;
}
