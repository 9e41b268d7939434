/*
 * Shows the log or the settings file in one dialog, with m_mode deciding the texts, the picture,
 * the help topic and whether deleting is offered. OnInitDialog loads the file once and does not
 * follow later changes to it. OnDelete asks first, removes the log, starts a new one with a single
 * entry and then updates the controls to match.
 */
#include "tools/utilities/view_file_dlg.h"
#include "tools/utilities/utility_texts.h"

#include "core/base/message_box.h"
#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "core/util/helper.h"
#include "core/util/utilities.h"
#include "platform/framework/message_map.h"
#include "tools/host/tool_host.h"

namespace {} // namespace

BEGIN_MESSAGE_MAP(CViewFileDlg, CDialog)
ON_BN_CLICKED(IDC_VIEW_FILE_DELETE, OnDelete)
ON_WM_PAINT()
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CViewFileDlg::CViewFileDlg(CWnd* parent) : CDialog(IDD_VIEW_FILE, parent) {}

BOOL CViewFileDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(utility_text(55171).c_str());
    SetDlgItemText(IDCANCEL, utility_text(55172).c_str());
    CUtilities utilities;
    std::string text;
    if (m_mode == VIEW_FILE_LOG) {
        SetDlgItemText(IDC_VIEW_FILE_HEADER, utility_text(55174).c_str());
        SetDlgItemText(IDC_VIEW_FILE_DELETE, utility_text(55173).c_str());
        const std::string& log = g_app_settings.logPath;
        // An unset log path and a log that reads as empty end the same way: the "empty" message is
        // shown and Delete is disabled.
        text = log.empty() ? std::string() : utilities.ReadFile(log);
        if (text.empty()) {
            text = utility_text(MESSAGE_LOG_EMPTY);
            GetDlgItem(IDC_VIEW_FILE_DELETE)->EnableWindow(FALSE);
        } else {
            SetDlgItemText(
                IDC_VIEW_FILE_SIZE,
                (utility_text(MESSAGE_LOG_SIZE) + std::to_string(utilities.GetFileSize(log))).c_str());
        }
    } else {
        SetDlgItemText(IDC_VIEW_FILE_HEADER, utility_text(55175).c_str());
        // Settings cannot be deleted here, so the button and the size field are hidden.
        GetDlgItem(IDC_VIEW_FILE_DELETE)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_VIEW_FILE_SIZE)->ShowWindow(SW_HIDE);
        text = utilities.ReadFileText(tool_host().SettingsPath());
        if (text.empty()) text = utility_text(MESSAGE_SETTINGS_EMPTY);
    }
    SetDlgItemText(IDC_VIEW_FILE_TEXT, text.c_str());
    return TRUE;
}

void CViewFileDlg::OnPaint() {
    // The default painting runs first so that the picture is drawn over its result.
    CWnd::OnPaint();
    CHelper().DrawBitmap(this, 20, 20, 32, 32, m_mode == VIEW_FILE_LOG ? IDB_VIEW_LOG : IDB_VIEW_SETTINGS);
}

void CViewFileDlg::OnDelete() {
    // Repeats in code what the hidden button already prevents in settings mode.
    if (m_mode != VIEW_FILE_LOG) return;
    CMessageFile messages;
    // Any answer but OK leaves the log as it is.
    if (message_box_service().Show(messages.LoadText(MESSAGE_LOG_DELETE_CAPTION),
                                   messages.LoadText(MESSAGE_LOG_DELETE_QUESTION),
                                   BOX_OK_CANCEL | BOX_ICON_WARNING) != IDOK)
        return;
    const std::string& log = g_app_settings.logPath;
    CUtilities utilities;
    // When the file cannot be removed, the text and the button stay as they were, so the user can
    // try again.
    if (!utilities.RemoveFile(log)) {
        messages.ShowError(0, "The log file " + log + " cannot be deleted.");
        return;
    }
    // The new log holds the one entry; the viewer says it was made only when it was.
    const bool made = utilities.AppendToLog(log, messages.LoadText(MESSAGE_LOG_STARTED)) != 0;
    SetDlgItemText(IDC_VIEW_FILE_TEXT,
                   made ? messages.LoadText(MESSAGE_LOG_DELETED).c_str() : LOG_NOT_MADE_TEXT);
    SetDlgItemText(IDC_VIEW_FILE_SIZE, "");
    // Disabled whether or not the new log was made, so one opening of the dialog deletes the log
    // at most once.
    GetDlgItem(IDC_VIEW_FILE_DELETE)->EnableWindow(FALSE);
}

BOOL CViewFileDlg::OnHelpInfo(HELPINFO* info) {
    show_utility_help(m_hWnd, info, m_mode == VIEW_FILE_LOG ? 1301 : 1302);
    return CDialog::OnHelpInfo(info);
}
