// DSN files and ODBC connect strings as texts.
//
// A DSN file is a settings file of sections ("[ODBC]") and KEY=value lines, ended by LF or CR LF. Its [ODBC]
// section makes the connect string: "ODBC;" and one KEY=value; part per entry, DBQ, DefaultDir, DriverId, FIL
// and DRIVER first (in that order, the driver's name in braces), then every other entry in file order. A
// value that holds ";", braces or blanks at either end goes in braces, a closing brace doubled, so that no
// value can add an entry of its own.
#pragma once

#include <string>
#include <utility>
#include <vector>

using ConnectEntries = std::vector<std::pair<std::string, std::string>>;

// The KEY=value lines of section `section` (matched without regard to case), in file order; a key is what
// stands at a line's start before its "=", both key and value without surrounding blanks. A line whose key
// holds ";" or a brace is left out.
ConnectEntries dsn_section_entries(const std::string& text, const std::string& section);

// One part of the connect string for a key and its value ("Driver={value};" for DRIVER).
std::string connect_part(const std::string& key, const std::string& value);

// The connect string of a DSN file's text; "" when it has no [ODBC] section.
std::string dsn_connect_string(const std::string& text);

// `connect` without a leading "ODBC;", as the driver manager takes it.
std::string without_odbc_prefix(std::string connect);

// `connect` with the value of every PWD= and Password= part replaced by "*****".
std::string mask_passwords(const std::string& connect);
