// The choice of a data source when a connect string names none: the platform's data-source dialog, given the
// drivers and the machine data sources the driver manager lists and the DSN files of the current folder.
#pragma once

#include <string>

// Shows the dialog over the active window. The connect string of the data source chosen (a DSN file's
// entries, or DSN= and the machine data source's name), or "" when the user cancelled or the DSN file chosen
// names no data source.
std::string prompt_for_data_source();
