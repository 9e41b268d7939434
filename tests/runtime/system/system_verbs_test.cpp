// The system, sound and settings built-ins: system information, the application's title and help file,
// cursors, program menu entries, message boxes with raw styles on the headless desktop, pauses on the
// virtual clock, sounds and beeps, the date and time and the pump interval.
#include "runtime/system/system_verbs.h"

#include <unistd.h>

#include <ctime>

#include "core/util/utilities.h"
#include "platform/base/clock.h"
#include "platform/window/window.h"
#include "runtime/interp/builtin_table.h"
#include "runtime/system/system_helper.h"
#include "runtime/system/window_verbs.h"
#include "tests/runtime/system/system_fixture.h"
#include "tests/support/scoped_runtime_services.h"

namespace {

using SystemVerbsTest = SystemTest;

// A short wave file: 8-bit mono at 8000 Hz.
std::string wave_bytes() {
    // 800 samples at 8000 Hz last a tenth of a second. 0x80 is the midpoint of unsigned 8-bit
    // audio, so the file is silent.
    const std::string samples(800, '\x80');
    // Wave headers are little-endian, so the low byte goes first. The braced list builds the
    // string byte by byte and so keeps the zero bytes; a C string would end at the first one.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The RIFF size counts everything after its own field: "WAVE" (4), the fmt header and body (8
    // + 16) and the data header (8) make 36, plus 800 samples gives 836. Byte rate equals sample
    // rate because a frame is one byte.
    return "RIFF" + u32(36 + samples.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) +
           u32(8000) + u16(1) + u16(8) + "data" + u32(samples.size()) + samples;
}

TEST_F(SystemVerbsTest, SystemInformationItems) {
    host_.facts.shortVersion = "5.42/45";
    host_.facts.helpFileName = "OSTAPPL";
    host_.facts.logPath = "C:\\WORK\\OSTREL.LOG";
    host_.facts.workingDir = "C:\\WORK\\";
    g_app_settings.settingsPath = "C:\\WORK\\ostrel.des";
    g_app_settings.usNumberFormat = 0;
    // Names differ per machine, so the expected texts for items 3, 4 and 9 are read from the
    // helper at run time. The checks below keep an empty name from matching an empty result and
    // hold the computer name to the 15 characters Windows allows.
    const std::string computer = CSystemHelper().ComputerName();
    const std::string user = CSystemHelper().UserName();
    ASSERT_FALSE(computer.empty());
    ASSERT_LE(computer.size(), 15u);
    struct Case {
        int item;
        std::string result;
    };
    const Case cases[] = {
        {1, "#" + std::to_string(GetSystemMetrics(SM_CXSCREEN))},
        {2, "#" + std::to_string(GetSystemMetrics(SM_CYSCREEN))},
        {3, computer},
        {4, user},
        {9, computer + ", " + user},
        {101, "5.42/45"},
        {102, "OSTAPPL"},
        {103, "C:\\WORK\\"},
        {104, "C:\\WORK\\ostrel.des"},
        {105, "C:\\WORK\\OSTREL.LOG"},
        {106, "#0"},
        {10, "Unknown item"},
        {0, "Unknown item"},
        {-1, "Unknown item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // The cell starts as a text that no item returns, so every case proves that the verb wrote
        // it, the unknown items included. Numeric items must also change its type, which shows as
        // the "#" in the expected result.
        ValueCell* result = text("before");
        verb_system_info(number(c.item), result);
        EXPECT_EQ(text_of(result), c.result);
    }
    // The volume facts of "C:\" come back as their types; the label is always empty here.
    ValueCell* label = text("x");
    verb_system_info(number(5), label);
    EXPECT_EQ(text_of(label), "");
    for (int item : {6, 7}) {
        ValueCell* result = text("x");
        verb_system_info(number(item), result);
        EXPECT_NE(result->type, VALUE_TEXT) << item;
    }
    // This one starts as a number, the reverse of the cells above, so finding a text afterwards
    // proves that item 8 replaced it.
    ValueCell* fileSystem = number(1);
    verb_system_info(number(8), fileSystem);
    EXPECT_EQ(fileSystem->type, VALUE_TEXT);
    EXPECT_EQ(desktop_.steps_left(), false);
}

// Item 10 sets the title and 102 the help file name; 11 is neither and reaches the host with no
// call. The title's byte 0x84 arrives unconverted, since the host takes OEM text. The help file
// name is also kept in the settings file.
TEST_F(SystemVerbsTest, ApplicationTextsGoToTheTitleAndTheHelpFile) {
    verb_set_app_text(number(10), text("Lager \x84"));
    verb_set_app_text(number(102), text("KUNDEN"));
    verb_set_app_text(number(11), text("nothing"));
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"title Lager \x84", "help file KUNDEN"}));
    EXPECT_EQ(CUtilities().GetKeyValue("HELP FILE NAME", "", g_app_settings.settingsPath), "KUNDEN");
}

