// Things that are not the file a program keeps beside another, put in that file's place: a FIFO that
// nobody writes (an open for reading would wait for a writer for ever), a folder, a character device, a
// socket, a link that leads elsewhere, and a regular file of somebody else's. The tests of every program
// that opens a record file put each of them where the file's journal, its scratch files or the vocab's
// merge journal belong, and look afterwards that the thing is still there as it was.
#pragma once

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

enum class ThingKind { PIPE, FOLDER, DEVICE, SOCKET, LINK, OTHER_FILE };

struct Thing {
    const char* name;
    ThingKind kind;
    const char* words; // how the program names it: "a named pipe"
};

// The kinds that are no regular file, and a regular file that is no journal (whose words name what it is
// not: "a file that is not a journal" where a record file's journal belongs).
inline constexpr Thing kNotRegularThings[] = {
    {"a FIFO that nobody writes", ThingKind::PIPE, "a named pipe"},
    {"a folder", ThingKind::FOLDER, "a folder"},
    {"a character device", ThingKind::DEVICE, "a device"},
    {"a socket", ThingKind::SOCKET, "a socket"},
    {"a link that leads elsewhere", ThingKind::LINK, "a link"},
};
inline constexpr Thing kOtherFile = {"a file of somebody else's", ThingKind::OTHER_FILE, nullptr};

// Puts a thing of `kind` at `path` (a link leads to a regular file of eight zero bytes, a spent journal, in
// the folder `elsewhere`). False when the system refuses it.
inline bool put_thing(ThingKind kind, const std::string& path, const std::string& elsewhere) {
    const auto write_file = [](const std::string& at, const std::string& bytes) {
        std::FILE* f = std::fopen(at.c_str(), "wb");
        if (!f) return false;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        return std::fclose(f) == 0 && written;
    };
    switch (kind) {
    case ThingKind::PIPE:
        return mkfifo(path.c_str(), 0644) == 0;
    case ThingKind::FOLDER:
        return mkdir(path.c_str(), 0755) == 0;
    case ThingKind::DEVICE:
        return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    case ThingKind::SOCKET: {
        struct sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) return false;
        std::strcpy(address.sun_path, path.c_str());
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0) return false;
        const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        return bound;
    }
    case ThingKind::LINK: {
        std::error_code error;
        std::filesystem::create_directories(elsewhere, error);
        const std::string target = elsewhere + "/journal";
        return write_file(target, std::string(8, '\0')) && symlink(target.c_str(), path.c_str()) == 0;
    }
    case ThingKind::OTHER_FILE:
        return write_file(path, "the notes of somebody else\n");
    }
    return false;
}

// How the thing at `path` looks from outside: its kind, and what it holds or leads to.
inline std::string look_of_thing(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return "nothing";
    std::string look = std::to_string(st.st_mode & S_IFMT) + ":" + std::to_string(st.st_rdev);
    const auto bytes = [](const std::string& at) {
        std::string text;
        if (std::FILE* f = std::fopen(at.c_str(), "rb")) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
                text.append(buffer, n);
            std::fclose(f);
        }
        return text;
    };
    if (S_ISREG(st.st_mode)) look += ":" + bytes(path);
    if (S_ISLNK(st.st_mode)) {
        const std::string target = std::filesystem::read_symlink(path).string();
        look += ":" + target + ":" + bytes(target);
    }
    return look;
}
