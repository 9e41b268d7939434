/*
 * One dialog serves three jobs, chosen by m_nMode: listing the uses of a word, deleting an item
 * that has none, and removing an element from a form. OnInitDialog lays out the controls for the
 * mode, and OnOK starts the work. The first two go through TraceItem; the third goes through
 * TraceInForm, once as a search on opening and again on OK to apply the removal. The searches run
 * in CItemTrace, kept in m_trace, and OnPrint prints the lines they left in the list box along
 * with the names saved at the search.
 */
#include "tools/trace/trace_dlg.h"

#include <cstdio>

#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "core/util/helper.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "platform/framework/message_map.h"
#include "runtime/print/printer.h"
#include "tools/host/tool_host.h"
#include "tools/textdlg/text_dialogs.h"
#include "tools/vocabmark/vocab_walk.h"

namespace {

constexpr UINT kNameLimit = 31;
constexpr UINT kCancelPicture = 257;
constexpr UINT kPrintPicture = 261;
// The OK pictures: a trace, and a forget or an element's removal.
constexpr UINT kTracePicture = 141;
constexpr UINT kRemovePicture = 142;
constexpr DWORD kHelpTrace = 1203;
constexpr DWORD kHelpForget = 1204;
constexpr LONG kEditorOpen = 51109;
constexpr const char* kErrorCaption = "Ostrel - Error";

std::string count_text(size_t count) {
    char text[16];
    // Same padding as the counts in the list: 7 becomes four spaces and "7".
    std::snprintf(text, sizeof text, "% 5i", int(count));
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CTraceDlg, CDialog)
ON_BN_CLICKED(IDC_TRACE_PRINT, OnPrint)
ON_EN_UPDATE(IDC_TRACE_NAME, OnNameUpdate)
ON_EN_CHANGE(IDC_TRACE_NAME, OnNameChange)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CTraceDlg::CTraceDlg(CWnd* parent) : CDialog(IDD_TRACE, parent) {}

BOOL CTraceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CMessageFile messages;
    text_dialog_set_picture(this, IDCANCEL, &m_cancelPicture, kCancelPicture);
    text_dialog_set_picture(this, IDC_TRACE_PRINT, &m_printPicture, kPrintPicture);
    text_dialog_set_picture(this, IDOK, &m_okPicture,
                            m_nMode == TRACE_MODE_TRACE ? kTracePicture : kRemovePicture);
    SendDlgItemMessage(IDC_TRACE_NAME, EM_LIMITTEXT, kNameLimit);
    SendDlgItemMessage(IDC_TRACE_FROM, EM_LIMITTEXT, kNameLimit);
    SendDlgItemMessage(IDC_TRACE_TO, EM_LIMITTEXT, kNameLimit);
    int tabStops[] = {25, 160};
    SendDlgItemMessage(IDC_TRACE_LIST, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(tabStops));
    // Printing is possible only once a search has filled the list.
    GetDlgItem(IDC_TRACE_PRINT)->EnableWindow(FALSE);

