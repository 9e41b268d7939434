// The pages of the options sheet: for each page a table of (stored values, edits by keyboard and mouse, how
// the page is left) and the exact registry and settings-file changes, the boxes shown and the application's
// copies afterwards.
#include "tests/shell/options_fixture.h"

#include "core/config/app_settings.h"
#include "core/config/runtime_config.h"
#include "core/records/vdf_engine.h"
#include "core/util/utilities.h"
#include "runtime/net/server_link.h"
#include "shell/options/console_page.h"
#include "shell/options/editor_page.h"
#include "shell/options/files_page.h"
#include "shell/options/form_editor_page.h"
#include "shell/options/general_page.h"
#include "shell/options/server_page.h"

namespace {

using Step = std::function<void(COptionsDlg&)>;

// How a page is left.
enum class Leave { OkButton, Enter, CancelButton };

// One row of a page's table.
struct PageCase {
    // Shown in the trace of every failure in the row, so it should tell the rows of a table apart.
    const char* name;
    // Runs after the old settings are deleted and before the snapshot, so what it writes counts as
    // the starting state and not as a change. It may be null.
    std::function<void()> stored;  // the stored values, put in place before the sheet opens
    // They run in order, after the page has opened and before it is left. An empty list tests
    // leaving an untouched page.
    std::vector<Step> edits;       // steps acting on the open page
    Leave leave;
    // Compared as a whole list, so an extra, absent or differently placed entry fails the row. An
    // entry starting with "-" is a line that was removed, as in "-des\CONSOLE STARTVERB".
    std::vector<std::string> changes; // registry ("HKCU\Section\Name") and settings-file ("des\KEY") changes
    // The number of boxes counts too: a warning shown twice must be listed twice, and an empty
    // list means that no box may appear.
    std::vector<std::string> boxes;   // the texts of the boxes shown, in order
    // An empty function is skipped, so a row can leave it out, or pass nullptr to reach the field
    // after it.
    std::function<void()> after = {};  // further checks (the application's copies)
    bool staysOpen = false;            // OK refused: the page is still up
};

// Steps: type into a field; press a key; click a control of the page.
Step type(int id, const std::string& text) {
    // The id and text are captured by value because the step runs long after this function has
    // returned, when references to its arguments would be dangling.
    return [id, text](COptionsDlg& sheet) { type_into_page(sheet, id, text); };
}
Step key(UINT vk) {
    // The key goes to whatever has the focus when it is handled, so this step relies on the one
    // before it. After type(), VK_TAB leaves the field just typed into and so sets off that
    // field's check.
    return [vk](COptionsDlg&) { DialogDesktop::queue_key(vk); };
}
Step click(int id) {
    return [id](COptionsDlg& sheet) { click_page_item(sheet, id); };
}
// Gives a control the focus (as the user's Tab would) without changing it.
Step focus(int id) {
    // No input is simulated, so the field stays unedited. The server table uses this to show that
    // merely leaving a host field is enough for its warning.
    return [id](COptionsDlg& sheet) { ::SetFocus(page_item(sheet, id)); };
}
// Chooses item `index` of a combo box with the arrow keys.
Step choose(int id, int index) {
    return [id, index](COptionsDlg& sheet) {
        HWND combo = page_item(sheet, id);
        ::SetFocus(combo);
        // The selection is read when the step runs, and the difference gives the number of arrow
        // keys: from 0 to 2 is two Downs, from 1 to 0 is one Up, and with the item already chosen
        // no key is sent. With nothing selected the message returns -1, so item 2 takes three
        // Downs.
        const int now = static_cast<int>(::SendMessage(combo, CB_GETCURSEL, 0, 0));
        for (int i = now; i < index; ++i) DialogDesktop::queue_key(VK_DOWN);
        for (int i = now; i > index; --i) DialogDesktop::queue_key(VK_UP);
    };
}
// Checks a control's text.
Step shows(int id, const std::string& text) {
    return [id, text](COptionsDlg& sheet) {
        // Text beyond 255 characters would be cut off, so expected texts have to be shorter than
        // that.
        char buf[256] = {};
        ::GetWindowText(page_item(sheet, id), buf, sizeof buf);
        EXPECT_EQ(std::string(buf), text) << "control " << id;
    };
}

} // namespace

