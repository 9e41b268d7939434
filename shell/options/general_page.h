// COptionsGeneralPage (template 154): the system-wide settings: the language of the message texts, the
// decimal convention, the station number, the application help file and help kind, writing nouns back, the
// two beep settings, the directory of the message and standards files, and thirteen named colours. It also
// shows the working and program directories. Language, help file, help kind, writing nouns back and the beeps
// change the application's copies at once; most other changes take effect at the next start (the settings
// notice says so).
#pragma once

#include <string>

#include "shell/options/options_page.h"

constexpr UINT IDD_OPTIONS_GENERAL = 154;
constexpr int IDC_GENERAL_LANGUAGE = 284;
constexpr int IDC_GENERAL_DECIMAL = 285;
constexpr int IDC_GENERAL_COLOUR_ENTRY = 306;
constexpr int IDC_GENERAL_DEFAULT_COLOUR = 307;
constexpr int IDC_GENERAL_CHOOSE_COLOUR = 304;
constexpr int IDC_GENERAL_STATION = 614;
constexpr int IDC_GENERAL_HELP_FILE = 353;
constexpr int IDC_GENERAL_HELP_KIND = 733;
constexpr int IDC_GENERAL_WRITE_NOUNS = 365;
constexpr int IDC_GENERAL_ERROR_BEEP = 366;
constexpr int IDC_GENERAL_BEEP_SOUND = 383;
constexpr int IDC_GENERAL_MESSAGE_DIR = 605;
constexpr int IDC_GENERAL_BROWSE = 606;
constexpr int IDC_GENERAL_WORKING_DIR = 721;
constexpr int IDC_GENERAL_PROGRAM_DIR = 720;

constexpr int GENERAL_COLOUR_COUNT = 13;

class COptionsGeneralPage : public COptionsPage {
public:
    explicit COptionsGeneralPage(CWnd* parent = nullptr);

    CComboBox m_languageBox, m_decimalBox, m_colourBox, m_helpKindBox;
    CButton m_writeNouns, m_errorBeep, m_beepSound;
    int m_nLanguage = 0, m_nDecimal = 0, m_nHelpKind = 0;
    int m_nStation = 0, m_nStoredStation = 0;
    std::string m_strMessageDir, m_strStoredMessageDir;
    // Each colour entry: current, stored and default value.
    COLORREF m_colours[GENERAL_COLOUR_COUNT] = {}, m_storedColours[GENERAL_COLOUR_COUNT] = {},
             m_defaultColours[GENERAL_COLOUR_COUNT] = {};
    int m_nEntry = 0;
    int m_bRestart = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void ReadSettings() override;
    void CheckFields() override;
    void SaveChanges() override;
    void OnLanguageKillFocus();
    void OnDecimalKillFocus();
    void OnHelpKindKillFocus();
    void OnEntryChange();
    void OnStationKillFocus();
    void OnChooseColour();
    void OnDefaultColour();
    void OnBrowse();
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void SaveColours();
    void SaveSwitch(CButton& box, int& copy, const char* name);
};
