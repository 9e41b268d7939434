// CStartDlg: the START window, the developer's command line. Seven input lines; the name confirmed on the
// current line runs a user verb or form in the terminal window, opens the development tool of a standard
// word, or switches the window into a one-shot mode (edit an item, make a new user file, make a new user
// verb) for the next line. Confirmed lines stay with the label of the mode they were entered in; past the
// seventh line the history scrolls up. One instance, owned by the application object, hidden (never
// destroyed) when closed.
//
// Invariant: 1 <= m_nCurrentLine <= START_LINES and m_lineTexts/m_lineModes hold START_LINES entries, entry
// (line - 1) being what line `line` shows.
#pragma once

#include <string>

#include "platform/base/codepage.h"
#include "platform/framework/cdialog.h"
#include "platform/framework/collections.h"
#include "platform/framework/gdi_wrappers.h"

constexpr UINT IDD_START = 273;
constexpr int START_LINES = 7;
constexpr UINT START_LINE_LIMIT = 31;
constexpr UINT IDC_START_RETURN = 693;
constexpr UINT IDB_START_CANCEL = 257;

// What Return does on the current line.
constexpr int START_MODE_LOOKUP = 1;
constexpr int START_MODE_EDIT = 2;
constexpr int START_MODE_NEW_FILE = 3;
constexpr int START_MODE_NEW_VERB = 4;

// The controls of lines 1 to 7: input, text label, picture label.
constexpr UINT START_LINE_INPUTS[START_LINES] = {636, 688, 690, 692, 699, 705, 706};
constexpr UINT START_LINE_TEXT_LABELS[START_LINES] = {685, 687, 689, 691, 700, 704, 703};
constexpr UINT START_LINE_PICTURE_LABELS[START_LINES] = {695, 696, 697, 698, 702, 707, 708};

// The standard words that switch the window into a one-shot mode.
constexpr LONG START_NEW_VERB_STANDARD = 131;
constexpr LONG START_NEW_FILE_STANDARD = 132;
constexpr LONG START_EDIT_STANDARD = 133;

// Messages of the window: caption, own status text, label texts of modes 1 to 4 (index mode - 1).
constexpr LONG START_CAPTION_MESSAGE = 51610;
constexpr LONG START_STATUS_MESSAGE = 51611;
constexpr LONG START_MODE_LABEL_MESSAGES[4] = {51601, 51602, 51604, 51603};
constexpr UINT START_MODE_LABEL_BITMAPS[4] = {274, 275, 276, 278};

// Warnings of the window.
constexpr LONG START_UNKNOWN_NAME_MESSAGE = 462;
constexpr LONG START_NO_ACTION_MESSAGE = 3;
constexpr LONG START_NOT_HERE_MESSAGE = 51001;

// The help of the window.
constexpr const char* START_HELP_FILE = "ostmenu.chm";
constexpr DWORD START_HELP_CONTEXT = 1004;

// The height of the button strip at the foot of the client area, left out of the white paint.
constexpr int START_BUTTON_STRIP = 65;

class CStartDlg : public CDialog {
public:
    // Builds the members and creates the modeless window from its template, with no parent.
    CStartDlg();
    ~CStartDlg() override;

    BOOL OnInitDialog() override;
    // Acts on the current line.
    void OnReturn();
    void OnOK() override;
    void OnCancel() override;

    // Puts `name` with `mode` on the current line and moves to the next one, scrolling past line 7.
    void PutLine(int mode, const OemText& name);
    // Gives the current line the label of `mode`, the text `text` (ANSI) and the focus.
    void SetLineMode(int mode, const std::string& text);

    int m_nCurrentLine = 1;
    int m_nWindowMode = START_MODE_LOOKUP;
    CStringArray m_lineTexts;
    CDWordArray m_lineModes;
    BYTE m_bPictureLabels = 0;
    CString m_modeLabels[4];
    CString m_strOwnStatus;
    CString m_strSavedStatus;
    // The pictures the controls show: the window owns them, the controls only point at them.
    CBitmap m_cancelPicture;
    CBitmap m_labelPictures[4];

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    void OnClose();
    void OnShowWindow(BOOL show, UINT status);
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    void PlaceControls();
    void LookUpAndAct(const OemText& name);
    void RunItem(const OemText& name, DWORD key, DWORD kindWord);
    void ActOnStandard(LONG number, const OemText& name);
    void CarryOutStandard(LONG number);
    // Hides the window around an action that shows its own windows, then shows it again.
    template <typename Action> void Hidden(Action action);
};

class CK5App;

// The START command: the window is made on first use (the application owns it and sets its made flag), then
// shown and brought to the top.
void open_start_window(CK5App& app);