// RunTable does the work for all the page tests. For each row it resets the stored settings,
// applies the row's starting values, takes a snapshot, drives the sheet, and then compares
// settings, boxes and the application's copies with the row.
class OptionsPagesTest : public OptionsTest {
protected:
    // Runs each case on the page of `tab` and checks what it wrote and showed.
    void RunTable(int tab, const std::vector<PageCase>& cases) {
        for (const PageCase& c : cases) {
            SCOPED_TRACE(c.name);
            // This deletes files and leaves the application's copies in memory alone. Tables whose
            // pages depend on those copies therefore set them again in `stored` for every row.
            ClearSettings();
            if (c.stored) c.stored();
            // The fixture lives through the whole table, so boxes from the previous row would
            // otherwise be counted in this one.
            answers_.boxes.clear();
            // Must come after `stored`; taken earlier, the row's own starting values would show up
            // as changes.
            const SettingsSnapshot before = Snapshot();
            std::vector<Step> steps = Then(OpenPage(tab), c.edits);
            // Leaving is a step of its own after the edits. Enter is queued as a key and acts on
            // the control that the last edit left focused, without the field losing the focus
            // first, while the buttons are clicked.
            steps.push_back([leave = c.leave](COptionsDlg& sheet) {
                if (leave == Leave::Enter) DialogDesktop::queue_key(VK_RETURN);
                else click_page_item(sheet, leave == Leave::OkButton ? IDOK : IDCANCEL);
            });
            // Checked in a further step, once the key or click has been handled. The page object
            // must still exist after OK or Cancel: leaving a page hides it, and visibility is what
            // tells a refused OK from an accepted one.
            steps.push_back([stays = c.staysOpen](COptionsDlg& sheet) {
                ASSERT_NE(sheet.m_pPage, nullptr);
                EXPECT_EQ(sheet.m_pPage->IsWindowVisible() != FALSE, stays);
            });
            RunSheet(steps);
            EXPECT_EQ(Changes(before), c.changes);
            if (c.changes.empty()) {
                EXPECT_TRUE(NothingRewritten(before));
            }
            std::vector<std::string> texts;
            for (const auto& b : answers_.boxes) texts.push_back(b.text);
            EXPECT_EQ(texts, c.boxes);
            if (c.after) c.after();
        }
    }

    // No registry values and no settings file.
    void ClearSettings() {
        // Removing a file that does not exist is no error, so this also works before anything has
        // been written.
        std::filesystem::remove(registry_dir() + "/user.reg");
        std::filesystem::remove(registry_dir() + "/machine.reg");
        std::filesystem::remove(settings_path());
    }

    static void SetUserInt(const char* section, const char* name, int value) {
        // Static, so the lambdas that build a row's starting values can call it without capturing
        // the fixture.
        CUtilities().SetRegistryInt(section, name, value);
    }
    static void SetMachineInt(const char* section, const char* name, int value) {
        // Values written this way appear in the expected changes under HKLM, while those of
        // SetUserInt belong to the current user.
        CUtilities().SetMachineRegistryInt(section, name, value);
    }
    // Expected texts are looked up by number, so the tables do not have to repeat the wording of
    // the message file.
    static std::string message(LONG number) { return CMessageFile().LoadText(number); }
    static std::string notice() { return message(51209); }
};

