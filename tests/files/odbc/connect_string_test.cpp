/*
 * Checks how the text of a DSN file becomes an ODBC connect string, and how passwords are hidden
 * in such a string. Both tests walk a table of inputs and compare the whole result, so order,
 * braces and semicolons all count. No driver or file is needed.
 */
#include "files/odbc/connect_string.h"

#include <gtest/gtest.h>

namespace {

// dsn is the file's text, not its path; connect is empty where no [ODBC] line is found.
struct ConnectCase {
    const char* name;
    const char* dsn;
    const char* connect;
};

// DBQ, DefaultDir, DriverId, FIL and Driver come first, in that order. A closing brace inside a
// value is doubled, so D}x becomes {D}}x}; a;PWD=b is wrapped so that its semicolon starts no new
// entry.
TEST(ConnectStringTest, DsnFilesGiveTheirConnectStrings) {
    const ConnectCase cases[] = {
        {"the leading keys in their order, whatever the file's",
         "[ODBC]\r\nDRIVER=Access (*.mdb)\r\nFIL=MS Access\r\nDriverId=25\r\nDefaultDir=C:\\DATA\r\n"
         "DBQ=C:\\DATA\\SHOP.MDB\r\n",
         "ODBC;DBQ=C:\\DATA\\SHOP.MDB;DefaultDir=C:\\DATA;DriverId=25;FIL=MS Access;Driver={Access "
         "(*.mdb)};"},
        {"LF lines as CR LF lines", "[ODBC]\nDRIVER=SQLite3\nDatabase=/tmp/a.db\n",
         "ODBC;Driver={SQLite3};Database=/tmp/a.db;"},
        {"every other key, in file order",
         "[ODBC]\nUID=admin\nDRIVER=PostgreSQL\nServer=127.0.0.1\nPort=5432\n",
         "ODBC;Driver={PostgreSQL};UID=admin;Server=127.0.0.1;Port=5432;"},
        {"a key only at a line start", "[ODBC]\nUID=DBQUSER\nDescription=not DBQ=x\nDRIVER=D\n",
         "ODBC;Driver={D};UID=DBQUSER;Description=not DBQ=x;"},
        {"a last line without its end", "[ODBC]\r\nDRIVER=D\r\nDBQ=/x.db", "ODBC;DBQ=/x.db;Driver={D};"},
        {"an empty value keeps its part", "[ODBC]\nFIL=\nDRIVER=D\n", "ODBC;FIL=;Driver={D};"},
        {"a value that would add an entry goes in braces", "[ODBC]\nDRIVER=D}x\nDatabase=a;PWD=b\n",
         "ODBC;Driver={D}}x};Database={a;PWD=b};"},
        {"a key that would add an entry is left out", "[ODBC]\nDRIVER=D\nUID;PWD=x\n{a}=b\n",
         "ODBC;Driver={D};"},
        {"other sections are not read", "[Other]\nDBQ=no\n[ODBC]\nDRIVER=D\n[More]\nUID=no\n",
         "ODBC;Driver={D};"},
        {"the first of a repeated key", "[ODBC]\nDRIVER=D\nUID=a\nUID=b\n", "ODBC;Driver={D};UID=a;"},
        {"no [ODBC] section", "DRIVER=D\nDBQ=x\n", ""},
        {"[ODBC] not at a line start", "x [ODBC]\nDRIVER=D\n", ""},
        {"an empty file", "", ""},
    };
    for (const ConnectCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dsn_connect_string(c.dsn), c.connect);
    }
}

// The mask is five asterisks whatever the value's length, and the key matches in small letters
// too. In {a;b}}c} neither the semicolon nor the doubled brace ends the value, so all of it is
// masked. PWD as the value of UID is no key and stays.
TEST(ConnectStringTest, PasswordsAreMasked) {
    const std::pair<const char*, const char*> cases[] = {
        {"ODBC;Driver={PostgreSQL};UID=a;PWD=secret;Server=h;",
         "ODBC;Driver={PostgreSQL};UID=a;PWD=*****;Server=h;"},
        {"DSN=x;Password={a;b}}c};Port=1", "DSN=x;Password=*****;Port=1"},
        {"pwd=last", "pwd=*****"},
        {"UID=PWD;Server=x", "UID=PWD;Server=x"},
    };
    for (const auto& [connect, masked] : cases) {
        SCOPED_TRACE(connect);
        EXPECT_EQ(mask_passwords(connect), masked);
    }
}

} // namespace
