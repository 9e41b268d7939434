// CEditFieldPage: tab 1 of the Properties sheet for an edit field (page 182): line style (property 28),
// alignment (32), border (16), scroll bars (13), maximum text length (17, 0 for no limit), input style (34)
// and the format mask (36) that input style 5 formats by. The scroll-bar and input-style lists offer what the
// line style allows: a single-line field no digits-only input, a multi-line field no password.
#pragma once

#include <vector>

#include "tools/graphed/page_choices.h"
#include "tools/graphed/properties_page.h"

constexpr UINT IDD_EDIT_FIELD_PAGE = 182;
constexpr int IDC_EDIT_FIELD_LINE_STYLE = 417;
constexpr int IDC_EDIT_FIELD_ALIGNMENT_LABEL = 418;
constexpr int IDC_EDIT_FIELD_ALIGNMENT = 419;
constexpr int IDC_EDIT_FIELD_BORDER = 421;
constexpr int IDC_EDIT_FIELD_SCROLL_BARS = 423;
constexpr int IDC_EDIT_FIELD_LENGTH = 425;
constexpr int IDC_EDIT_FIELD_INPUT_STYLE = 427;
constexpr int IDC_EDIT_FIELD_MASK_LABEL = 428;
constexpr int IDC_EDIT_FIELD_MASK = 429;
constexpr int IDC_EDIT_FIELD_NOTE = 178;
// The text the length field shows for 0, no limit.
constexpr LONG MESSAGE_NO_LENGTH_LIMIT = 56039;
// The input style that formats the text by the mask.
constexpr LONG INPUT_STYLE_MASKED = 5;

// The scroll-bar and input-style items a line style offers (none for a style other than 0 and 1), and the
// position that a stored value selects among them (-1: none, also beyond the list).
const std::vector<PageChoice>& ScrollBarChoices(LONG lineStyle);
const std::vector<PageChoice>& InputStyleChoices(LONG lineStyle);
int ScrollBarPosition(LONG lineStyle, LONG value);
int InputStylePosition(LONG lineStyle, LONG value);

class CEditFieldPage : public CPropertiesPage {
public:
    explicit CEditFieldPage(PropertiesTarget& target);

protected:
    void ReadProperties() override;
    void WriteProperties() override;

    void OnLineStyleChosen();
    void OnAlignmentKillFocus();
    void OnBorderKillFocus();
    void OnScrollBarsKillFocus();
    void OnLengthKillFocus();
    void OnInputStyleChosen();
    void OnMaskKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    void FillChoices(int id, const std::vector<PageChoice>& choices) { ::FillChoices(m_hWnd, id, choices); }
    // Refills the scroll-bar and input-style lists for the current line style with the current values.
    void FillStyleLists();
    void EnableAlignment(bool enable);
    void ShowLength(LONG length);
    void ShowMask();
    LONG ChosenPosition(int id, LONG otherwise) const { return ::ChosenPosition(m_hWnd, id, otherwise); }

    EditedInt m_lineStyle;
    EditedInt m_alignment;
    EditedInt m_border;
    EditedInt m_scrollBars;
    EditedInt m_length;
    EditedInt m_inputStyle;
    EditedText m_mask;
    // What the alignment and scroll-bar lists show (a position and a value), kept as they change: the lists'
    // items go with the page's window before the page writes back.
    static constexpr LONG NOTHING_LISTED = -1000;
    LONG m_listedAlignment = NOTHING_LISTED;
    LONG m_listedScrollBars = NOTHING_LISTED;
};