    // The mode must be set before the dialog opens, and in element mode m_elementName and
    // m_formName too, since the layout and the first search depend on them.
    const bool trace = m_nMode == TRACE_MODE_TRACE, element = m_nMode == TRACE_MODE_ELEMENT;
    SetWindowText(messages.LoadText(trace ? 55101 : element ? 55114 : 55102).c_str());
    SetDlgItemText(190, messages.LoadText(trace ? 55105 : element ? 55115 : 55106).c_str());
    // Each mode has its own source for the name proposed. In element mode it is fixed, so the
    // field is disabled below.
    std::string name = trace     ? tool_host().AlterBarItem()
                       : element ? m_elementName
                                 : tool_host().LastListedItem();
    SetDlgItemText(IDC_TRACE_NAME, name.c_str());
    GetDlgItem(IDC_TRACE_NAME)->EnableWindow(element ? FALSE : TRUE);
    // A range makes sense only for a trace; a forget always searches the whole vocab.
    for (int control : {192, 196, 197, IDC_TRACE_FROM, IDC_TRACE_TO})
        GetDlgItem(control)->ShowWindow(trace ? SW_SHOW : SW_HIDE);
    if (trace) {
        SetDlgItemText(192, messages.LoadText(55103).c_str());
        SetDlgItemText(196, messages.LoadText(55107).c_str());
        SetDlgItemText(197, messages.LoadText(55108).c_str());
        SetDlgItemText(IDC_TRACE_FROM, "");
        SetDlgItemText(IDC_TRACE_TO, "");
    }
    SetDlgItemText(IDC_TRACE_RESULT, "");
    GetDlgItem(IDC_TRACE_STATUS)->ShowWindow(trace ? SW_HIDE : SW_SHOW);
    SetDlgItemText(IDC_TRACE_STATUS, "");
    GetDlgItem(IDC_TRACE_FORM_NAME)->ShowWindow(element ? SW_SHOW : SW_HIDE);
    if (element) SetDlgItemText(IDC_TRACE_FORM_NAME, m_formName.c_str());
    SetDlgItemText(IDOK, messages.LoadText(trace ? 55110 : 55113).c_str());
    SetDlgItemText(191, messages.LoadText(55109).c_str());
    // The uses of the element are listed at once, before OK can remove it. On success TraceInForm
    // sets the OK button itself; a refusal leaves nothing to remove, so OK is disabled here.
    if (element && !TraceInForm(0)) GetDlgItem(IDOK)->EnableWindow(FALSE);
    return TRUE;
}

std::string CTraceDlg::DlgText(int control) {
    CString text;
    GetDlgItemText(control, text);
    return static_cast<LPCSTR>(text);
}

void CTraceDlg::ShowError(LONG message) {
    message_box_service().Show(kErrorCaption, CMessageFile().LoadText(message), BOX_OK | BOX_ICON_WARNING);
}