TEST_F(OptionsPagesTest, ConsolePage) {
    // Calling this writes nothing yet. It returns a function holding the three numbers, which
    // RunTable calls once the old settings are gone.
    auto stored = [](int delay, int rows, int columns) {
        return [=] {
            SetMachineInt("Console", "Keyboard Delay", delay);
            SetMachineInt("Console", "Window Rows", rows);
            SetMachineInt("Console", "Window Columns", columns);
        };
    };
    // An out-of-range 70 rows turns into 25. With nothing stored that equals the default, so no
    // change is expected; over a stored 30 the same edit writes 25. The Enter row has no Tab,
    // which shows that OK makes the same correction when the field was never left. 150 columns is
    // accepted although the list has no such item.
    RunTable(0, {
        {"nothing stored shows the defaults; OK writes nothing", nullptr,
         {shows(IDC_CONSOLE_DELAY, "200"), shows(IDC_CONSOLE_ROWS, "25"), shows(IDC_CONSOLE_COLUMNS, "80"),
          shows(IDC_CONSOLE_START_VERB, "")},
         Leave::OkButton, {}, {}},
        {"rows 70, Tab: 25, and 25 is stored", nullptr, {type(IDC_CONSOLE_ROWS, "70"), key(VK_TAB),
          shows(IDC_CONSOLE_ROWS, "25")}, Leave::OkButton, {}, {}},
        {"rows 70, Tab: 25 over a stored 30", stored(200, 30, 80), {type(IDC_CONSOLE_ROWS, "70"), key(VK_TAB)},
         Leave::OkButton, {"HKLM\\Console\\Window Rows=" + dword(25)}, {}},
        {"rows 70, Enter: OK checks it too", stored(200, 30, 80), {type(IDC_CONSOLE_ROWS, "70")}, Leave::Enter,
         {"HKLM\\Console\\Window Rows=" + dword(25)}, {}},
        {"columns 150 (no item, in range), Enter", nullptr, {type(IDC_CONSOLE_COLUMNS, "150")}, Leave::Enter,
         {"HKLM\\Console\\Window Columns=" + dword(150)}, {}},
        {"a delay that is no number is 0", nullptr, {type(IDC_CONSOLE_DELAY, "abc")}, Leave::OkButton,
         {"HKLM\\Console\\Keyboard Delay=" + dword(0)}, {}},
        {"a start verb is written", nullptr, {type(IDC_CONSOLE_START_VERB, "MAIN")}, Leave::OkButton,
         {"des\\CONSOLE STARTVERB=MAIN"}, {}},
        {"AUTOEXEC removes the start verb's line", [this] { WriteSettings("CONSOLE STARTVERB = MAIN\r\n"); },
         {shows(IDC_CONSOLE_START_VERB, "MAIN"), type(IDC_CONSOLE_START_VERB, "AUTOEXEC")}, Leave::OkButton,
         {"-des\\CONSOLE STARTVERB"}, {}},
        {"Cancel writes nothing", nullptr,
         {type(IDC_CONSOLE_DELAY, "5"), type(IDC_CONSOLE_COLUMNS, "100"), type(IDC_CONSOLE_START_VERB, "X")},
         Leave::CancelButton, {}, {}},
    });
}

