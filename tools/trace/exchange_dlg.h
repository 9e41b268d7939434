// CExchangeDlg: replaces every use of one word (a noun, verb, file, form, built-in, keyword statement or
// constant) by another in compiled verbs and file noun lists, inside one item's definition (a form with its
// event verbs) or over a range of names. The dialog stays open and lists what each exchange changed.
#pragma once

#include <string>

#include "platform/framework/cdialog.h"
#include "platform/framework/gdi_wrappers.h"

constexpr UINT IDD_EXCHANGE = 189;
constexpr int IDC_EXCHANGE_OLD = 497;
constexpr int IDC_EXCHANGE_NEW = 498;
constexpr int IDC_EXCHANGE_INSIDE = 488;
constexpr int IDC_EXCHANGE_DEFINITION = 499;
constexpr int IDC_EXCHANGE_RANGE = 489;
constexpr int IDC_EXCHANGE_FROM = 193;
constexpr int IDC_EXCHANGE_TO = 194;
constexpr int IDC_EXCHANGE_LIST = 493;
constexpr int IDC_EXCHANGE_RESULT = 495;
constexpr DWORD HELP_CONTEXT_EXCHANGE = 1206;

class CExchangeDlg : public CDialog {
public:
    explicit CExchangeDlg(CWnd* parent = nullptr);

    // 0 inside one definition, 1 over a range.
    int m_mode = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnInsideDefinition();
    void OnRange();
    // The names typed are upper-cased under the "Lower To Upper Case" setting.
    void OnEditChange(int control);
    void OnOldChange();
    void OnNewChange();
    void OnFromChange();
    void OnDefinitionChange();
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    std::string OemText(int control);
    std::string m_resultText;
    std::string m_savedStatus;
    CBitmap m_cancelPicture;
};
