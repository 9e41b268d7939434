// What the output device and sequential file tests stand on: a pseudo-terminal as the serial line of COM5, a
// folder for files, boxes recorded instead of shown, a virtual clock, and the process-wide state of the
// device, the files and the serial characters put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/message_box.h"
#include "core/config/serial_chars.h"
#include "core/values/standard_cells.h"
#include "platform/base/clock.h"
#include "platform/base/exit_seam.h"
#include "platform/base/lowfile.h"
#include "platform/devices/comm.h"
#include "runtime/device/output_device.h"
#include "runtime/dosfiles/sequential_files.h"
#include "runtime/terminal/run_interrupt.h"
#include "tests/core/values/value_test_util.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scoped_runtime_services.h"
#include "tests/support/temp_dir.h"

// The boxes the code under test shows: message boxes by their text, plain boxes too.
class BoxLog : public MessageBoxService {
public:
    int Show(const std::string&, const std::string& text, UINT style) override {
        texts().push_back(text);
        return box_default_result(style);
    }
    void Beep(int, UINT) override {}
    int ShowPlain(const char* text) override { return Plain(text); }
    static std::vector<std::string>& texts() {
        static std::vector<std::string> t;
        return t;
    }
    static int Plain(const char* text) {
        texts().push_back(text);
        return 1;
    }
};

// The port the tests use, mapped onto the pseudo-terminal.
constexpr const char* kTestPort = "COM5";
constexpr int kTestPortNumber = 5;

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry of the test is its own.
        if (const char* old = std::getenv("OSTREL_REGISTRY_DIR")) savedRegistry_ = old;
        setenv("OSTREL_REGISTRY_DIR", (dir_ / "registry").c_str(), 1);
        set_comm_port_device(kTestPortNumber, line_.device().c_str());
        services_.MessageBoxes(&boxes_);
        BoxLog::texts().clear();
        standard_nouns_reset();
        InterruptCounter = 0;
    }
    void TearDown() override {
        COutputDevice().Open(std::string(), 0);
        COutputDevice().OpenOutputFile(std::string());
        output_device_state() = OutputDeviceState();
        SequentialFiles& files = sequential_files();
        if (files.input >= 0) _close(files.input);
        if (files.output >= 0) _close(files.output);
        files = SequentialFiles();
        send_term_char = saved_send_;
        receive_preceed_char = saved_preceed_;
        receive_term_char = saved_term_;
        InterruptCounter = 0;
        set_comm_port_device(kTestPortNumber, nullptr);
        standard_nouns_reset();
        if (savedRegistry_.empty())
            unsetenv("OSTREL_REGISTRY_DIR");
        else
            setenv("OSTREL_REGISTRY_DIR", savedRegistry_.c_str(), 1);
    }

    // The error nouns after a verb: code and text.
    static int ErrorCode() { return value_to_long(error_code_cell); }
    static std::string ErrorText() { return bytes_of(error_text_cell); }
    static int Length() { return value_to_long(length_cell); }

    // Runs `body` and gives the exit code it ended the program with, or -1 when it did not.
    template <typename F> static int ExitCodeOf(F body) {
        return run_guarded([&] {
            body();
            return -1;
        });
    }

    PtyPair line_;
    TempDir dir_;
    VirtualClock clock_{946684800, 0};
    ScopedClock useClock_{clock_};
    BoxLog boxes_;
    SerialChar saved_send_ = send_term_char;
    SerialChar saved_preceed_ = receive_preceed_char;
    SerialChar saved_term_ = receive_term_char;
    std::string savedRegistry_;
    ScopedServices services_;
};