TEST_F(OptionsPagesTest, ServerPage) {
    // Station 0 is what brings up the host warning. The other rows use station 5, so that the port
    // warnings are the only boxes they have to list.
    auto station = [](DWORD n) { return [n] { vdf_set_station(n); }; };
    // In the first row two host fields are left, one edited and one untouched, so the same message
    // is expected twice. For ports the rows pin the limits: 9999 is kept, 0 and 10000 bring a
    // warning and nothing is written. With Enter the field is never left, so the single warning
    // comes from OK, and the page still closes because staysOpen keeps its default of false.
    RunTable(1, {
        {"station 0: leaving a host field warns each time; the host is still saved", station(0),
         {type(IDC_SERVER_VASTORN_HOST, "srv1"), key(VK_TAB), focus(IDC_SERVER_MIREL_HOST), key(VK_TAB)},
         Leave::OkButton, {"HKCU\\Vastorn\\FTPHost=\"srv1\""}, {message(54402), message(54402)},
         [this] {
             // OK has to update the running program as well as the registry: both the
             // application's copy and the host of the server link must hold the new name.
             EXPECT_EQ(std::string(app_.m_strVastornHost), "srv1");
             EXPECT_EQ(server_link(1).host, "srv1");
         }},
        {"port 0 goes back to the stored port with a warning", station(5),
         {type(IDC_SERVER_COMMAND_PORT, "0"), key(VK_TAB), shows(IDC_SERVER_COMMAND_PORT, "21")}, Leave::OkButton,
         {}, {message(54404)}},
        {"port 10000 likewise", station(5), {type(IDC_SERVER_MIREL_PORT, "10000"), key(VK_TAB)}, Leave::OkButton,
         {}, {message(54404)}},
        {"port 9999 stays", station(5), {type(IDC_SERVER_COMMAND_PORT, "9999"), key(VK_TAB)}, Leave::OkButton,
         {"HKLM\\Vastorn\\Command Port=" + dword(9999)}, {}},
        {"port 0 and Enter: OK refuses it too", station(5), {type(IDC_SERVER_MIREL_PORT, "0")}, Leave::Enter, {},
         {message(54404)}},
        {"Mirel host and the check box", station(5),
         {type(IDC_SERVER_MIREL_HOST, "mirel.example"), click(IDC_SERVER_OPEN_MIREL)}, Leave::OkButton,
         {"HKCU\\Vastorn\\MIRLHost=\"mirel.example\"", "HKLM\\Vastorn\\Open Mirel Connections=" + dword(1)},
         {}, [this] { EXPECT_EQ(server_link(2).host, "mirel.example"); }},
        {"Cancel writes nothing", station(5), {type(IDC_SERVER_COMMAND_PORT, "80"), type(IDC_SERVER_MIREL_HOST, "x")},
         Leave::CancelButton, {}, {}},
    });
}

TEST_F(OptionsPagesTest, EditorPage) {
    auto copies = [this](int wrap, int click, int upper) {
        // The numbers are captured by value because the function runs later. `this` is named as
        // well since app_ belongs to the fixture.
        return [=, this] {
            app_.m_nWrapMode = wrap, app_.m_nEditorRightClick = click, app_.m_bUpperCase = upper;
            // The upper-case setting has a second copy here, set to the same value so that the two
            // agree when the page opens.
            app_settings.lower_to_upper = upper;
        };
    };
    // The registry is empty at the start of these rows; the starting values are in memory alone.
    // In both combo boxes the item index is the number stored: choosing item 2 for the right click
    // writes 2, and item 0 for the wrap mode writes 0.
    RunTable(2, {
        {"OK without a change writes nothing", copies(1, 0, 0), {}, Leave::OkButton, {}, {}},
        {"right click 2, chosen and left", copies(1, 0, 0), {choose(IDC_EDITOR_RIGHT_CLICK, 2), key(VK_TAB)},
         Leave::OkButton, {"HKCU\\Initialization\\Editor Right Click=" + dword(2)}, {},
         [this] { EXPECT_EQ(app_.m_nEditorRightClick, 2); }},
        {"wrap mode chosen, then Enter", copies(1, 0, 0), {choose(IDC_EDITOR_WRAP, 0)}, Leave::Enter,
         {"HKCU\\Initialization\\Wrap Mode=" + dword(0)}, {}, [this] { EXPECT_EQ(app_.m_nWrapMode, 0); }},
        {"upper case ticked: the field editors turn letters up at once", copies(1, 0, 0),
         {click(IDC_EDITOR_UPPER_CASE)}, Leave::OkButton,
         {"HKCU\\Initialization\\Lower To Upper Case=" + dword(1)}, {},
         [this] {
             // Both copies must change, or the editors that read the other one would keep the old
             // setting until it was loaded again.
             EXPECT_EQ(app_.m_bUpperCase, 1);
             EXPECT_EQ(app_settings.lower_to_upper, 1);
         }},
        {"Cancel writes nothing", copies(1, 0, 0), {choose(IDC_EDITOR_WRAP, 2), click(IDC_EDITOR_UPPER_CASE)},
         Leave::CancelButton, {}, {}, [this] { EXPECT_EQ(app_.m_nWrapMode, 1); }},
    });
}

