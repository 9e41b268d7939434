// The gallery's bars page. The first bar's buttons and the second bar's run through the frame's update
// handlers: Trace is a check button kept by the frame, "Edit form" is greyed by its handler, the reference
// button is greyed because nobody handles it. Resting on a button shows its tool tip; the message pane shows
// its text meanwhile, and the idle message once the mouse has gone. Choosing a form in the second combo box
// names it in the message pane. Both bars dock at any side and float when dragged off.
#include "bars_page.h"

#include <cstdio>

#include "platform/display/display.h"
#include "platform/framework/framework.h"
#include "platform/testing/driver.h"

namespace {

constexpr UINT IDR_BARS = 500, IDB_MAIN_BAR = 501, IDB_ALTER_BAR = 502;
constexpr UINT ID_SECOND_BAR = 469, ID_RECENT_ITEMS = 470, ID_RECENT_FORMS = 491;
constexpr UINT ID_LIST_ITEMS = 32768, ID_RUN = 32769, ID_GO_TO_START = 32775, ID_EDIT_FORM = 32779;
constexpr UINT ID_LIST_ELEMENTS = 32781, ID_LIST_STANDARDS = 32782, ID_LIST_RECORDS = 32783, ID_TRACE = 32784;
constexpr UINT ID_REFERENCE = 32771, ID_RECAP = 32790, ID_FORM_EDITOR = 32793, ID_RUN_FORM = 32794;
constexpr UINT ID_ALTER = 32796, ID_TOGGLE_SECOND_BAR = 32814, ID_LIST_VERBS = 32827, ID_LIST_FORMS = 32828;
constexpr UINT ID_EXIT = 57665;

const UINT kMainButtons[] = {ID_RUN,        ID_SEPARATOR,     ID_GO_TO_START,  ID_SEPARATOR,
                             ID_LIST_ITEMS, ID_LIST_ELEMENTS, ID_LIST_RECORDS, ID_LIST_STANDARDS,
                             ID_SEPARATOR,  ID_REFERENCE};
// The two separators at 3 and 7 become the combo boxes.
const UINT kSecondButtons[] = {ID_TRACE,     ID_ALTER,       ID_RECAP,     ID_SEPARATOR,  ID_LIST_VERBS,
                               ID_SEPARATOR, ID_FORM_EDITOR, ID_SEPARATOR, ID_LIST_FORMS, ID_SEPARATOR,
                               ID_RUN_FORM,  ID_SEPARATOR,   ID_EDIT_FORM, ID_SEPARATOR};
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

class SecondBar : public CToolBar {
public:
    CComboBox items, forms;

    BOOL Make(CFrameWnd* frame) {
        if (!Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, ID_SECOND_BAR) ||
            !LoadBitmap(IDB_ALTER_BAR) || !SetButtons(kSecondButtons, 14))
            return FALSE;
        SetWindowText("Alter");
        return Place(items, 3, ID_RECENT_ITEMS, {"TOTALS", "ORDERS", "CUSTOMER"}) &&
               Place(forms, 7, ID_RECENT_FORMS, {"MAINMENU", "INVOICE"});
    }
    void OnSelChangeForms() {
        CString name;
        forms.GetLBText(forms.GetCurSel(), name);
        if (CFrameWnd* frame = GetDockingFrame()) frame->SetMessageText("Current form: " + name);
    }
    DECLARE_MESSAGE_MAP()

private:
    // A drop-down box in place of separator `index`, widened to hold it, its list reaching 350 below.
    BOOL Place(CComboBox& box, int index, UINT id, std::initializer_list<const char*> entries) {
        SetButtonInfo(index, id, TBBS_SEPARATOR, 170);
        CRect r;
        GetItemRect(index, &r);
        r.bottom = r.top + 350;
        if (!box.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT, r, this, id))
            return FALSE;
        box.SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
        box.LimitText(31);
        for (const char* entry : entries)
            box.AddString(entry);
        box.SetCurSel(0);
        return TRUE;
    }
};

BEGIN_MESSAGE_MAP(SecondBar, CToolBar)
ON_CBN_SELCHANGE(ID_RECENT_FORMS, OnSelChangeForms)
END_MESSAGE_MAP()

