// Another program that has a file open: a forked copy of the test opens it (as the program opens
// it, through the function given) and keeps it open until the object goes, so that a test can show
// what a replacement of the file does while another process holds it.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

class FileHeldElsewhere {
public:
    // `open` runs in the child and answers whether it opened the file; the child then keeps it open.
    explicit FileHeldElsewhere(const std::function<bool()>& open) {
        int up[2], down[2];
        if (pipe(up) != 0 || pipe(down) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(up[0]);
            close(down[1]);
            const char answer = open() ? 'o' : 'n';
            (void)!write(up[1], &answer, 1);
            char release = 0;
            (void)!read(down[0], &release, 1);
            _exit(0);
        }
        close(up[1]);
        close(down[0]);
        release_ = down[1];
        char answer = 0;
        holding_ = read(up[0], &answer, 1) == 1 && answer == 'o';
        close(up[0]);
    }
    ~FileHeldElsewhere() { Release(); }
    FileHeldElsewhere(const FileHeldElsewhere&) = delete;
    FileHeldElsewhere& operator=(const FileHeldElsewhere&) = delete;

    // Whether the child has the file open.
    bool Holding() const { return holding_; }
    // Lets the child close the file and end, and waits for it.
    void Release() {
        if (release_ >= 0) close(release_);
        release_ = -1;
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
        pid_ = -1;
        holding_ = false;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool holding_ = false;
};
