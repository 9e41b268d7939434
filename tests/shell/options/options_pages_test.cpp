// The pages of the options sheet: for each page a table of (stored values, edits by keyboard and mouse, how
// the page is left) and the exact registry and settings-file changes, the boxes shown and the application's
// copies afterwards.
#include "tests/shell/options/options_fixture.h"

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
#include "shell/options/print_page.h"
#include "shell/options/server_page.h"
#include "shell/options/terminal_page.h"
#include "tests/runtime/net/scripted_server.h"

namespace {

using Step = std::function<void(COptionsDlg&)>;

// How a page is left.
enum class Leave { OkButton, Enter, CancelButton };

// One row of a page's table.
struct PageCase {
    // Handed to SCOPED_TRACE, so a failed check names the row it belongs to.
    const char* name;
    // May be null. It runs after the stores are emptied and before the snapshot is taken, so what
    // it writes is the starting point and does not count as a change.
    std::function<void()> stored; // the stored values, put in place before the sheet opens
    // Run in order after the steps that open the page. They may also be checks, such as shows(),
    // placed between two edits to look at the state at that moment.
    std::vector<Step> edits;      // steps acting on the open page
    Leave leave;
    // Compared as a whole list, so the order matters, and it is not the order of the edits: the
    // files page clicks internal locking first, yet EXTERNAL RECORD LOCKING is listed before
    // INTERNAL RECORD LOCKING. A leading "-" marks a line that has gone. An empty list also brings
    // in the stricter NothingRewritten check.
    std::vector<std::string> changes; // registry ("HKCU\Section\Name") and settings-file ("des\KEY") changes
    // Compared in full, so an unexpected box fails the row just as an absent one does. A box shown
    // twice is listed twice.
    std::vector<std::string> boxes;   // the texts of the boxes shown, in order
    // Runs after the sheet has ended and the changes and boxes have been compared. It is also the
    // place to put back anything the row changed in the fixture, because the next row uses the
    // same fixture.
    std::function<void()> after = {}; // further checks (the application's copies)
    // False also covers rows where a bad value was replaced or dropped with a warning and the page
    // then closed.
    bool staysOpen = false;           // OK refused: the page is still up
};

// Steps: type into a field (an empty text deletes the field's text); press a key; click a control of the
// page.
Step type(int id, const std::string& text) {
    // Captures copies, because the step runs long after type() has returned and its arguments are
    // gone.
    return [id, text](COptionsDlg& sheet) {
        type_into_page(sheet, id, text);
        // With no characters to type there is nothing to replace the old text, so a Delete key has
        // to remove it.
        if (text.empty()) DialogDesktop::queue_key(VK_DELETE);
    };
}
Step key(UINT vk) {
    // The key is queued without naming a control, so the step before it decides where it lands:
    // type(rows) followed by key(VK_TAB) leaves the rows field. Its effect can be checked from the
    // next step on.
    return [vk](COptionsDlg&) { DialogDesktop::queue_key(vk); };
}
Step click(int id) {
    return [id](COptionsDlg& sheet) { click_page_item(sheet, id); };
}
// Gives a control the focus (as the user's Tab would) without changing it.
Step focus(int id) {
    // Followed by key(VK_TAB), this makes the control lose the focus unchanged, which is how the
    // tables test checks that run on leaving a field.
    return [id](COptionsDlg& sheet) { ::SetFocus(page_item(sheet, id)); };
}
// Chooses item `index` of a combo box with the arrow keys.
Step choose(int id, int index) {
    // Real key presses are used because CB_SETCURSEL would change the selection without sending
    // the page a CBN_SELCHANGE.
    return [id, index](COptionsDlg& sheet) {
        HWND combo = page_item(sheet, id);
        ::SetFocus(combo);
        // The number of keys depends on the selection found when the step runs. From item 0 to
        // item 2 two Downs are queued, from item 1 to item 0 one Up. If the item is already chosen
        // nothing is queued and just the focus moves. With no selection the message returns -1, so
        // item 0 takes one Down.
        const int now = static_cast<int>(::SendMessage(combo, CB_GETCURSEL, 0, 0));
        for (int i = now; i < index; ++i)
            DialogDesktop::queue_key(VK_DOWN);
        for (int i = now; i > index; --i)
            DialogDesktop::queue_key(VK_UP);
    };
}
// Checks a control's text.
Step shows(int id, const std::string& text) {
    // The comparison is exact, padding included: a grid size of 6 is expected as " 6" and a font
    // weight of 0 as "  0".
    return [id, text](COptionsDlg& sheet) {
        // Holds 255 characters and the terminating null; a longer text would be cut by
        // GetWindowText and fail the comparison.
        char buf[256] = {};
        ::GetWindowText(page_item(sheet, id), buf, sizeof buf);
        // EXPECT rather than ASSERT, so the remaining steps still run and the page is still left
        // in the way the row asks. The control's number is added because the trace names just the
        // row.
        EXPECT_EQ(std::string(buf), text) << "control " << id;
    };
}

} // namespace

// Runs the tables against the sheet. RunTable brings the stores to a known state, takes a
// snapshot, drives the page through queued steps and compares the stores, the boxes and the
// application with the row. app_ and answers_ live as long as the test, so rows of one table share
// them, and a row's `stored` function must set whatever its expectations depend on.
class OptionsPagesTest : public OptionsTest {
protected:
    // Runs each case on the page of `tab` and checks what it wrote and showed.
    void RunTable(int tab, const std::vector<PageCase>& cases) {
        // The rows run in one fixture, one after the other. What is cleared between them is the
        // registry files, the settings file and the list of boxes; the application's copies, the
        // globals and the prepared answer to questions carry over.
        for (const PageCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Must come before stored(), which fills the emptied stores again.
            ClearSettings();
            if (c.stored) c.stored();
            // Boxes of earlier rows would otherwise be counted for this one. The answer given to
            // questions is left as it is.
            answers_.boxes.clear();
            // Taken after stored() and before the sheet opens, so that a write made merely by
            // opening the page would show up as a change too.
            const SettingsSnapshot before = Snapshot();
            std::vector<Step> steps = Then(OpenPage(tab), c.edits);
            // Enter is queued to whatever has the focus, so the field edited last has not been
            // left when OK's work begins. Rows ending this way prove that OK repeats the checks a
            // field otherwise gets on losing the focus.
            steps.push_back([leave = c.leave](COptionsDlg& sheet) {
                if (leave == Leave::Enter)
                    DialogDesktop::queue_key(VK_RETURN);
                else
                    click_page_item(sheet, leave == Leave::OkButton ? IDOK : IDCANCEL);
            });
            // A step of its own, so that it runs after the click or key of the step before has
            // been handled and while the sheet still exists.
            steps.push_back([stays = c.staysOpen](COptionsDlg& sheet) {
                // Leaving a page hides its window but keeps the page object, which is why the
                // pointer is expected to be set even after OK or Cancel. ASSERT ends just this
                // step, not the whole test.
                ASSERT_NE(sheet.m_pPage, nullptr);
                EXPECT_EQ(sheet.m_pPage->IsWindowVisible() != FALSE, stays);
            });
            // Returns when the sheet has ended, so the comparisons below look at the final state.
            RunSheet(steps);
            EXPECT_EQ(Changes(before), c.changes);
            if (c.changes.empty()) {
                // A list of differences cannot show a value written again with the same content,
                // so rows that expect no change are put to this second check as well.
                EXPECT_TRUE(NothingRewritten(before));
            }
            // Just the texts are taken from the recorded boxes; their other properties are not
            // compared.
            std::vector<std::string> texts;
            for (const auto& b : answers_.boxes)
                texts.push_back(b.text);
            EXPECT_EQ(texts, c.boxes);
            if (c.after) c.after();
        }
    }