TEST_F(OptionsPagesTest, FormEditorPage) {
    // All the page's values are set for every row, so an edit in one row cannot leak into the next
    // and a single edit gives a single expected change.
    auto copies = [this] {
        // The grid box shows this as " 6", with a leading space, which the first row expects.
        app_.m_nGridSize = 6;
        app_.m_nLeftMargin = app_.m_nTopMargin = app_.m_nRightMargin = app_.m_nBottomMargin = 12;
        app_.m_bSnapPosition = app_.m_bSnapSize = app_.m_bShowGrid = app_.m_bPromptBeforeSave = 1;
        app_.m_nTrackerHandleSize = 5;
        app_.m_nTrackerStyle = 0;
    };
    const std::string graphed = "HKCU\\Graphed\\";
    // Grid sizes 2 and 18 are saved, while 1 and 19 are dropped without a message. The grid box
    // accepts a third character and OK then refuses, whereas a margin box stops at two, so "345"
    // becomes 34. The check-box row expects Prompt Before Save ahead of Show Grid although they
    // are clicked the other way round. For the handle size the item index is not the stored value:
    // item 2 writes 7.
    RunTable(3, {
        {"OK without a change writes nothing", copies,
         {shows(IDC_GRAPHED_GRID_SIZE, " 6"), shows(IDC_GRAPHED_LEFT, "12")}, Leave::OkButton, {}, {}},
        {"grid 1 is not saved, no message", copies, {type(IDC_GRAPHED_GRID_SIZE, "1")}, Leave::OkButton, {}, {}},
        {"grid 19 is not saved", copies, {type(IDC_GRAPHED_GRID_SIZE, "19")}, Leave::OkButton, {}, {}},
        {"grid 2 is saved", copies, {type(IDC_GRAPHED_GRID_SIZE, "2")}, Leave::OkButton,
         {graphed + "Grid Size=" + dword(2)}, {}, [this] { EXPECT_EQ(app_.m_nGridSize, 2); }},
        {"grid 18 is saved with Enter", copies, {type(IDC_GRAPHED_GRID_SIZE, "18")}, Leave::Enter,
         {graphed + "Grid Size=" + dword(18)}, {}},
        {"three characters in the grid box: OK refuses and stays", copies, {type(IDC_GRAPHED_GRID_SIZE, "123")},
         Leave::OkButton, {}, {"Enter no more than 2 characters."}, nullptr, true},
        {"only the bottom margin", copies, {type(IDC_GRAPHED_BOTTOM, "30")}, Leave::OkButton,
         {graphed + "Bottom Margin=" + dword(30)}, {}, [this] { EXPECT_EQ(app_.m_nBottomMargin, 30); }},
        {"margins 1 and 0 are ignored, 99 is saved", copies,
         {type(IDC_GRAPHED_LEFT, "1"), type(IDC_GRAPHED_TOP, "0"), type(IDC_GRAPHED_RIGHT, "99")}, Leave::OkButton,
         {graphed + "Right Margin=" + dword(99)}, {}},
        {"a third character cannot be typed into a margin", copies,
         {type(IDC_GRAPHED_TOP, "345"), shows(IDC_GRAPHED_TOP, "34")}, Leave::OkButton,
         {graphed + "Top Margin=" + dword(34)}, {}},
        {"the check boxes", copies, {click(IDC_GRAPHED_SHOW_GRID), click(IDC_GRAPHED_PROMPT)}, Leave::OkButton,
         {graphed + "Prompt Before Save=" + dword(0), graphed + "Show Grid=" + dword(0)}, {}},
        {"a tracker style chosen, OK with the mouse", copies, {choose(IDC_GRAPHED_TRACKER_STYLE, 3)},
         Leave::OkButton, {graphed + "Tracker Style=" + dword(3)}, {}},
        {"a handle size chosen, then Enter", copies, {choose(IDC_GRAPHED_HANDLE_SIZE, 2)}, Leave::Enter,
         {graphed + "Tracker Handle Size=" + dword(7)}, {}},
        {"Cancel writes nothing", copies, {type(IDC_GRAPHED_BOTTOM, "30"), click(IDC_GRAPHED_SNAP_SIZE)},
         Leave::CancelButton, {}, {}},
    });
}


