// The print server's client library, loaded the first time printing needs it rather than with the program:
// the library brings its TLS and Kerberos libraries, whose start-up would otherwise be paid by every program
// start. The functions are the library's own, reached through this table. Without the library (not installed,
// or a function missing) there is no print server: only the PDF printer is offered.
#pragma once

#include <cups/cups.h>

namespace gdi {

struct CupsClient {
    decltype(&::httpConnect2) httpConnect2;
    decltype(&::httpSetTimeout) httpSetTimeout;
    decltype(&::httpClose) httpClose;
    decltype(&::cupsServer) cupsServer;
    decltype(&::ippPort) ippPort;
    decltype(&::cupsEncryption) cupsEncryption;
    decltype(&::cupsGetDests2) cupsGetDests2;
    decltype(&::cupsFreeDests) cupsFreeDests;
    decltype(&::cupsGetOption) cupsGetOption;
    decltype(&::cupsCopyDestInfo) cupsCopyDestInfo;
    decltype(&::cupsFreeDestInfo) cupsFreeDestInfo;
    decltype(&::cupsGetDestMediaDefault) cupsGetDestMediaDefault;
    decltype(&::cupsAddOption) cupsAddOption;
    decltype(&::cupsFreeOptions) cupsFreeOptions;
    decltype(&::cupsPrintFile2) cupsPrintFile2;
};

// The library's functions, loaded on the first call (once per process); null when it cannot be loaded.
const CupsClient* cups_client();

} // namespace gdi