    // No registry values and no settings file.
    void ClearSettings() {
        // remove() returns false for a file that does not exist, so this also works before
        // anything has been stored. It touches files alone: settings already loaded into memory
        // stay as they are.
        std::filesystem::remove(registry_dir() + "/user.reg");
        std::filesystem::remove(registry_dir() + "/machine.reg");
        std::filesystem::remove(settings_path());
    }

    static void SetUserInt(const char* section, const char* name, int value) {
        // Writes through the application's own registry class, so the value is stored in the form
        // the pages read.
        CUtilities().SetRegistryInt(section, name, value);
    }
    static void SetMachineInt(const char* section, const char* name, int value) {
        CUtilities().SetMachineRegistryInt(section, name, value);
    }
    // Expected texts are loaded by number from the message file, so a change of wording there does
    // not break the tables.
    static std::string message(LONG number) { return CMessageFile().LoadText(number); }
    // The box that goes with certain saved settings. It is expected once for an OK, even where two
    // settings were saved, as with the locking of both sides on the files page.
    static std::string notice() { return message(51209); }
};

// The three numbers belong to the machine registry and the start verb to the settings file. With
// nothing stored the page shows 200, 25 and 80, and OK leaves the stores empty.
TEST_F(OptionsPagesTest, ConsolePage) {
    auto stored = [](int delay, int rows, int columns) {
        // Returns a function holding copies of the three numbers, to be called when the row's turn
        // comes.
        return [=] {
            SetMachineInt("Console", "Keyboard Delay", delay);
            SetMachineInt("Console", "Window Rows", rows);
            SetMachineInt("Console", "Window Columns", columns);
        };
    };
    // Rows of 70 are replaced by 25 whether the field is left or Enter is pressed. With nothing
    // stored 25 equals the default and no change is expected; over a stored 30 the same 25 is a
    // change. Columns take 150 although the list has no such item, so there the range decides and
    // not the list.
    RunTable(0, {
                    {"nothing stored shows the defaults; OK writes nothing",
                     nullptr,
                     {shows(IDC_CONSOLE_DELAY, "200"), shows(IDC_CONSOLE_ROWS, "25"),
                      shows(IDC_CONSOLE_COLUMNS, "80"), shows(IDC_CONSOLE_START_VERB, "")},
                     Leave::OkButton,
                     {},
                     {}},
                    {"rows 70, Tab: 25, and 25 is stored",
                     nullptr,
                     {type(IDC_CONSOLE_ROWS, "70"), key(VK_TAB), shows(IDC_CONSOLE_ROWS, "25")},
                     Leave::OkButton,
                     {},
                     {}},
                    {"rows 70, Tab: 25 over a stored 30",
                     stored(200, 30, 80),
                     {type(IDC_CONSOLE_ROWS, "70"), key(VK_TAB)},
                     Leave::OkButton,
                     {"HKLM\\Console\\Window Rows=" + dword(25)},
                     {}},
                    {"rows 70, Enter: OK checks it too",
                     stored(200, 30, 80),
                     {type(IDC_CONSOLE_ROWS, "70")},
                     Leave::Enter,
                     {"HKLM\\Console\\Window Rows=" + dword(25)},
                     {}},
                    {"columns 150 (no item, in range), Enter",
                     nullptr,
                     {type(IDC_CONSOLE_COLUMNS, "150")},
                     Leave::Enter,
                     {"HKLM\\Console\\Window Columns=" + dword(150)},
                     {}},
                    {"a delay that is no number is 0",
                     nullptr,
                     {type(IDC_CONSOLE_DELAY, "abc")},
                     Leave::OkButton,
                     {"HKLM\\Console\\Keyboard Delay=" + dword(0)},
                     {}},
                    {"a start verb is written",
                     nullptr,
                     {type(IDC_CONSOLE_START_VERB, "MAIN")},
                     Leave::OkButton,
                     {"des\\CONSOLE STARTVERB=MAIN"},
                     {}},
                    {"AUTOEXEC removes the start verb's line",
                     [this] { WriteSettings("CONSOLE STARTVERB = MAIN\r\n"); },
                     {shows(IDC_CONSOLE_START_VERB, "MAIN"), type(IDC_CONSOLE_START_VERB, "AUTOEXEC")},
                     Leave::OkButton,
                     {"-des\\CONSOLE STARTVERB"},
                     {}},
                    {"Cancel writes nothing",
                     nullptr,
                     {type(IDC_CONSOLE_DELAY, "5"), type(IDC_CONSOLE_COLUMNS, "100"),
                      type(IDC_CONSOLE_START_VERB, "X")},
                     Leave::CancelButton,
                     {},
                     {}},
                });
}

