// Driving the print dialogs in tests: no print server (its socket does not exist), so the PDF printer is the
// only and default printer; a registry of the test's own that names the PDF folder; and the blocks the
// dialogs read and hand back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/global_memory.h"
#include "platform/base/process.h"
#include "platform/registry/registry.h"
#include "tests/support/commdlg_harness.h"
#include "tests/support/temp_dir.h"

// Names the folder the PDF printer writes into, in the registry in force.
inline void set_pdf_folder(const std::string& folder) {
    HKEY key;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Brennik\\Ostrel\\Print", 0, nullptr, 0, KEY_WRITE,
                       nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueEx(key, "PDF Folder", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                  static_cast<DWORD>(folder.size() + 1));
    RegCloseKey(key);
}

// The text of a printed PDF file, laid out as printed (pdftotext -layout), written through `out`.
inline std::string pdf_text(const std::string& pdf, const std::string& out) {
    const char* argv[] = {"pdftotext", "-layout", pdf.c_str(), out.c_str(), nullptr};
    const pid_t pid = process_start(argv);
    EXPECT_GT(pid, 0);
    EXPECT_EQ(process_wait(pid), 0);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PrintDialogDesktop {
public:
    PrintDialogDesktop() {
        set_pdf_folder(folder);
        set_message_box_responder([this](const MessageBoxInfo& m) {
            boxes.push_back(m.text);
            return IDOK;
        });
    }
    // Queues the steps that run inside the dialog's loop.
    void steps(std::vector<std::function<void()>> list) {
        for (auto& s : list)
            desk.script(s);
    }

    TempDir dir;
    ScopedEnv no_server{"CUPS_SERVER", dir / "no-print-server.sock"};
    ScopedEnv registry{"OSTREL_REGISTRY_DIR", dir / "registry"};
    ScopedEnv locale{"LC_ALL", "C"};
    std::string folder = dir / "printed";
    DialogDesktop desk;
    std::vector<std::string> boxes;
};

// A movable block holding `m` (as a program builds one for the dialogs).
inline HGLOBAL devmode_block(const DEVMODE& m) {
    HGLOBAL h = GlobalAlloc(GHND, sizeof m);
    std::memcpy(GlobalLock(h), &m, sizeof m);
    GlobalUnlock(h);
    return h;
}

inline DEVMODE devmode_in(HGLOBAL h) {
    DEVMODE m{};
    if (h && GlobalSize(h) >= sizeof m) std::memcpy(&m, GlobalLock(h), sizeof m), GlobalUnlock(h);
    return m;
}

struct DevNamesTexts {
    std::string driver, device, output;
    WORD flags = 0;
};
inline DevNamesTexts devnames_in(HGLOBAL h) {
    DevNamesTexts t;
    const char* p = h ? static_cast<const char*>(GlobalLock(h)) : nullptr;
    if (!p) return t;
    const DEVNAMES* dn = reinterpret_cast<const DEVNAMES*>(p);
    t = {p + dn->wDriverOffset, p + dn->wDeviceOffset, p + dn->wOutputOffset, dn->wDefault};
    GlobalUnlock(h);
    return t;
}

// The settings the print engine hands the dialogs: only the fields it names are filled.
inline DEVMODE engine_devmode(short paper, short orientation, short copies = 1) {
    DEVMODE m{};
    m.dmSize = sizeof m;
    m.dmFields =
        DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES | DM_DEFAULTSOURCE;
    m.dmOrientation = orientation;
    m.dmPaperSize = paper;
    m.dmPaperWidth = 2150;
    m.dmPaperLength = 2790;
    m.dmCopies = copies;
    m.dmDefaultSource = 1;
    return m;
}
