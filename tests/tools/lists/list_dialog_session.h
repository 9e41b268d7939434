// What the list dialogs' sessions stand on: the vocab utilities' sample vocab and PDF printer, the program's
// list dialog templates and pictures, the data view the file viewer opens, and a tool host that also names
// the current form and records the forms taken out of the recent list.
#pragma once

#include <string>
#include <vector>

#include "tests/tools/utilities/dialog_session.h"

class ListToolHost : public RecordingToolHost {
public:
    std::string CurrentForm() const override { return currentForm; }
    void RemoveRecentForm(const std::string& name) override { removedForms.push_back(name); }
    int CurrentItemKind() const override { return itemKind; }
    std::string CurrentItemName() const override { return itemName; }
    int ListMaximum() const override { return listMaximum; }
    bool InternalPathSwitch() const override { return internalPath; }

    std::string currentForm;
    std::vector<std::string> removedForms;
    int itemKind = -1;
    std::string itemName;
    int listMaximum = 50000;
    bool internalPath = true;
};

class ListDialogTest : public DialogSessionTest {
protected:
    void SetUp() override {
        DialogSessionTest::SetUp();
        print_.desk.ProgramResources({"vocab_utilities.rct", "print_cancel.rct", "stock_pictures.rct",
                                      "list_dialogs.rct", "odbc_viewer.rct"});
        lists_.settingsPath = host_.settingsPath;
        runtimeServices_.ToolHost(&lists_);
    }

    using SessionStep = std::function<void(HWND)>;
    // Runs the modal dialog with `steps` run one after another whenever a modal loop waits, each against
    // the dialog's window (found by its caption); Cancel after the last ends it. A step that opens a modal
    // box of its own posts its command, and the next step answers the box.
    void Run(CDialog& dialog, const std::string& caption, std::vector<SessionStep> steps) {
        for (size_t i = 0; i < steps.size(); ++i) {
            const bool last = i + 1 == steps.size();
            Step([caption, step = steps[i], last] {
                HWND d = ui_find_window(nullptr, caption.c_str());
                ASSERT_NE(d, nullptr) << caption;
                step(d);
                if (last && IsWindow(d)) Post(d, IDCANCEL);
            });
        }
        dialog.DoModal();
        EXPECT_FALSE(print_.desk.steps_left());
    }
    void Run(CDialog& dialog, const std::string& caption, SessionStep step) {
        Run(dialog, caption, std::vector<SessionStep>{std::move(step)});
    }
    // The step that answers the print dialog.
    static SessionStep PrintDialogOk() {
        return [](HWND) { DialogDesktop::queue_key(VK_RETURN); };
    }
    static void Post(HWND d, int id) {
        PostMessage(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(d, id)));
    }
    static void Click(HWND d, int id) {
        SendMessage(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(d, id)));
    }
    // The lines of a printed document's first page.
    std::vector<std::string> PrintedLines(const std::string& document) {
        std::vector<std::string> lines;
        std::stringstream page(print_.pages(document).at(0));
        for (std::string line; std::getline(page, line);)
            if (line.find_first_not_of(" \f") != std::string::npos) lines.push_back(line);
        return lines;
    }

    ListToolHost lists_;
};