// Covers host names kept per user, ports and the check box kept per machine, and two kinds of
// warning: one about station 0 and one about a port out of range.
TEST_F(OptionsPagesTest, ServerPage) {
    // The station number is set in the engine rather than in a store. Rows about ports and the
    // Mirel host use station 5 because station 0 adds a warning each time a host field is left.
    auto station = [](DWORD n) { return [n] { vdf_set_station(n); }; };
    // Ports 0 and 10000 are refused and 9999 is accepted. A refused port is replaced by the stored
    // one, 21 when nothing is stored, so OK has nothing to write and the page closes. The first
    // row leaves two host fields and therefore expects message 54402 twice.
    RunTable(1, {
                    {"station 0: leaving a host field warns each time; the host is still saved",
                     station(0),
                     {type(IDC_SERVER_VASTORN_HOST, "srv1"), key(VK_TAB), focus(IDC_SERVER_MIREL_HOST),
                      key(VK_TAB)},
                     Leave::OkButton,
                     {"HKCU\\Vastorn\\FTPHost=\"srv1\""},
                     {message(54402), message(54402)},
                     [this] {
                         // The new host must reach both the application's copy and the table the
                         // links use; the registry value alone would not take effect in the
                         // running program.
                         EXPECT_EQ(std::string(app_.m_strVastornHost), "srv1");
                         EXPECT_EQ(server_host(1), "srv1");
                     }},
                    {"port 0 goes back to the stored port with a warning",
                     station(5),
                     {type(IDC_SERVER_COMMAND_PORT, "0"), key(VK_TAB), shows(IDC_SERVER_COMMAND_PORT, "21")},
                     Leave::OkButton,
                     {},
                     {message(54404)}},
                    {"port 10000 likewise",
                     station(5),
                     {type(IDC_SERVER_MIREL_PORT, "10000"), key(VK_TAB)},
                     Leave::OkButton,
                     {},
                     {message(54404)}},
                    {"port 9999 stays",
                     station(5),
                     {type(IDC_SERVER_COMMAND_PORT, "9999"), key(VK_TAB)},
                     Leave::OkButton,
                     {"HKLM\\Vastorn\\Command Port=" + dword(9999)},
                     {}},
                    {"port 0 and Enter: OK refuses it too",
                     station(5),
                     {type(IDC_SERVER_MIREL_PORT, "0")},
                     Leave::Enter,
                     {},
                     {message(54404)}},
                    {"Mirel host and the check box",
                     station(5),
                     {type(IDC_SERVER_MIREL_HOST, "mirel.example"), click(IDC_SERVER_OPEN_MIREL)},
                     Leave::OkButton,
                     {"HKCU\\Vastorn\\MIRLHost=\"mirel.example\"",
                      "HKLM\\Vastorn\\Open Mirel Connections=" + dword(1)},
                     {},
                     [] { EXPECT_EQ(server_host(2), "mirel.example"); }},
                    {"Cancel writes nothing",
                     station(5),
                     {type(IDC_SERVER_COMMAND_PORT, "80"), type(IDC_SERVER_MIREL_HOST, "x")},
                     Leave::CancelButton,
                     {},
                     {}},
                });
}

// A host changed on the page is where its link connects from then on.
TEST_F(OptionsPagesTest, TheServerPagesHostIsWhereItsLinkConnects) {
    nettest::ScriptedServer server;
    // The login script is set before Start(), and the server is running before the table asks for
    // its port.
    nettest::AnonymousLogin(server);
    server.Hold();
    server.Start();
    // A table of one row: the page does the saving, and the row's last check then connects through
    // the link with what the page left behind.
    RunTable(1, {{"the Vastorn host",
                  [&server] {
                      // Station 5 keeps the station warning away, since the row expects no boxes.
                      vdf_set_station(5);
                      // The server's port is put in place before the snapshot, so the host is the
                      // one change expected. `server` can be captured by reference because it
                      // outlives the call of RunTable.
                      SetMachineInt(SERVER_SECTION, "Command Port", server.port());
                  },
                  {type(IDC_SERVER_VASTORN_HOST, "127.0.0.1")},
                  Leave::OkButton,
                  {"HKCU\\Vastorn\\FTPHost=\"127.0.0.1\""},
                  {},
                  [] { EXPECT_EQ(server_link(SERVER_VASTORN).client.ConnectServer1(), 0); }}});
    // The connection made by the row's check is dropped before the server is joined and its lines
    // are read.
    server_links_reset();
    server.Join();
    // A successful connect alone would not tell which server answered; the login lines received
    // here show that the link went to the scripted one.
    EXPECT_EQ(server.Lines(), nettest::kLoginLines);
}

// A choice in a combo box has to be picked up in two ways: when Tab leaves the box, and when Enter
// is pressed while the box still has the focus. The rows cover both.
TEST_F(OptionsPagesTest, EditorPage) {
    // The starting values go into the application's copies with no registry value behind them.
    // Inside this lambda the parameter `click` hides the step function of that name; the table
    // below uses the function again.
    auto copies = [this](int wrap, int click, int upper) {
        return [=, this] {
            app_.m_nWrapMode = wrap, app_.m_nEditorRightClick = click, app_.m_bUpperCase = upper;
            // Kept equal to the application's copy. The global outlives a row, so without this a 1
            // left by the upper-case row would still be there for the next one.
            g_app_settings.lowerToUpper = upper;
        };
    };
    RunTable(2, {
                    {"OK without a change writes nothing", copies(1, 0, 0), {}, Leave::OkButton, {}, {}},
                    {"right click 2, chosen and left",
                     copies(1, 0, 0),
                     {choose(IDC_EDITOR_RIGHT_CLICK, 2), key(VK_TAB)},
                     Leave::OkButton,
                     {"HKCU\\Initialization\\Editor Right Click=" + dword(2)},
                     {},
                     [this] { EXPECT_EQ(app_.m_nEditorRightClick, 2); }},
                    {"wrap mode chosen, then Enter",
                     copies(1, 0, 0),
                     {choose(IDC_EDITOR_WRAP, 0)},
                     Leave::Enter,
                     {"HKCU\\Initialization\\Wrap Mode=" + dword(0)},
                     {},
                     [this] { EXPECT_EQ(app_.m_nWrapMode, 0); }},
                    {"upper case ticked: the field editors turn letters up at once",
                     copies(1, 0, 0),
                     {click(IDC_EDITOR_UPPER_CASE)},
                     Leave::OkButton,
                     {"HKCU\\Initialization\\Lower To Upper Case=" + dword(1)},
                     {},
                     [this] {
                         // Ticking the box must change two places, the application's copy and the
                         // global setting; the second is checked on the next line.
                         EXPECT_EQ(app_.m_bUpperCase, 1);
                         EXPECT_EQ(g_app_settings.lowerToUpper, 1);
                     }},
                    {"Cancel writes nothing",
                     copies(1, 0, 0),
                     {choose(IDC_EDITOR_WRAP, 2), click(IDC_EDITOR_UPPER_CASE)},
                     Leave::CancelButton,
                     {},
                     {},
                     [this] { EXPECT_EQ(app_.m_nWrapMode, 1); }},
                });
}

