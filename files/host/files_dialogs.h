// The files library's dialogs of a user file item, for ToolServices::userFileDialogs: the header dialog
// (files/dialogs/file_header_dlg.h) and the data view's record-file mode (files/odbc/view_data_dlg.h).
#pragma once

class UserFileDialogs;

UserFileDialogs& files_dialogs();
