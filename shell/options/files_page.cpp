/*
 * Edits where the record files are, which manager handles them and how they are locked.
 * ReadSettings fills the page from the runtime configuration, the record engine and the settings
 * keys, keeping a stored copy of each value; handlers and Browse renew the edited copies, and
 * SaveChanges writes the differences. The two paths take effect at once, while a change to another
 * setting raises m_bRestart, which leads to a single notice at the end. Strong network locking is
 * refused as long as the registry holds no station number.
 */
#include "shell/options/files_page.h"

#include "core/base/message_box.h"
#include "core/config/runtime_config.h"
#include "core/messages/message_file.h"
#include "core/records/vdf_engine.h"
#include "core/util/convert.h"
#include "core/util/utilities.h"
#include "platform/base/codepage.h"
#include "platform/framework/ddx.h"
#include "platform/framework/message_map.h"
#include "shell/app/k5_app.h"

namespace {

// ReadSettings selects from this list by fixed position, 0 for VDF and 1 for BTRIEVE, so the order
// must stay.
const char* const kInternalManagers[] = {"VDF", "BTRIEVE"};
const char* const kExternalManagers[] = {"VDF", "BTRIEVE", "VASTORN"};
const char* const kRecordSizes[] = {"8192",   "16384",  "32768",   "57000",   "65536",   "131072",
                                    "262144", "524288", "1048576", "2097152", "4194304", "8388608"};
constexpr int STATUS_TAB_STOP = 15; // dialog units
constexpr const char* kBtrieveFilter =
    "Btrieve Files (*.btr)|*.btr|VDF Files (*.vdf)|*.vdf|All Files (*.*)|*.*||";
constexpr const char* kVdfFilter =
    "VDF Files (*.vdf)|*.vdf|Btrieve Files (*.btr)|*.btr|All Files (*.*)|*.*||";

template <size_t N> void fill_texts(CComboBox& box, const char* const (&texts)[N]) {
    box.ResetContent();
    // Inserting at an explicit index keeps the array's order even in a box with the sort style,
    // where AddString would put "16384" before "8192". The selection by index in ReadSettings
    // depends on this.
    for (size_t i = 0; i < N; ++i)
        box.InsertString(static_cast<int>(i), texts[i]);
}

// The selected item's text, or `current` when none is selected: typed text is not taken.
std::string selected_text(CComboBox& box, const std::string& current) {
    const int selected = box.GetCurSel();
    if (selected < 0) return current;
    CString text;
    box.GetLBText(selected, text);
    return static_cast<LPCSTR>(text);
}

// A box in the indeterminate state counts as not ticked.
int checked(const CButton& box) {
    return box.GetCheck() == BST_CHECKED ? 1 : 0;
}

// Gives the flags the spelling that ReadSettings compares with, so SaveKey can treat them like the
// text settings.
const char* yes_no(int on) {
    return on ? "YES" : "NO";
}

} // namespace

BEGIN_MESSAGE_MAP(COptionsFilesPage, COptionsPage)
ON_CBN_KILLFOCUS(IDC_FILES_INTERNAL_MANAGER, OnInternalManagerKillFocus)
ON_CBN_KILLFOCUS(IDC_FILES_EXTERNAL_MANAGER, OnExternalManagerKillFocus)
ON_CBN_KILLFOCUS(IDC_FILES_RECORD_SIZE, OnRecordSizeKillFocus)
ON_BN_KILLFOCUS(IDC_FILES_NETWORK_LOCKING, OnNetworkLockingKillFocus)
ON_BN_CLICKED(IDC_FILES_INTERNAL_BROWSE, OnBrowseInternal)
ON_BN_CLICKED(IDC_FILES_EXTERNAL_BROWSE, OnBrowseExternal)
END_MESSAGE_MAP()

COptionsFilesPage::COptionsFilesPage(CWnd* parent) : COptionsPage(IDD_OPTIONS_FILES, parent, 54115) {}

void COptionsFilesPage::DoDataExchange(CDataExchange* dx) {
    COptionsPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_FILES_INTERNAL_MANAGER, m_internalManagerBox);
    DDX_Control(dx, IDC_FILES_EXTERNAL_MANAGER, m_externalManagerBox);
    DDX_Control(dx, IDC_FILES_RECORD_SIZE, m_recordSizeBox);
    DDX_Control(dx, IDC_FILES_NUMERIC_REFS, m_numericRefs);
    DDX_Control(dx, IDC_FILES_NETWORK_LOCKING, m_networkLocking);
    DDX_Control(dx, IDC_FILES_INTERNAL_LOCKING, m_internalLocking);
    DDX_Control(dx, IDC_FILES_EXTERNAL_LOCKING, m_externalLocking);
    DDX_Control(dx, IDC_FILES_STATUS_LIST, m_statusList);
}