// Numbers out of range are dropped without a message on this page, while a text too long for the
// grid box is refused with one. The rows on both sides of each limit keep the two cases apart.
TEST_F(OptionsPagesTest, FormEditorPage) {
    // Sets the full state again for each row, because a saved value stays in app_. After the row
    // that saves grid 2, the next row starts from 6 again and not from 2.
    auto copies = [this] {
        app_.m_nGridSize = 6;
        app_.m_nLeftMargin = app_.m_nTopMargin = app_.m_nRightMargin = app_.m_nBottomMargin = 12;
        app_.m_bSnapPosition = app_.m_bSnapSize = app_.m_bShowGrid = app_.m_bPromptBeforeSave = 1;
        // The handle-size list does not store its item number: choosing item 2 is expected to
        // store 7. The tracker style does, so item 3 is stored as 3.
        app_.m_nTrackerHandleSize = 5;
        app_.m_nTrackerStyle = 0;
    };
    const std::string graphed = "HKCU\\Graphed\\";
    // Grid sizes 1 and 19 are ignored, 2 and 18 are saved. "123" can be typed into the grid box
    // and is caught on OK, the one row where the page stays up. A margin field stops the typing
    // itself, so "345" becomes 34. Margins 0 and 1 are ignored while 99, entered in the same
    // visit, is still saved.
    RunTable(
        3, {
               {"OK without a change writes nothing",
                copies,
                {shows(IDC_GRAPHED_GRID_SIZE, " 6"), shows(IDC_GRAPHED_LEFT, "12")},
                Leave::OkButton,
                {},
                {}},
               {"grid 1 is not saved, no message",
                copies,
                {type(IDC_GRAPHED_GRID_SIZE, "1")},
                Leave::OkButton,
                {},
                {}},
               {"grid 19 is not saved", copies, {type(IDC_GRAPHED_GRID_SIZE, "19")}, Leave::OkButton, {}, {}},
               {"grid 2 is saved",
                copies,
                {type(IDC_GRAPHED_GRID_SIZE, "2")},
                Leave::OkButton,
                {graphed + "Grid Size=" + dword(2)},
                {},
                [this] { EXPECT_EQ(app_.m_nGridSize, 2); }},
               {"grid 18 is saved with Enter",
                copies,
                {type(IDC_GRAPHED_GRID_SIZE, "18")},
                Leave::Enter,
                {graphed + "Grid Size=" + dword(18)},
                {}},
               {"three characters in the grid box: OK refuses and stays",
                copies,
                {type(IDC_GRAPHED_GRID_SIZE, "123")},
                Leave::OkButton,
                {},
                {"Enter no more than 2 characters."},
                nullptr,
                true},
               {"only the bottom margin",
                copies,
                {type(IDC_GRAPHED_BOTTOM, "30")},
                Leave::OkButton,
                {graphed + "Bottom Margin=" + dword(30)},
                {},
                [this] { EXPECT_EQ(app_.m_nBottomMargin, 30); }},
               {"margins 1 and 0 are ignored, 99 is saved",
                copies,
                {type(IDC_GRAPHED_LEFT, "1"), type(IDC_GRAPHED_TOP, "0"), type(IDC_GRAPHED_RIGHT, "99")},
                Leave::OkButton,
                {graphed + "Right Margin=" + dword(99)},
                {}},
               {"a third character cannot be typed into a margin",
                copies,
                {type(IDC_GRAPHED_TOP, "345"), shows(IDC_GRAPHED_TOP, "34")},
                Leave::OkButton,
                {graphed + "Top Margin=" + dword(34)},
                {}},
               {"the check boxes",
                copies,
                {click(IDC_GRAPHED_SHOW_GRID), click(IDC_GRAPHED_PROMPT)},
                Leave::OkButton,
                {graphed + "Prompt Before Save=" + dword(0), graphed + "Show Grid=" + dword(0)},
                {}},
               {"a tracker style chosen, OK with the mouse",
                copies,
                {choose(IDC_GRAPHED_TRACKER_STYLE, 3)},
                Leave::OkButton,
                {graphed + "Tracker Style=" + dword(3)},
                {}},
               {"a handle size chosen, then Enter",
                copies,
                {choose(IDC_GRAPHED_HANDLE_SIZE, 2)},
                Leave::Enter,
                {graphed + "Tracker Handle Size=" + dword(7)},
                {}},
               {"Cancel writes nothing",
                copies,
                {type(IDC_GRAPHED_BOTTOM, "30"), click(IDC_GRAPHED_SNAP_SIZE)},
                Leave::CancelButton,
                {},
                {}},
           });
}

