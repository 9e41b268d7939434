// Packed device-independent bitmaps in movable global memory: a BMP file without its 14-byte file header
// (the bitmap header, the colour table, the pixel bits), read from a file or from a value's bytes, measured,
// given a palette and painted unscaled or stretched. Whoever reads a DIB owns the block and frees it with
// GlobalFree.
//
// A block is made only of bytes whose header, colour table and bits were checked to lie within it, so the
// measures below, which take the locked block, never read past it. Info headers (40 bytes and the longer
// versions) and core headers (12 bytes) are read; a DIB of 16, 24 or 32 bits without a colour table is drawn
// without a palette.
#pragma once

#include <cstddef>

#include "platform/base/types.h"

class CFile;
class CPalette;

// The rest of an open BMP file as a DIB, or null after a runtime error that says what is wrong with it.
HGLOBAL ReadDibFile(CFile& file);
// A DIB of the bytes of a whole BMP file image (file header included), or null when they are none.
HGLOBAL DibFromBmpImage(const BYTE* bytes, size_t size);

// Measures of a locked DIB (0 for bytes that are no DIB).
LONG DibWidth(const BYTE* dib);
LONG DibHeight(const BYTE* dib);
WORD DibColorCount(const BYTE* dib);
WORD DibPaletteBytes(const BYTE* dib);
const BYTE* DibBitsPointer(const BYTE* dib);

// Makes a palette of the DIB's colour table and attaches it to `palette`; FALSE for a DIB without one.
BOOL MakeDibPalette(HGLOBAL dib, CPalette& palette);

// Paints the source rectangle of the DIB (measured from the picture's top-left corner) into the destination:
// unscaled when both have one size (rows beyond the picture's bottom stay unpainted), else stretched. Nothing
// for a null DIB. `palette`, when given, is selected and realised for the painting.
void DrawDib(HDC dc, const RECT& destination, HGLOBAL dib, const RECT& source, CPalette* palette);
