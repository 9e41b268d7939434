// The form editor on the headless desktop over a fresh vocab: a host that keeps the recent form and the
// settings file in the test's folder, a headless terminal with scripted keys for the item editor it opens
// on event verbs, helpers that pick rows and press buttons as the developer does, and readers of the
// records the vocab holds afterwards.
#pragma once

#include <string>
#include <vector>

#include "core/util/utilities.h"
#include "core/vocab/form_properties.h"
#include "forms/creator/item_creator.h"
#include "platform/controls/controls.h"
#include "platform/framework/cwnd.h"
#include "runtime/terminal/headless_terminal_view.h"
#include "runtime/terminal/terminal.h"
#include "tests/runtime/input/field_fixture.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/scoped_runtime_services.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"
#include "tools/editor/item_editor.h"
#include "tools/formedit/add_item_dlg.h"
#include "tools/formedit/form_editor_dlg.h"
#include "tools/host/tool_host.h"
#include "tools/rename/rename_item_dlg.h"
#include "tools/trace/trace_dlg.h"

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

class FormEditorTest : public VocabTextTest {
protected:
    void SetUp() override {
        VocabTextTest::SetUp();
        // The rename dialog (116) is the item editor's; Delete asks through the trace dialog (131).
        desk.ProgramResources({"form_editor.rct", "item_editor.rct", "trace.rct"});
        host.settings = path("ostrel.des");
        runtimeServices_.ToolHost(&host);
        terminal_ = std::make_unique<HeadlessTerminalView>(25, 80);
        TerminalCreate(terminal_.get(), 25, 80, 0, 7);
        static const TerminalKeySource source{&ScriptedKeys::Wait, &ScriptedKeys::Poll};
        TerminalSetKeySource(&source);
        ScriptedKeys::keys().clear();
    }
    void TearDown() override {
        if (host.editor) static_cast<CFormEditorDlg*>(host.editor)->OnCancel();
        TerminalSetKeySource(nullptr);
        TerminalDestroy();
        FreeVocabItem(BlockBuffer());
        BlockBuffer() = nullptr;
        VocabTextTest::TearDown();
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

    // A double click on the event row, and the keys the item editor then reads; false when the editor asked
    // for keys the test did not type or left some unread.
    bool EditEvent(LONG event, const std::vector<int>& keys) {
        PickData(IDC_FORMED_EVENTS, event);
        ScriptedKeys::keys().assign(keys.begin(), keys.end());
        Notify(IDC_FORMED_EVENTS, LBN_DBLCLK);
        return ScriptedKeys::keys().empty() && !::testing::Test::HasFailure();
    }
    // The code of the verb at the address, as stored.
    std::vector<VerbInstruction> Code(DWORD address) {
        ScopedVocabItem verb(Read(address));
        if (!verb) return {};
        return std::vector<VerbInstruction>(verb->verb.instructions,
                                            verb->verb.instructions + verb->verb.instructionCount);
    }
    static std::vector<int> Keys(std::initializer_list<std::vector<int>> parts) {
        std::vector<int> keys;
        for (const std::vector<int>& part : parts)
            keys.insert(keys.end(), part.begin(), part.end());
        return keys;
    }
    // Words typed into the item editor, each ended by Enter.
    static std::vector<int> Words(std::initializer_list<std::string> words) {
        std::vector<int> keys;
        for (const std::string& word : words) {
            for (char c : word)
                keys.push_back(static_cast<BYTE>(c));
            keys.push_back(EDITOR_KEY_ENTER);
        }
        return keys;
    }
    // Delete of the element row, the question answered OK and the trace dialog's OK pressed when it is
    // enabled; the dialog's status line is kept.
    void Delete(const std::string& element) {
        PickText(IDC_FORMED_ELEMENTS, element);
        boxes_.answers = {BOX_RESULT_OK};
        traceStatus.clear();
        traceOffered = false;
        desk.script([this] {
            HWND d = GetActiveWindow();
            traceOffered = IsWindowEnabled(::GetDlgItem(d, IDOK)) != 0;
            traceStatus = WindowText(::GetDlgItem(d, IDC_TRACE_STATUS));
            if (traceOffered) DialogDesktop::queue_click(::GetDlgItem(d, IDOK));
        });
        desk.script([this] {
            HWND d = GetActiveWindow();
            if (traceOffered) traceStatus = WindowText(::GetDlgItem(d, IDC_TRACE_STATUS));
            DialogDesktop::queue_click(::GetDlgItem(d, IDCANCEL));
        });
        Click(IDC_FORMED_DELETE);
        EXPECT_FALSE(desk.steps_left());
    }

    // Add, answered in the dialog: the type button, the name, the kind (or none) and Duplicate.
    void Add(int typeButton, const std::string& name, LONG kind = -2, bool duplicate = false) {
        AnswerAdd(typeButton, name, kind, duplicate);
        Click(IDC_FORMED_ADD);
    }
    // The answer of the next Add dialog, as Add gives it.
    void AnswerAdd(int typeButton, const std::string& name, LONG kind = -2, bool duplicate = false) {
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
    std::vector<bool> addOffered;
    LONG addKindShown = -3;
    std::string renameOld;
    bool traceOffered = false;
    std::string traceStatus;
    std::unique_ptr<HeadlessTerminalView> terminal_;
};
