// ./run on a tree of its own whose build fails: the build's lines go to the log, and the screen shows the
// failure itself (the first error and what follows it), however long the compiler's notes after it run, and
// where the whole log lies.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "tests/support/captured_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

namespace {

void write_program(const TempDir& root, const std::string& name, const std::string& text) {
    root.write(name, text);
    chmod((root / name).c_str(), 0755);
}

// A stand-in for cmake: configuring prints `configure` and answers `configureStatus`, building prints `build`
// and fails.
std::string fake_cmake(const std::string& configure, int configureStatus, const std::string& build) {
    return "#!/bin/sh\n"
           "if [ \"$1\" = --build ]; then\n" +
           build + "  exit 1\nfi\n" + configure + "exit " + std::to_string(configureStatus) + "\n";
}

// `count` lines of notes that a compiler writes after an error.
std::string notes(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "  echo \"note:   candidate " + std::to_string(i) + ": void f(int)\"\n";
    return lines;
}

TEST(RunScript, AFailedBuildShowsItsFirstError) {
    struct Case {
        const char* name;
        std::string cmake;
        std::string shown; // a line the screen must show
    };
    const Case cases[] = {
        {"a compile error followed by many notes",
         fake_cmake("", 0,
                    "  echo '[1/9] Building CXX object a.o'\n"
                    "  echo 'FAILED: shell/CMakeFiles/k5.dir/app/a.cpp.o'\n"
                    "  echo 'a.cpp:3:5: error: nothing was declared in this scope'\n" +
                        notes(60) + "  echo 'ninja: build stopped: subcommand failed.'\n"),
         "a.cpp:3:5: error: nothing was declared in this scope"},
        {"a configure error followed by a long call stack",
         fake_cmake("echo 'CMake Error at CMakeLists.txt:10 (find_package):'\n"
                    "echo '  Could not find a package configuration file provided by \"SDL2\"'\n"
                    "i=0; while [ $i -lt 50 ]; do echo \"  Call Stack (most recent call first): $i\"; "
                    "i=$((i + 1)); done\n"
                    "echo '-- Configuring incomplete, errors occurred!'\n",
                    1, ""),
         "CMake Error at CMakeLists.txt:10 (find_package):"},
        {"a failure that names no error", fake_cmake("", 0, "  echo 'the disk is full'\n"),
         "the disk is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root;
        write_program(root, "run", read_file(test_source_dir() + "/run"));
        write_program(root, "scripts/install-deps", "#!/bin/sh\nexit 0\n");
        write_program(root, "bin/cmake", c.cmake);
        TempDir io;
        const std::string path = (root / "bin") + ":/usr/bin:/bin";
        const std::string program = root / "run";
        const std::string work = root / "work";
        const char* const argv[] = {"/bin/sh",    "-c",         "PATH=\"$1\" exec \"$2\" \"$3\" 1>&2",
                                    "sh",         path.c_str(), program.c_str(),
                                    work.c_str(), nullptr};
        std::string screen;
        EXPECT_EQ(run_with_errors_captured(argv, io / "screen", &screen), 1);
        EXPECT_NE(screen.find(c.shown + "\n"), std::string::npos) << screen;
        EXPECT_NE(screen.find("the whole log is in " + (root / "build/release/build.log")), std::string::npos)
            << screen;
    }
}

} // namespace
