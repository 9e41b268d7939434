// CButtonPage: tab 1 of the Properties sheet for a pushbutton (page 298). It sets whether the button is the
// form's default button (property 27) and what it shows: its text (property 8), a picture file, or one of the
// program's built-in button pictures (property 9 holds the file's path or the picture's number).
#pragma once

#include <string>

#include "platform/framework/gdi_wrappers.h"
#include "tools/graphed/properties_page.h"

constexpr UINT IDD_BUTTON_PAGE = 298;
constexpr int IDC_BUTTON_DEFAULT_NOTE = 745;
constexpr int IDC_BUTTON_DEFAULT = 746;
constexpr int IDC_BUTTON_STYLE_GROUP = 753;
constexpr int IDC_BUTTON_TEXT_MODE = 747;
constexpr int IDC_BUTTON_FILE_MODE = 748;
constexpr int IDC_BUTTON_BUILTIN_MODE = 749;
constexpr int IDC_BUTTON_TEXT = 346;
constexpr int IDC_BUTTON_FILE = 200;
constexpr int IDC_BUTTON_BROWSE = 752;
constexpr int IDC_BUTTON_PICTURES = 754;
constexpr UINT IDB_BUTTON_BROWSE = 299;
// The built-in pictures offered, 0 ("no picture") to 35.
constexpr int BUTTON_PICTURE_COUNT = 36;
constexpr const char* BUTTON_PICTURE_DIALOG_TITLE = "Picture Pushbutton";

// What a button shows by its picture reference (property 9): its text when the reference is empty, the
// built-in picture of that number when the reference reads as a number other than 0, else a picture file.
enum class ButtonLook { Text, File, Builtin };
ButtonLook ButtonLookOf(const std::string& reference);
// The text of built-in picture item `number` ("12 New"); "" outside 0 to 35.
std::string ButtonPictureText(int number);

class CButtonPage : public CPropertiesPage {
public:
    explicit CButtonPage(PropertiesTarget& target);

protected:
    void ReadProperties() override;
    void WriteProperties() override;

    void OnDefaultChosen();
    void OnTextMode();
    void OnFileMode();
    void OnBuiltinMode();
    void OnTextKillFocus();
    void OnFileKillFocus();
    void OnPictureChosen();
    void OnBrowse();
    DECLARE_MESSAGE_MAP()

private:
    // Checks one of the three radio buttons and shows the controls of that look.
    void ShowLook(ButtonLook look);
    // Selects picture item `number` in the list (none outside 0 to 35).
    void SelectPicture(int number);
    // The reference of the picture item selected in the list: "" for item 0; `otherwise` without a selection.
    std::string ChosenPicture(const std::string& otherwise) const;
    // Stores the text look: property 9 emptied and property 8 the text, both written.
    void WriteTextLook();

    EditedInt m_default;
    EditedText m_text;
    EditedText m_picture;
    CBitmap m_browseBitmap;
    // The picture item selected in the list (-1: none), kept as the list changes: the list's items go with
    // the page's window before the page writes back.
    int m_shownPicture = -1;
};
