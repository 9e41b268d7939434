/*
 * Exercises dialogs and the application's message handling on a simulated desktop: data exchange
 * and validation, modal and modeless lifetimes, command routing, Tab handling and idle work.
 * Dialogs are built from text templates, and a modal one is driven by steps queued with
 * desk.script before DoModal, because that call does not return until the dialog ends. A step
 * usually checks the state left by the previous key, changes some controls and queues the next
 * key. Results are read from the dialog's members after it has closed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/framework.h"
#include "tests/platform/framework/framework_harness.h"

namespace {

// Template 300 has one control for each kind of exchange. WS_GROUP on 104 starts the radio group
// and the one on 107 ends it. Template 302 names a window class that does not exist, so that
// creation fails.
const char* kTemplates = R"(
dialog 300 0 0 200 120
    caption "Exchange"
    style WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
    font 8 "MS Sans Serif"
    control Edit 101 "" 10 10 80 12 WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP
    control Edit 102 "" 10 26 80 12 WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP
    control Button 103 "Check" 10 42 60 10 BS_AUTOCHECKBOX | WS_TABSTOP
    control Button 104 "One" 10 56 40 10 BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP
    control Button 105 "Two" 50 56 40 10 BS_AUTORADIOBUTTON
    control Button 106 "Three" 90 56 40 10 BS_AUTORADIOBUTTON
    control ComboBox 107 "" 10 70 80 60 CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP
    control ListBox 108 "" 100 10 80 40 WS_BORDER | LBS_NOTIFY | WS_TABSTOP
    control Edit 109 "" 100 56 30 12 WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP
    control Edit 110 "" 100 72 30 12 WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP
    control Button IDOK "OK" 10 100 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP
    control Button IDCANCEL "Cancel" 70 100 50 14 WS_TABSTOP
end
dialog 301 0 0 100 60
    caption "Two fields"
    style WS_POPUP | WS_CAPTION | WS_VISIBLE
    font 8 "MS Sans Serif"
    control Edit 201 "" 10 10 80 12 WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP
    control Edit 202 "" 10 26 80 12 WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP
end
dialog 302 0 0 100 60
    caption "Broken"
    style WS_POPUP | WS_CAPTION
    control NoSuchClass 1 "" 10 10 80 12
end
)";

// The initial values are chosen so that the first transfer can be seen in every control. Indexes
// count from 0: radio 2 is control 106, and combo 1 is "east".
class ExchangeDlg : public CDialog {
public:
    ExchangeDlg() : CDialog(300) {}
    CString name = "start";
    int number = 12;
    double real = 2.5;
    int check = 1;
    int radio = 2;
    int combo = 1;
    int list = 0;
    CString code = "AB";
    CEdit name_edit;
    std::vector<std::string> log;

    // The lists are filled before the base class runs, because its OnInitDialog transfers the
    // members into the controls and an index can only be selected once the items exist.
    BOOL OnInitDialog() override {
        CComboBox* c = GetDlgItemAs<CComboBox>(107);
        for (const char* s : {"north", "east", "south"})
            c->AddString(s);
        CListBox* l = GetDlgItemAs<CListBox>(108);
        for (const char* s : {"a", "b"})
            l->AddString(s);
        return CDialog::OnInitDialog();
    }
    // Runs in both directions, to fill the controls and to read them back. Each DDV check directly
    // follows the transfer of its own field, so that a refusal returns the focus to that field.
    // The first refusal ends the pass, so an error in 102 is reported before 109 is looked at.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, 101, name_edit);
        DDX_Text(dx, 101, name);
        DDX_Text(dx, 102, number);
        DDV_MinMaxInt(dx, number, 0, 9999);
        DDX_Check(dx, 103, check);
        DDX_Radio(dx, 104, radio);
        DDX_CBIndex(dx, 107, combo);
        DDX_LBIndex(dx, 108, list);
        DDX_Text(dx, 109, real);
        DDX_Text(dx, 110, code);
        DDV_MaxChars(dx, code, 2);
    }
};

std::string text_of(HWND h) {
    char buf[256];
    GetWindowText(h, buf, sizeof buf);
    return buf;
}

// Looks in the active window, so it finds the dialog's controls only while the dialog is active,
// as it is during a script step.
HWND item(int id) {
    return GetDlgItem(GetActiveWindow(), id);
}

void set_text(int id, const char* text) {
    SetWindowText(item(id), text);
}

} // namespace

// Three presses of Return are refused, for a malformed integer, one out of range and a malformed
// real; the fourth is accepted. Each refusal must show one box and leave the dialog running for
// the next step.
TEST(CDialog, DataExchangeRoundTripsAndRefusalsKeepTheDialogOpen) {
    DialogDesktop desk;
    desk.resources(kTemplates);
    CWinApp app("Exchange test");
    ExchangeDlg dlg;
    std::vector<std::string> boxes;
    // Answers every message box at once, so that none waits for a user, and keeps the caption and
    // text for the comparison at the end.
    set_message_box_responder([&](const MessageBoxInfo& box) {
        boxes.push_back(box.caption + ": " + box.text);
        return IDOK;
    });
    desk.script([&] {
        // The members went into the controls.
        EXPECT_EQ(text_of(item(101)), "start");
        EXPECT_EQ(text_of(item(102)), "12");
        EXPECT_EQ(IsDlgButtonChecked(GetActiveWindow(), 103), 1u);
        // The member holds 2, the third button of the group that starts at 104, hence 106.
        EXPECT_EQ(IsDlgButtonChecked(GetActiveWindow(), 106), 1u);
        EXPECT_EQ(SendMessage(item(107), CB_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(SendMessage(item(108), LB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(text_of(item(109)), "2.5");
        EXPECT_EQ(SendMessage(item(110), EM_GETLIMITTEXT, 0, 0), 2); // DDV_MaxChars limits the field
        EXPECT_EQ(CWnd::FromHandle(item(101)), &dlg.name_edit);      // DDX_Control subclassed it
        set_text(102, "12x");
        // Return stands for the default button, OK, which starts the transfer back into the
        // members. The key is only queued here and is handled after the step returns.
        DialogDesktop::queue_key(VK_RETURN);
    });
    desk.script([&] {
        // A number that is not one: the box, the dialog still open, the focus back on the field.
        EXPECT_TRUE(IsWindow(dlg.m_hWnd));
        EXPECT_EQ(focus_id(), 102);
        DWORD a = 0, b = 0;
        SendMessage(item(102), EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        // All three characters of "12x" are selected, so typing would replace the bad entry.
        EXPECT_EQ(b - a, 3u);
        // One above the upper limit: it parses as a number, so only the range check can refuse it.
        set_text(102, "10000");
        DialogDesktop::queue_key(VK_RETURN);
    });
    desk.script([&] {
        EXPECT_EQ(focus_id(), 102); // outside 0 to 9999
        // Blanks around a number are accepted and the member becomes 42. The pass then gets as far
        // as 109, where "x" is refused.
        set_text(102, " 42 ");
        set_text(101, "typed name");
        set_text(109, "x");
        DialogDesktop::queue_key(VK_RETURN);
    });
    desk.script([&] {
        EXPECT_EQ(focus_id(), 109);
        set_text(109, "-0.125");
        CheckDlgButton(GetActiveWindow(), 103, BST_UNCHECKED);
        CheckRadioButton(GetActiveWindow(), 104, 106, 104);
        SendMessage(item(107), CB_SETCURSEL, 2, 0);
        SendMessage(item(108), LB_SETCURSEL, 1, 0);
        DialogDesktop::queue_key(VK_RETURN);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Shows that all four steps ran, so the checks inside them were not skipped.
    EXPECT_FALSE(desk.steps_left());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Exchange test: Enter a whole number.",
                                               "Exchange test: Enter a whole number from 0 to 9999.",
                                               "Exchange test: Enter a number."}));
    EXPECT_EQ(dlg.name, "typed name");
    EXPECT_EQ(dlg.number, 42);
    // The value is exactly representable in binary, so comparing doubles for equality is reliable.
    EXPECT_EQ(dlg.real, -0.125);
    EXPECT_EQ(dlg.check, 0);
    EXPECT_EQ(dlg.radio, 0);
    EXPECT_EQ(dlg.combo, 2);
    EXPECT_EQ(dlg.list, 1);
}

// Goes through the ways a dialog can end or fail to start, all with the same main window, and
// checks that this window is usable again afterwards.
TEST(CDialog, ModalEndsAndFailuresAndAHiddenModelessDialog) {
    DialogDesktop desk;
    desk.resources(kTemplates);
    CWinApp app("Test");
    auto* main = new CWnd;
    ASSERT_TRUE(main->CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                               nullptr));
    // The dialogs below are given no parent, so this window becomes their owner; the GW_OWNER
    // checks depend on it.
    app.m_pMainWnd = main;

    // Cancel (Esc) ends with IDCANCEL and leaves the members as they were; the owner is disabled meanwhile.
    ExchangeDlg cancelled;
    desk.script([&] {
        EXPECT_FALSE(main->IsWindowEnabled());
        EXPECT_EQ(GetWindow(cancelled.m_hWnd, GW_OWNER), main->m_hWnd);
        set_text(101, "dropped");
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // Escape skips the transfer back, so the text typed into the control never reaches the member.
    EXPECT_EQ(cancelled.name, "start");
    EXPECT_TRUE(main->IsWindowEnabled());
    // The owner is the active window again, so its menus and keys work at once.
    EXPECT_EQ(GetActiveWindow(), main->m_hWnd);

    // A dialog that ends itself while it starts never enters its loop.
    struct EndsAtOnce : CDialog {
        EndsAtOnce() : CDialog(301) {}
        BOOL OnInitDialog() override {
            EndDialog(77);
            return TRUE;
        }
    } at_once;
    EXPECT_EQ(at_once.DoModal(), 77);

    // Templates that cannot be used.
    CDialog missing(999);
    // A template that is not found and one whose control cannot be created both return -1, which
    // no ordinary button id equals. The owner must not stay disabled after either failure.
    EXPECT_EQ(missing.DoModal(), -1);
    CDialog broken(302);
    EXPECT_EQ(broken.DoModal(), -1);
    EXPECT_TRUE(main->IsWindowEnabled());

    // A modeless dialog: EndDialog hides it, the window and object remain until destroyed.
    CDialog modeless;
    ASSERT_TRUE(modeless.Create(301));
    // Create alone is enough to show it, since template 301 has WS_VISIBLE.
    EXPECT_TRUE(modeless.IsWindowVisible());
    EXPECT_EQ(GetWindow(modeless.m_hWnd, GW_OWNER), main->m_hWnd);
    modeless.EndDialog(IDCANCEL);
    EXPECT_FALSE(modeless.IsWindowVisible());
    EXPECT_TRUE(IsWindow(modeless.m_hWnd));
    modeless.DestroyWindow();
    EXPECT_EQ(modeless.m_hWnd, nullptr);

    // A modal dialog with the owner disabled is centred over it.
    CDialog centred(300);
    CRect at;
    desk.script([&] {
        // The rectangle has to be taken inside the step, because the window is gone once DoModal
        // returns.
        centred.GetWindowRect(&at);
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    centred.DoModal();
    CRect main_rect;
    main->GetWindowRect(&main_rect);
    // One pixel of difference is allowed because halving an odd width or height rounds.
    EXPECT_LE(std::abs(at.CenterPoint().x - main_rect.CenterPoint().x), 1);
    EXPECT_LE(std::abs(at.CenterPoint().y - main_rect.CenterPoint().y), 1);
    main->DestroyWindow();
    delete main;
}

namespace {

// Handles 500, which the owner does not, and 502, which both handle, so that the log shows where a
// command stopped.
class RoutingApp : public CWinApp {
public:
    RoutingApp() : CWinApp("Routing") {}
    std::vector<std::string> log;
    void OnAppCommand() { log.push_back("app 500"); }
    void OnBoth() { log.push_back("app 502"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RoutingApp, CWinApp)
ON_COMMAND(500, OnAppCommand)
ON_COMMAND(502, OnBoth)
END_MESSAGE_MAP()

class OwnerWnd : public CWnd {
public:
    // Borrowed, not owned: the test points it at the application's log so that entries from both
    // objects keep their order. It must be set before a command arrives, since the handlers use it
    // unchecked.
    std::vector<std::string>* log = nullptr;
    void OnOwnerCommand() { log->push_back("owner 501"); }
    void OnBoth() { log->push_back("owner 502"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OwnerWnd, CWnd)
ON_COMMAND(501, OnOwnerCommand)
ON_COMMAND(502, OnBoth)
END_MESSAGE_MAP()

} // namespace

// The dialog handles none of the commands itself. 500 passes the owner and reaches the
// application, 501 stops at the owner, and 502 stops there too although the application has a
// handler for it. 503 finds no handler and leaves no entry.
TEST(CDialog, CommandsGoFromTheDialogToItsOwnerAndThenToTheApplication) {
    DialogDesktop desk;
    desk.resources(kTemplates);
    RoutingApp app;
    OwnerWnd owner;
    owner.log = &app.log;
    ASSERT_TRUE(
        owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(301, &owner));
    dlg.SendMessage(WM_COMMAND, 500);
    dlg.SendMessage(WM_COMMAND, 501);
    dlg.SendMessage(WM_COMMAND, 502);
    dlg.SendMessage(WM_COMMAND, 503); // nobody
    EXPECT_EQ(app.log, (std::vector<std::string>{"app 500", "owner 501", "owner 502"}));
    dlg.DestroyWindow();
}

TEST(CWinApp, PreTranslateMessageGivesTabToAModelessDialogPumpedByACustomLoop) {
    DialogDesktop desk;
    desk.resources(kTemplates);
    CWinApp app("Pump");
    auto* main = new CWnd;
    ASSERT_TRUE(main->CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                               nullptr));
    app.m_pMainWnd = main;
    CDialog modeless;
    ASSERT_TRUE(modeless.Create(301));
    modeless.GetDlgItem(201)->SetFocus();
    ASSERT_EQ(focus_id(), 201);

    // The application's own pump, as a verb run uses it.
    auto pump = [&] {
        MSG m;
        // Takes messages until the queue is empty and then returns instead of waiting. A message
        // that PreTranslateMessage has used must not be dispatched as well, or the Tab would also
        // reach the edit field.
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (!app.PreTranslateMessage(&m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
        }
    };
    DialogDesktop::queue_key(VK_TAB);
    pump();
    EXPECT_EQ(focus_id(), 202);
    DialogDesktop::queue_key(VK_TAB, true);
    pump();
    EXPECT_EQ(focus_id(), 201);

    // Without the pre-translation the Tab goes to the field itself and the focus stays.
    DialogDesktop::queue_key(VK_TAB);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    EXPECT_EQ(focus_id(), 201);
    modeless.DestroyWindow();
    main->DestroyWindow();
    delete main;
}

namespace {

// Records each count and then lets the base class decide whether more idle calls are wanted. It
// also does the usual idle work, on which the update count in UpdateWnd depends.
class IdleApp : public CWinApp {
public:
    IdleApp() : CWinApp("Idle") {}
    std::vector<LONG> counts;
    BOOL OnIdle(LONG count) override {
        counts.push_back(count);
        return CWinApp::OnIdle(count);
    }
};

// Counts the message by which idle processing asks the main window to update its command items.
class UpdateWnd : public CWnd {
public:
    int updates = 0;
    LRESULT OnIdleUpdate(WPARAM, LPARAM) {
        ++updates;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(UpdateWnd, CWnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
END_MESSAGE_MAP()

} // namespace

TEST(CWinApp, RunCallsOnIdleWithRisingCountsAndEndsWithTheQuitStatus) {
    DialogDesktop desk;
    IdleApp app;
    UpdateWnd main;
    ASSERT_TRUE(
        main.CreateEx(0, nullptr, "main", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    app.m_pMainWnd = &main;
    // The first step posts a message that does nothing itself but ends the idle period, so that
    // counting must start again from 0. The second ends the loop with a status that Run has to
    // return.
    desk.script([&] { main.PostMessage(WM_USER); });
    desk.script([&] { PostQuitMessage(5); });
    EXPECT_EQ(app.Run(), 5);
    // Idle work after the start and after the posted message: counts 0 and 1 each time (the framework asks
    // for no more after 1); the quit message does not start it again.
    EXPECT_EQ(app.counts, (std::vector<LONG>{0, 1, 0, 1}));
    EXPECT_EQ(main.updates, 2); // the command user interface is updated at count 0
    // The window is declared after the application and so is destroyed before it; clearing the
    // pointer keeps the application from holding the address of a destroyed object.
    app.m_pMainWnd = nullptr;
}