// The settings here come mostly from the settings file, so each row needs a loaded runtime
// configuration as well as the file itself.
TEST_F(OptionsPagesTest, FilesPage) {
    // The runtime as a start-up with `settings` would have left it, and the station number in the registry.
    auto stored = [this](const std::string& settings, int processId, int locking) {
        // The order matters: the file is written first, the old configuration is freed, the path
        // is set, and then the file is loaded from that path.
        return [=, this] {
            WriteSettings(settings);
            // The configuration is global. Freeing it keeps a value from the row before, such as
            // the directory C:\DATA\, out of this one.
            runtime_config_free();
            // settings_load_runtime takes no argument, so the path has to be in the global
            // settings before the call.
            g_app_settings.settingsPath = settings_path();
            settings_load_runtime();
            // Strong locking depends on this number: with 3 the tick is saved, with 0 the page
            // shows message 54119 and leaves the box unticked.
            SetUserInt("Initialization", "Process ID", processId);
            vdf_set_network_locking(static_cast<BYTE>(locking));
        };
    };
    const std::string none;
    // Choosing a default removes the line instead of writing it: item 0 of the record sizes is
    // 8192 and takes away a stored 16384, while item 3 writes 57000. A manager the internal list
    // cannot show appears as BTRIEVE, but the stored VASTORN must survive an OK that did not touch
    // it.
    RunTable(4, {
                    {"OK without a change writes nothing",
                     stored(none, 3, 0),
                     {shows(IDC_FILES_RECORD_SIZE, "8192")},
                     Leave::OkButton,
                     {},
                     {}},
                    {"only the internal directory: one line, no notice, in force at once",
                     stored(none, 3, 0),
                     {type(IDC_FILES_INTERNAL_DIR, "C:\\DATA\\")},
                     Leave::OkButton,
                     {"des\\INTERNAL FILE PATH=C:\\DATA\\"},
                     {},
                     [this] {
                         // The directory must be in force without a restart, so the runtime
                         // configuration is checked as well as the application's copy on the next
                         // line.
                         EXPECT_EQ(g_runtime_config.internal_file_path, "C:\\DATA\\");
                         EXPECT_EQ(std::string(app_.m_strInternalPath), "C:\\DATA\\");
                     }},
                    {"a cleared directory loses its line",
                     stored("EXTERNAL FILE PATH = D:\\EXT\\\r\n", 3, 0),
                     {shows(IDC_FILES_EXTERNAL_DIR, "D:\\EXT\\"), type(IDC_FILES_EXTERNAL_DIR, "")},
                     Leave::OkButton,
                     {"-des\\EXTERNAL FILE PATH"},
                     {}},
                    {"a stored manager VASTORN shows BTRIEVE; untouched, nothing is written",
                     stored("INTERNAL FILES = VASTORN\r\n", 3, 0),
                     {shows(IDC_FILES_INTERNAL_MANAGER, "BTRIEVE")},
                     Leave::OkButton,
                     {},
                     {}},
                    {"VASTORN chosen for external files, with the notice",
                     stored(none, 3, 0),
                     {choose(IDC_FILES_EXTERNAL_MANAGER, 2), key(VK_TAB)},
                     Leave::OkButton,
                     {"des\\EXTERNAL FILES=VASTORN"},
                     {notice()}},
                    {"a record size chosen, then Enter",
                     stored(none, 3, 0),
                     {choose(IDC_FILES_RECORD_SIZE, 3)},
                     Leave::Enter,
                     {"des\\RECORD SIZE=57000"},
                     {notice()}},
                    {"8192 chosen over a stored 16384 removes the line",
                     stored("RECORD SIZE = 16384\r\n", 3, 0),
                     {choose(IDC_FILES_RECORD_SIZE, 0), key(VK_TAB)},
                     Leave::OkButton,
                     {"-des\\RECORD SIZE"},
                     {notice()}},
                    {"numeric references unticked",
                     stored(none, 3, 0),
                     {click(IDC_FILES_NUMERIC_REFS)},
                     Leave::OkButton,
                     {"des\\VDF NUMERIC REFS=NO"},
                     {notice()}},
                    {"numeric references ticked again",
                     stored("VDF NUMERIC REFS = NO\r\n", 3, 0),
                     {click(IDC_FILES_NUMERIC_REFS)},
                     Leave::OkButton,
                     {"-des\\VDF NUMERIC REFS"},
                     {notice()}},
                    {"record locking of both sides",
                     stored(none, 3, 0),
                     {click(IDC_FILES_INTERNAL_LOCKING), click(IDC_FILES_EXTERNAL_LOCKING)},
                     Leave::OkButton,
                     {"des\\EXTERNAL RECORD LOCKING=NO", "des\\INTERNAL RECORD LOCKING=NO"},
                     {notice()}},
                    {"strong locking with a station number",
                     stored(none, 3, 0),
                     {click(IDC_FILES_NETWORK_LOCKING)},
                     Leave::OkButton,
                     {"HKCU\\Initialization\\Network Locking=" + dword(1)},
                     {notice()}},
                    {"process ID 0: tabbing through strong locking says so and leaves it unticked",
                     stored(none, 0, 0),
                     {focus(IDC_FILES_NETWORK_LOCKING), key(VK_TAB)},
                     Leave::OkButton,
                     {},
                     {message(54119)}},
                    {"process ID 0: ticked, then Enter: OK unticks it too",
                     stored(none, 0, 0),
                     {click(IDC_FILES_NETWORK_LOCKING)},
                     Leave::Enter,
                     {},
                     {message(54119)}},
                    {"Cancel writes nothing",
                     stored(none, 3, 0),
                     {type(IDC_FILES_INTERNAL_DIR, "X:\\"), click(IDC_FILES_NUMERIC_REFS)},
                     Leave::CancelButton,
                     {},
                     {}},
                });
    // Both the configuration and the locking mode are global and would otherwise reach the tests
    // that run afterwards.
    runtime_config_free();
    vdf_set_network_locking(0);
}

// Joins three concerns: range checks of the numeric fields, the factory colours, and which changes
// bring up the notice. Highlight colours are saved without it, the plain foreground with it.
TEST_F(OptionsPagesTest, TerminalPage) {
    // Sets palette indexes, not colour values. Each row picks a start that differs from the
    // factory value it goes back to: 4 against 1 for the highlight background, 3 against 0 for the
    // foreground.
    auto colours = [this](int fg, int bg, int hfg, int hbg) {
        return [=, this] {
            app_.m_nStartForeground = fg, app_.m_nStartBackground = bg;
            app_.m_nStartHighForeground = hfg, app_.m_nStartHighBackground = hbg;
        };
    };
    const std::string start = "HKCU\\START Window\\";
    // A replaced value that equals the one already in force leaves no change. Height goes from 12
    // to 10 and weight from 0 to 400, so both are listed; the width's 10 and the 25 that replaces
    // 61 rows are not.
    RunTable(6,
             {
                 {"OK without a change writes nothing",
                  colours(0, 7, 7, 1),
                  {shows(IDC_TERMINAL_HEIGHT, "12"), shows(IDC_TERMINAL_WEIGHT, "  0"),
                   shows(IDC_TERMINAL_FONT_NAME, "TERMINAL")},
                  Leave::OkButton,
                  {},
                  {}},
                 {"height 35, width 31, weight 950, each left: 10, 10, 400",
                  colours(0, 7, 7, 1),
                  {type(IDC_TERMINAL_HEIGHT, "35"), key(VK_TAB), type(IDC_TERMINAL_WIDTH, "31"), key(VK_TAB),
                   type(IDC_TERMINAL_WEIGHT, "950"), key(VK_TAB), shows(IDC_TERMINAL_HEIGHT, "10"),
                   shows(IDC_TERMINAL_WIDTH, "10"), shows(IDC_TERMINAL_WEIGHT, "400")},
                  Leave::OkButton,
                  {start + "Font Height=" + dword(10), start + "Font Weight=" + dword(400)},
                  {notice()}},
                 {"rows 61, then Enter: OK checks it too, and 25 is stored",
                  colours(0, 7, 7, 1),
                  {type(IDC_TERMINAL_ROWS, "61")},
                  Leave::Enter,
                  {},
                  {}},
                 {"columns 120 typed, then Enter",
                  colours(0, 7, 7, 1),
                  {type(IDC_TERMINAL_COLUMNS, "120")},
                  Leave::Enter,
                  {start + "Window Columns=" + dword(120)},
                  {notice()}},
                 {"the factory colour of kind 3 is red; highlight colours need no notice",
                  colours(0, 7, 7, 4),
                  {choose(IDC_TERMINAL_COLOUR_KIND, 3), click(IDC_TERMINAL_FACTORY)},
                  Leave::OkButton,
                  {start + "Start High Background Color=" + dword(1)},
                  {},
                  [this] {
                      EXPECT_EQ(app_.m_nStartHighBackground, 1);
                      // The index and the colour made from it are kept separately and must agree.
                      // In a COLORREF red is the lowest byte, so RGB(255, 0, 0) is 255.
                      EXPECT_EQ(app_.m_startHighBackground, 255u);
                  }},
                 {"the factory foreground asks for the notice",
                  colours(3, 7, 7, 1),
                  {click(IDC_TERMINAL_FACTORY)},
                  Leave::OkButton,
                  {start + "Start Foreground Color=" + dword(0)},
                  {notice()}},
                 {"Cancel writes nothing",
                  colours(3, 7, 7, 1),
                  {click(IDC_TERMINAL_FACTORY), type(IDC_TERMINAL_ROWS, "30")},
                  Leave::CancelButton,
                  {},
                  {},
                  [this] { EXPECT_EQ(app_.m_nStartForeground, 3); }},
             });
}

