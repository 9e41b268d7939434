// CViewFileDlg (dialog 133): shows the log file (mode 0) or the settings file (mode 1) read-only; the log
// can be deleted and started anew from here.
#pragma once

#include "platform/framework/cdialog.h"

constexpr UINT IDD_VIEW_FILE = 133;
constexpr int IDC_VIEW_FILE_HEADER = 186;
constexpr int IDC_VIEW_FILE_TEXT = 185;
constexpr int IDC_VIEW_FILE_SIZE = 187;
constexpr int IDC_VIEW_FILE_DELETE = 213;
constexpr UINT IDB_VIEW_LOG = 134;
constexpr UINT IDB_VIEW_SETTINGS = 135;
constexpr int VIEW_FILE_LOG = 0;
constexpr int VIEW_FILE_SETTINGS = 1;
// Messages.
constexpr LONG MESSAGE_LOG_EMPTY = 55177;
constexpr LONG MESSAGE_LOG_SIZE = 55178;
constexpr LONG MESSAGE_SETTINGS_EMPTY = 55179;
constexpr LONG MESSAGE_LOG_DELETE_CAPTION = 55181;
constexpr LONG MESSAGE_LOG_DELETE_QUESTION = 55182;
constexpr LONG MESSAGE_LOG_DELETED = 55183;
constexpr LONG MESSAGE_LOG_STARTED = 55184;
// The text shown when the log was deleted but could not be made again.
constexpr const char* LOG_NOT_MADE_TEXT = "The log file was deleted but could not be made again.";

class CViewFileDlg : public CDialog {
public:
    explicit CViewFileDlg(CWnd* parent = nullptr);

    // 0 the log file, 1 the settings file; set before DoModal.
    int m_mode = VIEW_FILE_LOG;

protected:
    BOOL OnInitDialog() override;
    void OnPaint();
    void OnDelete();
    BOOL OnHelpInfo(HELPINFO* info);

    DECLARE_MESSAGE_MAP()
};