// Kinds outside 1 to 9 give the arrow. Kind 0 runs right after 9, when another cursor is set, so
// the arrow has to be put there and cannot be left over. Comparing handles works because loading a
// predefined cursor again gives the same shared handle.
TEST_F(SystemVerbsTest, CursorKinds) {
    const struct {
        int kind;
        LPCSTR cursor;
    } cases[] = {{1, IDC_WAIT},     {2, IDC_UPARROW},  {3, IDC_CROSS},  {4, IDC_IBEAM},
                 {5, IDC_SIZENWSE}, {6, IDC_SIZENESW}, {7, IDC_SIZEWE}, {8, IDC_SIZENS},
                 {9, IDC_SIZEALL},  {0, IDC_ARROW},    {10, IDC_ARROW}, {-3, IDC_ARROW}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        verb_set_cursor(number(c.kind));
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, c.cursor));
    }
}

TEST_F(SystemVerbsTest, MenuEntriesChangeTheirTextEnabledOrCheckedColumn) {
    // The checked column is left at its default, which shows as the trailing 0 of the untouched
    // rows below.
    auto row = [](const char* text, DWORD slot, LONG position, DWORD kind) {
        ProgramMenuRow r;
        r.text = text, r.slot = slot, r.position = position, r.kind = kind, r.enabled = 1;
        return r;
    };
    // Slots and positions count from 0, the verb's menu and entry numbers from 1: menu 1, entry 2
    // is slot 0, position 1, "Ende". A popup has position -1, the place entry 0 would lead to,
    // which is why that call is tried below.
    host_.menu = {row("Datei", 0, -1, PROGRAM_MENU_POPUP), row("Neu", 0, 0, PROGRAM_MENU_ITEM),
                  row("Ende", 0, 1, PROGRAM_MENU_ITEM),    row("Mehr", 0, 2, PROGRAM_MENU_SUBMENU),
                  row("Hilfe", 1, -1, PROGRAM_MENU_POPUP), row("Info", 1, 0, PROGRAM_MENU_ITEM),
                  row("Info 2", 1, 0, PROGRAM_MENU_ITEM)};
    // Column 8 is the text, 15 enabled and 29 checked. The OEM byte 0xE1 is stored as ANSI 0xDF.
    // The literal is split because "e" is a hex digit and would otherwise be read as part of the
    // escape.
    verb_set_menu_entry(number(1), number(2), number(8),
                        text("Schlie\xe1"
                             "en"));
    // Any nonzero value is meant to count as checked: the 5 given here is stored as 1, as "Mehr
    // 11" shows.
    verb_set_menu_entry(number(1), number(3), number(29), number(5));
    verb_set_menu_entry(number(2), number(1), number(15), number(0));    // both rows at that place
    verb_set_menu_entry(number(1), number(0), number(8), text("popup")); // the popup stays
    verb_set_menu_entry(number(0), number(1), number(8), text("no menu 0"));
    verb_set_menu_entry(number(-4), number(1), number(15), number(0));
    verb_set_menu_entry(number(3), number(1), number(8), text("no such menu"));
    verb_set_menu_entry(number(1), number(1), number(9), text("no such column"));
    std::vector<std::string> texts;
    // Each row becomes its text, then the enabled and checked digits: "Info 00" is disabled and
    // unchecked.
    for (const ProgramMenuRow& r : host_.menu)
        texts.push_back(r.text + " " + std::to_string(r.enabled) + std::to_string(r.checked));
    EXPECT_EQ(texts, (std::vector<std::string>{"Datei 10", "Neu 10",
                                               "Schlie\xdf"
                                               "en 10",
                                               "Mehr 11", "Hilfe 10", "Info 00", "Info 2 00"}));
}

// The platform's own boxes, owned by the active window, as the shell shows them.
class DesktopBoxes : public MessageBoxService {
public:
    int Show(const std::string& title, const std::string& text, UINT style) override {
        // The platform call takes the text before the caption, the reverse of this method's own
        // order.
        return ::MessageBox(::GetActiveWindow(), text.c_str(), title.c_str(), style);
    }
    void Beep(int, UINT) override {}
};

