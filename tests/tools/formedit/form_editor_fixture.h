// The form editor on the headless desktop over a fresh vocab: a host that keeps the recent form and the
// settings file in the test's folder, helpers that pick rows and press buttons as the developer does, and
// readers of the records the vocab holds afterwards.
#pragma once

#include <string>
#include <vector>

#include "core/util/utilities.h"
#include "core/vocab/form_properties.h"
#include "forms/creator/item_creator.h"
#include "platform/controls/controls.h"
#include "platform/framework/cwnd.h"
#include "tests/core/vocab/open_vocab_fixture.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/scoped_runtime_services.h"
#include "tools/formedit/add_item_dlg.h"
#include "tools/formedit/form_editor_dlg.h"
#include "tools/host/tool_host.h"
#include "tools/rename/rename_item_dlg.h"

class FormEditorHost : public ToolHost {
public:
    std::string CurrentForm() const override { return recent; }
    void AddRecentForm(const std::string& name) override { recent = name; }
    std::string SettingsPath() const override { return settings; }
    void SetFormEditor(CDialog* e) override { editor = e; }
    bool RunProgramItem(const std::string& name) override {
        runs.push_back(name);
        return false;
    }
    bool GraphicalEditorHolds(const std::string& name) const override { return name == graphed; }
    int ListMaximum() const override { return maximum; }

    std::string recent;
    std::string settings;
    std::string graphed;
    CDialog* editor = nullptr;
    int maximum = 50000;
    std::vector<std::string> runs;
};

class FormEditorTest : public OpenVocabTest {
protected:
    void SetUp() override {
        OpenVocabTest::SetUp();
        // The rename dialog (116) is the item editor's.
        desk.ProgramResources({"form_editor.rct", "item_editor.rct"});
        host.settings = path("ostrel.des");
        runtimeServices_.ToolHost(&host);
    }
    void TearDown() override {
        if (host.editor) static_cast<CFormEditorDlg*>(host.editor)->OnCancel();
        OpenVocabTest::TearDown();
    }

    // A new form of that name; its record position.
    DWORD MakeForm(const std::string& name) { return CItemCreator().CreateUserForm(vocab(), name); }

    CFormEditorDlg* Open() {
        auto* editor = new CFormEditorDlg();
        editor->ShowWindow(SW_SHOW);
        editor->RestoreSelections();
        return editor;
    }
    CFormEditorDlg* Editor() const { return static_cast<CFormEditorDlg*>(host.editor); }
    HWND Item(int id) const { return ::GetDlgItem(Editor()->m_hWnd, id); }

    // A notification of a control to the editor, as the control sends it.
    void Notify(int id, UINT code) {
        ::SendMessage(Editor()->m_hWnd, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(Item(id)));
    }
    void Click(int id) { Notify(id, BN_CLICKED); }
    // Picks the first row of a list whose text is `text` (or none for "") and says so to the editor.
    void PickText(int id, const std::string& text) {
        const LRESULT row = text.empty()
                                ? -1
                                : ::SendMessage(Item(id), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(text.c_str()));
        ::SendMessage(Item(id), LB_SETCURSEL, row, 0);
        Notify(id, LBN_SELCHANGE);
    }
    // Picks the row whose item data is `data`.
    void PickData(int id, LONG data) {
        const LRESULT count = ::SendMessage(Item(id), LB_GETCOUNT, 0, 0);
        LRESULT row = -1;
        for (LRESULT r = 0; r < count && row < 0; ++r)
            if (static_cast<LONG>(::SendMessage(Item(id), LB_GETITEMDATA, r, 0)) == data) row = r;
        ::SendMessage(Item(id), LB_SETCURSEL, row, 0);
        Notify(id, LBN_SELCHANGE);
    }
    // Picks a form in the combo after it dropped down.
    void PickForm(const std::string& name) {
        Notify(IDC_FORMED_FORMS, CBN_DROPDOWN);
        ::SendMessage(Item(IDC_FORMED_FORMS), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(name.c_str()));
        Notify(IDC_FORMED_FORMS, CBN_SELCHANGE);
    }
    void TypeValue(const std::string& text) { ::SetWindowText(Item(IDC_FORMED_VALUE), text.c_str()); }

