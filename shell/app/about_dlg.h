// CAboutDlg: the About box of the development menus, which shows the long version text in its control 323.
#pragma once

#include "platform/framework/cdialog.h"

constexpr UINT IDD_ABOUT = 100;
constexpr UINT IDC_ABOUT_VERSION = 323;

class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
};
