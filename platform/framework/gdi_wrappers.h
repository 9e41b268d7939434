// The framework's drawing classes: CDC over a device context (CPaintDC, CClientDC and CWindowDC for a
// window's), and CGdiObject over a pen, brush, font, bitmap, region or palette.
//
// An object that creates or attaches a handle owns it: a CGdiObject deletes its object and a CDC deletes its
// device context when they are destroyed (CPaintDC, CClientDC and CWindowDC end the paint or release the
// context instead). FromHandle of a handle nobody attached gives a temporary object of the class asked for,
// deleted at idle time without touching the handle. SelectObject returns the object that was selected before
// in the same way.
#pragma once

#include "platform/base/types.h"
#include "platform/framework/cstring.h"
#include "platform/framework/geometry.h"
#include "platform/framework/object.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

class CWnd;
class CDC;

class CGdiObject : public CObject {
    DECLARE_DYNCREATE(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    // Two objects with one handle would both delete it, so an object cannot be copied.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // Null while the object is empty. Assigning it directly bypasses the handle map, so FromHandle
    // would not find this object; use Attach and Detach.
    HGDIOBJ m_hObject = nullptr;
    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    // The result may be a temporary, which lives only until idle time: use it at once and do not
    // store it.
    static CGdiObject* FromHandle(HGDIOBJ h);
    static void DeleteTempMap();
    BOOL Attach(HGDIOBJ h);
    // Gives up the handle without deleting it: the caller then owns it.
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int size, LPVOID out) const { return ::GetObject(m_hObject, size, out); }
    BOOL CreateStockObject(int index);
};

// The object of class T for a GDI handle: the attached one when it is a T, else a temporary T.
CGdiObject* AfxGdiAsClass(HGDIOBJ h, const CRuntimeClass* cls);
template <class T> T* AfxGdiAs(HGDIOBJ h) {
    // The cast relies on AfxGdiAsClass being asked for T's own class, so that what comes back is a
    // T or null.
    return static_cast<T*>(AfxGdiAsClass(h, T::GetThisClass()));
}

class CPen : public CGdiObject {
    DECLARE_DYNCREATE(CPen)
public:
    CPen() = default;
    // A constructor has no result, so a failure shows only as a null m_hObject.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    static CPen* FromHandle(HPEN h) { return AfxGdiAs<CPen>(h); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
    BOOL CreatePenIndirect(const LOGPEN* pen) { return Attach(::CreatePenIndirect(pen)); }
};

class CBitmap;

class CBrush : public CGdiObject {
    DECLARE_DYNCREATE(CBrush)
public:
    CBrush() = default;
    // Explicit, so that a number passed where a brush is expected does not silently become one.
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    static CBrush* FromHandle(HBRUSH h) { return AfxGdiAs<CBrush>(h); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    BOOL CreateHatchBrush(int index, COLORREF color) { return Attach(::CreateHatchBrush(index, color)); }
    BOOL CreatePatternBrush(CBitmap* bitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH* brush) { return Attach(::CreateBrushIndirect(brush)); }
    // Makes a brush of its own from the current system colour, so it can be deleted like any
    // other; it does not follow a later change of that colour.
    BOOL CreateSysColorBrush(int index) { return Attach(::CreateSolidBrush(GetSysColor(index))); }
};

class CFont : public CGdiObject {
    DECLARE_DYNCREATE(CFont)
public:
    static CFont* FromHandle(HFONT h) { return AfxGdiAs<CFont>(h); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    BOOL CreateFontIndirect(const LOGFONT* font) { return Attach(::CreateFontIndirect(font)); }
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strike_out, BYTE char_set, BYTE out_precision, BYTE clip_precision,
                    BYTE quality, BYTE pitch_and_family, LPCSTR face);
    // A font of `point_size` tenths of a point on `dc` (the screen when null).
    BOOL CreatePointFont(int point_size, LPCSTR face, CDC* dc = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONT* font, CDC* dc = nullptr);
    int GetLogFont(LOGFONT* font) const { return GetObject(sizeof(LOGFONT), font); }
};

class CBitmap : public CGdiObject {
    DECLARE_DYNCREATE(CBitmap)
public:
    static CBitmap* FromHandle(HBITMAP h) { return AfxGdiAs<CBitmap>(h); }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    BOOL LoadBitmap(UINT id);
    BOOL LoadBitmap(LPCSTR name);
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, LPCVOID bits) {
        return Attach(::CreateBitmap(width, height, planes, bits_per_pixel, bits));
    }
    // The bitmap gets the colour format of dc. A new memory context has a monochrome bitmap
    // selected, so pass the context of a window or the screen to get a colour bitmap.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
};