class BarsFrame : public CFrameWnd {
public:
    CToolBar mainBar;
    SecondBar secondBar;
    CStatusBar status;
    BOOL tracing = FALSE;

    int OnCreate(LPCREATESTRUCT cs) {
        if (CFrameWnd::OnCreate(cs) == -1) return -1;
        if (!mainBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY) ||
            !mainBar.LoadBitmap(IDB_MAIN_BAR) || !mainBar.SetButtons(kMainButtons, 10))
            return -1;
        if (!status.Create(this) || !status.SetIndicators(kIndicators, 4)) return -1;
        if (!secondBar.Make(this)) return -1;
        // Both bars dock at any side and may be dragged off to float.
        EnableDocking(CBRS_ALIGN_ANY);
        for (CToolBar* bar : {static_cast<CToolBar*>(&mainBar), static_cast<CToolBar*>(&secondBar)}) {
            bar->EnableDocking(CBRS_ALIGN_ANY);
            DockControlBar(bar);
        }
        RecalcLayout();
        return 0;
    }
    void OnTrace() { tracing = !tracing; }
    void OnUpdateTrace(CCmdUI* ui) { ui->SetCheck(tracing); }
    void OnUpdateEditForm(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnEditForm() {}
    void OnCommandChosen(UINT id) {
        CString text;
        GetMessageString(id, text);
        SetMessageText("Chosen: " + text);
    }
    void OnToggleSecondBar() { ShowControlBar(&secondBar, !secondBar.IsWindowVisible(), FALSE); }
    void OnUpdateToggleSecondBar(CCmdUI* ui) { ui->SetCheck(secondBar.IsWindowVisible()); }
    void OnExit() { SendMessage(WM_CLOSE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BarsFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(ID_TRACE, OnTrace)
ON_UPDATE_COMMAND_UI(ID_TRACE, OnUpdateTrace)
ON_COMMAND(ID_EDIT_FORM, OnEditForm)
ON_UPDATE_COMMAND_UI(ID_EDIT_FORM, OnUpdateEditForm)
ON_COMMAND_RANGE(ID_LIST_ITEMS, ID_RUN, OnCommandChosen)
ON_COMMAND_RANGE(ID_GO_TO_START, ID_GO_TO_START, OnCommandChosen)
ON_COMMAND_RANGE(ID_LIST_ELEMENTS, ID_LIST_STANDARDS, OnCommandChosen)
ON_COMMAND_RANGE(ID_ALTER, ID_ALTER, OnCommandChosen)
ON_COMMAND_RANGE(ID_RECAP, ID_RUN_FORM, OnCommandChosen)
ON_COMMAND_RANGE(ID_LIST_VERBS, ID_LIST_FORMS, OnCommandChosen)
ON_COMMAND(ID_TOGGLE_SECOND_BAR, OnToggleSecondBar)
ON_UPDATE_COMMAND_UI(ID_TOGGLE_SECOND_BAR, OnUpdateToggleSecondBar)
ON_COMMAND(ID_EXIT, OnExit)
END_MESSAGE_MAP()

} // namespace

int run_bars_page(const char* screenshot) {
    CWinApp app("Platform gallery");
    auto* frame = new BarsFrame;
    if (!frame->LoadFrame(IDR_BARS, WS_OVERLAPPEDWINDOW)) {
        std::fprintf(stderr, "platform-gallery: the frame could not be created\n");
        return 1;
    }
    app.m_pMainWnd = frame;
    frame->MoveWindow(40, 20, 760, 480);
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    app.OnIdle(0);
    if (!screenshot) return app.Run();

    // Caps Lock on; the mouse resting on Trace: its tip is up and its text in the message pane.
    ui_press_key(VK_CAPITAL);
    app.OnIdle(0);
    CRect r;
    frame->secondBar.GetItemRect(0, &r);
    CPoint p = r.CenterPoint();
    frame->secondBar.ClientToScreen(&p);
    ui_move_mouse_to(p);
    ui_advance(500);
    int status = 0;
    if (!display_screenshot(screenshot, nullptr)) {
        std::fprintf(stderr, "platform-gallery: cannot write %s\n", screenshot);
        status = 1;
    }
    frame->DestroyWindow();
    return status;
}
