// The install sequence of the setup dialog: the files of the main program, its help files and its tutorial,
// disk by disk from diskettes of compressed files or folder by folder from a CD of plain files, each of the
// three steps put in place as one when it ends (SetupFileGroup), then the registry defaults of the main
// program and the final report.

#include <cstdio>

#include "platform/base/file_replace.h"
#include "platform/base/paths.h"
#include "platform/devices/szdd_pack.h"
#include "platform/dialog/message_box.h"
#include "platform/framework/winapp.h"
#include "platform/window/styles.h"
#include "setup/setup_dlg.h"
#include "setup/setup_files.h"
#include "setup/setup_registry.h"

namespace {

constexpr const char* kProgram = "k5";
constexpr const char* kVocab = "OLVOCAB.VDF";
// The console program of the previous version: installed only when the media hold it.
constexpr const char* kOlderProgram = "K4";

const char* const kMainFiles[] = {kProgram, "OLSTD.VDF", "OLVOCAB.DES", "K5-START.WAV", "K5_UPDAT.HTM"};
const char* const kMessageFile = "OLMSG.VDF";
const char* const kHelpFiles[] = {"OSTVAR.CHM", "OSTREF.CHM", "OSTMENU.CHM", "OSTTUT.CHM"};
const char* const kExtraHelpFile = "OSTREFD.CHM";
const char* const kTutorialFiles[] = {"OSTREL.DES",  "OLVOCAB.VDF", "ADDRESSE.VDF", "BMP_BIN.VDF",
                                      "TESTVDF.VDF", "TESTBTR.BTR", "TUTORIAL.BMP"};
const char* const kApplicationHelpFiles[] = {"OSTAPPL.HLP", "OSTAPPL.CHM"};
const char* const kOlderTutorialFile = "SCREENS.VDF";

} // namespace

int CSetupDlg::WriteRegistryDefault(const char* section, const char* name, const char* text, DWORD number) {
    SetStatus(GetSetupMessage(27) + name + GetSetupMessage(31));
    const BOOL written = text && *text ? SetupRegSetString(section, name, text, SETUP_APPLICATION_NAME)
                                       : SetupRegSetDword(section, name, number, SETUP_APPLICATION_NAME);
    if (!written) m_registryFailures.push_back(name);
    return written;
}

void CSetupDlg::WriteRegistryDefaults() {
    for (const SetupRegistryDefault& value : kSetupRegistryDefaults)
        if (setup_default_needs_writing(value))
            WriteRegistryDefault(value.section, value.name, value.text, value.number);
}

void CSetupDlg::Abort() {
    // The files staged before the stop are installed, as the ones of the steps before.
    PlaceGroup(false);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    SetStatus(GetSetupMessage(25));
    MessageBox(GetSetupMessage(26).c_str(), GetSetupMessage(22).c_str(), MB_ICONSTOP);
}

void CSetupDlg::FinalReport() {
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    std::string registry;
    for (const std::string& name : m_registryFailures)
        registry += (registry.empty() ? "Not written to the registry: " : ", ") + name;
    if (m_errorCount > 0 || !registry.empty()) {
        std::string text;
        if (m_errorCount > 0) {
            char count[16];
            std::snprintf(count, sizeof count, "%2i", m_errorCount);
            text = count + GetSetupMessage(21);
        }
        if (!registry.empty()) text += (text.empty() ? "" : "\r\n") + registry;
        MessageBox(text.c_str(), GetSetupMessage(22).c_str(), MB_ICONSTOP | MB_OK);
        SetStatus(GetSetupMessage(23) + (registry.empty() ? "" : ". " + registry));
    } else {
        SetStatus(GetSetupMessage(24));
    }
}

