// COptionsPage: what the eight pages of the options sheet share. A page is a modeless dialog over its own
// template (popup, no caption), made and deleted by the sheet (options_dlg.h). It reads its settings once
// when it opens and keeps them as its stored values; its own OK writes only the values that differ and its
// Cancel writes nothing; either hides the page and leaves the sheet open.
//
// Invariants kept here for every page:
// - OK runs the page's field checks again (the checks that run when a field loses the focus) for every field
//   the user changed since its last check, so a value typed into a field from which the user pressed Enter is
//   checked exactly as if the user had tabbed away; fields left alone are not checked again.
// - A registry value that cannot be written is reported by a warning box naming it, and the page stays open
//   with every edit in place, so that nothing typed is lost and OK can be pressed again.
// - A page that shows a hint in the status bar puts the text it found there back on OK and Cancel.
#pragma once

#include <initializer_list>
#include <set>
#include <string>

#include "platform/framework/cdialog.h"
#include "platform/framework/control_wrappers.h"
#include "platform/framework/gdi_wrappers.h"

// A control and the message that gives its text.
struct PageText {
    int control;
    LONG message;
};

class COptionsPage : public CDialog {
public:
    // `okLeftInset`: how far left of the template's right edge the OK and Cancel buttons begin, in pixels.
    COptionsPage(UINT templateId, CWnd* parent, LONG hintMessage, int okLeftInset = 20);

    UINT TemplateId() const { return m_templateId; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The page's own steps: reading the settings into the controls, the checks a field makes when it loses
    // the focus (run again by OK for the fields Edited names), and the writes of OK.
    virtual void ReadSettings() = 0;
    virtual void CheckFields() {}
    virtual void SaveChanges() = 0;

    // Texts of controls from the message file (ANSI).
    void LoadTexts(std::initializer_list<PageText> texts);
    // A combo box filled with the numbers first, first + step, ... last, each item placed at its index in
    // that run with the number as its item data, its text formatted with `format`.
    static void FillNumbers(CComboBox& box, int first, int last, int step, const char* format);
    // Items whose item data is their index, texts from messages.
    void FillMessages(CComboBox& box, LONG firstMessage, int count);
    // Selects the item whose data is `value`; none when no item has it.
    static void SelectData(CComboBox& box, int value);
    // The data of the selected item, or `current` when none is selected.
    static int SelectedData(CComboBox& box, int current);
    // The number at the start of a control's text (0 when there is none), and a number shown in a control.
    int NumberIn(int control) const;
    void ShowNumber(int control, int value);
    std::string TextIn(int control) const;
    // True when the user changed the control (typed, chose an item, clicked) since its last check.
    bool Edited(int control) const { return m_edited.count(control) != 0; }
    // An Open dialog (Explorer style, hiding read-only, the path must exist, the current directory kept) used
    // to pick a directory: the folder of the chosen file with its trailing backslash, or "" when nothing was
    // chosen.
    std::string BrowseForDirectory(const char* fileName, const char* filter, const char* title,
                                   const std::string& initialDir);

    // The colour swatch beside a combo box: a rectangle of the box's size ending 7 pixels left of it.
    RECT SwatchRect(int combo) const;
    void PaintSwatch(CDC& dc, int combo, COLORREF colour) const;

    // Registry writes under the program's key; a failure is reported and remembered (the page then stays
    // open).
    bool WriteUserInt(const char* section, const char* name, int value);
    bool WriteMachineInt(const char* section, const char* name, int value);
    bool WriteUserString(const char* section, const char* name, const std::string& value);
    // A settings-file line (removed when the value is the default); false when the file could not be written.
    bool WriteKey(const char* key, const std::string& value, const char* def);
    std::string ReadKey(const char* key, const char* def);

    // The status-bar text found when the page opened (OEM).
    const std::string& SavedStatus() const { return m_savedStatus; }

    // Set by a failed write during SaveChanges: the page then stays open.
    bool m_writeFailed = false;

private:
    UINT m_templateId;
    LONG m_hintMessage; // 0: the page shows no hint
    int m_okLeftInset;
    std::string m_savedStatus;
    std::set<int> m_edited;

    void PlaceButtons();
    void RestoreStatus();
    void EndPage(int result);

    bool m_bEnding = false; // OK or Cancel has ended the page
};
