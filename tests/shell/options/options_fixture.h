// What the options sheet's tests stand on: the shell's fixture with a main frame (for the status line), the
// settings file in the test's folder, and a way to run the sheet modally with scripted steps. Writes are seen
// as changes between two snapshots of both registry hives and the settings file; a file that was rewritten at
// all gets a new inode, so "nothing written" is seen even when a value was written back unchanged.
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/messages/message_file.h"
#include "shell/options/options_dlg.h"
#include "tests/shell/app/shell_fixture.h"
#include "tests/support/commdlg_harness.h"
#include "tests/support/test_paths.h"

// The registry values (as "HKCU\Section\Name" -> the text the hive holds) and settings-file lines
// ("des\KEY" -> value) at one moment, and the inodes of the three files.
struct SettingsSnapshot {
    std::map<std::string, std::string> values;
    std::set<ino_t> inodes;
};

// Boxes answered with a chosen button (0: the box's default button).
struct AnsweringBoxes : ShownBoxes {
    int Show(const std::string& title, const std::string& text, UINT style) override {
        const int shown = ShownBoxes::Show(title, text, style);
        return answer ? answer : shown;
    }
    int answer = 0;
};

// Acting on the sheet and its page, as the user does.
inline void click_tab(COptionsDlg& sheet, int tab) {
    RECT r{};
    sheet.m_tab.GetItemRect(tab, &r);
    DialogDesktop::queue_click(sheet.m_tab.m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}
inline HWND page_item(COptionsDlg& sheet, int id) {
    return sheet.m_pPage ? ::GetDlgItem(sheet.m_pPage->m_hWnd, id) : nullptr;
}
// Replaces a field's text (an edit, or a combo box's edit) by typing into it.
inline void type_into_page(COptionsDlg& sheet, int id, const std::string& text) {
    HWND item = page_item(sheet, id);
    ASSERT_NE(item, nullptr) << id;
    char cls[32] = {};
    GetClassName(item, cls, sizeof cls);
    if (std::string(cls) == "ComboBox") {
        if (HWND edit = GetWindow(item, GW_CHILD)) item = edit;
    }
    SetFocus(item);
    SendMessage(item, EM_SETSEL, 0, -1);
    DialogDesktop::queue_text(text);
}
inline void click_page_item(COptionsDlg& sheet, int id) {
    HWND item = page_item(sheet, id);
    ASSERT_NE(item, nullptr) << id;
    DialogDesktop::queue_click(item);
}

class OptionsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // A message file of the test's own: the pages read many texts, and tests running side by side would
        // otherwise wait for each other's locks on the build's one file.
        CMessageFile().Close();
        std::filesystem::create_directories(dir_ / "messages");
        std::filesystem::copy_file(test_data_dir() + "/OLMSG.VDF", dir_ / "messages/OLMSG.VDF");
        g_app_settings.messageDir = dir_ / "messages";
        ASSERT_EQ(CMessageFile().Open(), 1);
        services_.MessageBoxes(&answersWithFile_);
        ShownBoxes::current = &answers_;
        app_.m_strSettingsPath = settings_path().c_str();
        // The terminal palette and start colours as a fresh start reads them.
        const COLORREF palette[START_WINDOW_COLOURS] = {0,        255,      65280,    65535,
                                                        16711680, 16711935, 16776960, 16777215};
        std::copy(std::begin(palette), std::end(palette), app_.m_startColours);
        app_.m_nStartForeground = 0, app_.m_nStartBackground = 7;
        app_.m_nStartHighForeground = 7, app_.m_nStartHighBackground = 1;
        // The graphical editor's settings and the editing settings as a fresh start reads them.
        app_.m_nGridSize = 6;
        app_.m_nLeftMargin = app_.m_nTopMargin = app_.m_nRightMargin = app_.m_nBottomMargin = 12;
        app_.m_bSnapPosition = app_.m_bSnapSize = app_.m_bShowGrid = app_.m_bPromptBeforeSave = 1;
        app_.m_nTrackerHandleSize = 5;
        app_.m_nWrapMode = 1, app_.m_bErrorBeep = 1, app_.m_bBeepWithSound = 1, app_.m_bUSNumbers = 1;
        app_.m_strHelpFileName = "OSTAPPL";
        frame_ = MakeFrame(SW_SHOWNORMAL);
        // The layer's own boxes (the framework's data-exchange refusals) are recorded with the program's.
        set_message_box_responder([this](const MessageBoxInfo& box) {
            answers_.boxes.push_back({box.caption, box.text});
            return IDOK;
        });
    }
    void TearDown() override {
        set_message_box_responder(nullptr);
        ShownBoxes::current = &boxes_;
        services_.MessageBoxes(&boxes_);
        ShellTest::TearDown();
    }

    std::string settings_path() const { return dir_ / "ostrel.des"; }
    std::string registry_dir() const { return dir_ / "registry"; }

    void WriteSettings(const std::string& text) { std::ofstream(settings_path(), std::ios::binary) << text; }
    std::string ReadSettingsFile() const {
        std::ifstream in(settings_path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    SettingsSnapshot Snapshot() const {
        SettingsSnapshot snap;
        read_hive(registry_dir() + "/user.reg", "HKCU", &snap);
        read_hive(registry_dir() + "/machine.reg", "HKLM", &snap);
        std::istringstream lines(ReadSettingsFile());
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const size_t eq = line.find(" = ");
            if (eq != std::string::npos) snap.values["des\\" + line.substr(0, eq)] = line.substr(eq + 3);
        }
        struct stat st {};
        if (stat(settings_path().c_str(), &st) == 0) snap.inodes.insert(st.st_ino);
        return snap;
    }

    // The changes from `before` to now, sorted: "NAME=VALUE" for a new or changed value, "-NAME" for one
    // gone.
    std::vector<std::string> Changes(const SettingsSnapshot& before) const {
        const SettingsSnapshot after = Snapshot();
        std::vector<std::string> out;
        for (const auto& [name, value] : after.values) {
            auto it = before.values.find(name);
            if (it == before.values.end() || it->second != value) out.push_back(name + "=" + value);
        }
        for (const auto& [name, value] : before.values)
            if (!after.values.count(name)) out.push_back("-" + name);
        return out;
    }
    // True when none of the three files was rewritten since `before`.
    bool NothingRewritten(const SettingsSnapshot& before) const { return Snapshot().inodes == before.inodes; }

    // Runs the sheet: `steps` run one after another while its modal loop waits (each may queue input, which
    // the loop takes before the next step runs); the sheet is then closed by its close box, unless the last
    // step closes it. Returns the sheet's result.
    INT_PTR RunSheet(std::vector<std::function<void(COptionsDlg&)>> steps, bool lastStepCloses = false) {
        COptionsDlg sheet(frame_);
        for (auto& step : steps)
            desk_.script([&sheet, step] { step(sheet); });
        if (!lastStepCloses) desk_.script([&sheet] { sheet.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0); });
        const INT_PTR result = sheet.DoModal();
        EXPECT_FALSE(desk_.steps_left());
        return result;
    }

    // A step: choose a tab with the mouse (the highlighted tab makes no page when clicked: choose another one
    // in a step before).
    static std::function<void(COptionsDlg&)> ChooseTab(int tab) {
        return [tab](COptionsDlg& sheet) { click_tab(sheet, tab); };
    }
    // The steps that open a tab's page.
    static std::vector<std::function<void(COptionsDlg&)>> OpenPage(int tab) {
        if (tab == 1) return {ChooseTab(0), ChooseTab(1)};
        return {ChooseTab(tab)};
    }
    // Steps joined.
    static std::vector<std::function<void(COptionsDlg&)>>
    Then(std::vector<std::function<void(COptionsDlg&)>> first,
         const std::vector<std::function<void(COptionsDlg&)>>& more) {
        first.insert(first.end(), more.begin(), more.end());
        return first;
    }
    static void read_hive(const std::string& path, const std::string& root, SettingsSnapshot* snap) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return;
        struct stat st {};
        if (stat(path.c_str(), &st) == 0) snap->inodes.insert(st.st_ino);
        const std::string prefix = "\\Software\\Brennik\\Ostrel\\";
        std::string key;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.size() > 2 && line.front() == '[') {
                key = line.substr(1, line.size() - 2);
                const size_t at = key.find(prefix);
                key = at == std::string::npos ? key : root + "\\" + key.substr(at + prefix.size());
            } else if (line.size() > 1 && line.front() == '"') {
                const size_t end = line.find("\"=");
                if (end != std::string::npos)
                    snap->values[key + "\\" + line.substr(1, end - 1)] = line.substr(end + 2);
            }
        }
    }

    CMainFrame* frame_ = nullptr;
    AnsweringBoxes answers_;
    // The message service behind the message numbers of the helpers, its boxes answered.
    MessageFileBoxes answersWithFile_{answers_};
};

// A registry value as the hive text holds it.
inline std::string dword(unsigned v) {
    char text[32];
    std::snprintf(text, sizeof text, "dword:%08x", v);
    return text;
}
