#include "files/odbc/data_source_prompt.h"

#include <unistd.h>

#include <utility>

#include "files/odbc/connect_string.h"
#include "files/odbc/driver_manager_lists.h"
#include "platform/base/file_rewrite.h"
#include "platform/commdlg/data_source_dialog.h"
#include "platform/window/window.h"

namespace {

// A DSN file is a few lines; a larger one is not read.
constexpr size_t kDsnFileBytes = 64 * 1024;

// The dialog's lists: the driver manager's, and the DSN files of the current folder.
DataSourceDialogInput dialog_input() {
    DataSourceDialogInput input;
    DriverManagerLists lists = driver_manager_lists();
    input.drivers = std::move(lists.drivers);
    for (DriverManagerSource& source : lists.sources)
        input.machineSources.push_back({source.name, source.type, source.description});
    char folder[4096];
    if (getcwd(folder, sizeof folder)) input.folder = folder;
    return input;
}

} // namespace

std::string prompt_for_data_source() {
    const DataSourceDialogInput input = dialog_input();
    DataSourceChoice choice;
    if (!ChooseDataSource(GetActiveWindow(), input, &choice)) return std::string();
    if (!choice.file) return connect_part("DSN", choice.name);
    std::string text;
    if (read_whole_file(choice.name, &text, kDsnFileBytes) != 0) return std::string();
    return without_odbc_prefix(dsn_connect_string(text));
}
