// The character each byte of a text shows. ANSI fonts show code page 1252; OEM fonts (the terminal's) show
// code page 437, including its picture characters for the control bytes.
#include "platform/base/codepage.h"
#include "platform/gdi/gdi_impl.h"

namespace gdi {

namespace {

// The pictures an OEM font shows for the control bytes 0x00-0x1F.
constexpr uint16_t kOemLow[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

} // namespace

uint32_t char_code(bool oem, BYTE c) {
    if (!oem) return ansi_to_unicode(c);
    if (c < 0x20) return kOemLow[c];
    if (c == 0x7F) return 0x2302;
    return oem_to_unicode(c);
}

} // namespace gdi
