/*
 * Defines odbc_library(), which loads libodbc.so.2 and fills the function table.
 */
#include "files/odbc/odbc_library.h"

OSTREL_LOADED_LIBRARY(OdbcLibrary, OSTREL_ODBC_FUNCTIONS, odbc_library, "libodbc.so.2",
                      "the ODBC driver manager")
