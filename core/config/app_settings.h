// The settings of the application that the helpers below the shell read: their one home. The start-up
// sets them and the options change them here; the application object's members of the same settings
// (CK5App::m_bWriteNounsBack, m_nLanguage, ...) are references to these fields, not copies. Until the
// start-up has run they hold the values a fresh start would give.
#pragma once

#include <string>

#include "platform/base/types.h"

struct AppSettings {
    // The settings file: `ostrel.des` in the working directory.
    std::string settingsPath = "ostrel.des";
    // 1 when the settings key "DECIMAL" is "US" (decimal point, comma as thousands separator), else 0.
    int usNumberFormat = 1;
    // 1 when the registry setting "Lower To Upper Case" is on, else 0.
    int lowerToUpper = 0;
    // The language of texts (registry "Language", 0 to 8; 8 reads the texts of language 1).
    int language = 0;
    // 1 when the registry setting "Message Numbers" is on: every message text starts with its number.
    int messageNumbers = 0;
    // 1 while the import of vocab texts shows a box before each item it creates ("Step through
    // import"); set by the import dialog before every import.
    int importStepThrough = 0;
    // The folders of the message file and of the program's own files (the standards file).
    std::string messageDir;
    std::string programDir;
    // 1 when the settings key "WRITE NOUNS" is on: a run writes the nouns it changed back to the vocab.
    int writeNounsBack = 0;
    // The log file (registry "Log File Name" in the working directory); "" logs nothing.
    std::string logPath;
    // This station's number (registry "Initialization" / "Process ID"): 0 to 255 once the start-up has
    // checked it. The record engine marks header locks with it and the server commands send it.
    DWORD station = 0;
    // 1 when network locking is on (registry "Initialization" / "Network Locking" is 1 and the station
    // number is not 0), else 0: the record engine's network-locking switch.
    int networkLocking = 0;
    // The hosts of the two server links (registry "Vastorn" / "FTPHost" and "MIRLHost"); a link connects
    // to the one its number names.
    std::string vastornHost;
    std::string mirelHost;
};

extern AppSettings g_app_settings;