// Replaces the former list. The number shown counts the items with uses, not the uses: two items
// with 2 and 5 uses give 2.
void CTraceDlg::ShowLines(const CItemTrace& trace) {
    SendDlgItemMessage(IDC_TRACE_LIST, LB_RESETCONTENT, 0, 0);
    for (const std::string& line : trace.m_lines)
        SendDlgItemMessage(IDC_TRACE_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    SetDlgItemText(IDC_TRACE_RESULT,
                   (CMessageFile().LoadText(55124) + count_text(trace.m_lines.size())).c_str());
}

// Returns 1 when the search has run, even if it found nothing, and 0 after a refusal. With
// `forget` set, an item without uses is deleted at the end.
int CTraceDlg::TraceItem(int forget) {
    GetDlgItem(IDC_TRACE_PRINT)->EnableWindow(FALSE);
    SendDlgItemMessage(IDC_TRACE_LIST, LB_RESETCONTENT, 0, 0);
    // The texts are kept as they stand at the search, so that OnPrint heads the list with the
    // names it belongs to, even if the fields are edited later.
    m_typedName = DlgText(IDC_TRACE_NAME);
    m_fromText = DlgText(IDC_TRACE_FROM);
    m_toText = DlgText(IDC_TRACE_TO);
    // OnNameUpdate compares against this name to tell whether the list still fits the field.
    m_searchedName = m_typedName;
    const std::string oemName = to_oem(AnsiText(m_typedName)).Bytes();
    FileHandle* vocab = vocab_handle();
    m_trace = std::make_unique<CItemTrace>(vocab);
    if (!ClassifyWord(vocab, oemName, &m_trace->m_word)) {
        ShowError(55121);
        // A name the vocab does not know is also dropped from the recent items.
        tool_host().RemoveRecentItem(m_typedName);
        return 0;
    }
    const DWORD kind = item_kind(m_trace->m_word.kind);
    // Only the program's own verbs, nouns, files and forms can be forgotten. Event verbs are
    // refused here, since they are deleted together with their form or element.
    if (forget && (!m_trace->m_word.item || item_is_event_verb(m_trace->m_word.kind) ||
                   (kind != ITEM_USER_VERB && kind != ITEM_USER_NOUN && kind != ITEM_USER_FILE &&
                    kind != ITEM_USER_FORM))) {
        ShowError(55122);
        return 0;
    }
    BeginWaitCursor();
    m_trace->m_listFormName = true;
    // Empty bounds mean the whole vocab: a forget must see each possible use, because a single one
    // outside a range would be left pointing at a deleted item.
    m_trace->Scan(forget ? "" : to_oem(AnsiText(m_fromText)).Bytes(),
                  forget ? "" : to_oem(AnsiText(m_toText)).Bytes());
    ShowLines(*m_trace);
    const bool used = !m_trace->m_lines.empty();
    if (!forget) {
        GetDlgItem(IDC_TRACE_PRINT)->EnableWindow(used ? TRUE : FALSE);
    } else if (used) {
        GetDlgItem(IDC_TRACE_PRINT)->EnableWindow(TRUE);
        SetDlgItemText(IDC_TRACE_STATUS, CMessageFile().LoadText(55126).c_str());
    } else {
        // Reached only with an empty list, as Forget itself does not look for uses.
        m_trace->Forget(oemName);
        tool_host().RemoveRecentItem(m_typedName);
        SetDlgItemText(IDC_TRACE_STATUS, CMessageFile().LoadText(55125).c_str());
    }
    GetDlgItem(IDOK)->EnableWindow(TRUE);
    EndWaitCursor();
    return 1;
}

// With `apply` 0 it lists the uses and sets the buttons. With 1 it changes the records of the
// event verbs and leaves the form itself to OnOK. Returns 0 after a refusal, which has been shown
// by then.
int CTraceDlg::TraceInForm(int apply) {
    SendDlgItemMessage(IDC_TRACE_LIST, LB_RESETCONTENT, 0, 0);
    m_typedName = m_elementName;
    if (!m_trace) m_trace = std::make_unique<CItemTrace>(vocab_handle());
    // All lines concern the same form, whose name the dialog already shows.
    m_trace->m_listFormName = false;
    const int refusal = m_trace->TraceInForm(to_oem(AnsiText(m_formName)).Bytes(),
                                             to_oem(AnsiText(m_elementName)).Bytes(), apply != 0);
    if (refusal == TRACE_NOT_A_FORM) {
        message_box_service().Show(std::string(), "The formname is not a form ", BOX_OK | BOX_ICON_ERROR);
        return 0;
    }
    // Any other nonzero result is itself the number of the message to show.
    if (refusal != 0) {
        ShowError(refusal);
        return 0;
    }
    if (!apply) {
        ShowLines(*m_trace);
        const bool used = !m_trace->m_lines.empty();
        GetDlgItem(IDC_TRACE_PRINT)->EnableWindow(used ? TRUE : FALSE);
        if (used) SetDlgItemText(IDC_TRACE_STATUS, CMessageFile().LoadText(55130).c_str());
        // This is the guard of the removal: OK is enabled only when no other event verb of the
        // form uses the element.
        GetDlgItem(IDOK)->EnableWindow(used ? FALSE : TRUE);
    }
    return 1;
}

void CTraceDlg::OnOK() {
    // A trace only reads, so it may run while the editor is open; the other two modes rewrite or
    // delete items and are refused.
    if (m_nMode != TRACE_MODE_TRACE && tool_host().EditorActive()) {
        CMessageFile().ShowInformation(kEditorOpen);
        return;
    }
    if (m_nMode == TRACE_MODE_TRACE) {
        TraceItem(0);
    } else if (m_nMode == TRACE_MODE_FORGET) {
        TraceItem(1);
    } else if (m_nMode == TRACE_MODE_ELEMENT) {
        // The order matters: TraceInForm deletes and renumbers the event verbs and reads the form
        // again, and the form packed below must be that fresh copy. After a refusal nothing may be
        // packed.
        if (!TraceInForm(1)) return;
        PackFormItemWithoutElement(vocab_handle(), m_trace->m_formAddress, m_trace->m_form.get(),
                                   m_trace->m_elementIndex);
        SetDlgItemText(IDC_TRACE_STATUS, CMessageFile().LoadText(55116).c_str());
        m_bRemoved = 1;
        // The element is gone, so a second OK would have nothing to remove; the dialog stays open
        // until Cancel.
        GetDlgItem(IDOK)->EnableWindow(FALSE);
    }
}

void CTraceDlg::OnCancel() {
    m_trace.reset();
    EndDialog(IDCANCEL);
}

void CTraceDlg::OnNameUpdate() {
    // Once the name differs from the one searched, the results no longer belong to it and are
    // cleared. After a search for ORDER, typing an S empties the list, and deleting the S does not
    // bring it back.
    if (DlgText(IDC_TRACE_NAME) == m_searchedName) return;
    SendDlgItemMessage(IDC_TRACE_LIST, LB_RESETCONTENT, 0, 0);
    SetDlgItemText(IDC_TRACE_RESULT, "");
    SetDlgItemText(IDC_TRACE_STATUS, "");
}

void CTraceDlg::OnNameChange() {
    CHelper().UpperCaseEdit(this, IDC_TRACE_NAME);
}

void CTraceDlg::OnPrint() {
    CMessageFile messages;
    CPrinter& printer = app_printer();
    // A nonzero result means that printing did not start; it returns before the dialog is
    // disabled, so there is nothing to undo.
    if (printer.StartPrinting(messages.LoadText(55132), PRINT_START_DIALOG) != 0) return;
    // Keeps the list and the fields from being changed while they are printed; each path from here
    // on reaches EnableWindow(TRUE).
    EnableWindow(FALSE);
    const auto line = [&](const std::string& width, const std::string& text) {
        printer.PrintText(width, text, 0);
    };
    if (m_nMode == TRACE_MODE_TRACE) {
        printer.PrintTitle("Trace occurrencies of " + m_typedName);
        printer.SelectBoldFont();
        if (!m_fromText.empty()) {
            line("20", messages.LoadText(55107));
            line("140", m_fromText);
            line("0", "");
        }
        if (!m_toText.empty()) {
            line("20", messages.LoadText(55108));
            line("140", m_toText);
            line("0", "");
        }
        // Sets the bounds apart from the list, when at least one was printed.
        if (!m_fromText.empty() || !m_toText.empty()) line("0", "");
    } else if (m_nMode == TRACE_MODE_FORGET) {
        printer.PrintTitle("Forget the item " + m_typedName);
    } else {
        line("0", messages.LoadText(55118));
        line("0", "");
        line("0", messages.LoadText(55119) + m_elementName);
        line("0", messages.LoadText(55120) + m_formName);
        line("0", "");
    }
    printer.SelectListFont();
    // The lines are taken from the list box rather than from m_trace, so the printout matches what
    // is on screen.
    const int count = int(SendDlgItemMessage(IDC_TRACE_LIST, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[512] = {};
        SendDlgItemMessage(IDC_TRACE_LIST, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        const std::string entry = text;
        // Splits a line into two columns at the tab: a count of 3, a tab and ORDER give the count
        // in the first and ORDER in the second. Without a tab, substr takes the whole entry and
        // the second column stays empty.
        const size_t tab = entry.find('\t');
        line("20", entry.substr(0, tab));
        line("140", tab == std::string::npos ? "" : entry.substr(tab + 1));
        line("0", "");
    }
    line("0", "");
    line("0", messages.LoadText(55117) + count_text(size_t(count)));
    // The document is ended only when its last page was ended without an error, while EndPrinting
    // follows in either case.
    if (printer.EndPage() > 0) printer.EndDoc();
    printer.EndPrinting();
    EnableWindow(TRUE);
}

BOOL CTraceDlg::OnHelpInfo(HELPINFO* info) {
    // The removal of an element shares the help topic of the forget.
    text_dialog_show_help(this, info, m_nMode == TRACE_MODE_TRACE ? kHelpTrace : kHelpForget);
    return CDialog::OnHelpInfo(info);
}
