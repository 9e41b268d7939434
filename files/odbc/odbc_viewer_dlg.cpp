#include "files/odbc/odbc_viewer_dlg.h"

#include "core/messages/message_file.h"
#include "core/util/utilities.h"
#include "files/dialogs/dialog_support.h"
#include "files/odbc/bulk_recordset.h"
#include "files/odbc/connect_string.h"
#include "files/odbc/dynamic_sets.h"
#include "files/odbc/odbc_link.h"
#include "files/odbc/view_data_dlg.h"
#include "platform/base/codepage.h"
#include "platform/framework/message_map.h"
#include "tools/host/tool_host.h"
#include "tools/utilities/utility_texts.h"

namespace {

constexpr LONG kCaptionMessage = 56520;
constexpr LONG kSearchStatusMessage = 56529;
constexpr LONG kConnectStatusMessage = 56530;
constexpr LONG kNoConnectionMessage = 56531;
constexpr LONG kNoTableMessage = 56532;
constexpr LONG kNoSetMessage = 56548;
constexpr DWORD kHelpContext = 1304;
constexpr LONG kYesMessage = 56561;
constexpr LONG kNoMessage = 56562;

// The control texts of the viewer and of the properties, with their messages.
constexpr std::pair<int, LONG> kViewerTexts[] = {
    {IDC_ODBC_SOURCE_LABEL, 56521},
    {IDC_ODBC_TABLE_LABEL, 56522},
    {IDC_ODBC_SEARCH, 56523},
    {IDC_ODBC_NEW, 56524},
    {IDC_ODBC_CONNECT, 56525},
    {IDC_ODBC_PROPERTIES, 56526},
    {IDOK, 56527},
    {IDCANCEL, 56528},
};
constexpr std::pair<int, LONG> kInfoLabels[] = {{557, 56563}, {562, 56564}, {558, 56565},
                                                {560, 56566}, {563, 56567}, {565, 56568},
                                                {570, 56569}, {569, 56570}, {IDOK, 56571}};

// A combo box of the dialog, driven by its messages.
class Combo {
public:
    Combo(CWnd* dialog, int id) : hwnd_(dialog->GetDlgItem(id)->m_hWnd) {}
    int Count() const { return static_cast<int>(::SendMessage(hwnd_, CB_GETCOUNT, 0, 0)); }
    std::string Text(int index) const {
        const LRESULT length = ::SendMessage(hwnd_, CB_GETLBTEXTLEN, WPARAM(index), 0);
        if (length < 0) return std::string();
        std::string text(static_cast<size_t>(length) + 1, '\0');
        ::SendMessage(hwnd_, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length));
        return text;
    }
    void Add(const std::string& text) {
        ::SendMessage(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    void Insert(int index, const std::string& text) {
        ::SendMessage(hwnd_, CB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(text.c_str()));
    }
    void Delete(int index) { ::SendMessage(hwnd_, CB_DELETESTRING, WPARAM(index), 0); }
    bool Holds(const std::string& text) const {
        return ::SendMessage(hwnd_, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str())) !=
               CB_ERR;
    }
    void Select(int index) { ::SendMessage(hwnd_, CB_SETCURSEL, WPARAM(index), 0); }
    void Clear() { ::SendMessage(hwnd_, CB_RESETCONTENT, 0, 0); }

private:
    HWND hwnd_;
};

} // namespace

BEGIN_MESSAGE_MAP(COdbcViewerDlg, CDialog)
ON_BN_CLICKED(IDC_ODBC_SEARCH, OnSearch)
ON_BN_CLICKED(IDC_ODBC_NEW, OnNew)
ON_BN_CLICKED(IDC_ODBC_CONNECT, OnConnect)
ON_BN_CLICKED(IDC_ODBC_PROPERTIES, OnProperties)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

COdbcViewerDlg::COdbcViewerDlg(CWnd* parent) : CDialog(IDD_ODBC_VIEWER, parent) {}

BOOL COdbcViewerDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(CMessageFile().LoadText(kCaptionMessage).c_str());
    for (const auto& [id, message] : kViewerTexts)
        set_message_text(this, id, message);
    enable_control(this, IDC_ODBC_PROPERTIES, false);
    enable_control(this, IDOK, false);
    LoadViewItems();
    return TRUE;
}

void COdbcViewerDlg::LoadViewItems() {
    std::string items = CUtilities().GetKeyValue(ODBC_VIEW_ITEMS_KEY, "", tool_host().SettingsPath());
    Combo sources(this, IDC_ODBC_SOURCE);
    for (size_t end; (end = items.find(';')) != std::string::npos; items.erase(0, end + 1))
        sources.Add(items.substr(0, end));
    if (sources.Count() > 0) sources.Select(0);
}

void COdbcViewerDlg::SaveViewItems() {
    Combo sources(this, IDC_ODBC_SOURCE);
    std::string items;
    for (int i = 0; i < sources.Count(); ++i)
        items += sources.Text(i) + ";";
    CUtilities().SetKeyValue(ODBC_VIEW_ITEMS_KEY, items, "", tool_host().SettingsPath());
}

void COdbcViewerDlg::AddViewItem(const std::string& path) {
    Combo sources(this, IDC_ODBC_SOURCE);
    if (sources.Holds(path)) return;
    if (sources.Count() >= ODBC_VIEW_ITEMS_MAX) sources.Delete(ODBC_VIEW_ITEMS_MAX - 1);
    sources.Insert(0, path);
}

