/*
 * Shows the text given to the constructor in the page's note field, converting it from OEM to ANSI
 * first.
 */
#include "tools/graphed/no_style_page.h"

#include "platform/base/codepage.h"
#include "tools/graphed/properties_pages.h"

CNoStylePage::CNoStylePage(PropertiesTarget& target, const std::string& message)
    : CPropertiesPage(IDD_NO_STYLE_PAGE, target), m_message(message) {}

void CNoStylePage::ReadProperties() {
    SetItemText(IDC_PAGE_NOTE, to_ansi(OemText(m_message)).Bytes());
}