TEST_F(SystemVerbsTest, MessageBoxesWithRawStyles) {
    // Declared before the services that point to it, so it is destroyed after them. The fixture's
    // recording boxes would answer at once and never bring up a real box.
    DesktopBoxes desktopBoxes;
    ScopedServices services;
    services.MessageBoxes(&desktopBoxes);
    struct Case {
        int style;
        int answer;     // the button the user presses; 0: Enter on the default button
        UINT shownType; // the box that came up
        int result;
    };
    // The low four bits choose the button set and higher bits the icon and default button: 0x124
    // is yes/no (4), question icon (0x20) and second button as default (0x100), so Enter answers
    // No. 581 is 0x245, the last style let through; 582 already falls back to a plain OK box.
    const Case cases[] = {
        {0, 0, MB_OK, IDOK},
        {1, IDCANCEL, MB_OKCANCEL, IDCANCEL},
        {3, IDNO, MB_YESNOCANCEL, IDNO},
        {0x24, 0, MB_YESNO | MB_ICONQUESTION, IDYES},
        {0x124, 0, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO},
        {0x245, 0, 0x245, IDRETRY}, // retry/cancel, default button 3 of two: the first
        {581, IDRETRY, 581, IDRETRY},
        {582, 0, MB_OK, IDOK}, // beyond the styles a verb may ask for: an OK box
        {-1, 0, MB_OK, IDOK},
        {7, 0, MB_OK, IDOK}, // no such set of buttons: an OK box
        {15, 0, MB_OK, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        std::vector<MessageBoxInfo> shown;
        // A nonzero return presses that button. For 0 the responder queues Enter and leaves the
        // box to answer, which tests the default button that the style selects.
        set_message_box_responder([&](const MessageBoxInfo& info) {
            shown.push_back(info);
            if (c.answer) return c.answer;
            DialogDesktop::queue_key(VK_RETURN);
            return 0;
        });
        ValueCell* result = text("unchanged");
        verb_message_box(text("Frage \x94"), text("Weiter?"), number(c.style), result);
        // The responder holds references to this pass's locals, so it is removed before the
        // assertion below, which leaves the function when it fails.
        set_message_box_responder(nullptr);
        ASSERT_EQ(shown.size(), 1u);
        // The caption was converted from OEM to ANSI: 0x94 became 0xF6.
        EXPECT_EQ(shown[0].caption, "Frage \xF6");
        EXPECT_EQ(shown[0].text, "Weiter?");
        EXPECT_EQ(shown[0].type, c.shownType);
        EXPECT_EQ(text_of(result), "#" + std::to_string(c.result));
    }
}

// Negative pauses count as none and long ones are cut to SLEEP_LONGEST_MS. Exact equality can be
// asked for because the desktop's clock is virtual and moves by just the time waited.
TEST_F(SystemVerbsTest, PausesAreBoundedAndTakeTheClock) {
    struct Case {
        LONG ms;
        DWORD waited;
    };
    const Case cases[] = {
        {250, 250}, {0, 0}, {-5, 0}, {SLEEP_LONGEST_MS, SLEEP_LONGEST_MS}, {INT_WINDOW, SLEEP_LONGEST_MS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        const DWORD before = GetTickCount();
        verb_sleep(number(c.ms));
        EXPECT_EQ(GetTickCount() - before, c.waited);
    }
    EXPECT_EQ(pump_.pumps, 0); // no messages are served while it waits
}

TEST_F(SystemVerbsTest, SoundsAndMessageBeeps) {
    dir_.write("ding.wav", wave_bytes());
    verb_sound(text(dir_ / "ding.wav"));
    verb_sound(text(dir_ / "missing.wav"));
    verb_sound(number(0x30));
    ValueCell* bcd = number(0x40);
    // Converts the cell in place, so the next call sees a BCD number; it must beep just as an
    // integer does.
    value_number_to_bcd(bcd);
    verb_sound(bcd);
    ValueCell* real = number(0);
    const double sixteen = 16.0;
    value_set_bytes(real, VALUE_DOUBLE, &sixteen, sizeof sixteen);
    verb_sound(real); // a double is neither a file nor a beep
    // Five calls leave three events: the existing file and the two beeps. The missing file gives a
    // message box instead, and the double gives nothing.
    const std::vector<SoundEvent> events = sound_events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, SoundEvent::Kind::Play);
    EXPECT_EQ(events[0].flags, SND_ASYNC | SND_FILENAME);
    EXPECT_EQ(events[0].result, TRUE);
    EXPECT_EQ(events[1].kind, SoundEvent::Kind::Beep);
    EXPECT_EQ(events[1].beep, 0x30u);
    EXPECT_EQ(events[2].beep, 0x40u);
    EXPECT_EQ(boxes_.shown,
              std::vector<std::string>{"Ostrel - Runtime error|The sound file does not exist."});
}

TEST_F(SystemVerbsTest, ErrorBeepFollowsTheSettings) {
    struct Case {
        int forced, errorBeep, withSound;
        UINT type;
        int beeps;    // 0 silent
        UINT sounded; // the beep heard
    };
    // It beeps when forced or when errorBeep is set. The sound setting only picks which beep: the
    // given type, or MB_SIMPLE_BEEP without it.
    const Case cases[] = {
        {0, 1, 1, 0x10, 1, 0x10}, {0, 1, 0, 0x10, 1, MB_SIMPLE_BEEP}, {0, 0, 1, 0x10, 0, 0},
        {1, 0, 1, 0x20, 1, 0x20}, {1, 0, 0, 0x20, 1, MB_SIMPLE_BEEP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forced << c.errorBeep << c.withSound);
        host_.facts.errorBeep = c.errorBeep;
        host_.facts.beepWithSound = c.withSound;
        sound_events_clear();
        EXPECT_EQ(BeepOnError(c.forced, c.type), c.beeps);
        ASSERT_EQ(sound_events().size(), static_cast<size_t>(c.beeps));
        if (c.beeps) {
            EXPECT_EQ(sound_events()[0].beep, c.sounded);
        }
    }
    // With error beeps off, BeepIfEnabled sounds only when its argument is 1, while the warning
    // beep sounds regardless. That makes two events, the warning's last.
    host_.facts.errorBeep = 0;
    host_.facts.beepWithSound = 1;
    sound_events_clear();
    EXPECT_EQ(BeepIfEnabled(0), 0);
    EXPECT_EQ(BeepIfEnabled(1), 1);
    EXPECT_EQ(BeepOnWarning(), 1);
    ASSERT_EQ(sound_events().size(), 2u);
    EXPECT_EQ(sound_events()[1].beep, static_cast<UINT>(MB_ICONEXCLAMATION));
}

TEST_F(SystemVerbsTest, DateAndTimeText) {
    // struct tm counts years from 1900 and months from 0, so month 0 must print as 01. Each field
    // after the year is padded to two digits, and the text ends in a space.
    struct tm nine {};
    nine.tm_year = 2026 - 1900;
    nine.tm_mon = 0;
    nine.tm_mday = 5;
    nine.tm_hour = 9;
    nine.tm_min = 3;
    nine.tm_sec = 7;
    EXPECT_EQ(date_time_text(nine), "2026 01 05 09 03 07 ");
    nine.tm_mon = 11, nine.tm_mday = 31, nine.tm_hour = 23, nine.tm_min = 59, nine.tm_sec = 59;
    EXPECT_EQ(date_time_text(nine), "2026 12 31 23 59 59 ");

    // Both rows of the table give the current local time of the clock.
    struct tm now {};
    // The texts agree only if the clock stays within the same second from this read to both calls.
    current_local_time(&now);
    for (DWORD standard : {72u, 107u}) {
        ValueCell* result = number(1);
        void* operands[] = {result};
        builtin_handler_of_standard(standard)->call(operands);
        EXPECT_EQ(text_of(result), date_time_text(now)) << standard;
    }
}

TEST_F(SystemVerbsTest, PumpIntervalAndExportServeOrSay) {
    // Each call pumps once whatever the interval, -1 and 0 included, hence four pumps.
    for (LONG interval : {5000, -1, 0, 1000})
        verb_set_pump_interval(number(interval));
    EXPECT_EQ(pump_.pumps, 4);
    verb_export_vocab(text("a"), text("b"));
    EXPECT_EQ(boxes_.shown, std::vector<std::string>{"|The verb EXPORT VOCAB has not yet been implemented"});
}

TEST(SystemBuiltinRows, EveryRowHasItsHandler) {
    // This test has no fixture, so it sets up the services itself before looking anything up.
    ScopedServices services; // the table in place, as the program puts it
    const DWORD standards[] = {70,  72,  107, 118, 119, 152, 288, 289, 306, 309,
                               310, 311, 312, 336, 337, 338, 393, 394, 399};
    for (DWORD standard : standards) {
        SCOPED_TRACE(standard);
        const BuiltinHandler* handler = builtin_handler_of_standard(standard);
        ASSERT_NE(handler, nullptr);
        EXPECT_NE(handler, BUILTIN_NOT_BUILT);
        // A handler gets a bare operand array with no count, so its arity has to match the number
        // of arguments the table declares.
        EXPECT_EQ(handler->arity, builtin_argument_count_of_standard(standard));
    }
}

} // namespace
