// CRecapDlg (dialog 148): the recap window. It shows the source of one user verb or the description and
// noun list of one user file as read-only text, and prints the recap of a verb, a file or a form. One recap
// window at a time stays open beside the other windows (the shell keeps it); the form editors build the
// object without its window only to call the print operations, which need nothing of the window.
#pragma once

#include <string>

#include "platform/framework/cdialog.h"
#include "platform/framework/common_control_wrappers.h"
#include "platform/framework/control_wrappers.h"
#include "platform/framework/gdi_wrappers.h"

struct FileHandle;
struct VocabItem;

constexpr UINT IDD_RECAP = 148;
constexpr int IDC_RECAP_NAME = 515;
constexpr int IDC_RECAP_PRINT = 600;
constexpr int IDC_RECAP_TEXT = 464;
constexpr UINT IDB_RECAP_OK = 192;
constexpr UINT IDB_RECAP_CANCEL = 257;
constexpr UINT IDB_RECAP_PRINT = 261;
constexpr DWORD RECAP_HELP_CONTEXT = 1202;
// The band of controls above the text, in dialog units.
constexpr int RECAP_TEXT_TOP = 35;
// The registry value of the window's place.
constexpr const char* RECAP_PLACEMENT_VALUE = "Recapdlg Position";

// Messages.
constexpr LONG MESSAGE_RECAP_TITLE = 55051;
constexpr LONG MESSAGE_RECAP_CAPTION = 55052;
constexpr LONG MESSAGE_RECAP_PRINT_TIP = 55053;
constexpr LONG MESSAGE_RECAP_CANCEL_TIP = 55054;
constexpr LONG MESSAGE_RECAP_OK = 55055;
constexpr LONG MESSAGE_RECAP_NOT_FOUND = 55056;
constexpr LONG MESSAGE_RECAP_WRONG_KIND = 55057;
constexpr LONG MESSAGE_RECAP_FORM = 55058;
constexpr LONG MESSAGE_RECAP_VERB_OBJECTS = 55059;
constexpr LONG MESSAGE_RECAP_PAGE = 55060;
constexpr LONG MESSAGE_RECAP_FORM_TITLE = 55061;
constexpr LONG MESSAGE_RECAP_ELEMENT_COUNT = 55062;
constexpr LONG MESSAGE_RECAP_ELEMENTS = 55063;
constexpr LONG MESSAGE_RECAP_PROPERTIES = 55064;
constexpr LONG MESSAGE_RECAP_ELEMENT_NAME = 55065;
constexpr LONG MESSAGE_RECAP_ELEMENT_KIND = 55066;
constexpr LONG MESSAGE_RECAP_FORM_OBJECTS = 55067;
constexpr LONG MESSAGE_RECAP_FORM_VERBS = 55068;
constexpr LONG MESSAGE_RECAP_NAME_TIP = 55069;

class CRecapDlg : public CDialog {
public:
    // `modal` for a recap run with DoModal (the START window's); otherwise the window, when made with
    // Create, is modeless and deletes its object when it is destroyed.
    explicit CRecapDlg(bool modal = false);

    // Recaps the name in the edit into the text; the Print button and the recent items follow the outcome.
    void ShowRecap();
    // Fill the text with the recap of the verb or file at `position`: 1 shown, 0 not shown.
    int ShowVerbRecap(DWORD position);
    int ShowFileRecap(DWORD position);
    // Forms have no recap on screen: warning 55058, and 0.
    int ShowFormRecap(DWORD position);

    // Printed recaps (no window needed). A verb or file recap and a form recap give the vocab when the
    // page and the document were ended, else nullptr; an element recap 1, or 0 when the job could not start
    // or end.
    FileHandle* PrintVerbRecap(FileHandle* vocab, DWORD position);
    FileHandle* PrintFormRecap(FileHandle* vocab, DWORD position);
    int PrintElementRecap(FileHandle* vocab, DWORD formPosition, DWORD elementIndex);
    void PrintEventVerb(FileHandle* vocab, VocabItem* form, DWORD verbPosition);
    void PrintObjectLine(FileHandle* vocab, VocabItem* item, DWORD index, bool isForm);
    void PrintFileDescription(VocabItem* item);

    // The name as last recapped (ANSI) and its OEM copy.
    std::string m_strRecapName;
    std::string m_strRecapNameOem;
    // The code walker's state word.
    DWORD m_walkerState = 0;
    bool m_modal;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnPrint();
    void OnSize(UINT type, int cx, int cy);
    void OnNameChange();
    BOOL OnHelpInfo(HELPINFO* info);

private:
    // Searches the OEM name: the record position and kind word, false when the vocab has no such item.
    bool FindRecapItem(DWORD* position, DWORD* kindWord);
    // Puts a recap's text (lines ending in "\n") into the text control.
    void ShowText(const std::string& text);
    // The end of a recap, shown (Print on, the name at the top of the recent items) or not.
    void FinishRecap(bool shown);
    // The title and running header and footer of a printed recap.
    void StartRecapPage(const std::string& name);
    // Ends the page and document and releases the printer: true when the page and document were ended.
    bool EndRecapJob();
    void PrintPropertyRows(const DWORD* numbers, const struct PropertyValue* values, DWORD count);
    void PrintListing(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD count);

    CRichEditCtrl m_text;
    CEdit m_name;
    CButton m_ok;
    CButton m_cancel;
    CButton m_print;
    CToolTipCtrl m_tips;
    CBitmap m_okBitmap;
    CBitmap m_cancelBitmap;
    CBitmap m_printBitmap;

    DECLARE_MESSAGE_MAP()
};
