// Device-independent bitmaps: the header and colour table structures of BMP files and packed DIBs, and the
// drawing functions that take a DIB's header and bits (device-dependent bitmaps made from them, DIB sections
// whose bits the program can reach, reading a bitmap back as DIB bits, copying bits to a context). The header
// and colour table are read with every size and count checked; where the bits lie in a global memory block
// their extent is checked against the block's size, so a damaged header can never make a read leave it.
#pragma once

#include "platform/gdi/dib_format.h"
#include "platform/gdi/gdi.h"

constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;
constexpr DWORD CBM_INIT = 4;

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType; // "BM"
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct BITMAPCOREHEADER {
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
};
static_assert(sizeof(BITMAPCOREHEADER) == 12);

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
typedef BITMAPINFOHEADER* LPBITMAPINFOHEADER;
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct CIEXYZ {
    LONG ciexyzX, ciexyzY, ciexyzZ;
};
struct CIEXYZTRIPLE {
    CIEXYZ ciexyzRed, ciexyzGreen, ciexyzBlue;
};

struct BITMAPV4HEADER {
    DWORD bV4Size;
    LONG bV4Width;
    LONG bV4Height;
    WORD bV4Planes;
    WORD bV4BitCount;
    DWORD bV4V4Compression;
    DWORD bV4SizeImage;
    LONG bV4XPelsPerMeter;
    LONG bV4YPelsPerMeter;
    DWORD bV4ClrUsed;
    DWORD bV4ClrImportant;
    DWORD bV4RedMask;
    DWORD bV4GreenMask;
    DWORD bV4BlueMask;
    DWORD bV4AlphaMask;
    DWORD bV4CSType;
    CIEXYZTRIPLE bV4Endpoints;
    DWORD bV4GammaRed;
    DWORD bV4GammaGreen;
    DWORD bV4GammaBlue;
};
static_assert(sizeof(BITMAPV4HEADER) == 108);

struct BITMAPV5HEADER {
    DWORD bV5Size;
    LONG bV5Width;
    LONG bV5Height;
    WORD bV5Planes;
    WORD bV5BitCount;
    DWORD bV5Compression;
    DWORD bV5SizeImage;
    LONG bV5XPelsPerMeter;
    LONG bV5YPelsPerMeter;
    DWORD bV5ClrUsed;
    DWORD bV5ClrImportant;
    DWORD bV5RedMask;
    DWORD bV5GreenMask;
    DWORD bV5BlueMask;
    DWORD bV5AlphaMask;
    DWORD bV5CSType;
    CIEXYZTRIPLE bV5Endpoints;
    DWORD bV5GammaRed;
    DWORD bV5GammaGreen;
    DWORD bV5GammaBlue;
    DWORD bV5Intent;
    DWORD bV5ProfileData;
    DWORD bV5ProfileSize;
    DWORD bV5Reserved;
};
static_assert(sizeof(BITMAPV5HEADER) == 124);

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct RGBTRIPLE {
    BYTE rgbtBlue;
    BYTE rgbtGreen;
    BYTE rgbtRed;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
typedef BITMAPINFO* LPBITMAPINFO;

struct BITMAPCOREINFO {
    BITMAPCOREHEADER bmciHeader;
    RGBTRIPLE bmciColors[1];
};

struct DIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
};

// A device-dependent bitmap compatible with `hdc` (a colour bitmap, or a monochrome one for a memory context
// that holds a monochrome bitmap), `header`'s size; with CBM_INIT it is filled from `bits` described by
// `info`. Null when the header or the bits cannot be read.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, LPCVOID bits,
                       const BITMAPINFO* info, UINT usage);
// A bitmap whose bits, in `info`'s uncompressed format, the program reaches through `*bits` (null: not
// returned). What the program writes there is drawn, and what is drawn on the bitmap shows there. File
// mappings are not offered: `section` must be null.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
// Reads `lines` scan lines of `bitmap` from `start` into `bits` in the format `info` describes. With `bits`
// null it fills in `info` instead: with biBitCount 0 the bitmap's own size and depth, otherwise the image
// size and, for 1 to 8 bits, the colour table. Returns the lines copied, 0 on failure.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage);
// Writes DIB bits into a bitmap; returns the lines copied.
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPCVOID bits, const BITMAPINFO* info,
              UINT usage);
// Copies the source rectangle (x_src, y_src, width, height: measured from the lower-left corner of a
// bottom-up DIB, the upper-left of a top-down one) to the context at (x, y), unscaled. `bits` holds `lines`
// scan lines starting with scan line `start`; pixels of other scan lines, and pixels a run-length bitmap
// skips, are left alone. Returns the lines given, 0 on failure.
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int x_src, int y_src, UINT start,
                      UINT lines, LPCVOID bits, const BITMAPINFO* info, UINT usage);
// Stretches a DIB's source rectangle into the destination rectangle with the context's stretch mode and
// raster operation `rop`. Returns the source height, 0 on failure.
int StretchDIBits(HDC hdc, int x, int y, int width, int height, int x_src, int y_src, int src_width,
                  int src_height, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
// Drawing is never deferred; always TRUE.
BOOL GdiFlush();

// A bitmap made from a decoded DIB: with `dib_section` a DIB section in the DIB's own depth (uncompressed),
// else a colour device-dependent bitmap, or a monochrome one with `mono`. Null when memory runs out.
HBITMAP bitmap_from_dib_image(const DibImage& image, bool dib_section, bool mono);
