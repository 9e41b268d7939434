// The data-source dialog, in the shape of the ODBC driver manager's "Select Data Source": a page of the file
// data sources of a folder (the DSN files in it, New... to make one for a driver and its keywords, Browse...
// to look in another folder) and a page of the machine data sources (the user's and the system's, as the
// driver manager lists them). The caller gives what the driver manager knows; the dialog knows no ODBC.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

// A machine data source: its name, "User" or "System", and its driver's description.
struct MachineDataSource {
    std::string name;
    std::string type;
    std::string description;
};

struct DataSourceDialogInput {
    // The installed drivers, by name, for New...
    std::vector<std::string> drivers;
    std::vector<MachineDataSource> machineSources;
    // The folder whose DSN files the file page lists first (a path of this system).
    std::string folder;
};

// What the user chose: a DSN file (its path) or a machine data source (its name).
struct DataSourceChoice {
    bool file = false;
    std::string name;
};

// Shows the dialog modally over `owner`. True with the choice after OK; false after Cancel.
bool ChooseDataSource(HWND owner, const DataSourceDialogInput& input, DataSourceChoice* choice);

// The text of a DSN file for `driver` and `keywords` (KEY=value lines): an [ODBC] section with the DRIVER
// line first, lines ended by CR LF. False, with the reason, when a keyword line is not KEY=value, its key
// holds ";", "=" or a brace, or it names the driver again.
bool dsn_file_text(const std::string& driver, const std::string& keywords, std::string* text,
                   std::string* why);
// Whether the text of a DSN file gives a password (a PWD or PASSWORD keyword): such a file is made
// readable by its owner only.
bool dsn_text_holds_password(const std::string& text);
