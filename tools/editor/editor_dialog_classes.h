// The item editor's small dialogs: the line number (110) and the save question (160).
#pragma once

#include <string>

#include "platform/framework/cdialog.h"
#include "platform/framework/control_wrappers.h"
#include "platform/framework/gdi_wrappers.h"

constexpr UINT IDD_GO_TO_LINE = 110;
constexpr UINT IDD_SAVE_QUESTION = 160;
constexpr int IDC_LINE_PROMPT = 121;
constexpr int IDC_LINE_NUMBER = 122;
constexpr int IDC_SAVE_NO = 326;
constexpr int IDC_SAVE_COPY = 327;
constexpr int IDC_SAVE_QUESTION = 328;
constexpr int IDC_SAVE_PICTURE = 335;
constexpr UINT IDB_SAVE_QUESTION = 164;
// The highest line number the line dialog takes.
constexpr UINT GO_TO_LINE_MAX = 9999;

// Dialog 110: a line number from 0 to 9999 under a prompt.
class CGoToLineDlg : public CDialog {
public:
    CGoToLineDlg(CWnd* parent, const std::string& prompt);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    UINT m_nLine = 0;
    std::string m_strPrompt;
    CStatic m_prompt;
};

// Dialog 160: save (6), leave without saving (7) or go back to editing (2); Copy saves under a new name.
// Cancel goes back to editing only once the Cancel button has had the focus: Esc or the close box before
// that leaves without saving.
class CSaveQuestionDlg : public CDialog {
public:
    explicit CSaveQuestionDlg(CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnNo();
    void OnCopy();
    void OnCancelFocus();

    int m_bEventVerb = 0;
    int m_bCancelHadFocus = 0;
    int m_nResult = 2;
    int m_bCopy = 0;
    CBitmap m_picture;

    DECLARE_MESSAGE_MAP()
};
