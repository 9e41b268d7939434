// Whether a process or thread sleeps in the system waiting for a byte-range lock of a file, as the
// system's table of locks (/proc/locks) lists it: a waiter's line is marked "->" and names the file by
// its device and inode ("08:01:1234").
#pragma once

#include <sched.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>

inline bool has_lock_waiter(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    const std::string inode = ":" + std::to_string(st.st_ino) + " ";
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line))
        if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos) return true;
    return false;
}

// Yields the processor until a waiter for a lock of `path` is listed: true then, false when `ended`
// turns true first (the waiter did not wait, or gave up).
inline bool await_lock_waiter(const std::string& path, const std::function<bool()>& ended) {
    for (;;) {
        if (has_lock_waiter(path)) return true;
        if (ended()) return false;
        sched_yield();
    }
}
