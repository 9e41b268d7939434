#include "tests/fuzz/fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/base/message_box.h"
#include "platform/base/exit_seam.h"
#include "tests/support/scoped_services.h"

namespace {

// Answers every box with its default button and shows nothing.
class SilentBoxes : public MessageBoxService {
public:
    int Show(const std::string&, const std::string&, UINT style) override {
        return box_default_result(style);
    }
    void Beep(int, UINT) override {}
    int ShowPlain(const char*) override { return 1; }
};

void remove_scratch() {
    std::error_code ec;
    std::filesystem::remove_all(fuzz_scratch_dir(), ec);
}

} // namespace

const std::string& fuzz_scratch_dir() {
    static const std::string dir = [] {
        // scripts/fuzz names a folder it removes afterwards (a crash leaves the scratch folder behind);
        // else memory-backed when the machine has it, as targets write a file for every input.
        const char* given = std::getenv("OSTREL_FUZZ_SCRATCH");
        const std::string base = given && *given                 ? given
                                 : access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                                                 : "/tmp";
        std::string pattern = base + "/ostrel-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("ostrel fuzz: cannot make a scratch folder");
            std::abort();
        }
        return pattern;
    }();
    static const bool cleaned = [] { return std::atexit(remove_scratch) == 0; }();
    (void)cleaned;
    return dir;
}

std::string fuzz_path(const std::string& name) {
    return fuzz_scratch_dir() + "/" + name;
}

std::string fuzz_write_file(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = fuzz_path(name);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::perror(path.c_str());
        std::abort();
    }
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) {
            std::perror(path.c_str());
            std::abort();
        }
        done += size_t(n);
    }
    close(fd);
    return path;
}

void fuzz_quiet_boxes() {
    static SilentBoxes boxes;
    // In place for the fuzzer's life; the services go back as the process ends.
    static ScopedCoreServices services;
    services.MessageBoxes(&boxes);
}

int fuzz_guarded(const std::function<void()>& body) {
    return run_guarded([&] {
        body();
        return -1;
    });
}

void fuzz_fail(const char* what) {
    std::fprintf(stderr, "ostrel fuzz: %s\n", what);
    std::fflush(stderr);
    std::abort();
}
