/*
 * Loads a picture from a file or a memory block into an OLE IPicture, works out its size in pixels
 * and draws it on a device context. LoadFromFile reads the whole file and passes the bytes to
 * LoadFromMemory, which wraps them in a stream for OLE. The object holds one reference to the
 * picture, released on a new load and on destruction. OLE reports sizes in HIMETRIC, hundredths of
 * a millimetre, so measuring and drawing convert them with a resolution in dots per inch. A
 * picture must be loaded before it can be measured or rendered.
 */
#include "forms/pictures/picture.h"

#include <cstring>
#include <string>

#include "core/base/message_box.h"
#include "platform/base/file_rewrite.h"
#include "platform/base/global_memory.h"
#include "platform/base/paths.h"
#include "platform/framework/cfile.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/ole_picture.h"
#include "platform/gdi/printing.h"

namespace {

constexpr int kHimetricPerInch = 2540;
constexpr int kScreenDpi = 96;
constexpr UINT kMaxErrorText = 255;
// The largest picture file read.
constexpr size_t kMaxPictureFileBytes = size_t(64) << 20;

// The picture's size in HIMETRIC units.
SIZE himetric_size(IPicture* picture) {
    // Zero to begin with, so that a call which delivers nothing yields an empty size rather than a
    // random one.
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    return {width, height};
}

void picture_error(const std::string& text) {
    message_box_service().Show("CPicture Error", text, BOX_OK | BOX_ICON_ERROR);
}

} // namespace

CPicture::~CPicture() {
    ReleasePicture();
}

// May be called repeatedly: the pointer is cleared after the release, so the reference is not
// given back twice.
void CPicture::ReleasePicture() {
    if (m_picture) m_picture->Release();
    m_picture = nullptr;
    m_height = m_dataLength = m_width = 0;
}

bool CPicture::LoadFromFile(const CString& fileName) {
    ReleasePicture();
    CFile file;
    CFileException error;
    // Opened here for the sake of the error text that the exception object supplies; the content
    // is read separately below, after this handle is closed.
    if (!file.Open(fileName, CFile::modeRead | CFile::typeBinary, &error)) {
        char text[kMaxErrorText + 1] = {};
        error.GetErrorMessage(text, kMaxErrorText);
        picture_error(text);
        return false;
    }
    file.Close();
    // A folder, a FIFO or a device named as the picture is none; a file larger than any picture is refused.
    std::string bytes;
    bool loaded = false;
    if (read_whole_file(map_path(LPCSTR(fileName)), &bytes, kMaxPictureFileBytes) == 0 && !bytes.empty())
        loaded = LoadFromMemory(bytes.data(), int(bytes.size()));
    // The size limit of 64 MB keeps this conversion within the range of int.
    m_dataLength = int(bytes.size());
    // Both are tested, because LoadFromMemory can return true while OLE delivered no picture.
    if (!loaded || !m_picture) {
        m_width = m_height = 0;
        return false;
    }
    const SIZE size = himetric_size(m_picture);
    // A width of 5080 HIMETRIC is two inches: 5080 * 96 / 2540 = 192 pixels.
    m_width = MulDiv(size.cx, kScreenDpi, kHimetricPerInch);
    m_height = MulDiv(size.cy, kScreenDpi, kHimetricPerInch);
    return true;
}

bool CPicture::LoadFromMemory(const void* data, int length) {
    if (!data || length <= 0) return false;
    // The stream made from the block requires movable memory, which is why it must be locked for
    // the copy.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size_t(length));
    if (!block) {
        picture_error("Can not allocate enough memory\t");
        return false;
    }
    std::memcpy(GlobalLock(block), data, size_t(length));
    GlobalUnlock(block);
    IStream* stream = nullptr;
    // TRUE hands the block to the stream, which frees it on its last release. When no stream is
    // made the block still belongs to this method and is freed here.
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
        GlobalFree(block);
        return false;
    }
    // Released this late so that a failure to get memory or a stream leaves the picture held so
    // far in place.
    if (m_picture) m_picture->Release();
    m_picture = nullptr;
    void* picture = nullptr;
    const HRESULT result = OleLoadPicture(stream, length, FALSE, IID_IPicture, &picture);
    stream->Release();
    if (result == E_NOINTERFACE) {
        picture_error("IPicture interface is not supported\t");
        return false;
    }
    // Takes over the reference that OLE returned. For failures other than the one above the
    // pointer is null.
    m_picture = static_cast<IPicture*>(picture);
    return true;
}

bool CPicture::MeasureOnDC(CDC* dc) {
    if (!dc || !m_picture) {
        m_width = m_height = 0;
        return false;
    }
    const SIZE size = himetric_size(m_picture);
    // A printer is measured at 96 dots per inch like the screen default, not at its own much finer
    // resolution. A picture 2540 wide gives 96 on a printer and 120 on a 120 dpi display.
    const bool printing = dc->GetDeviceCaps(TECHNOLOGY) == DT_RASPRINTER;
    const int dpiX = printing ? kScreenDpi : dc->GetDeviceCaps(LOGPIXELSX);
    const int dpiY = printing ? kScreenDpi : dc->GetDeviceCaps(LOGPIXELSY);
    m_width = MulDiv(size.cx, dpiX, kHimetricPerInch);
    m_height = MulDiv(size.cy, dpiY, kHimetricPerInch);
    return true;
}

bool CPicture::Render(CDC* dc, int left, int top, int width, int height, int magnifyX, int magnifyY) {
    if (!dc || !m_picture) return false;
    const SIZE size = himetric_size(m_picture);
    const LONG himetricWidth = size.cx, himetricHeight = size.cy;
    // The natural size at the device's resolution times the magnification: 1270 HIMETRIC at 96 dpi
    // is 48 pixels, and magnifyX 2 makes it 96. The width and height arguments are added to this
    // size, so 0 draws exactly at it.
    const int naturalWidth =
        MulDiv(himetricWidth, dc->GetDeviceCaps(LOGPIXELSX), kHimetricPerInch) * magnifyX;
    const int naturalHeight =
        MulDiv(himetricHeight, dc->GetDeviceCaps(LOGPIXELSY), kHimetricPerInch) * magnifyY;
    // HIMETRIC coordinates run upwards, so the source below starts at the full height and has a
    // negative extent; otherwise the picture would appear upside down.
    const RECT bounds{left, top, naturalWidth, naturalHeight};
    if (FAILED(m_picture->Render(dc->GetSafeHdc(), left, top, width + naturalWidth, height + naturalHeight, 0,
                                 himetricHeight, himetricWidth, -himetricHeight, &bounds))) {
        picture_error("Can not allocate enough memory\t");
        return false;
    }
    return true;
}