// Needs no sheet or application, so it is a plain TEST without the fixture.
TEST(TerminalPaletteIndex, RulesInOrderAndBlackOtherwise) {
    struct Case {
        COLORREF colour;
        int index;
    };
    // For pure colours the index is the sum of red 1, green 2 and blue 4, so yellow is 3 and white
    // 7. The later entries sit on the limits: red 151 counts and 150 does not, a grey of 201 is
    // white and 200 is not. A colour that fits no rule, such as RGB(255, 128, 0), gives 0, the
    // same as black.
    const Case cases[] = {
        {RGB(255, 0, 0), 1},   {RGB(0, 255, 0), 2},   {RGB(255, 255, 0), 3},   {RGB(0, 0, 255), 4},
        {RGB(255, 0, 255), 5}, {RGB(0, 255, 255), 6}, {RGB(255, 255, 255), 7}, {RGB(255, 128, 0), 0},
        {RGB(151, 59, 59), 1}, {RGB(150, 0, 0), 0},   {RGB(201, 201, 201), 7}, {RGB(200, 200, 200), 0},
        {RGB(0, 0, 0), 0},
    };
    for (const Case& c : cases) {
        // The trace prints the colour as one decimal number: RGB(255, 128, 0) appears as 33023,
        // which is 255 + 128 * 256.
        SCOPED_TRACE(c.colour);
        EXPECT_EQ(terminal_palette_index(c.colour), c.index);
    }
}

// Mixes settings from the registry, the settings file and the engine. The rows also separate
// changes that are saved quietly, such as the language and the beeps, from those followed by the
// notice.
TEST_F(OptionsPagesTest, GeneralPage) {
    // The arguments are the values that decide a row's outcome: the decimal convention, the
    // station number and strong locking. The rest is set to the same values each time.
    auto copies = [this](int us, DWORD station, int locking) {
        return [=, this] {
            app_.m_bUSNumbers = us;
            app_.m_nLanguage = 0;
            // Stored without an extension, as the page leaves it: typing MYHELP.CHM writes the
            // full name to the settings file but keeps MYHELP here.
            app_.m_strHelpFileName = "OSTAPPL";
            app_.m_nHelpKind = HELP_KIND_HTML;
            app_.m_bWriteNounsBack = 0, app_.m_bErrorBeep = 1, app_.m_bBeepWithSound = 1;
            // The page shows the engine's station number, while saving it writes the registry
            // value "Process ID".
            vdf_set_station(station);
            vdf_set_network_locking(static_cast<BYTE>(locking));
        };
    };
    const std::string init = "HKCU\\Initialization\\";
    // With strong locking on, a new station number is refused and 5 comes back; with it off, 300
    // is out of range and becomes 0, which is then saved. The expected message directory has
    // doubled backslashes because registry text escapes them; paths in the settings file are
    // written singly.
    RunTable(7, {
                    {"nothing stored: OK writes nothing and shows no notice",
                     copies(1, 0, 0),
                     {shows(IDC_GENERAL_MESSAGE_DIR, message(54249)), shows(IDC_GENERAL_STATION, "0")},
                     Leave::OkButton,
                     {},
                     {}},
                    {"only the language: no notice",
                     copies(1, 0, 0),
                     {choose(IDC_GENERAL_LANGUAGE, 2), key(VK_TAB)},
                     Leave::OkButton,
                     {init + "Language=" + dword(2)},
                     {},
                     [this] { EXPECT_EQ(app_.m_nLanguage, 2); }},
                    {"only a beep: no notice",
                     copies(1, 0, 0),
                     {click(IDC_GENERAL_ERROR_BEEP)},
                     Leave::OkButton,
                     {init + "Error Beep=" + dword(0)},
                     {},
                     [this] { EXPECT_EQ(app_.m_bErrorBeep, 0); }},
                    {"another decimal convention refused in the question: the rest is still saved",
                     copies(1, 0, 0),
                     {choose(IDC_GENERAL_DECIMAL, 0), key(VK_TAB), click(IDC_GENERAL_BEEP_SOUND)},
                     Leave::OkButton,
                     {init + "Beep With Sound=" + dword(0)},
                     {message(54241) + "\r\n\n" + message(51211)},
                     [this] { EXPECT_EQ(app_.m_bUSNumbers, 1); }},
                    {"US chosen and confirmed removes the DECIMAL line",
                     [this, c = copies(0, 0, 0)] {
                         // The common state is set first, here with US numbers off, so that
                         // choosing item 1 is a real change.
                         c();
                         // Gives the row a line to lose: US is the convention that needs no
                         // DECIMAL line, so confirming it deletes this one.
                         WriteSettings("DECIMAL = EUROPE\r\n");
                         // The question is saved as a yes only when the box returns IDOK. The row
                         // before leaves the answer at its usual 0, which the page takes as a
                         // refusal and keeps the old convention.
                         answers_.answer = IDOK;
                     },
                     {choose(IDC_GENERAL_DECIMAL, 1), key(VK_TAB)},
                     Leave::OkButton,
                     {"-des\\DECIMAL"},
                     {message(54241) + "\r\n\n" + message(51211), notice()},
                     [this] {
                         // answers_ is shared by the rows and RunTable clears just its boxes, so
                         // the answer is put back here; otherwise later questions would be
                         // confirmed too.
                         answers_.answer = 0;
                         EXPECT_EQ(app_.m_bUSNumbers, 1);
                     }},
                    {"Default on entry 0 stores 0",
                     [this, c = copies(1, 0, 0)] {
                         c();
                         // A stored colour other than 0 makes the return to 0 visible as a change.
                         SetUserInt("Initialization", "Dialog Box Color", 255);
                     },
                     {click(IDC_GENERAL_DEFAULT_COLOUR)},
                     Leave::OkButton,
                     {init + "Dialog Box Color=" + dword(0)},
                     {notice()}},
                    {"station 300 becomes 0 when left",
                     copies(1, 5, 0),
                     {type(IDC_GENERAL_STATION, "300"), key(VK_TAB), shows(IDC_GENERAL_STATION, "0")},
                     Leave::OkButton,
                     {init + "Process ID=" + dword(0)},
                     {notice()}},
                    {"strong locking on: the station number cannot change",
                     copies(1, 5, 1),
                     {type(IDC_GENERAL_STATION, "7"), key(VK_TAB), shows(IDC_GENERAL_STATION, "5")},
                     Leave::OkButton,
                     {},
                     {message(54220)}},
                    {"strong locking on, Enter: OK refuses the number too",
                     copies(1, 5, 1),
                     {type(IDC_GENERAL_STATION, "7")},
                     Leave::Enter,
                     {},
                     {message(54220)}},
                    {"a help file with an extension",
                     copies(1, 0, 0),
                     {type(IDC_GENERAL_HELP_FILE, "MYHELP.CHM")},
                     Leave::OkButton,
                     {"des\\HELP FILE NAME=MYHELP.CHM"},
                     {},
                     [this] { EXPECT_EQ(std::string(app_.m_strHelpFileName), "MYHELP"); }},
                    {"help kind and writing nouns back",
                     copies(1, 0, 0),
                     {choose(IDC_GENERAL_HELP_KIND, 1), key(VK_TAB), click(IDC_GENERAL_WRITE_NOUNS)},
                     Leave::OkButton,
                     {"des\\HELP SYSTEM=OLD WINDOW", "des\\WRITE NOUNS=YES"},
                     {notice()},
                     [this] {
                         // Item 1 of the help kinds is saved as the text OLD WINDOW and kept in
                         // the application as this constant.
                         EXPECT_EQ(app_.m_nHelpKind, HELP_KIND_WINHELP);
                         EXPECT_EQ(g_app_settings.writeNounsBack, 1);
                     }},
                    {"the message-file directory",
                     copies(1, 0, 0),
                     {type(IDC_GENERAL_MESSAGE_DIR, "C:\\MSG\\")},
                     Leave::OkButton,
                     {init + "OLMSG and OLSTD Path=\"C:\\\\MSG\\\\\""},
                     {notice()}},
                    {"Cancel writes nothing",
                     copies(1, 0, 0),
                     {click(IDC_GENERAL_ERROR_BEEP), type(IDC_GENERAL_STATION, "9")},
                     Leave::CancelButton,
                     {},
                     {}},
                });
    // The last row leaves the engine with its own station and locking values; both are reset for
    // the tests that follow.
    vdf_set_station(0);
    vdf_set_network_locking(0);
}

