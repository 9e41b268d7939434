// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TempDir {
public:
    TempDir() : TempDir(std::filesystem::temp_directory_path().string()) {}
    // A folder below `parent`.
    explicit TempDir(const std::string& parent) {
        std::string pattern = (std::filesystem::path(parent) / "ostrel-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Writes a file (and its folders) below the folder. A file already there is written over in
    // place and then cut to its new length: a file cut to nothing and written again has its blocks
    // placed and written out at once by some file systems (ext4), which costs milliseconds a write
    // in tests that write one file over and over.
    void write(const std::string& name, const std::string& bytes) const {
        std::filesystem::path p = std::filesystem::path(path_) / name;
        std::filesystem::create_directories(p.parent_path());
        const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) return;
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
            if (n <= 0) break;
            done += size_t(n);
        }
        // A write cut short leaves what it wrote, as a stream would.
        if (::ftruncate(fd, off_t(done)) != 0) done = 0;
        ::close(fd);
    }
    void mkdir(const std::string& name) const {
        std::filesystem::create_directories(std::filesystem::path(path_) / name);
    }

private:
    std::string path_;
};

// The folder in memory (/dev/shm) where the system has one, else the folder of temporary files: for the
// folders of tests that make files durable many times over (the kill tests), which the disk makes slow.
inline std::string memory_temp_parent() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return std::filesystem::temp_directory_path().string();
}

// Sets an environment variable for the length of a test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) had_ = true, old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// Restores the current directory when it ends.
class KeepCurrentDirectory {
public:
    KeepCurrentDirectory() : saved_(std::filesystem::current_path()) {}
    ~KeepCurrentDirectory() { std::filesystem::current_path(saved_); }

private:
    std::filesystem::path saved_;
};

// Reads a whole file (empty when it cannot be read): the length it has in one read, then whatever
// lies beyond it (a file that tells no length, as those under /proc).
inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff length = std::max<std::streamoff>(in.tellg(), 0);
    std::string bytes(size_t(length), '\0');
    in.seekg(0);
    in.read(bytes.data(), length);
    bytes.resize(size_t(in.gcount()));
    if (in) {
        std::ostringstream rest;
        rest << in.rdbuf();
        bytes += rest.str();
    }
    return bytes;
}
