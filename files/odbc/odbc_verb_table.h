// The files library's handlers of the ODBC rows of the built-in verb table, for RuntimeServices::odbcVerbs.
#pragma once

class OdbcVerbs;

OdbcVerbs& odbc_verb_rows();
