// Pictures of the usual file formats in the manner of the system's picture objects: a stream over a global
// memory block, a loader that makes a picture of the stream's bytes, and the picture, which tells its size in
// HIMETRIC units (hundredths of a millimetre; a pixel is 2540 / 96 of them) and draws itself stretched into
// any rectangle. The loader reads BMP, JPEG, GIF (its first frame, with transparency), icons (the best image
// of the file), PNG (with transparency) and Windows metafiles (a placeable one drawn into its frame at the
// size the frame gives, a plain one at the size its drawing covers), each decoded once into pixels. Reference
// counts are as in the component object model: a new stream or picture has one reference, and Release frees
// it at zero.
#pragma once

#include <chrono>

#include "platform/base/types.h"

typedef LONG HRESULT;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
// The bytes are no picture the loader reads.
constexpr HRESULT CTL_E_INVALIDPICTURE = static_cast<HRESULT>(0x800A017C);
constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
typedef GUID IID;
typedef const IID& REFIID;
bool operator==(const GUID& a, const GUID& b);
extern const IID IID_IUnknown;
extern const IID IID_IPicture;

typedef LONG OLE_XPOS_HIMETRIC;
typedef LONG OLE_YPOS_HIMETRIC;
typedef LONG OLE_XSIZE_HIMETRIC;
typedef LONG OLE_YSIZE_HIMETRIC;

class IStream {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // Reads up to `count` bytes from the current position; `read` (optional) receives how many came.
    virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;

protected:
    virtual ~IStream() = default;
};

// A stream reading a global memory block from its start; with `delete_on_release` the last Release frees the
// block. E_INVALIDARG for a handle that is no block.
HRESULT CreateStreamOnHGlobal(HGLOBAL mem, BOOL delete_on_release, IStream** stream);

class IPicture {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) = 0;
    virtual HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) = 0;
    // Draws the source rectangle (HIMETRIC, y measured upward from the picture's bottom: the whole picture
    // upright is x 0, y height, width, -height) into the destination rectangle (logical units of `hdc`),
    // stretched; transparent parts leave the destination showing. `bounds` is for metafiles and not used.
    virtual HRESULT Render(HDC hdc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC x_src,
                           OLE_YPOS_HIMETRIC y_src, OLE_XSIZE_HIMETRIC cx_src, OLE_YSIZE_HIMETRIC cy_src,
                           LPCRECT bounds) = 0;

protected:
    virtual ~IPicture() = default;
};

// Makes a picture of `size` bytes of the stream (all that is left when `size` is 0 or less). E_NOINTERFACE
// when `riid` is not IID_IPicture; CTL_E_INVALIDPICTURE, with `*picture` null, for bytes the loader cannot
// read.
HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL run_mode, REFIID riid, LPVOID* picture);

// How long the decoding of a metafile may take (5 s unless set): one whose decoding runs past it is refused
// as damaged. Returns the limit it replaces.
std::chrono::milliseconds set_metafile_time_limit(std::chrono::milliseconds limit);