void CSetupDlg::OnInstall() {
    UpdateData(TRUE);
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    if (m_diskettes.GetCheck() == BST_CHECKED) m_sourceKind = SETUP_SOURCE_DISKETTES;
    if (m_cd.GetCheck() == BST_CHECKED) m_sourceKind = SETUP_SOURCE_CD;
    m_sourceBase = NormalizeDirectory(static_cast<LPCSTR>(m_strSource));
    m_sourceEdit.SetWindowText(m_sourceBase.c_str());
    m_currentSource = m_sourceBase;
    m_sourceRoot = m_sourceBase;
    m_destination = NormalizeDirectory(static_cast<LPCSTR>(m_strDest));
    m_destEdit.SetWindowText(m_destination.c_str());
    const std::string tutorial = m_destination + "TUTORIAL\\";
    const std::string help = m_destination + "HELP\\";
    const bool with_help = m_help.GetCheck() == BST_CHECKED;
    const bool with_tutorial = m_tutorial.GetCheck() == BST_CHECKED;
    const bool with_older = m_older.GetCheck() == BST_CHECKED;

    m_install.EnableWindow(FALSE);
    m_ok.SetWindowText(GetSetupMessage(17).c_str());

    // A step of an earlier setup that was cut short (its files replaced as one) is finished first.
    for (const std::string& folder : {m_destination, help, tutorial})
        file_remove_stale_scratches_in(map_path(folder));

    bool keep_vocab = false;
    if (FileExists(m_destination + kVocab)) {
        if (MessageBox(GetSetupMessage(15).c_str(), GetSetupMessage(16).c_str(),
                       MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL)
            return Abort();
        keep_vocab = true;
    }
    SetStatus(GetSetupMessage(18));
    MakeDirectory(m_destination);

    const bool packed = m_sourceKind == SETUP_SOURCE_DISKETTES;
    // One file from the current disk or folder; `optional` files are passed over when the media lack them.
    auto install = [&](const std::string& target_dir, const char* name, bool optional = false) {
        const std::string source_name = packed ? szdd_packed_name(name) : name;
        if (optional && !FileExists(m_currentSource + source_name)) return 1;
        return packed ? InstallCompressedFile(target_dir, source_name, name)
                      : InstallPlainFile(target_dir, name);
    };
    // Opens the next disk (by its probe file) or CD folder.
    auto open_source = [&](int disk, const char* folder) {
        if (packed)
            return PromptForDisk(disk, szdd_packed_name(disk == 1   ? kProgram
                                                        : disk == 2 ? kMessageFile
                                                        : disk == 3 ? kHelpFiles[0]
                                                                    : "ADDRESSE.VDF"));
        return JoinPath(folder);
    };

    // The main files: disk 1 (and the message file from disk 2), or the CD's OSTREL folder.
    if (!open_source(1, "OSTREL")) return Abort();
    for (const char* name : kMainFiles)
        if (!install(m_destination, name)) return Abort();
    if (!packed && !install(m_destination, kMessageFile)) return Abort();
    if (!keep_vocab && !install(m_destination, kVocab)) return Abort();
    if (packed) {
        if (!open_source(2, nullptr)) return Abort();
        if (!install(m_destination, kMessageFile)) return Abort();
    }
    if (with_older && !install(m_destination, kOlderProgram, true)) return Abort();
    if (!PlaceGroup()) return Abort();
    if (FileExists(m_destination + kProgram)) setup_make_executable(m_destination, m_destination + kProgram);

    // The help files: disk 3 (asked for in any case), or the CD's HELP and HELPX folders.
    if (packed && !open_source(3, nullptr)) return Abort();
    if (with_help) {
        if (!packed) JoinPath("HELP");
        SetStatus(GetSetupMessage(19));
        MakeDirectory(help);
        for (const char* name : kHelpFiles)
            if (!install(help, name)) return Abort();
        if (!packed) {
            JoinPath("HELPX");
            if (!install(help, kExtraHelpFile, true)) return Abort();
        }
        if (!PlaceGroup()) return Abort();
    }

    // The tutorial: disk 4 (asked for in any case), or the CD's TUTORIAL folder.
    if (packed && !open_source(4, nullptr)) return Abort();
    if (with_tutorial) {
        if (!packed) JoinPath("TUTORIAL");
        SetStatus(GetSetupMessage(20));
        MakeDirectory(tutorial);
        for (const char* name : kTutorialFiles)
            if (!install(tutorial, name)) return Abort();
        MakeDirectory(help);
        for (const char* name : kApplicationHelpFiles)
            if (!install(help, name)) return Abort();
        if (with_older && !install(tutorial, kOlderTutorialFile)) return Abort();
        if (!PlaceGroup()) return Abort();
    }

    WriteRegistryDefaults();
    FinalReport();
}
