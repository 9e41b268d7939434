// A FIFO or a device under the name of the settings file, a registry file or a record file: every
// reader and writer of those files refuses it at once as a file it cannot open, instead of waiting
// for ever for a writer that never comes.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/config/app_settings.h"
#include "core/config/runtime_config.h"
#include "core/util/utilities.h"
#include "tests/core/core_test_support.h"
#include "tests/core/records/vdf_test_util.h"

namespace {

class SpecialFilesTest : public CoreFolderTest {
protected:
    // Puts a FIFO or a device under the name.
    void make_special(const std::string& name, bool fifo) {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        if (fifo)
            ASSERT_EQ(mkfifo(path(name).c_str(), 0666), 0);
        else
            ASSERT_EQ(symlink("/dev/zero", path(name).c_str()), 0);
    }

    // Runs `check` in a child process that is stopped after 60 seconds, so that an open that waits fails the
    // test instead of hanging it (a refused open returns at once; the bound is wide for a loaded machine).
    // The child's exit status is 0 when every check held.
    static void expect_answers_at_once(const char* what, const std::function<bool()>& check) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            alarm(60);
            _exit(check() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_FALSE(WIFSIGNALED(status)) << what << ": still waiting after 60 seconds";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << ": not refused as expected";
    }
};

} // namespace

TEST_F(SpecialFilesTest, AreRefusedAsFilesThatCannotBeOpened) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a device");
        make_special("ostrel.des", fifo);
        make_special("registry/user.reg", fifo);
        make_special("file.vdf", fifo);
        const std::string settings = path("ostrel.des");

        expect_answers_at_once("settings at start-up", [&] {
            g_app_settings.settingsPath = settings;
            // Read as a missing file: every setting keeps its default.
            return settings_load_runtime() == 1 && g_runtime_config.record_size == 8192;
        });
        expect_answers_at_once("a setting read",
                               [&] { return CUtilities().GetKeyValue("A", "def", settings) == "def"; });
        expect_answers_at_once("a setting written",
                               [&] { return !CUtilities().SetKeyValue("A", "1", "0", settings); });
        expect_answers_at_once("a registry value read", [] {
            return CUtilities().GetRegistryString("Initialization", "Log File Name", "none") == "none";
        });
        expect_answers_at_once("a registry value written", [] {
            return CUtilities().SetRegistryString("Initialization", "Log File Name", "x") == 0;
        });
        expect_answers_at_once("a record file opened", [&] {
            vdftest::Handle file;
            return file.open(path("file.vdf")) == VDF_CANNOT_OPEN;
        });
        std::filesystem::remove(path("ostrel.des"));
        std::filesystem::remove(path("registry/user.reg"));
        std::filesystem::remove(path("file.vdf"));
    }
}
