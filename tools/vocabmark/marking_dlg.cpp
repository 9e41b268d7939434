/*
 * Shows a vocab's records in a list box and turns selected lines into marks written in those
 * records, with three counters beside the list. A derived dialog supplies the vocab through
 * ListedVocab and calls InitMarkingControls while it opens, which leaves marking and OK disabled.
 * InitializeList then writes the starting marks, sets the progress range and enables the kind
 * radios. After that OnMarkVocab marks through the record address kept with each line, and
 * RefreshList rebuilds lines and counters from the records. Both listing passes filter by
 * m_listKind, so it has to be set before they run.
 */
#include "tools/vocabmark/marking_dlg.h"

#include <vector>

#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/vocab/item_references.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "platform/controls/progress_bar.h"
#include "platform/framework/message_map.h"
#include "tools/host/tool_host.h"
#include "tools/vocabmark/vocab_walk.h"

namespace {

constexpr int kListTabStop = 20;
constexpr int kMostSelected = 16384;
constexpr LONG kEditorOpen = 51109;
constexpr LONG kRepeatedListing = 55830;

} // namespace

BEGIN_MESSAGE_MAP(CMarkingDlg, CDialog)
ON_BN_CLICKED(440, OnForms)
ON_BN_CLICKED(441, OnVerbs)
ON_BN_CLICKED(442, OnFiles)
ON_BN_CLICKED(443, OnNouns)
ON_BN_CLICKED(444, OnAll)
ON_BN_CLICKED(IDC_MARK_VOCAB, OnMarkVocab)
END_MESSAGE_MAP()

CMarkingDlg::CMarkingDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

