/*
 * Runs a modeless dialog that names its target and swaps one page at a time over a tab control.
 * OnInitDialog works out the target's kind, which decides both the tabs inserted and the page made
 * for a tab index. A tab change goes through OnSelChange to ShowPage, which closes the old page,
 * so that it writes to the shared target, before the new one reads from it. The page is placed in
 * screen coordinates, so OnMove has to carry it along when the sheet moves.
 */
#include "tools/graphed/properties_dlg.h"

#include "core/messages/message_file.h"
#include "core/util/helper.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "platform/framework/ddx.h"
#include "platform/framework/message_map.h"
#include "tools/graphed/properties_pages.h"
#include "tools/host/tool_host.h"
#include "tools/utilities/recap_dlg.h"

namespace {

// The page inside the tab control's window rectangle, and where it stays from the sheet's client origin.
constexpr int PAGE_INSET_LEFT = 4, PAGE_INSET_TOP = 24, PAGE_INSET_RIGHT = 4, PAGE_INSET_BOTTOM = 4;
constexpr int PAGE_FOLLOW_X = 18, PAGE_FOLLOW_Y = 70;
// The kind's picture, left of the kind-and-name line (pixels).
constexpr int KIND_PICTURE_X = 18, KIND_PICTURE_Y = 15, KIND_PICTURE_SIZE = 20;

} // namespace

BEGIN_MESSAGE_MAP(CPropertiesDlg, CDialog)
ON_NOTIFY(TCN_SELCHANGE, IDC_PROPERTIES_TABS, OnSelChange)
ON_NOTIFY(TCN_SELCHANGING, IDC_PROPERTIES_TABS, OnSelChanging)
ON_NOTIFY(TCN_KEYDOWN, IDC_PROPERTIES_TABS, OnTabKeyDown)
ON_BN_CLICKED(IDC_PROPERTIES_PRINT, OnPrint)
ON_WM_MOVE()
ON_WM_PAINT()
ON_WM_CLOSE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CPropertiesDlg::CPropertiesDlg(PropertiesTarget& target, CWnd* parent)
    : CDialog(IDD_PROPERTIES_SHEET, parent), m_target(target) {}

// The window goes while this object is still a complete sheet, so WM_DESTROY still reaches
// OnDestroy and the page can write back. The reset covers a sheet that has no window.
CPropertiesDlg::~CPropertiesDlg() {
    if (GetSafeHwnd()) DestroyWindow();
    m_page.reset();
}

BOOL CPropertiesDlg::CreateSheet() {
    // Create runs OnInitDialog before it returns, so the first page is already made when the sheet
    // is shown.
    if (!Create(IDD_PROPERTIES_SHEET, nullptr)) return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CPropertiesDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PROPERTIES_TABS, m_tab);
}

