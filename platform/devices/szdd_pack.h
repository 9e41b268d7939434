// Packing of SZDD streams, the counterpart of the expander in lz_expand.h: the header and LZSS data of
// literals and back references into the 4096-byte ring (to the last place the same three bytes began,
// overlapping references included). It makes install media and the expander's test streams; one candidate a
// position keeps it fast on large programs at some cost in size.
#pragma once

#include <string>

#include "platform/base/types.h"

// The SZDD file of `data`: the header names `missing_char` (the last character of the original name) and
// the expanded length `declared` (normally data.size(); a test may declare another to make a damaged stream).
std::string szdd_pack(const std::string& data, char missing_char, DWORD declared);
inline std::string szdd_pack(const std::string& data, char missing_char) {
    return szdd_pack(data, missing_char, static_cast<DWORD>(data.size()));
}

// The name a packed file bears on install media: the last character of its extension becomes '_'
// ("OLVOCAB.VDF" is "OLVOCAB.VD_"); a name without an extension gets "._" ("k5" is "k5._").
std::string szdd_packed_name(const std::string& name);
