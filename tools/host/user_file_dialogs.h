// UserFileDialogs: the dialogs of a user file item that the files library owns and the tools open, the
// header dialog (the item editor's header command) and the data view of its records (the file viewer's View
// data). The files library sits above the tools, so the tools reach its dialogs only through this interface:
// the shell puts the files library's implementation (files/host/files_dialogs.h) in the tools' services
// (ToolServices::userFileDialogs, tool_services.h) at start-up; a test puts a fake or that implementation
// there with ScopedServices. With none in place the base class serves, which opens nothing.
#pragma once

#include <string>

class CWnd;
struct VocabItem;

// What the data view lists: the records of the user file of that name (ANSI) along one of its indexes, from
// and to the keys as typed (ANSI, empty for no bound), through the file's external path or its internal one.
struct UserFileView {
    std::string fileName;
    std::string from;
    std::string to;
    int indexNumber = 0;
    bool external = false;
};

class UserFileDialogs {
public:
    virtual ~UserFileDialogs() = default;

    // Runs the header dialog of the user file `item` (held unpacked by the caller, who stores it) with
    // `oemCaption` as its title, owned by `owner`.
    virtual void EditFileHeader(CWnd* owner, const std::string& oemCaption, VocabItem* item) {
        (void)owner, (void)oemCaption, (void)item;
    }
    // Runs the data view on `view` until the user closes it.
    virtual void ViewUserFile(const UserFileView& view) { (void)view; }
};

// The dialogs in force: the shell's, a test's, or the stand-in.
UserFileDialogs& user_file_dialogs();
