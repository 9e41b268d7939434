// CFileViewerDlg (dialog 224): a user file of the vocab, one of its indexes, a From and a To key and the
// file path, handed to the data view; the dialog stays open for the next view. The file and the path
// choice are kept in the settings file.
#pragma once

#include <string>

#include "platform/framework/cdialog.h"

constexpr UINT IDD_FILE_VIEWER = 224;
constexpr int IDC_VIEWER_FILE_LABEL = 205;
constexpr int IDC_VIEWER_FILE = 462;
constexpr int IDC_VIEWER_SHORT_NAME = 589;
constexpr int IDC_VIEWER_PATH_GROUP = 593;
constexpr int IDC_VIEWER_INTERNAL = 594;
constexpr int IDC_VIEWER_EXTERNAL = 595;
constexpr int IDC_VIEWER_LIST_GROUP = 598;
constexpr int IDC_VIEWER_FROM_LABEL = 196;
constexpr int IDC_VIEWER_FROM = 193;
constexpr int IDC_VIEWER_TO_LABEL = 197;
constexpr int IDC_VIEWER_TO = 194;
constexpr int IDC_VIEWER_INDEX_COUNT = 599;
constexpr int IDC_VIEWER_INDEX_LABEL = 591;
constexpr int IDC_VIEWER_INDEX = 592;
constexpr int IDC_VIEWER_PROPERTIES = 596;
// Settings-file keys.
constexpr const char* KEY_VIEWER_FILE = "View Files Filetoview";
constexpr const char* KEY_VIEWER_PATH = "View Files Filemanager";
// Messages.
constexpr LONG MESSAGE_VIEWER_INDEX_COUNT = 56509;
constexpr LONG MESSAGE_VIEWER_NOT_A_FILE = 56514;
constexpr LONG MESSAGE_VIEWER_NO_FILE = 56515;

class CFileViewerDlg : public CDialog {
public:
    explicit CFileViewerDlg(CWnd* parent = nullptr);

    std::string m_fileName; // ANSI
    bool m_listFilled = false;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose();
    void OnDropDownFile();
    void OnSelEndOkFile();
    void OnKillFocusFile();
    void OnEditChangeFile();
    BOOL OnHelpInfo(HELPINFO* info);

    DECLARE_MESSAGE_MAP()

public:
    void SelectFile();
    void FillIndexList(int count);

private:
    void SaveChoices();
};