// The page itself has no fields to type into here: its changes come from the font and page-setup
// dialogs, and they must reach the stores on OK and vanish on Cancel.
TEST_F(OptionsPagesTest, PrintPage) {
    // The print engine is global, so without this reset the third row would start from the
    // landscape page the second one saved.
    auto fresh_engine = [] { print_engine_reset(); };
    // Inside the font dialog: a bold italic underlined Arial; inside page setup: landscape with a left margin
    // of 20.5 mm. Each dialog runs its own loop: the steps after a Change button's click run in it.
    const std::vector<Step> change_both = {
        click(IDC_PRINT_DEFAULT_CHANGE),
        [](COptionsDlg&) { type_into(cmb1, "Arial"); },
        [](COptionsDlg&) { type_into(cmb2, "Bold Italic"); },
        [](COptionsDlg&) { click_item(chx2); },
        [](COptionsDlg&) { click_item(IDOK); },
        shows(IDC_PRINT_DEFAULT_STYLE, message(54088)),
        shows(IDC_PRINT_DEFAULT_WEIGHT, " 700"),
        click(IDC_PRINT_PAGE_SETUP),
        [](COptionsDlg&) { type_into(edt4, "20.5"); },
        [](COptionsDlg&) { click_item(rad2); },
        [](COptionsDlg&) { click_item(IDOK); },
        shows(IDC_PRINT_ORIENTATION, "landscape"),
        shows(IDC_PRINT_LEFT, "  20mm"),
    };
    const std::string print = "HKCU\\Print\\";
    // The engine counts margins in tenths of a millimetre, the registry in whole ones: 20.5 mm is
    // 205 in the engine and 20 in the registry. Landscape swaps the sides of the page, so the
    // height goes from 279 to 215 and the width becomes 279. Cancel must bring the margin back to
    // 200.
    RunTable(
        5, {
               {"the engine's defaults shown; OK without a change writes nothing",
                fresh_engine,
                {shows(IDC_PRINT_DEFAULT_NAME, "Arial"), shows(IDC_PRINT_DEFAULT_SIZE, "  10"),
                 shows(IDC_PRINT_CODE_NAME, "Courier New"), shows(IDC_PRINT_PAGE_HEIGHT, " 279mm"),
                 shows(IDC_PRINT_TOP, "  25mm"), shows(IDC_PRINT_PAPER_CODE, "   1"),
                 shows(IDC_PRINT_ORIENTATION, "portrait")},
                Leave::OkButton,
                {},
                {}},
               {"a font and the page changed through their dialogs",
                fresh_engine,
                change_both,
                Leave::OkButton,
                {print + "Default Font Style=" + dword(12), print + "Default Font Weight=" + dword(700),
                 print + "Default Left Margin=" + dword(20), print + "Default Page Height=" + dword(215),
                 print + "Default Page Orientation=" + dword(2), print + "Default Page Width=" + dword(279)},
                {},
                [] {
                    const CPrinter& engine = app_printer();
                    EXPECT_EQ(engine.leftMargin, 205);
                    EXPECT_EQ(engine.storedOrientation, 2);
                    EXPECT_EQ(engine.defaults.style, 12);
                    EXPECT_EQ(engine.defaults.weight, 700);
                }},
               {"Cancel drops what the dialogs chose",
                fresh_engine,
                change_both,
                Leave::CancelButton,
                {},
                {},
                [] { EXPECT_EQ(app_printer().leftMargin, 200); }},
           });
    // Puts the engine back to its defaults for the tests that follow.
    print_engine_reset();
}