void COptionsFilesPage::ReadSettings() {
    LoadTexts({{IDOK, 54102},
               {IDCANCEL, 54103},
               {308, 54104},
               {224, 54105},
               {IDC_FILES_INTERNAL_BROWSE, 54107},
               {225, 54106},
               {IDC_FILES_EXTERNAL_BROWSE, 54107},
               {309, 54108},
               {311, 54109},
               {312, 54110},
               {IDC_FILES_NUMERIC_REFS, 54111},
               {IDC_FILES_NETWORK_LOCKING, 54118},
               {319, 54112},
               {IDC_FILES_INTERNAL_LOCKING, 54113},
               {IDC_FILES_EXTERNAL_LOCKING, 54114},
               {382, 54117}});
    // The paths come from the configuration in force, not from their keys; SaveChanges keeps the
    // two in step by setting both.
    m_strInternalDir = m_strStoredInternalDir = g_runtime_config.internal_file_path;
    m_strExternalDir = m_strStoredExternalDir = g_runtime_config.external_file_path;
    SetDlgItemText(IDC_FILES_INTERNAL_DIR, m_strInternalDir.c_str());
    SetDlgItemText(IDC_FILES_EXTERNAL_DIR, m_strExternalDir.c_str());

    m_strInternalManager = m_strStoredInternalManager = ReadKey("INTERNAL FILES", "VDF");
    fill_texts(m_internalManagerBox, kInternalManagers);
    // Text other than "VDF" shows as BTRIEVE, but the member keeps the text as read until the
    // box's handler runs.
    m_internalManagerBox.SetCurSel(m_strInternalManager == "VDF" ? 0 : 1);
    m_strExternalManager = m_strStoredExternalManager = ReadKey("EXTERNAL FILES", "VDF");
    fill_texts(m_externalManagerBox, kExternalManagers);
    // Only an item equal byte for byte is selected.
    m_externalManagerBox.SetCurSel(-1);
    // "VASTORN" selects index 2. "Vastorn" selects nothing, and as selected_text then returns the
    // current value, the key is left as it was.
    for (int i = 0; i < m_externalManagerBox.GetCount(); ++i)
        if (m_strExternalManager == kExternalManagers[i]) m_externalManagerBox.SetCurSel(i);
    m_strRecordSize = m_strStoredRecordSize = ReadKey("RECORD SIZE", "8192");
    fill_texts(m_recordSizeBox, kRecordSizes);
    // FindString matches the beginning of an item and ignores case, searching from the top. "8192"
    // finds index 0; "4096" finds nothing, the result -1 clears the selection, and the value read
    // stays in the member.
    m_recordSizeBox.SetCurSel(m_recordSizeBox.FindString(-1, m_strRecordSize.c_str()));

    m_nNumericRefs = m_nStoredNumericRefs = g_runtime_config.vdf_numeric_refs ? 1 : 0;
    m_numericRefs.SetCheck(m_nNumericRefs);
    // The record engine is asked for the switch it is using; SaveChanges writes the new choice to
    // the registry instead.
    m_nNetworkLocking = m_nStoredNetworkLocking = vdf_network_locking() ? 1 : 0;
    m_networkLocking.SetCheck(m_nNetworkLocking);
    // Only the exact text "YES" means on; a missing key takes that default and is on too.
    m_nInternalLocking = m_nStoredInternalLocking = ReadKey("INTERNAL RECORD LOCKING", "YES") == "YES";
    m_internalLocking.SetCheck(m_nInternalLocking);
    m_nExternalLocking = m_nStoredExternalLocking = ReadKey("EXTERNAL RECORD LOCKING", "YES") == "YES";
    m_externalLocking.SetCheck(m_nExternalLocking);
    FillStatusList();
}

void COptionsFilesPage::FillStatusList() {
    const int stops[1] = {STATUS_TAB_STOP};
    m_statusList.SetTabStops(1, stops);
    CConvert convert;
    for (int n = 1; n <= FILE_STATUS_TEXT_COUNT; ++n) {
        const std::string line =
            convert.IntToText(n) + "\t" + oem_to_ansi(g_runtime_config.file_status_texts[n - 1]);
        m_statusList.AddString(line.c_str());
    }
}

void COptionsFilesPage::OnInternalManagerKillFocus() {
    m_strInternalManager = selected_text(m_internalManagerBox, m_strInternalManager);
}

void COptionsFilesPage::OnExternalManagerKillFocus() {
    m_strExternalManager = selected_text(m_externalManagerBox, m_strExternalManager);
}

void COptionsFilesPage::OnRecordSizeKillFocus() {
    m_strRecordSize = selected_text(m_recordSizeBox, m_strRecordSize);
}

// A missing or zero "Process ID" means no station number. With `always` false an unticked box
// passes silently; with true the message appears even then. CheckProcessId applies the same rule
// at start-up, so a tick let through here would be taken away at the next start.
void COptionsFilesPage::RefuseLockingWithoutStation(bool always) {
    if (CUtilities().GetRegistryInt("Initialization", "Process ID", 0) != 0) return;
    if (!always && !checked(m_networkLocking)) return;
    m_networkLocking.SetCheck(BST_UNCHECKED);
    m_nNetworkLocking = 0;
    plain_message_box(CMessageFile().LoadText(54119).c_str());
}

