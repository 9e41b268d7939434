/*
 * Gives the pages their shared life cycle, their access to the target's properties and their
 * control helpers. OnInitDialog calls the derived page's ReadProperties, and OnDestroy calls its
 * WriteProperties, guarded by m_written so that it runs once at most. The property methods choose
 * between form and element by the target's control id and look the record up afresh on each call,
 * so a stored and reloaded form does no harm. A write that takes place also sets the tool host's
 * change flag.
 */
#include "tools/graphed/properties_page.h"

#include <cstdlib>

#include "core/messages/message_file.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "platform/framework/message_map.h"
#include "tools/host/tool_host.h"

BEGIN_MESSAGE_MAP(CPropertiesPage, CDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CPropertiesPage::CPropertiesPage(UINT templateId, PropertiesTarget& target)
    : CDialog(templateId, nullptr), m_templateId(templateId), m_target(target) {}

CPropertiesPage::~CPropertiesPage() {
    if (!GetSafeHwnd()) return;
    // Set before DestroyWindow, which sends WM_DESTROY at once: OnDestroy would otherwise call
    // WriteProperties, which is pure virtual by now.
    m_written = true;
    DestroyWindow();
}

void PropertiesPageCloser::operator()(CPropertiesPage* page) const {
    if (page && page->GetSafeHwnd()) page->DestroyWindow();
    delete page;
}

BOOL CPropertiesPage::CreatePage(CWnd* tabControl) {
    return Create(m_templateId, tabControl);
}

BOOL CPropertiesPage::OnInitDialog() {
    CDialog::OnInitDialog();
    // Hidden before ReadProperties, so a page can show either button again for its own use, as
    // CScriptsPage does with IDOK.
    ShowItem(IDOK, false);
    ShowItem(IDCANCEL, false);
    ReadProperties();
    return TRUE;
}

// Windows sends WM_DESTROY to a window before it destroys the child controls, so WriteProperties
// can still read them.
void CPropertiesPage::OnDestroy() {
    CDialog::OnDestroy();
    if (m_written) return;
    m_written = true;
    WriteProperties();
}

LONG CPropertiesPage::ElementNumber() const {
    const LONG control = m_target.PropertiesControl();
    // Control 4099 gives 3; control 0, the form, gives -1.
    return control == 0 ? -1 : control - ELEMENT_CONTROL_BASE;
}

// The pointer holds only until the next StoreFormItem, which replaces the form; fetch it again
// after a store.
ElementRecord* CPropertiesPage::Element() const {
    const LONG n = ElementNumber();
    FormDefinition* form = m_target.Form();
    if (n < 0 || !form || static_cast<DWORD>(n) >= form->elementCount) return nullptr;
    return &form->elements[n];
}

LONG CPropertiesPage::TargetKind() const {
    if (IsFormTarget()) return FORM_TARGET_KIND;
    if (!Element()) return -1;
    return GetElementType(m_target.Form(), static_cast<DWORD>(ElementNumber()));
}

// A missing form or element also reads as 0, so callers cannot tell it from a stored 0.
LONG CPropertiesPage::ReadInt(DWORD number) const {
    if (IsFormTarget())
        return m_target.Form() ? static_cast<LONG>(GetFormIntProperty(m_target.Form(), number)) : 0;
    const ElementRecord* element = Element();
    return element ? static_cast<LONG>(GetElementIntProperty(element, number)) : 0;
}

std::string CPropertiesPage::ReadText(DWORD number) const {
    std::string oem;
    if (IsFormTarget()) {
        if (m_target.Form()) oem = GetFormStringProperty(m_target.Form(), number);
    } else if (const ElementRecord* element = Element()) {
        oem = CVocab::GetElementStringProperty(element, number);
    }
    return to_ansi(OemText(oem)).Bytes();
}

// The flag is set only after a value was really written; an unchanged value or a missing target
// returns before it. The initial copy is left as it was, so a second call with the same value
// writes again.
void CPropertiesPage::WriteInt(DWORD number, const EditedInt& value) {
    if (!value.Changed()) return;
    const DWORD stored = static_cast<DWORD>(value.current);
    if (IsFormTarget()) {
        if (!m_target.Form()) return;
        CVocab::SetFormIntProperty(m_target.Form(), number, stored);
    } else {
        ElementRecord* element = Element();
        if (!element) return;
        CVocab::SetElementIntProperty(element, number, stored);
    }
    tool_host().SetPropertiesChanged(true);
}

void CPropertiesPage::WriteText(DWORD number, const EditedText& value) {
    if (!value.Changed()) return;
    if (IsFormTarget()) {
        if (!m_target.Form()) return;
        CVocab::SetFormStringProperty(m_target.Form(), number, value.current);
    } else {
        ElementRecord* element = Element();
        if (!element) return;
        CVocab::SetElementStringProperty(element, number, value.current);
    }
    tool_host().SetPropertiesChanged(true);
}

void CPropertiesPage::ShowItem(int id, bool show) {
    // A template without this control is simply skipped.
    if (HWND item = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(item, show ? SW_SHOW : SW_HIDE);
}

void CPropertiesPage::SetItemText(int id, const std::string& text) {
    ::SetDlgItemText(m_hWnd, id, text.c_str());
}

void CPropertiesPage::SetItemMessage(int id, LONG message) {
    SetItemText(id, CMessageFile().LoadText(message));
}

std::string CPropertiesPage::ItemText(int id) const {
    // Holds up to 1023 characters and the closing zero; longer text is cut. The zero fill makes a
    // missing control read as an empty text.
    char text[1024] = {};
    ::GetDlgItemText(m_hWnd, id, text, sizeof text);
    return text;
}

LONG CPropertiesPage::ItemNumber(int id) const {
    return std::atoi(ItemText(id).c_str());
}

void CPropertiesPage::AddChoice(int id, LONG value, const std::string& text) {
    const LRESULT row =
        ::SendDlgItemMessage(m_hWnd, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // The data goes to the row the list reports, because a sorted list may not add at the end.
    // CB_ERR and CB_ERRSPACE are negative and leave no row to mark.
    if (row >= 0) ::SendDlgItemMessage(m_hWnd, id, CB_SETITEMDATA, static_cast<WPARAM>(row), value);
}

void CPropertiesPage::SelectChoice(int id, int position) {
    ::SendDlgItemMessage(m_hWnd, id, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
}

LONG CPropertiesPage::ChosenPosition(int id, LONG otherwise) const {
    // A list whose items are gone (its drop-down part is destroyed before the page's last notifications)
    // has nothing chosen.
    if (::SendDlgItemMessage(m_hWnd, id, CB_GETCOUNT, 0, 0) <= 0) return otherwise;
    const LRESULT row = ::SendDlgItemMessage(m_hWnd, id, CB_GETCURSEL, 0, 0);
    return row < 0 ? otherwise : static_cast<LONG>(row);
}

LONG CPropertiesPage::ChosenValue(int id, LONG otherwise) const {
    // Asks with -1, which no real row can have, so `otherwise` may be any value, even one that is
    // also a valid position.
    const LONG row = ChosenPosition(id, -1);
    if (row < 0) return otherwise;
    return static_cast<LONG>(::SendDlgItemMessage(m_hWnd, id, CB_GETITEMDATA, static_cast<WPARAM>(row), 0));
}
