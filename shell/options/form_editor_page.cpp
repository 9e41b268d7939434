#include "shell/options/form_editor_page.h"

#include <cstdio>

#include "core/util/convert.h"
#include "platform/framework/ddx.h"
#include "platform/framework/message_map.h"
#include "shell/app/k5_app.h"

namespace {

constexpr const char* kSection = "Graphed";
constexpr int GRID_FIRST = 2, GRID_LAST = 18;
constexpr int MARGIN_FIRST = 2, MARGIN_LAST = 99;
constexpr int HANDLE_FIRST = 5, HANDLE_LAST = 10;
constexpr int FIELD_CHARS = 2;

// The margins in the page's order (left, top, right, bottom): field, registry value, the application's copy.
struct MarginField {
    int control;
    const char* name;
    int CK5App::*copy;
};
constexpr MarginField kMargins[4] = {
    {IDC_GRAPHED_LEFT, "Left Margin", &CK5App::m_nLeftMargin},
    {IDC_GRAPHED_TOP, "Top Margin", &CK5App::m_nTopMargin},
    {IDC_GRAPHED_RIGHT, "Right Margin", &CK5App::m_nRightMargin},
    {IDC_GRAPHED_BOTTOM, "Bottom Margin", &CK5App::m_nBottomMargin},
};

// The check boxes in the order OK writes them.
struct FlagBox {
    int control;
    const char* name;
    int CK5App::*copy;
};
constexpr FlagBox kFlags[4] = {
    {IDC_GRAPHED_SHOW_GRID, "Show Grid", &CK5App::m_bShowGrid},
    {IDC_GRAPHED_SNAP_POSITION, "Snap Position To Grid", &CK5App::m_bSnapPosition},
    {IDC_GRAPHED_SNAP_SIZE, "Snap Size To Grid", &CK5App::m_bSnapSize},
    {IDC_GRAPHED_PROMPT, "Prompt Before Save", &CK5App::m_bPromptBeforeSave},
};

} // namespace

BEGIN_MESSAGE_MAP(COptionsFormEditorPage, COptionsPage)
ON_CBN_KILLFOCUS(IDC_GRAPHED_TRACKER_STYLE, OnStyleKillFocus)
ON_CBN_KILLFOCUS(IDC_GRAPHED_HANDLE_SIZE, OnHandleKillFocus)
END_MESSAGE_MAP()

COptionsFormEditorPage::COptionsFormEditorPage(CWnd* parent)
    : COptionsPage(IDD_OPTIONS_FORM_EDITOR, parent, 54171) {}

void COptionsFormEditorPage::DoDataExchange(CDataExchange* dx) {
    COptionsPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_GRAPHED_GRID_SIZE, m_gridBox);
    DDX_Control(dx, IDC_GRAPHED_TRACKER_STYLE, m_styleBox);
    DDX_Control(dx, IDC_GRAPHED_HANDLE_SIZE, m_handleBox);
    // The grid-size box takes any text and is checked only when OK reads it; the margin fields refuse a
    // third character.
    if (dx->m_bSaveAndValidate) {
        DDX_Text(dx, IDC_GRAPHED_GRID_SIZE, m_strGridSize);
        DDV_MaxChars(dx, m_strGridSize, FIELD_CHARS);
    }
    for (int i = 0; i < 4; ++i) {
        DDX_Text(dx, kMargins[i].control, m_strMargins[i]);
        DDV_MaxChars(dx, m_strMargins[i], FIELD_CHARS);
    }
}

void COptionsFormEditorPage::ReadSettings() {
    LoadTexts({{IDOK, 54151},
               {IDCANCEL, 54152},
               {274, 54153},
               {264, 54154},
               {IDC_GRAPHED_SHOW_GRID, 54155},
               {IDC_GRAPHED_SNAP_POSITION, 54156},
               {IDC_GRAPHED_SNAP_SIZE, 54157},
               {275, 54159},
               {267, 54160},
               {269, 54161},
               {268, 54162},
               {270, 54163},
               {276, 54164},
               {277, 54165},
               {278, 54166},
               {IDC_GRAPHED_PROMPT, 54158}});
    CK5App* app = K5App();
    FillNumbers(m_gridBox, GRID_FIRST, GRID_LAST, 1, "% 2u");
    SelectData(m_gridBox, app->m_nGridSize);
    for (const FlagBox& flag : kFlags)
        CheckDlgButton(flag.control, app->*flag.copy ? BST_CHECKED : BST_UNCHECKED);
    for (const MarginField& margin : kMargins) {
        char text[16];
        std::snprintf(text, sizeof text, "%2u",
                      static_cast<unsigned>(app->*margin.copy)); // as "% 2u": no sign for unsigned
        SetDlgItemText(margin.control, text);
    }
    m_nTrackerStyle = app->m_nTrackerStyle;
    m_nHandleSize = app->m_nTrackerHandleSize;
    FillMessages(m_styleBox, 54167, 4);
    SelectData(m_styleBox, m_nTrackerStyle);
    FillNumbers(m_handleBox, HANDLE_FIRST, HANDLE_LAST, 1, "% 2u");
    SelectData(m_handleBox, m_nHandleSize);
}

void COptionsFormEditorPage::OnStyleKillFocus() {
    m_nTrackerStyle = SelectedData(m_styleBox, m_nTrackerStyle);
}

void COptionsFormEditorPage::OnHandleKillFocus() {
    m_nHandleSize = SelectedData(m_handleBox, m_nHandleSize);
}

void COptionsFormEditorPage::CheckFields() {
    if (Edited(IDC_GRAPHED_TRACKER_STYLE)) OnStyleKillFocus();
    if (Edited(IDC_GRAPHED_HANDLE_SIZE)) OnHandleKillFocus();
}

void COptionsFormEditorPage::SaveChanges() {
    CK5App* app = K5App();
    CConvert convert;
    auto save = [&](int CK5App::*copy, const char* name, int value) {
        if (value == app->*copy) return;
        app->*copy = value;
        WriteUserInt(kSection, name, value);
    };
    const int grid = convert.TextToInt(static_cast<LPCSTR>(m_strGridSize));
    if (grid >= GRID_FIRST && grid <= GRID_LAST) save(&CK5App::m_nGridSize, "Grid Size", grid);
    for (const FlagBox& flag : kFlags)
        save(flag.copy, flag.name, IsDlgButtonChecked(flag.control) == BST_CHECKED ? 1 : 0);
    for (int i = 0; i < 4; ++i) {
        const int margin = convert.TextToInt(static_cast<LPCSTR>(m_strMargins[i]));
        if (margin >= MARGIN_FIRST && margin <= MARGIN_LAST) save(kMargins[i].copy, kMargins[i].name, margin);
    }
    save(&CK5App::m_nTrackerHandleSize, "Tracker Handle Size", m_nHandleSize);
    save(&CK5App::m_nTrackerStyle, "Tracker Style", m_nTrackerStyle);
}
