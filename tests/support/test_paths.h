// Where the tests find the sources they read and what the build made. The build writes the folders
// into one generated source of their own, so that no test object depends on where the checkout or the
// build lies and the compiler cache serves every checkout alike.
#pragma once

#include <string>

// The root of the source tree, without a closing slash: test_source_dir() + "/data/messages.txt".
std::string test_source_dir();
// The folder of the data files the build generated (OLMSG.VDF, OLSTD.VDF, OLVOCAB.VDF).
std::string test_data_dir();
// The programs the tests start: vdftool, the gallery and the recorder of its arguments.
std::string vdftool_program();
std::string gallery_program();
std::string argv_recorder_program();
// The main program, the setup program and the maker of its install media.
std::string k5_program();
std::string ostsetup_program();
std::string mkmedia_program();
