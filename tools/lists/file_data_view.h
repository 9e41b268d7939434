// The view-data dialog's listing of a user file's records, as the file viewer asks for it. Until the data
// view is part of this version, the request says so instead.
#pragma once

#include <string>

struct FileDataViewRequest {
    std::string fileName; // the user file item's name (ANSI)
    std::string from;     // From and To keys as typed
    std::string to;
    int index = 0;
    // 1: the file on its external path, 0 its internal one.
    int external = 0;
};

// The text shown while the data view is not part of this version.
constexpr const char* DATA_VIEW_NOT_AVAILABLE_TEXT =
    "This command is not available in this version of Ostrel 5.";

// Runs the data view on the request's records, modally; its result is not used.
void view_file_data(const FileDataViewRequest& request);
