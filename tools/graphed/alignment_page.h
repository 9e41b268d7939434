// CAlignmentPage (template 250): tab 1 of the Properties sheet for text fields: the text's alignment
// (property 32) and the border (property 16).
#pragma once

#include "tools/graphed/properties_page.h"

constexpr int IDC_ALIGNMENT_NOTE = 178;
constexpr int IDC_ALIGNMENT_LABEL = 418;
constexpr int IDC_ALIGNMENT_LIST = 419;
constexpr int IDC_BORDER_LABEL = 536;
constexpr int IDC_BORDER_LIST = 612;

class CAlignmentPage : public CPropertiesPage {
public:
    explicit CAlignmentPage(PropertiesTarget& target);

protected:
    void ReadProperties() override;
    void WriteProperties() override;
    void OnAlignmentChange();
    void OnBorderChange();
    DECLARE_MESSAGE_MAP()

private:
    EditedInt m_alignment, m_border;
};