// A machine-registry value that cannot be stored is named in a warning, and the page stays up with the edit
// in place; OK once the registry takes writes again stores it.
TEST_F(OptionsPagesTest, AnUnwritableMachineValueIsReportedAndNothingTypedIsLost) {
    std::filesystem::create_directories(registry_dir() + "/machine.reg"); // no file can take its place
    // The first OK fails and leaves the page up; the step after it clears the way, and the second
    // OK saves the same edit without its being typed again.
    RunSheet({ChooseTab(0), type(IDC_CONSOLE_DELAY, "5"), click(IDOK),
              [&](COptionsDlg& sheet) {
                  EXPECT_TRUE(sheet.m_pPage->IsWindowVisible());
                  // shows() builds a step, which is called here directly with the sheet to run the
                  // check inside this one.
                  shows(IDC_CONSOLE_DELAY, "5")(sheet);
                  // Removes the directory while the sheet is still running, so the next OK can
                  // create the registry file in its place.
                  std::filesystem::remove(registry_dir() + "/machine.reg");
              },
              click(IDOK), [](COptionsDlg& sheet) { EXPECT_FALSE(sheet.m_pPage->IsWindowVisible()); }});
    // One box in total: the first OK warns and the second stays quiet. ASSERT is needed because
    // the next line reads element 0.
    ASSERT_EQ(answers_.boxes.size(), 1u);
    EXPECT_EQ(answers_.boxes[0].text, "The setting \"Keyboard Delay\" could not be stored in "
                                      "HKEY_LOCAL_MACHINE\\Software\\Brennik\\Ostrel\\Console.");
    // 200 is what the read returns when nothing is stored, so a result of 5 proves that the second
    // OK wrote the value.
    EXPECT_EQ(CUtilities().GetMachineRegistryInt("Console", "Keyboard Delay", 200), 5);
}

// The status line: a page shows its hint and puts back what it found on OK or Cancel; a page the sheet
// replaces puts nothing back, so the next page finds its hint; the server page shows none.
TEST_F(OptionsPagesTest, PagesShowTheirHintInTheStatusLineAndPutTheTextBack) {
    // A known text to come back to; the first OK must restore exactly this.
    app_.SetStatusText("Ready");
    auto status_is = [this](const std::string& text) {
        return [this, text](COptionsDlg&) { EXPECT_EQ(app_.GetStatusText(), text); };
    };
    // Page 0 finds "Ready" and restores it on OK. Page 2 then shows 54303 and is replaced by page
    // 6 without restoring, so page 6 finds 54303 and Cancel brings that back, not "Ready". Page 1
    // shows no hint of its own, and 54303 is still there after its OK.
    RunSheet({ChooseTab(0), status_is(CMessageFile().GetText(54240)), click(IDOK), status_is("Ready"),
              ChooseTab(2), status_is(CMessageFile().GetText(54303)), ChooseTab(6),
              status_is(CMessageFile().GetText(54263)), click(IDCANCEL),
              status_is(CMessageFile().GetText(54303)), ChooseTab(1), click(IDOK),
              status_is(CMessageFile().GetText(54303))});
}

// After a page's OK the body is empty; coming back to the tab shows the values just saved.
TEST_F(OptionsPagesTest, ComingBackToATabShowsWhatItsOkSaved) {
    // The visit to tab 4 lies between so that the return to tab 3 is a real change of page and the
    // margin has to be loaded afresh.
    RunSheet({ChooseTab(3), type(IDC_GRAPHED_BOTTOM, "30"), click(IDOK),
              [](COptionsDlg& sheet) { EXPECT_FALSE(sheet.m_pPage->IsWindowVisible()); }, ChooseTab(4),
              ChooseTab(3), shows(IDC_GRAPHED_BOTTOM, "30")});
}

// The dialogs behind the pages' buttons: a directory taken from a file chosen in the open dialog, and a
// colour mixed in the colour dialog.
TEST_F(OptionsPagesTest, BrowsingTakesTheChosenFilesFolderAndTheColourDialogSetsAnEntry) {
    dir_.mkdir("data");
    // An empty file is enough, since just its path is used and its content plays no part.
    dir_.write("data/people.vdf", "");
    const std::string file = dir_ / "data/people.vdf";
    std::string shown;
    // The Browse click opens a dialog with a message loop of its own, and the following step runs
    // inside it. The last step runs back on the page and copies the field out, so that the checks
    // can be made after the sheet has ended.
    RunSheet({ChooseTab(4), click(IDC_FILES_INTERNAL_BROWSE),
              [&](COptionsDlg&) {
                  // The dialog must open with the *.vdf filter in its name field, before the
                  // file's path replaces it.
                  EXPECT_EQ(item_text(edt1), "*.vdf");
                  type_into(edt1, file, true);
              },
              [&](COptionsDlg& sheet) {
                  char text[512] = {};
                  ::GetWindowText(page_item(sheet, IDC_FILES_INTERNAL_DIR), text, sizeof text);
                  shown = text;
              }});
    // ASSERT, because back() on an empty string is undefined.
    ASSERT_FALSE(shown.empty());
    // The folder must keep its closing separator; either kind of slash will do. The next two
    // checks make sure that the folder is there and the file's name has been cut off.
    EXPECT_TRUE(shown.back() == '\\' || shown.back() == '/') << shown;
    EXPECT_NE(shown.find("data"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("people"), std::string::npos) << shown;

    // The second half needs empty stores of its own, so that the snapshot below has nothing from
    // the first sheet in it.
    ClearSettings();
    const SettingsSnapshot before = Snapshot();
    answers_.boxes.clear();
    // The three colour parts are typed inside the colour dialog, whose OK is pressed with
    // click_item; the click(IDOK) after it is the page's own OK, which does the saving.
    RunSheet({ChooseTab(7), choose(IDC_GENERAL_COLOUR_ENTRY, 1), click(IDC_GENERAL_CHOOSE_COLOUR),
              [](COptionsDlg&) { type_into(COLOR_RED, "200"); },
              [](COptionsDlg&) { type_into(COLOR_GREEN, "100"); },
              [](COptionsDlg&) { type_into(COLOR_BLUE, "50"); }, [](COptionsDlg&) { click_item(IDOK); },
              click(IDOK)});
    // Entry 1 of the list is the value "Red Color", and it must be the single change. The three
    // parts make one number: 200 + 100 * 256 + 50 * 65536 = 3302600.
    EXPECT_EQ(Changes(before),
              std::vector<std::string>{"HKCU\\START Window\\Red Color=" + dword(RGB(200, 100, 50))});
}
