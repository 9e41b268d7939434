/*
 * Lets the user pick a form or verb by name and hands the name back to the caller. Opening the
 * dialog loads the last kind and both last names from the settings file, and the name box then
 * offers the one that fits the selected radio button. Dropping the box down replaces that single
 * entry with names read from the vocab's kind index. Run checks the text, saves it under its kind
 * and closes the dialog. The radio index decides at each step which kind, remembered name and
 * settings key are used.
 */
#include "tools/utilities/vocab_run_dlg.h"

#include <algorithm>
#include <cctype>

#include "core/base/message_box.h"
#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "core/util/helper.h"
#include "core/util/utilities.h"
#include "core/values/scoped_cell.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "platform/framework/ddx.h"
#include "platform/framework/message_map.h"
#include "platform/framework/winapp.h"
#include "tools/host/tool_host.h"
#include "tools/utilities/utility_texts.h"
#include "tools/utilities/vocab_listing.h"
#include "tools/utilities/wait_cursor.h"

namespace {} // namespace

BEGIN_MESSAGE_MAP(CVocabRunDlg, CDialog)
ON_BN_CLICKED(IDC_RUN_RUN, OnOK)
ON_CBN_DROPDOWN(IDC_RUN_NAME, OnDropDown)
ON_BN_CLICKED(IDC_RUN_FORMS, OnForms)
ON_BN_CLICKED(IDC_RUN_VERBS, OnVerbs)
ON_WM_PAINT()
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CVocabRunDlg::CVocabRunDlg(CWnd* parent) : CDialog(IDD_VOCAB_RUN, parent) {}

void CVocabRunDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    // The combo box is attached first, then its text is exchanged through the same control ID. The
    // length check must directly follow the text exchange, as it applies to the control handled
    // last. Over 31 characters, UpdateData fails on saving.
    DDX_Control(dx, IDC_RUN_NAME, m_name);
    DDX_Radio(dx, IDC_RUN_FORMS, m_nKind);
    DDX_Text(dx, IDC_RUN_NAME, m_strName);
    DDV_MaxChars(dx, m_strName, VOCAB_RUN_NAME_MAX);
}

BOOL CVocabRunDlg::OnInitDialog() {
    // The base call runs the first data exchange, which attaches m_name; OfferLastRun needs that.
    CDialog::OnInitDialog();
    m_upperCase = g_app_settings.lowerToUpper;
    m_listMaximum = tool_host().ListMaximum();
    CMessageFile messages;
    SetWindowText(messages.LoadText(55001).c_str());
    SetDlgItemText(IDC_RUN_RUN, messages.LoadText(55002).c_str());
    SetDlgItemText(IDC_RUN_FORMS, messages.LoadText(55003).c_str());
    SetDlgItemText(IDC_RUN_VERBS, messages.LoadText(55004).c_str());
    SetDlgItemText(IDC_RUN_GROUP, messages.LoadText(55005).c_str());
    SetDlgItemText(IDCANCEL, messages.LoadText(55006).c_str());

    CUtilities utilities;
    const std::string settings = tool_host().SettingsPath();
    // "verb" starts on Verbs; "form", an empty value and anything else on Forms.
    m_nKind = ascii_lower(utilities.GetKeyValue(KEY_LAST_RUN_TYPE, "", settings)) == "verb" ? 1 : 0;
    m_lastVerb = utilities.GetKeyValue(KEY_LAST_VERB_RUN, "", settings);
    m_lastForm = utilities.GetKeyValue(KEY_LAST_FORM_RUN, "", settings);
    OfferLastRun();
    return TRUE;
}

void CVocabRunDlg::OfferLastRun() {
    // Expects m_nKind and both remembered names to be set. With nothing remembered, the list gets
    // one empty entry.
    const std::string& last = m_nKind == 1 ? m_lastVerb : m_lastForm;
    m_name.ResetContent();
    m_name.AddString(last.c_str());
    m_strName = last.c_str();
    UpdateData(FALSE);
    m_name.SetCurSel(0);
}