// Needs the controls to exist, so the derived dialogs call it after the base OnInitDialog.
void CMarkingDlg::InitMarkingControls(LONG status) {
    CMessageFile messages;
    const struct {
        int control;
        LONG message;
    } texts[] = {{440, 55809},
                 {441, 55810},
                 {442, 55811},
                 {443, 55812},
                 {444, 55813},
                 {IDC_MARK_INITIALIZE, 55805},
                 {IDC_MARK_VOCAB, 55819},
                 {IDCANCEL, 55821}};
    for (const auto& t : texts)
        SetDlgItemText(t.control, messages.LoadText(t.message).c_str());
    const int labels[] = {IDC_MARK_TOTAL, IDC_MARK_UNMARKED, IDC_MARK_MARKED};
    // The index ties three things together: 0 is the total (message 55822), 1 the unmarked
    // (55823), 2 the marked items (55824). WriteLabels uses the same order; the question mark
    // stands until it has numbers to show.
    for (int i = 0; i < 3; ++i) {
        m_labelTexts[i] = messages.LoadText(55822 + i);
        SetDlgItemText(labels[i], (m_labelTexts[i] + "?").c_str());
    }
    EnableListKinds(FALSE);
    CheckRadioButton(IDC_MARK_FORMS, IDC_MARK_ALL, IDC_MARK_FORMS);
    // Must agree with the radio checked above: 24 is the kind that OnForms passes.
    m_listKind = m_previousKind = 24;
    GetDlgItem(IDC_MARK_VOCAB)->EnableWindow(FALSE);
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    // With a count of 1 the list box repeats this one distance for its tab stops. AddLine puts a
    // tab between the mark text and the name, so the names line up.
    int tabStop = kListTabStop;
    SendDlgItemMessage(IDC_MARK_LIST, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
    // Has to be read before the next line replaces the text; RestoreStatus puts it back when the
    // dialog is cancelled.
    m_savedStatus = tool_host().StatusText();
    tool_host().SetStatusText(messages.GetText(status));
}

// Relies on the group box and the five radios having consecutive ids, 439 to 444.
void CMarkingDlg::EnableListKinds(BOOL enable) {
    for (int control = IDC_MARK_LIST_GROUP; control <= IDC_MARK_ALL; ++control)
        GetDlgItem(control)->EnableWindow(enable);
}

bool CMarkingDlg::RefusedWhileEditing() {
    if (!tool_host().EditorActive()) return false;
    CMessageFile().ShowInformation(kEditorOpen);
    return true;
}

void CMarkingDlg::RestoreStatus() {
    tool_host().SetStatusText(m_savedStatus);
}

void CMarkingDlg::AddLine(const ListedItem& item, const std::string& markText) {
    // The name is cut at its first zero byte; without one, find gives npos and substr keeps the
    // whole name. Names are stored in the OEM code page and converted for the list box.
    const std::string line =
        markText + "\t" + to_ansi(OemText(item.name.substr(0, item.name.find('\0')))).Bytes();
    const LRESULT index =
        SendDlgItemMessage(IDC_MARK_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    // The record address travels with the line, so OnMarkVocab can find the record whatever the
    // line's position or text.
    SendDlgItemMessage(IDC_MARK_LIST, LB_SETITEMDATA, WPARAM(index), LPARAM(item.address));
}

void CMarkingDlg::WriteLabels() {
    CConvert convert;
    SetDlgItemText(IDC_MARK_TOTAL, (m_labelTexts[0] + convert.IntToText(int(m_total))).c_str());
    SetDlgItemText(IDC_MARK_UNMARKED, (m_labelTexts[1] + convert.IntToText(int(m_unmarked))).c_str());
    SetDlgItemText(IDC_MARK_MARKED, (m_labelTexts[2] + convert.IntToText(int(m_marked))).c_str());
}

// Reads the marks afresh from the records, because marking one item can also mark items that were
// not selected. The selection is lost with the old lines.
void CMarkingDlg::RefreshList() {
    BeginWaitCursor();
    CMessageFile messages;
    const std::string unmarkedText = messages.LoadText(55831), markedText = messages.LoadText(55832);
    m_total = m_unmarked = m_marked = 0;
    SendDlgItemMessage(IDC_MARK_LIST, LB_RESETCONTENT, 0, 0);
    const bool sound = ListVocabItems(ListedVocab(), [&](const ListedItem& item) {
        ++m_total;
        SendDlgItemMessage(IDC_MARK_PROGRESS, PBM_SETPOS, WPARAM(m_total), 0);
        const bool marked = item_is_marked(item.kindWord);
        ++(marked ? m_marked : m_unmarked);
        // Event verbs and items of other kinds are counted above but get no line, so the counters
        // cover the whole vocab. With 10 items, 3 of them marked and 2 event verbs, the labels say
        // 10, 7 and 3 while the unfiltered list has 8 lines.
        if (item_is_event_verb(item.kindWord)) return true;
        if (m_listKind != MARK_LIST_ALL && DWORD(m_listKind) != item_kind(item.kindWord)) return true;
        AddLine(item, marked ? markedText : unmarkedText);
        return true;
    });
    if (!sound) messages.ShowWarning(kRepeatedListing);
    WriteLabels();
    SendDlgItemMessage(IDC_MARK_PROGRESS, PBM_SETPOS, 0, 0);
    EndWaitCursor();
}

// The marks are written during the same pass that fills the list. The progress range set here also
// serves the later passes, which send positions only.
bool CMarkingDlg::InitializeList(DWORD marks, bool markTexts) {
    BeginWaitCursor();
    CMessageFile messages;
    FileHandle* vocab = ListedVocab();
    SendDlgItemMessage(IDC_MARK_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, WORD(GetVocabRecordCount(vocab))));
    m_total = m_unmarked = m_marked = 0;
    SendDlgItemMessage(IDC_MARK_LIST, LB_RESETCONTENT, 0, 0);
    const std::string text = markTexts ? messages.LoadText(marks ? 55832 : 55831) : " ";
    const bool sound = ListVocabItems(vocab, [&](const ListedItem& item) {
        ++m_total;
        SendDlgItemMessage(IDC_MARK_PROGRESS, PBM_SETPOS, WPARAM(m_total), 0);
        // The mark bits are compared as a group, so a record is written only when its marks differ
        // from the wanted ones.
        if ((item.kindWord & ITEM_MARK_BITS) != marks) SetItemMarks(vocab, item.address, marks);
        ++(marks ? m_marked : m_unmarked);
        if (item_is_event_verb(item.kindWord)) return true;
        if (m_listKind != MARK_LIST_ALL && DWORD(m_listKind) != item_kind(item.kindWord)) return true;
        AddLine(item, text);
        return true;
    });
    // The Initialize button is still enabled on this path and the kind radios still disabled, so
    // the step can be repeated. The wait cursor ends before the box appears.
    if (!sound) {
        EndWaitCursor();
        messages.ShowWarning(kRepeatedListing);
        return false;
    }
    WriteLabels();
    GetDlgItem(IDC_MARK_INITIALIZE)->EnableWindow(FALSE);
    EnableListKinds(TRUE);
    SendDlgItemMessage(IDC_MARK_PROGRESS, PBM_SETPOS, 0, 0);
    tool_host().SetStatusText(messages.GetText(55833));
    EndWaitCursor();
    return true;
}

// Also runs for the Yes answer in OnListKindChanged; m_listKind then already holds the new kind,
// so the refresh shows that list.
void CMarkingDlg::OnMarkVocab() {
    BeginWaitCursor();
    std::vector<int> selected(kMostSelected);
    const int count = int(SendDlgItemMessage(IDC_MARK_LIST, LB_GETSELITEMS, kMostSelected,
                                             reinterpret_cast<LPARAM>(selected.data())));
    // The line numbers are already copied, so clearing the selection does not lose them.
    SendDlgItemMessage(IDC_MARK_LIST, LB_SETSEL, FALSE, -1);
    for (int i = 0; i < count; ++i) {
        const DWORD address =
            DWORD(SendDlgItemMessage(IDC_MARK_LIST, LB_GETITEMDATA, WPARAM(selected[i]), 0));
        WalkItemReferences(ListedVocab(), address);
    }
    // The rebuild has to wait until the loop is done, since it removes the lines whose addresses
    // the loop reads. A list box error comes back as a negative count and skips both the loop and
    // the refresh.
    if (count > 0) RefreshList();
    if (m_marked > 0) GetDlgItem(IDOK)->EnableWindow(TRUE);
    EndWaitCursor();
}

// The new kind is stored before the question, because both the refresh and the marking filter by
// it; the cancel branch has to undo that. Clicking the radio already chosen changes nothing.
void CMarkingDlg::OnListKindChanged(int kind) {
    m_previousKind = m_listKind;
    m_listKind = kind;
    if (m_previousKind == kind) return;
    if (SendDlgItemMessage(IDC_MARK_LIST, LB_GETSELCOUNT, 0, 0) <= 0) {
        RefreshList();
        return;
    }
    CMessageFile messages;
    switch (message_box_service().Show(messages.LoadText(m_questionCaption), messages.LoadText(55837),
                                       BOX_YES_NO_CANCEL | BOX_ICON_ERROR)) {
    case BOX_RESULT_YES:
        OnMarkVocab();
        break;
    case BOX_RESULT_NO:
        RefreshList();
        break;
    // Cancel keeps the selection and the old lines: the radio goes back to the previous kind and
    // m_listKind follows it, so the filter and the display agree again.
    default: {
        const auto radio = [](int listKind) {
            switch (listKind) {
            case 11:
                return 441;
            case 13:
                return 442;
            case 12:
                return 443;
            case MARK_LIST_ALL:
                return 444;
            default:
                return 440;
            }
        };
        CheckRadioButton(IDC_MARK_FORMS, IDC_MARK_ALL, radio(m_previousKind));
        m_listKind = m_previousKind;
    }
    }
}

void CMarkingDlg::OnForms() {
    OnListKindChanged(24);
}
void CMarkingDlg::OnVerbs() {
    OnListKindChanged(11);
}
void CMarkingDlg::OnFiles() {
    OnListKindChanged(13);
}
void CMarkingDlg::OnNouns() {
    OnListKindChanged(12);
}
void CMarkingDlg::OnAll() {
    OnListKindChanged(MARK_LIST_ALL);
}