class CRgn : public CGdiObject {
    DECLARE_DYNCREATE(CRgn)
public:
    static CRgn* FromHandle(HRGN h) { return AfxGdiAs<CRgn>(h); }
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    // The right and bottom edges are outside the region: (0, 0, 10, 10) contains (9, 9) but not
    // (10, 10).
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRectRgnIndirect(LPCRECT rect) { return Attach(::CreateRectRgnIndirect(rect)); }
    // Reshapes the region already held rather than creating one, so the handle stays the same.
    void SetRectRgn(int l, int t, int r, int b) { ::SetRectRgn(static_cast<HRGN>(m_hObject), l, t, r, b); }
    // Stores the result in this object, which must already hold a region and may also be a or b.
    // With RGN_COPY only a is used, and b may be null. The return value tells the kind of region
    // (NULLREGION, SIMPLEREGION, COMPLEXREGION) or is ERROR.
    int CombineRgn(CRgn* a, CRgn* b, int mode) {
        return ::CombineRgn(static_cast<HRGN>(m_hObject), a ? HRGN(*a) : nullptr, b ? HRGN(*b) : nullptr,
                            mode);
    }
    int OffsetRgn(int dx, int dy) { return ::OffsetRgn(static_cast<HRGN>(m_hObject), dx, dy); }
    int GetRgnBox(LPRECT rect) const { return ::GetRgnBox(static_cast<HRGN>(m_hObject), rect); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y); }
    BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
    BOOL RectInRegion(LPCRECT rect) const { return ::RectInRegion(static_cast<HRGN>(m_hObject), rect); }
};

class CPalette : public CGdiObject {
    DECLARE_DYNCREATE(CPalette)
public:
    static CPalette* FromHandle(HPALETTE h) { return AfxGdiAs<CPalette>(h); }
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
    BOOL CreatePalette(const LOGPALETTE* palette) { return Attach(::CreatePalette(palette)); }
    int GetEntryCount() const {
        // For a palette GetObject writes a 16-bit entry count, so the buffer is a WORD; a failed
        // call gives 0.
        WORD count = 0;
        return GetObject(sizeof count, &count) ? count : 0;
    }
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const {
        return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), start, count, entries);
    }
    // Changes the logical palette only; the device follows when RealizePalette is called on a
    // context that has the palette selected.
    UINT SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries) {
        return ::SetPaletteEntries(static_cast<HPALETTE>(m_hObject), start, count, entries);
    }
    UINT GetNearestPaletteIndex(COLORREF color) const {
        return ::GetNearestPaletteIndex(static_cast<HPALETTE>(m_hObject), color);
    }
};

