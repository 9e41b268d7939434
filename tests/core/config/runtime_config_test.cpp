/*
 * Checks how the settings file becomes the global runtime configuration: defaults, accepted and
 * refused values, the block of status texts, and the file paths. The helper load() frees the
 * current configuration, writes a new file and reads it, returning 1 when the file was accepted
 * and 0 when it was not. Results are then read through rc and vs, which refer to the live global
 * objects. One test goes through settings_load_runtime_or_exit instead, where a refused value
 * shows a message and ends the program with code 21.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/base/message_box.h"
#include "core/config/app_settings.h"
#include "core/config/runtime_config.h"
#include "core/startup/startup_settings.h"
#include "platform/base/exit_seam.h"
#include "tests/core/core_test_support.h"
#include "tests/support/scoped_settings.h"

namespace {

// Gives each test a settings path in its own folder and a configuration that starts out freed. No
// file exists until a test writes one, which the test of the defaults relies on.
class RuntimeConfigTest : public CoreFolderTest {
protected:
    void SetUp() override {
        CoreFolderTest::SetUp();
        // The settings come back as the test found them once its own configuration is freed.
        runtime_config_free();
        settings_.emplace();
        g_app_settings.settingsPath = path("ostrel.des");
    }
    void TearDown() override {
        // The order mirrors SetUp: what the test loaded is freed while it is still in the global
        // object, and only then are the saved settings put back over it.
        runtime_config_free();
        settings_.reset();
        CoreFolderTest::TearDown();
    }
    // Reads a settings file of the given text from scratch.
    int load(const std::string& text) {
        // Without this, values from an earlier file could remain and make a case pass that changed
        // nothing.
        runtime_config_free();
        write("ostrel.des", text);
        return settings_load_runtime();
    }
    // Optional, so that the capture and the restoring happen at chosen points inside SetUp and
    // TearDown rather than with the fixture's own construction and destruction.
    std::optional<ScopedSettings> settings_;
};

// References, not copies, so they show the state after each new load. They are const to keep the
// tests from changing settings by accident.
const RuntimeConfiguration& rc = g_runtime_config;
const ValidatedSettings& vs = g_runtime_config.validated;

} // namespace

TEST_F(RuntimeConfigTest, MissingFileGivesTheDefaults) {
    EXPECT_EQ(settings_load_runtime(), 1);
    EXPECT_EQ(rc.math_float, 0);
    EXPECT_EQ(rc.internal_file_manager, FILE_MANAGER_VDF);
    EXPECT_EQ(rc.external_file_manager, FILE_MANAGER_VDF);
    EXPECT_EQ(rc.internal_record_locking, 1);
    EXPECT_EQ(rc.external_record_locking, 1);
    EXPECT_EQ(rc.vdf_numeric_refs, 1);
    EXPECT_EQ(rc.ansi_wrap, 1);
    EXPECT_EQ(rc.record_size, 8192);
    ASSERT_NE(rc.record_buffer, nullptr);
    // The const of rc covers the pointer but not the bytes behind it, so this write is allowed;
    // 8191 is the last index of 8192 bytes.
    rc.record_buffer[8191] = 1; // the whole buffer is there
    // This is the value that "__?" would give: 0x1F in the low byte and '?' (0x3F) above it.
    EXPECT_EQ(rc.select_screen_key, 0x3F1Fu);
    EXPECT_EQ(rc.input_reset_key, 0x411Fu);
    EXPECT_EQ(rc.file_status_texts[0], "OK");
    // There are 18 texts, and index 17 holds the one that the settings file calls message 18.
    EXPECT_EQ(rc.file_status_texts[17], "UNKNOWN EXTERNAL ECHO?");
    EXPECT_EQ(rc.internal_file_path, "");
    EXPECT_EQ(vs.terminate_key, 3u);
    // The same packing as above, with 'D' (0x44) in the second byte.
    EXPECT_EQ(vs.editor_exit_key, 0x441Fu);
}

TEST_F(RuntimeConfigTest, EveryKeyIsAccepted) {
    struct Case {
        std::string line;
        // A check rather than a value, because the settings under test differ in type and some
        // lines must change several fields or none.
        std::function<bool()> effect;
    };
    // Key values are packed with the first byte lowest, so ABCD gives 0x44434241. '_' turns the
    // character after it into a control code by taking off 64: _C is 3, and "__" is 0x5F - 0x40 =
    // 0x1F, so __A is 0x411F. Record sizes may have leading blanks and a plus sign, and reading
    // stops at the first character that is not a digit, so "+64kB" is 64 and "none" is 0, which
    // also means no buffer. Message n goes to index n - 1, and number 19 changes nothing. Key
    // names and words match in either case.
    const Case cases[] = {
        {"SEND TERM CHAR = _M", [] { return vs.send_term_char.on == 1 && vs.send_term_char.ch == 13; }},
        {"RECEIVE TERM CHAR = _J",
         [] { return vs.receive_term_char.on == 1 && vs.receive_term_char.ch == 10; }},
        {"RECEIVE PRECEED CHAR = _R",
         [] { return vs.receive_preceed_char.on == 1 && vs.receive_preceed_char.ch == 0x12; }},
        {"SEND TERM CHAR = NONE", [] { return vs.send_term_char.on == 0; }},
        {"DECIMAL = EUROPE", [] { return vs.decimal_region == 1; }},
        {"SUBTRACT ORDER = EUROPE", [] { return vs.subtract_order == 1; }},
        {"SUBTRACT ORDER = US", [] { return vs.subtract_order == 0 && rc.math_float == 0; }},
        {"EXTERNAL FILES = VASTORN", [] { return rc.external_file_manager == FILE_MANAGER_VASTORN; }},
        {"INTERNAL FILES = btrieve files", [] { return rc.internal_file_manager == FILE_MANAGER_BTRIEVE; }},
        {"INTERNAL FILES = VDF", [] { return rc.internal_file_manager == FILE_MANAGER_VDF; }},
        {"EXTERNAL RECORD LOCKING = NO", [] { return rc.external_record_locking == 0; }},
        {"INTERNAL RECORD LOCKING = no", [] { return rc.internal_record_locking == 0; }},
        {"CLOSE FILES AT EXIT = YES", [] { return vs.close_files_at_exit == 1; }},
        {"PRINT ZERO = YES", [] { return vs.print_zero == 1; }},
        {"VDF NUMERIC REFS = NO", [] { return rc.vdf_numeric_refs == 0; }},
        {"WRITE NOUNS = YES", [] { return vs.write_nouns == 1; }},
        {"ANSI WRAP = NO", [] { return rc.ansi_wrap == 0; }},
        {"ENTER DEBUGGER ON ERROR = YES", [] { return vs.enter_debugger_on_error == 1; }},
        {"SELECT SCREEN KEY = __?", [] { return rc.select_screen_key == 0x3F1F; }},
        {"SELECT SCREEN KEY = AB", [] { return rc.select_screen_key == 0x4241; }},
        {"SELECT SCREEN KEY = ", [] { return rc.select_screen_key == 0; }},
        {"SELECT PRINTER KEY = ABCD", [] { return vs.select_printer_key == 0x44434241; }},
        {"SELECT COMMUNICATIONS KEY = __A", [] { return vs.select_communications_key == 0x411F; }},
        {"SELECT LOG FILE KEY = __B", [] { return vs.select_log_file_key == 0x421F; }},
        {"TERMINATE KEY = _C", [] { return vs.terminate_key == 3; }},
        {"EDITOR MOVE KEY = x", [] { return vs.editor_move_key == 'x'; }},
        {"EDITOR DELETE KEY = x", [] { return vs.editor_delete_key == 'x'; }},
        {"EDITOR INSERT KEY = x", [] { return vs.editor_insert_key == 'x'; }},
        {"EDITOR EXIT KEY = x", [] { return vs.editor_exit_key == 'x'; }},
        {"EDITOR SELECT KEY = x", [] { return vs.editor_select_key == 'x'; }},
        {"EDITOR COPY KEY = x", [] { return vs.editor_copy_key == 'x'; }},
        {"EDITOR CUT KEY = x", [] { return vs.editor_cut_key == 'x'; }},
        {"EDITOR PASTE KEY = x", [] { return vs.editor_paste_key == 'x'; }},
        {"INPUT RESET KEY = __C", [] { return rc.input_reset_key == 0x431F; }},
        {"DEBUG WINDOW KEY = x", [] { return vs.debug_window_key == 'x'; }},
        {"RECORD SIZE = 100", [] { return rc.record_size == 100 && rc.record_buffer != nullptr; }},
        {"RECORD SIZE =  +64kB", [] { return rc.record_size == 64; }},
        {"RECORD SIZE = 0", [] { return rc.record_size == 0 && rc.record_buffer == nullptr; }},
        {"RECORD SIZE = none", [] { return rc.record_size == 0 && rc.record_buffer == nullptr; }},
        {"math = float", [] { return rc.math_float == 1; }},
        {"MATH = BCD", [] { return rc.math_float == 0; }},
        {"COMMUNICATIONS = anything at all", [] { return true; }},
        {"PRINTER = anything at all", [] { return true; }},
        {"INTERNAL FILE PATH = C:\\DATA\\", [] { return rc.internal_file_path == "C:\\DATA\\"; }},
        {"EXTERNAL FILE PATH = ", [] { return rc.external_file_path == ""; }},
        {"MAIN FOREGROUND = BLUE", [] { return vs.main_foreground == 4; }},
        {"MAIN BACKGROUND = white", [] { return vs.main_background == 7; }},
        {"SELECT FOREGROUND = BLACK", [] { return vs.select_foreground == 0; }},
        {"SELECT BACKGROUND = MAGENTA", [] { return vs.select_background == 5; }},
        {"MAIN ATTRIBUTE = BOLD INVERSE", [] { return vs.main_attribute == 9; }},
        {"SELECT ATTRIBUTE = underline,blink,normal", [] { return vs.select_attribute == 6; }},
        {"SELECT ATTRIBUTE = ", [] { return vs.select_attribute == 0; }},
        {"FILE STATUS MESSAGE 1 = Alles gut", [] { return rc.file_status_texts[0] == "Alles gut"; }},
        {"FILE STATUS MESSAGE 18 = echo", [] { return rc.file_status_texts[17] == "echo"; }},
        {"FILE STATUS MESSAGE 19 = x", [] { return rc.file_status_texts[17] == "UNKNOWN EXTERNAL ECHO?"; }},
        {"UNKNOWN KEY = 1", [] { return true; }},
        {"MATH=FLOAT", [] { return rc.math_float == 0; }}, // without the blanks no key matches
        // Control characters go before the line is matched.
        {"MA\tTH = FL\x01OAT", [] { return rc.math_float == 1; }},
        // A line is read in pieces of 79 characters; each piece is a line of its own.
        {std::string(79, 'x') + "MATH = FLOAT", [] { return rc.math_float == 1; }},
        {std::string(78, 'x') + "MATH = FLOAT", [] { return rc.math_float == 0; }},
    };
    for (const Case& c : cases) {
        // Each line is loaded as a file of its own, so its effect is measured against the
        // defaults. The ASSERT stops here on a refusal, since the check would then look at a
        // half-read configuration.
        ASSERT_EQ(load(c.line + "\r\n"), 1) << c.line;
        EXPECT_TRUE(c.effect()) << c.line;
    }
}

TEST_F(RuntimeConfigTest, RefusedValuesStopTheStartUpWithExitCode21) {
    // Each entry has a known key with a value it does not take. This differs from an unknown key,
    // which is skipped without an error.
    const char* const refused[] = {
        "MATH = REAL",
        "SEND TERM CHAR = X",
        "SEND TERM CHAR = _",
        "DECIMAL = UK",
        "INTERNAL FILES = ISAM",
        "EXTERNAL RECORD LOCKING = maybe",
        "MAIN FOREGROUND = BLUE ", // nothing may follow a colour
        "MAIN FOREGROUND = PINK",
        "MAIN ATTRIBUTE = BOLD  INVERSE", // exactly one separator
        "SELECT ATTRIBUTE = ITALIC",
        "INPUT RESET KEY = ABCDE", // five bytes
        "SELECT SCREEN KEY = A_",  // '_' with nothing after it
        "RECORD SIZE = -1",
    };
    // Static, because a member function of a local class cannot use an ordinary local variable of
    // the function around it.
    static std::vector<long> errors;
    struct Errors : RecordedPlainBoxes {
        void ShowError(long n) override { errors.push_back(n); }
        void ShowWarning(const std::string&) override {}
    } messages;
    services_.MessageBoxes(&messages);
    for (const char* line : refused) {
        errors.clear();
        runtime_config_free();
        // Settings before the bad line stay in force; the record buffer is not allocated.
        write("ostrel.des", std::string("ANSI WRAP = NO\r\n") + line + "\r\nVDF NUMERIC REFS = NO\r\n");
        // Clears the code left by the previous line, so that a 21 seen below belongs to this one.
        reset_last_exit_code();
        // run_guarded returns the exit code if the program would have ended, and otherwise what
        // the function returns; a start-up that wrongly went on would show as 0.
        int code = run_guarded([] {
            settings_load_runtime_or_exit();
            return 0;
        });
        EXPECT_EQ(code, 21) << line;
        EXPECT_EQ(errors, std::vector<long>{51006}) << line;
        // The three values show where reading stopped. ANSI WRAP came before the bad line and has
        // taken effect, VDF NUMERIC REFS came after it and still has its default of 1, and the
        // buffer was never reached.
        EXPECT_EQ(rc.ansi_wrap, 0) << line;
        EXPECT_EQ(rc.vdf_numeric_refs, 1) << line;
        EXPECT_EQ(rc.record_buffer, nullptr) << line;
    }
    // The object messages is local to this test, so the fixture's own service has to be registered
    // again before it goes out of scope.
    services_.MessageBoxes(&plainBoxes_);

    // A good file passes the step without ending anything.
    write("ostrel.des", "MATH = FLOAT\r\n");
    // The 5 can only come from the return after the call, so it proves that the step came back
    // normally.
    EXPECT_EQ(run_guarded([] {
                  settings_load_runtime_or_exit();
                  return 5;
              }),
              5);
}

TEST_F(RuntimeConfigTest, StatusBlock) {
    // The heading is followed by exactly 18 lines, each starting with a tab that is not part of
    // the text. What stands after the equals sign of the heading has no effect.
    std::string block = "FILE STATUS MESSAGES = the value here is ignored\r\n";
    for (int n = 0; n < 18; ++n)
        block += "\tText " + std::to_string(n) + (n == 3 ? "\x01" : "") + "\r\n";
    // The line after the block must be read as an ordinary setting again, which the check of
    // math_float confirms.
    ASSERT_EQ(load(block + "MATH = FLOAT\n"), 1);
    EXPECT_EQ(rc.file_status_texts[0], "Text 0");
    EXPECT_EQ(rc.file_status_texts[3], "Text 3\x01"); // the block keeps its other control characters
    EXPECT_EQ(rc.file_status_texts[17], "Text 17");
    EXPECT_EQ(rc.math_float, 1);

    // Every reading starts again from the default texts.
    ASSERT_EQ(load("MATH = FLOAT\n"), 1);
    EXPECT_EQ(rc.file_status_texts[3], "conflict");

    // LF line ends, and a tab alone for an empty text.
    std::string lf = "file status messages = \n";
    // The sixth line is a tab and nothing else, so index 5 becomes empty while its neighbours get
    // "T".
    for (int n = 0; n < 18; ++n)
        lf += n == 5 ? "\t\n" : "\tT\n";
    ASSERT_EQ(load(lf), 1);
    EXPECT_EQ(rc.file_status_texts[5], "");
    EXPECT_EQ(rc.file_status_texts[6], "T");

    // Too short, or a line without its tab.
    std::string short_block = "FILE STATUS MESSAGES = \r\n";
    for (int n = 0; n < 17; ++n)
        short_block += "\tT\r\n";
    // With 17 texts the file ends before the block is full, and the whole reading fails instead of
    // keeping defaults for the rest.
    EXPECT_EQ(load(short_block), 0);
    std::string untabbed = "FILE STATUS MESSAGES = \r\n";
    // The tenth line begins with a blank; only a tab marks a line of the block, so this is refused
    // as well.
    for (int n = 0; n < 18; ++n)
        untabbed += n == 9 ? " T\r\n" : "\tT\r\n";
    EXPECT_EQ(load(untabbed), 0);
}

TEST_F(RuntimeConfigTest, SettingAFilePathClosesTheUserFilesFirst) {
    // Static variables can be used in the lambda without a capture. They keep their values between
    // runs, so the counter is set back to 0 below.
    static int closes = 0;
    static std::string path_when_closed;
    closes = 0;
    // Notes the path in force at the moment of closing, which reveals whether the files are closed
    // before or after the new path is stored.
    services_.CloseUserFiles([] {
        ++closes;
        path_when_closed = g_runtime_config.internal_file_path;
    });
    // A path that comes from the settings file closes the user files too, just as a direct call
    // does.
    ASSERT_EQ(load("INTERNAL FILE PATH = old\r\n"), 1);
    EXPECT_EQ(closes, 1);
    set_internal_file_path("new");
    EXPECT_EQ(closes, 2);
    // The hook still saw "old", so closing came first; files opened under the old path are closed
    // while that path is still set.
    EXPECT_EQ(path_when_closed, "old");
    EXPECT_EQ(rc.internal_file_path, "new");
    set_external_file_path("ext");
    EXPECT_EQ(closes, 3);
    EXPECT_EQ(rc.external_file_path, "ext");
}