// Leaving the box says each time, ticked or not, that strong locking needs a station number.
void COptionsFilesPage::OnNetworkLockingKillFocus() {
    RefuseLockingWithoutStation(true);
}

void COptionsFilesPage::CheckFields() {
    // These repeat the focus handlers for a box that still holds the focus, since SaveChanges
    // reads the managers and the record size from the members and not from the boxes.
    if (Edited(IDC_FILES_INTERNAL_MANAGER)) OnInternalManagerKillFocus();
    if (Edited(IDC_FILES_EXTERNAL_MANAGER)) OnExternalManagerKillFocus();
    if (Edited(IDC_FILES_RECORD_SIZE)) OnRecordSizeKillFocus();
    // OK speaks only when it has to take the tick away.
    if (Edited(IDC_FILES_NETWORK_LOCKING)) RefuseLockingWithoutStation(false);
}

// `dir` is the page's own member, so the choice is kept there until SaveChanges. Clicking the
// button takes the focus from the manager box first, so `manager` already holds the latest pick.
// Every manager but BTRIEVE, VASTORN included, looks for *.vdf files.
void COptionsFilesPage::Browse(int control, const std::string& manager, const char* title, std::string& dir) {
    CK5App* app = K5App();
    CMessageFile messages;
    app->SetStatusText(messages.GetText(54116));
    const bool btrieve = manager == "BTRIEVE";
    // Typed text is taken first, so the dialog is given what the field shows, not the path last
    // stored.
    dir = TextIn(control);
    const std::string chosen =
        BrowseForDirectory(btrieve ? "*.btr" : "*.vdf", btrieve ? kBtrieveFilter : kVdfFilter, title, dir);
    // An empty result means no folder was chosen: the field and the typed path stay.
    if (!chosen.empty()) {
        dir = chosen;
        SetDlgItemText(control, dir.c_str());
    }
    app->SetStatusText(SavedStatus());
}

void COptionsFilesPage::OnBrowseInternal() {
    Browse(IDC_FILES_INTERNAL_DIR, m_strInternalManager, "Internal File Path", m_strInternalDir);
}

void COptionsFilesPage::OnBrowseExternal() {
    Browse(IDC_FILES_EXTERNAL_DIR, m_strExternalManager, "External File Path", m_strExternalDir);
}

// For settings that need a restart: an unchanged value neither touches its key nor raises
// m_bRestart.
void COptionsFilesPage::SaveKey(const char* key, const std::string& current, const std::string& stored,
                                const char* def) {
    if (current == stored) return;
    WriteKey(key, current, def);
    m_bRestart = 1;
}

void COptionsFilesPage::SaveChanges() {
    CK5App* app = K5App();
    m_strInternalDir = TextIn(IDC_FILES_INTERNAL_DIR);
    // A changed path goes to three places: the application object, the runtime configuration and
    // the settings key. The first two make it hold now, so no restart is asked for.
    if (m_strInternalDir != m_strStoredInternalDir) {
        app->m_strInternalPath = m_strInternalDir.c_str();
        set_internal_file_path(m_strInternalDir);
        WriteKey("INTERNAL FILE PATH", m_strInternalDir, "");
    }
    m_strExternalDir = TextIn(IDC_FILES_EXTERNAL_DIR);
    if (m_strExternalDir != m_strStoredExternalDir) {
        app->m_strExternalPath = m_strExternalDir.c_str();
        set_external_file_path(m_strExternalDir);
        WriteKey("EXTERNAL FILE PATH", m_strExternalDir, "");
    }
    SaveKey("INTERNAL FILES", m_strInternalManager, m_strStoredInternalManager, "VDF");
    SaveKey("EXTERNAL FILES", m_strExternalManager, m_strStoredExternalManager, "VDF");
    SaveKey("RECORD SIZE", m_strRecordSize, m_strStoredRecordSize, "8192");
    m_nNumericRefs = checked(m_numericRefs);
    // Both flags are compared as text: 1 before and 0 now gives "NO" against "YES", and "NO" is
    // written.
    SaveKey("VDF NUMERIC REFS", yes_no(m_nNumericRefs), yes_no(m_nStoredNumericRefs), "YES");
    m_nNetworkLocking = checked(m_networkLocking);
    // This switch is a registry number and not a settings key, so it does by hand what SaveKey
    // does for the others.
    if (m_nNetworkLocking != m_nStoredNetworkLocking) {
        WriteUserInt("Initialization", "Network Locking", m_nNetworkLocking);
        m_bRestart = 1;
    }
    m_nInternalLocking = checked(m_internalLocking);
    SaveKey("INTERNAL RECORD LOCKING", yes_no(m_nInternalLocking), yes_no(m_nStoredInternalLocking), "YES");
    m_nExternalLocking = checked(m_externalLocking);
    SaveKey("EXTERNAL RECORD LOCKING", yes_no(m_nExternalLocking), yes_no(m_nStoredExternalLocking), "YES");
    // Comes last, so that several changes bring up one notice, after all of them are written.
    if (m_bRestart) CMessageFile().ShowSettingsNotice();
}