BOOL CPropertiesDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CWnd* ok = GetDlgItem(IDOK)) ok->ShowWindow(SW_HIDE);
    if (m_cancelBitmap.LoadBitmap(IDB_PROPERTIES_CANCEL))
        SendDlgItemMessage(IDCANCEL, BM_SETIMAGE, IMAGE_BITMAP,
                           reinterpret_cast<LPARAM>(m_cancelBitmap.m_hObject));
    if (m_printBitmap.LoadBitmap(IDB_PROPERTIES_PRINT))
        SendDlgItemMessage(IDC_PROPERTIES_PRINT, BM_SETIMAGE, IMAGE_BITMAP,
                           reinterpret_cast<LPARAM>(m_printBitmap.m_hObject));
    // Centred over the main window's client area.
    if (CWnd* main = tool_host().MainWindow()) {
        // SetWindowPos takes screen coordinates for a window without a parent, hence
        // ClientToScreen. A client area 1000 wide starting at 100 and a sheet 400 wide give 100 +
        // (1000 - 400) / 2 = 400.
        CRect client, sheet;
        main->GetClientRect(&client);
        main->ClientToScreen(&client);
        GetWindowRect(&sheet);
        SetWindowPos(nullptr, client.left + (client.Width() - sheet.Width()) / 2,
                     client.top + (client.Height() - sheet.Height()) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    // The order matters: InsertTabs and ShowPage use m_pTab and the m_targetKind that ShowTarget
    // sets.
    m_pTab = &m_tab;
    ShowTarget();
    InsertTabs();
    ShowPage(0);
    return TRUE;
}

void CPropertiesDlg::ShowTarget() {
    CMessageFile messages;
    std::string name, kindText, number;
    const LONG control = m_target.PropertiesControl();
    if (control > 0) {
        // Control 4099 is element 3. An id below the base gives a negative n, which counts as not
        // present: the kind becomes -1 and the name stays empty, but the number is still shown.
        const LONG n = control - ELEMENT_CONTROL_BASE;
        const FormDefinition* form = m_target.Form();
        const bool present = form && n >= 0 && static_cast<DWORD>(n) < form->elementCount;
        m_targetKind = present ? GetElementType(form, static_cast<DWORD>(n)) : -1;
        if (present) name = CVocab::GetElementAnsiProperty(&form->elements[n], PROPERTY_NAME).Bytes();
        kindText = messages.ElementName(m_targetKind);
        number = std::to_string(n);
    } else {
        m_targetKind = FORM_TARGET_KIND;
        const VocabItem* item = m_target.FormItem();
        name = item ? item_ansi_name(item).Bytes() : std::string();
        kindText = messages.LoadText(MESSAGE_FORM_KIND);
        number = std::to_string(m_target.FormPosition());
    }
    m_bitmapId = ElementBitmapId(m_targetKind);
    SetWindowText(name.c_str());
    SetDlgItemText(IDC_PROPERTIES_NAME, (kindText + " - " + name).c_str());
    SetDlgItemText(IDC_PROPERTIES_NUMBER, ("# " + number).c_str());
}

void CPropertiesDlg::InsertTabs() {
    CMessageFile messages;
    // A label's position is the tab number that make_properties_page looks up, so the order must
    // match its table: 0 General, 1 Style, 2 Events, 3 Objects, 4 Scripts.
    std::vector<LONG> labels = {MESSAGE_TAB_GENERAL, MESSAGE_TAB_STYLE, MESSAGE_TAB_EVENTS};
    if (m_targetKind == FORM_TARGET_KIND) {
        labels.push_back(MESSAGE_TAB_OBJECTS);
        labels.push_back(MESSAGE_TAB_SCRIPTS);
    }
    for (size_t i = 0; i < labels.size(); ++i) {
        std::string label = messages.LoadText(labels[i]);
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = label.data();
        m_pTab->InsertItem(static_cast<int>(i), &item);
    }
}

// A tab control at (100, 100) to (500, 400) gives a page at (104, 124) to (496, 396). The larger
// top inset leaves the tab labels uncovered.
void CPropertiesDlg::ComputePageRect() {
    m_pTab->GetWindowRect(&m_tabRect);
    m_pageRect = CRect(m_tabRect.left + PAGE_INSET_LEFT, m_tabRect.top + PAGE_INSET_TOP,
                       m_tabRect.right - PAGE_INSET_RIGHT, m_tabRect.bottom - PAGE_INSET_BOTTOM);
}

void CPropertiesDlg::DropPage() {
    if (!m_page) return;
    if (m_page->GetSafeHwnd()) m_page->DestroyWindow();
    m_page.reset();
}

// The old page goes first, so its changes are in the target before the new page reads it. When no
// page fits the tab, or its window cannot be made, m_page stays null and the tab area is empty.
void CPropertiesDlg::ShowPage(int tab) {
    DropPage();
    m_page = make_properties_page(tab, m_targetKind, m_target, &m_pageMessage);
    if (!m_page) return;
    if (!m_page->CreatePage(m_pTab)) {
        m_page.reset();
        return;
    }
    ComputePageRect();
    m_page->SetWindowPos(nullptr, m_pageRect.left, m_pageRect.top, m_pageRect.Width(), m_pageRect.Height(),
                         SWP_NOZORDER);
    m_page->ShowWindow(SW_SHOW);
    m_bPageExists = 1;
}

void CPropertiesDlg::SelectTab(int tab) {
    m_pTab->SetCurSel(tab);
    // SetCurSel sends no TCN_SELCHANGE, so the handler is called directly with a header made up
    // for it.
    NMHDR header{m_pTab->m_hWnd, IDC_PROPERTIES_TABS, static_cast<UINT>(TCN_SELCHANGE)};
    LRESULT result = 0;
    OnSelChange(&header, &result);
}

void CPropertiesDlg::OnSelChange(NMHDR*, LRESULT* result) {
    ShowPage(m_pTab->GetCurSel());
    SetFocus();
    *result = 0;
}

// A result of 0 lets the tab change go ahead; a nonzero one would keep the old tab.
void CPropertiesDlg::OnSelChanging(NMHDR*, LRESULT* result) {
    *result = 0;
}

void CPropertiesDlg::OnTabKeyDown(NMHDR*, LRESULT* result) {
    *result = 0;
}

void CPropertiesDlg::OnPrint() {
    // The recap is printed from the vocab as stored, not from the editor's unsaved item.
    CRecapDlg recap;
    // Control 0 prints the whole form; control 4099 prints element 3 of the form at the same
    // record position.
    const LONG control = m_target.PropertiesControl();
    if (control == 0)
        recap.PrintFormRecap(vocab_handle(), m_target.FormPosition());
    else
        recap.PrintElementRecap(vocab_handle(), m_target.FormPosition(),
                                static_cast<DWORD>(control - ELEMENT_CONTROL_BASE));
}

void CPropertiesDlg::OnMove(int x, int y) {
    CDialog::OnMove(x, y);
    // WM_MOVE can arrive before the first page is made and after its window is gone, hence the
    // tests. x and y are the screen position of the sheet's client area, so a move to (200, 150)
    // puts the page at (218, 220).
    if (m_bPageExists && m_page && m_page->GetSafeHwnd())
        m_page->SetWindowPos(nullptr, x + PAGE_FOLLOW_X, y + PAGE_FOLLOW_Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CPropertiesDlg::OnPaint() {
    // Needed although nothing is drawn through it: its constructor and destructor validate the
    // update region, without which Windows would go on sending WM_PAINT.
    CPaintDC dc(this);
    CHelper().DrawBitmap(this, KIND_PICTURE_X, KIND_PICTURE_Y, KIND_PICTURE_SIZE, KIND_PICTURE_SIZE,
                         m_bitmapId);
}

void CPropertiesDlg::OnCancel() {
    // The page writes back before the editor looks at the change flag.
    if (m_page && m_page->GetSafeHwnd()) m_page->DestroyWindow();
    // Comes after the page's write, which may set the change flag. The page object itself stays,
    // without a window, until OnDestroy or the destructor.
    m_target.SheetClosed();
    CDialog::OnCancel();
}

void CPropertiesDlg::OnClose() {
    OnCancel();
}

void CPropertiesDlg::OnDestroy() {
    // After OnCancel the page's window is already gone, so this only deletes the object and
    // nothing is written twice.
    DropPage();
    m_bPageExists = 0;
    CDialog::OnDestroy();
}