void CVocabRunDlg::OnDropDown() {
    // Fetches the radio choice before the list is cleared, since the kind to list depends on it.
    UpdateData(TRUE);
    m_name.ResetContent();
    ScopedWaitCursor wait;
    const DWORD kind = m_nKind == 1 ? ITEM_USER_VERB : ITEM_USER_FORM;
    FileHandle* vocab = vocab_handle();
    ScopedCell running;
    const char prefix = char(kind);
    // A key of just the kind byte sorts before the names of that kind, so the walk begins at the
    // first of them.
    value_set_text(running.get(), &prefix, 1);
    DWORD command = VocabListFirstCommand(), position = 0, kindWord = 0;
    int added = 0;
    // The conditions end the walk rather than skip an entry: the first item of another kind, or an
    // event verb, finishes the list. Without an open vocab the list stays empty.
    while (vocab && VocabListNext(vocab, running.get(), &command, VOCAB_INDEX_KIND, &position, &kindWord) &&
           item_kind(kindWord) == kind && !item_is_event_verb(kindWord)) {
        // Leaves out the kind byte; the text is then cut at its first zero byte.
        const std::string key(running.get()->buffer + 1, running.get()->length - 1);
        // A negative result means that the box could not take the entry. The wait cursor is
        // released first so that the message appears with the normal arrow, and the names already
        // added remain.
        if (m_name.AddString(to_ansi(OemText(key.substr(0, key.find('\0')))).Bytes().c_str()) < 0) {
            wait.Release();
            plain_message_box("Error adding items to the combo.  Reached memory limit");
            return;
        }
        // With a maximum of 100, the warning comes right after the 100th name is added, whether or
        // not more follow.
        if (++added >= m_listMaximum) {
            CMessageFile().ShowWarning(MESSAGE_LIST_LIMIT);
            break;
        }
    }
}

void CVocabRunDlg::OnForms() {
    // The index is set by hand because OfferLastRun writes the members back to the controls. Text
    // typed before the switch is replaced by the remembered form.
    m_nKind = 0;
    OfferLastRun();
}

void CVocabRunDlg::OnVerbs() {
    m_nKind = 1;
    OfferLastRun();
}

void CVocabRunDlg::OnOK() {
    // A failed length check keeps the dialog open with nothing saved.
    if (!UpdateData(TRUE)) return;
    std::string name = static_cast<LPCSTR>(m_strName);
    // Upper-casing comes before the name is stored, so the settings file and m_runName hold the
    // same spelling.
    if (m_upperCase) name = ansi_upper(name);
    CUtilities utilities;
    const std::string settings = tool_host().SettingsPath();
    // Only the chosen kind's name is overwritten, so the other kind keeps its own last run. The
    // type is saved capitalised and lower-cased again when read.
    if (m_nKind == 1) {
        m_lastVerb = name;
        utilities.SetKeyValue(KEY_LAST_RUN_TYPE, "Verb", "", settings);
        utilities.SetKeyValue(KEY_LAST_VERB_RUN, name, "", settings);
    } else {
        m_lastForm = name;
        utilities.SetKeyValue(KEY_LAST_RUN_TYPE, "Form", "", settings);
        utilities.SetKeyValue(KEY_LAST_FORM_RUN, name, "", settings);
    }
    m_runName = name;
    EndDialog(IDOK);
}

void CVocabRunDlg::OnPaint() {
    // Default painting goes first so that the bitmap is drawn over it.
    CWnd::OnPaint();
    CHelper().DrawBitmap(this, 45, 45, 32, 32, IDB_VOCAB_RUN);
}

BOOL CVocabRunDlg::OnHelpInfo(HELPINFO* info) {
    show_utility_help(m_hWnd, info, VOCAB_RUN_HELP_CONTEXT);
    return CDialog::OnHelpInfo(info);
}