    // Add, answered in the dialog: the type button, the name, the kind (or none) and Duplicate.
    void Add(int typeButton, const std::string& name, LONG kind = -2, bool duplicate = false) {
        desk.script([=, this] {
            HWND d = GetActiveWindow();
            addOffered.clear();
            for (int id : {IDC_ADD_FORM, IDC_ADD_OBJECT, IDC_ADD_ELEMENT, IDC_ADD_MENU_ELEMENT})
                addOffered.push_back(IsWindowEnabled(::GetDlgItem(d, id)) != 0);
            addKindShown = static_cast<LONG>(::SendDlgItemMessage(d, IDC_ADD_KINDS, LB_GETCURSEL, 0, 0));
            if (addKindShown >= 0)
                addKindShown = static_cast<LONG>(
                    ::SendDlgItemMessage(d, IDC_ADD_KINDS, LB_GETITEMDATA, addKindShown, 0));
            if (IsWindowEnabled(::GetDlgItem(d, typeButton)))
                ::SendMessage(::GetDlgItem(d, typeButton), BM_CLICK, 0, 0);
            if (duplicate) ::SendMessage(::GetDlgItem(d, IDC_ADD_DUPLICATE), BM_CLICK, 0, 0);
            if (kind != -2) {
                HWND kinds = ::GetDlgItem(d, IDC_ADD_KINDS);
                const LRESULT count = ::SendMessage(kinds, LB_GETCOUNT, 0, 0);
                LRESULT row = -1;
                for (LRESULT r = 0; r < count && row < 0; ++r)
                    if (static_cast<LONG>(::SendMessage(kinds, LB_GETITEMDATA, r, 0)) == kind) row = r;
                ::SendMessage(kinds, LB_SETCURSEL, row, 0);
            }
            ::SetDlgItemText(d, IDC_ADD_NAME, name.c_str());
            ::SendMessage(::GetDlgItem(d, IDOK), BM_CLICK, 0, 0);
        });
        Click(IDC_FORMED_ADD);
    }
    // Rename, answered with the new name (or Cancel for nullptr).
    void Rename(const char* newName) {
        desk.script([=, this] {
            HWND d = GetActiveWindow();
            // The dialog shows one pair of edits, by the upper-case setting.
            const bool upper = ::IsWindowVisible(::GetDlgItem(d, IDC_RENAME_NEW_UPPER));
            renameOld = WindowText(::GetDlgItem(d, upper ? IDC_RENAME_OLD_UPPER : IDC_RENAME_OLD_MIXED));
            if (newName) ::SetDlgItemText(d, upper ? IDC_RENAME_NEW_UPPER : IDC_RENAME_NEW_MIXED, newName);
            ::SendMessage(::GetDlgItem(d, newName ? IDOK : IDCANCEL), BM_CLICK, 0, 0);
        });
        Click(IDC_FORMED_RENAME);
    }

    static std::string WindowText(HWND h) {
        char text[512] = {};
        GetWindowText(h, text, sizeof text);
        return text;
    }
    std::vector<std::string> Rows(int id) {
        std::vector<std::string> rows;
        const LRESULT count = ::SendMessage(Item(id), LB_GETCOUNT, 0, 0);
        for (LRESULT r = 0; r < count; ++r) {
            char text[512] = {};
            ::SendMessage(Item(id), LB_GETTEXT, r, reinterpret_cast<LPARAM>(text));
            rows.push_back(text);
        }
        return rows;
    }
    std::vector<LONG> RowData(int id) {
        std::vector<LONG> data;
        const LRESULT count = ::SendMessage(Item(id), LB_GETCOUNT, 0, 0);
        for (LRESULT r = 0; r < count; ++r)
            data.push_back(static_cast<LONG>(::SendMessage(Item(id), LB_GETITEMDATA, r, 0)));
        return data;
    }
    std::string Setting(const std::string& key) { return CUtilities().GetKeyValue(key, "-1", host.settings); }
    std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& box : boxes_.boxes)
            texts.push_back(box.text);
        return texts;
    }
    std::string Message(LONG number) { return CMessageFile().LoadText(number); }

    // The stored form of that name, unpacked.
    ScopedVocabItem Stored(const std::string& name) {
        const DWORD at = Find(name);
        return ScopedVocabItem(at ? Read(at) : nullptr);
    }

    DialogDesktop desk;
    FormEditorHost host;
    ScopedServices runtimeServices_;
    std::vector<bool> addOffered;
    LONG addKindShown = -3;
    std::string renameOld;
};
