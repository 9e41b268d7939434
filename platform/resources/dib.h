// Device-independent bitmaps (a BMP file without its file header, as bitmap resources hold them) decoded into
// pixels.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/types.h"

// Decodes an uncompressed DIB of 1, 4, 8, 16, 24 or 32 bits per pixel (BI_RGB, or BI_BITFIELDS for 16 and
// 32), with either header form, into top-down rows of 0x00RRGGBB pixels. Every size is checked against
// `size`. False for anything it cannot read (compressed bitmaps among them).
bool dib_decode(const BYTE* dib, size_t size, int* width, int* height, std::vector<DWORD>* pixels);
