// What the vocab utilities' dialog sessions stand on: the sample vocab, the program's dialog templates and
// pictures, the PDF printer, a settings file of the test's own and a tool host that records what the dialogs
// hand the shell.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/util/utilities.h"
#include "platform/testing/driver.h"
#include "tests/runtime/print/print_desk.h"
#include "tests/tools/utilities/utilities_fixture.h"
#include "tools/host/tool_host.h"

// Joins the program's dialogs to a shell that only records and to a scripted desktop. SetUp loads
// the dialog templates, points the host at a settings file under the test's own path and registers
// the host with the runtime services; after that the dialogs' calls to the shell end up in the
// host's public fields, which a test reads or seeds. Steps are queued before a modal loop starts
// and run inside it.
class RecordingToolHost : public ToolHost {
public:
    std::string SettingsPath() const override { return settingsPath; }
    // The name added last counts as the current item, so a test picks it by seeding recentItems:
    // {"PRICE"} gives PRICE. The empty list is tested first because back() needs an element.
    std::string AlterBarItem() const override { return recentItems.empty() ? "" : recentItems.back(); }
    void AddRecentItem(const std::string& name) override { recentItems.push_back(name); }
    void RemoveRecentItem(const std::string& name) override { removedItems.push_back(name); }
    void AddRecentForm(const std::string& name) override { recentForms.push_back(name); }
    void SetCurrentName(int kind, const std::string& name) override { currentNames[kind] = name; }
    void RecapClosed() override { ++recapClosed; }
    void RecapDeleted() override { ++recapDeleted; }

    std::string settingsPath;
    std::vector<std::string> recentItems, removedItems, recentForms;
    std::map<int, std::string> currentNames;
    int recapClosed = 0, recapDeleted = 0;
};

class DialogSessionTest : public UtilitiesTest {
protected:
    void SetUp() override {
        UtilitiesTest::SetUp();
        const std::string dir = test_source_dir() + "/resources/k5";
        std::string text;
        // The templates go to the desktop as one text; the newline after each part keeps the last
        // line of one file from running into the first of the next.
        for (const char* name : {"vocab_utilities.rct", "print_cancel.rct", "server_window.rct"}) {
            std::ifstream in(dir + "/" + name);
            std::stringstream part;
            part << in.rdbuf();
            text += part.str() + "\n";
        }
        print_.desk.resources(text, dir);
        host_.settingsPath = path("ostrel.des");
        runtimeServices_.ToolHost(&host_);
    }

    std::string Key(const std::string& key) {
        return CUtilities().GetKeyValue(key, "<none>", host_.settingsPath);
    }
    static std::string Text(HWND dialog, int id) {
        // Text beyond 4095 characters is cut, and the zeroed buffer gives "" when the control is
        // missing or empty.
        char text[4096] = {};
        GetDlgItemText(dialog, id, text, sizeof text);
        return text;
    }
    // A step run inside the next modal loop.
    void Step(std::function<void()> step) { print_.desk.script(std::move(step)); }
    // Lists the boxes gathered since boxes_.boxes was last cleared, so clear it before the step
    // whose boxes matter.
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const auto& b : boxes_.boxes)
            texts.push_back(b.text);
        return texts;
    }
    static std::string Message(LONG number) { return CMessageFile().LoadText(number); }

    PrintDesk print_{false};
    RecordingToolHost host_;
};
