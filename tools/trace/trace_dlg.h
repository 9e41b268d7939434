// CTraceDlg: where a word is used. Mode 0 (trace) lists the verbs, files and forms' event verbs that use a
// vocab item, standard word or constant, within an optional range of names; mode 1 (forget) lists the uses
// of a vocab item and deletes it when there are none (a form with its own event verbs); mode 3 (the form
// editor's Delete) lists the uses of an element in its form's own event verbs on opening and removes the
// element when it has none. Print prints the list.
#pragma once

#include <memory>
#include <string>

#include "platform/framework/cdialog.h"
#include "platform/framework/gdi_wrappers.h"
#include "tools/trace/item_trace.h"

constexpr UINT IDD_TRACE = 131;
constexpr int IDC_TRACE_NAME = 180;
constexpr int IDC_TRACE_LIST = 181;
constexpr int IDC_TRACE_FROM = 193;
constexpr int IDC_TRACE_TO = 194;
constexpr int IDC_TRACE_RESULT = 198;
constexpr int IDC_TRACE_STATUS = 203;
constexpr int IDC_TRACE_FORM_NAME = 204;
constexpr int IDC_TRACE_PRINT = 600;

constexpr int TRACE_MODE_TRACE = 0;
constexpr int TRACE_MODE_FORGET = 1;
constexpr int TRACE_MODE_ELEMENT = 3;

class CTraceDlg : public CDialog {
public:
    explicit CTraceDlg(CWnd* parent = nullptr);

    int m_nMode = TRACE_MODE_TRACE;
    // Mode 3: the element and its form (ANSI), set by the caller; the removed flag, read afterwards.
    std::string m_elementName;
    std::string m_formName;
    int m_bRemoved = 0;

    // Modes 0 and 1: 1 when the search ran, 0 when it was refused.
    int TraceItem(int forget);
    // Mode 3: 1 on success, 0 on refusal.
    int TraceInForm(int apply);
    // A warning box captioned "Ostrel - Error" with the message's text.
    void ShowError(LONG message);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnPrint();
    void OnNameUpdate();
    void OnNameChange();
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    std::string DlgText(int control);
    void ShowLines(const CItemTrace& trace);
    std::string m_typedName;
    std::string m_searchedName;
    std::string m_fromText;
    std::string m_toText;
    std::unique_ptr<CItemTrace> m_trace;
    CBitmap m_cancelPicture;
    CBitmap m_printPicture;
    CBitmap m_okPicture;
};
