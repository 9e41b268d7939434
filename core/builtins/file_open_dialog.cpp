#include "core/builtins/file_open_dialog.h"

#include <algorithm>
#include <string>

#include "core/util/convert.h"
#include "platform/base/codepage.h"
#include "platform/commdlg/commdlg.h"

namespace {

// The dialog's flags: explorer style, the folder must exist, the current directory stays where it is.
constexpr DWORD kOpenFlags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
static_assert(kOpenFlags == 0x80808);

// A filter in the framework's form ("Text (txt)|*.txt|All Files (*.*)|*.*||") as the dialog takes it, with
// NULs in place of the bars.
std::string dialog_filter(const std::string& extension, const std::string& description) {
    std::string filter = description + " (" + extension + ")|*." + extension + "|All Files (*.*)|*.*||";
    std::replace(filter.begin(), filter.end(), '|', '\0');
    return filter;
}

} // namespace

int verb_file_open_dialog(ValueCell* extension, ValueCell* description, ValueCell* initialDir,
                          ValueCell* title, ValueCell* resultPath, ValueCell* resultName) {
    CConvert convert;
    // The window works in ANSI; the vocab's texts are OEM.
    const std::string ext = oem_to_ansi(convert.ValueToText(extension));
    const std::string filter = dialog_filter(ext, oem_to_ansi(convert.ValueToText(description)));
    const std::string folder = oem_to_ansi(convert.ValueToText(initialDir));
    const std::string caption = oem_to_ansi(convert.ValueToText(title));

    char file[MAX_PATH] = {};
    ext.copy(file, sizeof file - 1);
    char name[MAX_PATH] = {};
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = name;
    ofn.nMaxFileTitle = sizeof name;
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.lpstrTitle = caption.empty() ? nullptr : caption.c_str();
    ofn.Flags = kOpenFlags;

    std::string path, chosen;
    if (GetOpenFileNameA(&ofn) && file[0]) {
        path = ansi_to_oem(file);
        chosen = ansi_to_oem(name);
    }
    value_set_text(resultPath, path.data(), static_cast<DWORD>(path.size()));
    value_set_text(resultName, chosen.data(), static_cast<DWORD>(chosen.size()));
    return 0;
}