class CDC : public CObject {
    DECLARE_DYNCREATE(CDC)
public:
    CDC() = default;
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    // GetTextExtent measures with this handle, while the drawing calls use m_hDC. Attach sets both
    // to the same context and Detach clears both.
    HDC m_hAttribDC = nullptr;
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }

    static CDC* FromHandle(HDC hdc);
    static void DeleteTempMap();
    BOOL Attach(HDC hdc);
    HDC Detach();
    BOOL DeleteDC();
    // A new memory context holds a 1 by 1 monochrome bitmap, so select a bitmap of the wanted size
    // before drawing. With a null dc the context matches the screen.
    BOOL CreateCompatibleDC(CDC* dc);

    // The result identifies the saved state and is 0 on failure. RestoreDC brings back the
    // selected objects, colours, origins and clipping together; passing it -1 means the latest
    // saved state.
    int SaveDC() { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

    // Selection; each returns the object selected before (null when the selection failed).
    CPen* SelectObject(CPen* pen);
    // Keep the returned brush and select it back before the new one is destroyed, since an object
    // must not be deleted while a context uses it. It may be a temporary, so do not hold it past
    // the current message.
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    // A bitmap can be selected only into a memory context, and into one at a time.
    CBitmap* SelectObject(CBitmap* bitmap);
    // For an object whose kind is not known at compile time. It is not for regions, for which GDI
    // returns a code instead of a handle.
    CGdiObject* SelectObject(CGdiObject* object);
    // The region becomes the clipping area. GDI copies it, so the object may be deleted at once,
    // and the result is the kind of region, not a former object. Null removes the clipping region.
    int SelectObject(CRgn* region) { return ::SelectClipRgn(m_hDC, region ? HRGN(*region) : nullptr); }
    CGdiObject* SelectStockObject(int index);
    CPalette* SelectPalette(CPalette* palette, BOOL force_background) {
        return CPalette::FromHandle(
            ::SelectPalette(m_hDC, palette ? HPALETTE(*palette) : nullptr, force_background));
    }
    UINT RealizePalette() { return ::RealizePalette(m_hDC); }
    CPen* GetCurrentPen() const { return CPen::FromHandle(::GetCurrentObject(m_hDC, OBJ_PEN)); }
    CBrush* GetCurrentBrush() const { return CBrush::FromHandle(::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
    CFont* GetCurrentFont() const { return CFont::FromHandle(::GetCurrentObject(m_hDC, OBJ_FONT)); }

    // Attributes.
    COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    int SetROP2(int rop) { return ::SetROP2(m_hDC, rop); }
    UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    int SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
    int GetMapMode() const { return ::GetMapMode(m_hDC); }
    CPoint SetViewportOrg(int x, int y);
    CPoint SetWindowOrg(int x, int y);
    CPoint GetViewportOrg() const;
    CPoint GetWindowOrg() const;
    void LPtoDP(LPPOINT points, int count = 1) const { ::LPtoDP(m_hDC, points, count); }
    // A RECT is laid out as two POINTs, (left, top) and (right, bottom), so it is converted as a
    // pair of points. In MM_TEXT with the viewport origin at (10, 20) and the window origin at
    // zero, (0, 0, 5, 5) becomes (10, 20, 15, 25).
    void LPtoDP(LPRECT rect) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2); }
    void DPtoLP(LPPOINT points, int count = 1) const { ::DPtoLP(m_hDC, points, count); }
    void DPtoLP(LPRECT rect) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2); }

    // Clipping.
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    // This can only shrink the clipping area; to widen it again, restore a saved state or select
    // another region.
    int IntersectClipRect(LPCRECT rect) {
        return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom);
    }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    int ExcludeClipRect(LPCRECT rect) {
        return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom);
    }
    int SelectClipRgn(CRgn* region) { return SelectObject(region); }
    int GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
    BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL RectVisible(LPCRECT rect) const { return ::RectVisible(m_hDC, rect); }

    // Lines and shapes.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    // Draws up to but not including the end point, then moves the current position there: from (0,
    // 0) to (5, 0) it paints x 0 to 4.
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const;
    BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
    BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
    // Outlined with the current pen and filled with the current brush; r and b lie just outside
    // the figure.
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Ellipse(LPCRECT rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
    void FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, brush ? HBRUSH(*brush) : nullptr); }
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FrameRect(LPCRECT rect, CBrush* brush) {
        ::FrameRect(m_hDC, rect, brush ? HBRUSH(*brush) : nullptr);
    }
    void InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
    void Draw3dRect(LPCRECT rect, COLORREF top_left, COLORREF bottom_right);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF top_left, COLORREF bottom_right);
    // With BF_ADJUST in flags, rect is shrunk to the area inside the edge.
    BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }
    // Drawn by XOR, so a second call with the same rectangle erases it.
    void DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
    BOOL DrawFrameControl(LPRECT rect, UINT type, UINT state) {
        return ::DrawFrameControl(m_hDC, rect, type, state);
    }
    COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

    // Blocks of pixels.
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
    // A null src suits only raster operations that read no source, such as BLACKNESS.
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
        return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
    }
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop) {
        return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, rop);
    }

    // Text.
    BOOL TextOut(int x, int y, LPCSTR text, int count) { return ::TextOut(m_hDC, x, y, text, count); }
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, const INT* dx) {
        return ::ExtTextOut(m_hDC, x, y, options, rect, text, count, dx);
    }
    CSize TabbedTextOut(int x, int y, LPCSTR text, int count, int tabs, const INT* positions, int origin);
    // A count of -1 means that the text ends at its null. With DT_CALCRECT nothing is drawn and
    // rect receives the size needed.
    int DrawText(LPCSTR text, int count, LPRECT rect, UINT format) {
        return ::DrawText(m_hDC, text, count, rect, format);
    }
    int DrawText(const CString& text, LPRECT rect, UINT format) {
        return DrawText(text, text.GetLength(), rect, format);
    }
    CSize GetTextExtent(LPCSTR text, int count) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    BOOL GetTextMetrics(LPTEXTMETRIC metrics) const { return ::GetTextMetrics(m_hDC, metrics); }
    int GetTextFace(int size, LPSTR face) const { return ::GetTextFace(m_hDC, size, face); }
};

// The device context of a paint: BeginPaint when made, EndPaint when destroyed.
class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    // Filled by BeginPaint and handed back to EndPaint, so leave it unchanged; rcPaint is the area
    // to repaint.
    PAINTSTRUCT m_ps{};

protected:
    // EndPaint must get the same window as BeginPaint, so its handle is kept until the destructor
    // runs.
    HWND m_hWnd;
};

// The device context of a window's client area (or, for CWindowDC, the whole window), released when
// destroyed.
class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};

// Its origin is the top-left corner of the whole window, so the caption and borders can be drawn
// on, whereas CClientDC starts at the corner of the client area.
class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};
