// The device, sequential file and conversion verbs run from a verb through the interpreter, and the resets
// around a run close the devices.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/vocab/form_properties.h"
#include "platform/base/exit_seam.h"
#include "platform/base/lowfile.h"
#include "platform/base/paths.h"
#include "platform/devices/comm.h"
#include "runtime/device/output_device.h"
#include "runtime/dosfiles/sequential_files.h"
#include "tests/forms/runtime/form_fixture.h"
#include "tests/runtime/interp/interp_fixture.h"
#include "tests/support/pty_pair.h"
#include "tests/support/temp_dir.h"

namespace {

// Standard numbers of the verbs.
constexpr DWORD STD_CLOSE_OUTPUT = 2, STD_COPY_FILE = 3, STD_CREATE_OUTPUT = 7, STD_OPEN_INPUT = 8,
                STD_READ_INPUT = 9, STD_WRITE_OUTPUT = 11, STD_RECEIVE_COUNTED = 110, STD_SEND = 121,
                STD_OPEN_PRINT_FILE = 150, STD_OPEN_DEVICE = 151, STD_CONVERT_TEXT = 314;
constexpr DWORD STD_TEXT_PART2 = 130, STD_ERROR_CODE = 398;

// A host that carries out the output device's steps of a reset, as the program's does.
class DeviceHost : public TestHost {
public:
    void CloseOutputFile() override {
        TestHost::CloseOutputFile();
        InterpreterHost::CloseOutputFile();
    }
    void OpenScreenDevice() override {
        TestHost::OpenScreenDevice();
        InterpreterHost::OpenScreenDevice();
    }
};

class InterpDeviceTest : public InterpTest {
protected:
    void SetUp() override {
        InterpTest::SetUp();
        services_.InterpreterHost(&deviceHost);
        set_comm_port_device(5, line.device().c_str());
    }
    void TearDown() override {
        InterpTest::TearDown();
        SequentialFiles& files = sequential_files();
        if (files.input >= 0) _close(files.input);
        files = SequentialFiles();
        set_comm_port_device(5, nullptr);
    }
    DeviceHost deviceHost;
    PtyPair line;
    TempDir dir;
};

TEST_F(InterpDeviceTest, AVerbTalksToThePortConvertsAndKeepsTheTextInAFile) {
    line.send("world");
    const std::string out = dir / "out.txt", copy = dir / "copy.txt";
    VerbAssembler v;
    v.Builtin(STD_OPEN_PRINT_FILE).Text(dir / "print.prn");
    v.Builtin(STD_OPEN_DEVICE).Text("COM5,9600,8,N,1").Number(1);
    v.Builtin(STD_SEND).Text("HELLO");
    v.Builtin(STD_RECEIVE_COUNTED).NumberText("5.01").StandardNoun(STD_TEXT_PART1);
    v.Builtin(STD_CONVERT_TEXT).StandardNoun(STD_TEXT_PART1).Text("1").StandardNoun(STD_TEXT_PART2);
    v.Builtin(STD_CREATE_OUTPUT).Text(out);
    v.Builtin(STD_WRITE_OUTPUT).StandardNoun(STD_TEXT_PART2);
    v.Builtin(STD_CLOSE_OUTPUT);
    v.Builtin(STD_COPY_FILE).Text(out + " " + copy);
    v.Builtin(STD_OPEN_INPUT).Text(copy);
    v.Builtin(STD_READ_INPUT).StandardNoun(STD_TEXT_PART1);
    EXPECT_EQ(RunVerb(vocab.Add(v.Record())), RUN_DONE);
    EXPECT_TRUE(host.stops.empty());

    EXPECT_EQ(line.receive(6), "HELLO\x12");
    EXPECT_EQ(cell_text(text_part1_cell), "WORLD");
    EXPECT_EQ(cell_text(LookupStandardNoun(STD_ERROR_CODE)), "0");
    EXPECT_EQ(read_file(copy), "WORLD");
    // The end of the run closed the port and the print file and selected the screen.
    EXPECT_FALSE(comm_device_is_open());
    EXPECT_EQ(output_device_state().printFile, -1);
    EXPECT_EQ(output_device_state().selector, OUTPUT_SCREEN);
    EXPECT_TRUE(file_exists((dir / "print.prn").c_str()));
    HANDLE port = OpenCommPort("COM5");
    EXPECT_NE(port, INVALID_HANDLE_VALUE);
    CloseCommPort(port);
}

// The devices as the run's verb finds them.
struct DevicesSeen {
    int printFile;
    int selector;
};
std::vector<DevicesSeen> g_devices_seen;
int see_devices(ValueCell*) {
    g_devices_seen.push_back({output_device_state().printFile, output_device_state().selector});
    return 0;
}

// Runs as a program, by name and a menu form's termination verb: a print file left open before is closed and
// the screen selected when the item runs, and a print file it opens is closed and the screen selected after
// it. The run's two resets are the only closing and opening of the devices.
TEST_F(InterpDeviceTest, ARunAsAProgramClosesThePrintFileBeforeAndAfter) {
    ScopedBuiltinHandler see{ROW_NOTE, builtin_handler<&see_devices>};
    VerbAssembler probe("PROBE");
    note(probe, "devices");
    probe.Builtin(STD_OPEN_PRINT_FILE).Text(dir / "during.prn");
    const DWORD probeKey = vocab.Add(probe.Record());
    FormItem menu("MENU");
    menu.Set(FORM_STYLE_PROPERTY, FORM_STYLE_MENU);
    menu.form()->terminationEvent.verb = probeKey;
    vocab.Add(menu.Record());
    const std::vector<std::string> resets = {"close output", "open screen", "close output", "open screen"};
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"by name", [] { CVerbInterpreter().RunItemByName(AnsiText("PROBE")); }},
        {"termination verb",
         [] { EXPECT_TRUE(CVerbInterpreter().RunMenuFormTerminationVerb(AnsiText("MENU"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        COutputDevice().OpenOutputFile(dir / "before.prn");
        ASSERT_GE(output_device_state().printFile, 0);
        output_device_state().selector = OUTPUT_PRINTER;
        g_devices_seen.clear();
        deviceHost.log.clear();
        c.run();
        ASSERT_EQ(g_devices_seen.size(), 1u);
        EXPECT_EQ(g_devices_seen[0].printFile, -1);
        EXPECT_EQ(g_devices_seen[0].selector, OUTPUT_SCREEN);
        EXPECT_EQ(output_device_state().printFile, -1);
        EXPECT_EQ(output_device_state().selector, OUTPUT_SCREEN);
        EXPECT_TRUE(file_exists((dir / "during.prn").c_str()));
        EXPECT_EQ(deviceHost.log, resets);
    }
}

TEST_F(InterpDeviceTest, AWrongPortNameEndsTheRunWithItsExitCode) {
    VerbAssembler v;
    v.Builtin(STD_OPEN_DEVICE).Text("COM12").Number(0);
    v.Builtin(STD_SEND).Text("never");
    EXPECT_EQ(run_guarded([&] { return RunVerb(vocab.Add(v.Record())); }), EXIT_COMM_DEVICE_FAILED);
    EXPECT_EQ(cell_text(LookupStandardNoun(STD_ERROR_CODE)), "2");
}

} // namespace