void COdbcViewerDlg::OnSearch() {
    tool_host().SetStatusText(CMessageFile().LoadText(kSearchStatusMessage));
    const std::string path = browse_for_file(
        this, "*.dsn", "Data Source Name Files (*.dsn)|*.dsn|All Files (*.*)|*.*||", "Import a DSN File");
    if (!path.empty()) SetDlgItemText(IDC_ODBC_SOURCE, path.c_str());
    tool_host().SetStatusText(CMessageFile().LoadText(kConnectStatusMessage));
}

void COdbcViewerDlg::OnNew() {
    // The data-source dialog, where a DSN file can be made; a connection it leads to is not kept.
    m_database.Close();
    try {
        if (m_database.OpenEx("", CDatabase::FORCE_ODBC_DIALOG)) m_database.Close();
    } catch (const CDBException& e) {
        CMessageFile().ShowWarning(0, mask_passwords(e.m_strError));
    }
}

void COdbcViewerDlg::OnConnect() {
    Combo tables(this, IDC_ODBC_TABLE);
    tables.Clear();
    const std::string path = control_text(this, IDC_ODBC_SOURCE);
    COdbcLink link;
    const std::string connect = link.BuildConnectString(to_oem(AnsiText(path)).Bytes());
    m_database.Close();
    bool open = false;
    try {
        open = m_database.OpenEx(connect, 0);
    } catch (const CDBException& e) {
        CMessageFile().ShowWarning(0, mask_passwords(e.m_strError));
    }
    if (!open) {
        CMessageFile().ShowWarning(kNoConnectionMessage);
        return;
    }
    try {
        for (const OdbcTableName& table : m_database.Tables()) {
            std::string entry = m_database.QuoteIdentifier(table.name);
            if (!table.owner.empty()) entry = m_database.QuoteIdentifier(table.owner) + "." + entry;
            tables.Add(utf8_to_ansi(entry));
        }
    } catch (const CDBException&) {
        // A driver that cannot list its tables leaves the list empty.
    }
    if (tables.Count() > 0) tables.Select(0);
    enable_control(this, IDC_ODBC_PROPERTIES, true);
    enable_control(this, IDOK, true);
    AddViewItem(path);
}

std::string COdbcViewerDlg::ChosenTable() {
    const std::string table = control_text(this, IDC_ODBC_TABLE);
    if (table.empty()) CMessageFile().ShowWarning(kNoTableMessage);
    return ansi_to_utf8(table);
}

void COdbcViewerDlg::OnProperties() {
    const std::string table = ChosenTable();
    if (table.empty()) return;
    try {
        CDynamicSaveSet set(&m_database);
        set.Open(CRecordset::DYNASET, "SELECT * FROM " + table);
        CRecordsetInfoDlg info(this);
        info.SetRecordset(&set);
        info.DoModal();
    } catch (const CDBException& e) {
        CMessageFile().ShowWarning(0, mask_passwords(e.m_strError));
    }
}

void COdbcViewerDlg::OnViewData() {
    const std::string table = ChosenTable();
    if (table.empty()) return;
    try {
        CDynamicBulkSet set(&m_database);
        set.Open(CRecordset::SNAPSHOT, "SELECT * FROM " + table, CRecordset::READ_ONLY);
        CViewDataDlg view(this);
        view.m_nMode = VIEW_DATA_MODE_RECORDSET;
        view.SetRecordset(&set);
        view.DoModal();
    } catch (const CDBException& e) {
        CMessageFile().ShowWarning(0, mask_passwords(e.m_strError));
    }
}

void COdbcViewerDlg::OnCancel() {
    m_database.Close();
    SaveViewItems();
    CDialog::OnCancel();
}

BOOL COdbcViewerDlg::OnHelpInfo(HELPINFO* info) {
    show_utility_help(m_hWnd, info, kHelpContext);
    return CDialog::OnHelpInfo(info);
}

CRecordsetInfoDlg::CRecordsetInfoDlg(CWnd* parent) : CDialog(IDD_RECORDSET_INFO, parent) {}

void CRecordsetInfoDlg::SetRecordset(CRecordset* set) {
    if (!set) CMessageFile().ShowWarning(kNoSetMessage);
    m_pSet = set;
}

BOOL CRecordsetInfoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(CMessageFile().LoadText(56560).c_str());
    for (const auto& [id, message] : kInfoLabels)
        set_message_text(this, id, message);
    show_controls(this, {IDCANCEL}, false);
    if (!m_pSet || !m_pSet->m_pDatabase) return TRUE;
    const CDatabase& db = *m_pSet->m_pDatabase;
    const std::string yes = CMessageFile().LoadText(kYesMessage);
    const std::string no = CMessageFile().LoadText(kNoMessage);
    SetDlgItemText(556, utf8_to_ansi(db.GetConnect()).c_str());
    SetDlgItemText(200, utf8_to_ansi(db.GetDatabaseName()).c_str());
    SetDlgItemText(559, std::to_string(m_pSet->GetODBCFieldCount()).c_str());
    SetDlgItemText(561, (db.CanUpdate() ? yes : no).c_str());
    SetDlgItemText(564, (m_pSet->CanAppend() ? yes : no).c_str());
    SetDlgItemText(566, (db.CanTransact() ? yes : no).c_str());
    SetDlgItemText(567, (m_pSet->CanScroll() ? yes : no).c_str());
    SetDlgItemText(568, (m_pSet->CanBookmark() ? yes : no).c_str());
    return TRUE;
}
