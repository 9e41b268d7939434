/*
 * Keeps the framework's drawing objects matched to their GDI handles. Apart from stock objects, a
 * handle that is created or loaded goes to Attach, which records the object as the handle's
 * permanent one in afx_state(). FromHandle finds it there, and Detach takes the entry out before
 * the handle is deleted or released. SelectObject passes the former handle back through
 * FromHandle, so what it returns may be a temporary object.
 */
#include "platform/framework/gdi_wrappers.h"

#include "platform/framework/app_calls.h"
#include "platform/framework/framework_state.h"
#include "platform/window/images.h"

// The DYNCREATE classes have a default constructor, so an object can be made from the runtime
// class alone; the three window contexts need a window to be constructed and are only DYNAMIC.
IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNCREATE(CPen, CGdiObject)
IMPLEMENT_DYNCREATE(CBrush, CGdiObject)
IMPLEMENT_DYNCREATE(CFont, CGdiObject)
IMPLEMENT_DYNCREATE(CBitmap, CGdiObject)
IMPLEMENT_DYNCREATE(CRgn, CGdiObject)
IMPLEMENT_DYNCREATE(CPalette, CGdiObject)
IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

// ---- GDI objects.

CGdiObject::~CGdiObject() {
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) {
    return AfxGdiAs<CGdiObject>(h);
}

CGdiObject* AfxGdiAsClass(HGDIOBJ h, const CRuntimeClass* cls) {
    return afx_state().gdi_objects.FromHandle(h, cls);
}

void CGdiObject::DeleteTempMap() {
    if (afx_state().temp_lock == 0) afx_state().gdi_objects.DeleteTemp();
}

BOOL CGdiObject::Attach(HGDIOBJ h) {
    // A failed GDI call passes null here and leaves the object already held as it was, so its
    // FALSE is also the answer of the Create methods. Otherwise the held object is deleted first;
    // h must not be that same handle.
    if (!h) return FALSE;
    if (m_hObject) DeleteObject();
    m_hObject = h;
    afx_state().gdi_objects.SetPermanent(h, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    // A temporary or stock object has no permanent entry of its own, and this test keeps it from
    // removing another object's entry for the same handle.
    if (h && afx_state().gdi_objects.LookupPermanent(h) == this) afx_state().gdi_objects.RemoveHandle(h);
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    // Detach runs first, so the map keeps no entry for a handle value that GDI may give out again.
    return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int index) {
    HGDIOBJ h = ::GetStockObject(index);
    if (!h) return FALSE;
    // A stock object is never deleted: the object only refers to it.
    if (m_hObject) DeleteObject();
    // Stored without SetPermanent, since several objects may refer to the same stock handle and
    // none is its one owner.
    m_hObject = h;
    return TRUE;
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
    return bitmap && Attach(::CreatePatternBrush(static_cast<HBITMAP>(bitmap->m_hObject)));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strike_out, BYTE char_set, BYTE out_precision,
                       BYTE clip_precision, BYTE quality, BYTE pitch_and_family, LPCSTR face) {
    return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline, strike_out,
                               char_set, out_precision, clip_precision, quality, pitch_and_family, face));
}

BOOL CFont::CreatePointFont(int point_size, LPCSTR face, CDC* dc) {
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = point_size;
    if (face) std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
    return CreatePointFontIndirect(&lf, dc);
}

// The height of `font` is in tenths of a point; it becomes the pixel height of the device (the screen's 96
// dots per inch when there is no device context).
BOOL CFont::CreatePointFontIndirect(const LOGFONT* font, CDC* dc) {
    LOGFONT lf = *font;
    int dpi = 96;
    if (dc && dc->m_hDC) dpi = dc->GetDeviceCaps(LOGPIXELSY);
    // 720 is 72 points per inch times 10. A height of 120 at 96 dpi gives 120 * 96 / 720 = 16,
    // stored as -16: a negative height asks for the character height rather than the cell height.
    lf.lfHeight = -MulDiv(lf.lfHeight, dpi, 720);
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(UINT id) {
    return Attach(::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(id)));
}
BOOL CBitmap::LoadBitmap(LPCSTR name) {
    return Attach(::LoadBitmap(AfxGetResourceHandle(), name));
}
BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

// ---- Device contexts.

CDC::~CDC() {
    // Only the context's permanent object deletes it. The window contexts detach in their own
    // destructors, which run first, so m_hDC is null here for them.
    if (m_hDC && afx_state().dcs.LookupPermanent(m_hDC) == this) DeleteDC();
}

CDC* CDC::FromHandle(HDC hdc) {
    return afx_state().dcs.FromHandle(hdc, RUNTIME_CLASS(CDC));
}

void CDC::DeleteTempMap() {
    if (afx_state().temp_lock == 0) afx_state().dcs.DeleteTemp();
}

BOOL CDC::Attach(HDC hdc) {
    if (!hdc) return FALSE;
    // Unlike CGdiObject::Attach, this releases no context held before, so call it on an empty
    // object.
    m_hDC = m_hAttribDC = hdc;
    afx_state().dcs.SetPermanent(hdc, this);
    return TRUE;
}

HDC CDC::Detach() {
    HDC h = m_hDC;
    if (h && afx_state().dcs.LookupPermanent(h) == this) afx_state().dcs.RemoveHandle(h);
    m_hDC = m_hAttribDC = nullptr;
    return h;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    return ::DeleteDC(Detach());
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
    return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

CPen* CDC::SelectObject(CPen* pen) {
    return CPen::FromHandle(::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr));
}
CBrush* CDC::SelectObject(CBrush* brush) {
    return CBrush::FromHandle(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr));
}
CFont* CDC::SelectObject(CFont* font) {
    return CFont::FromHandle(::SelectObject(m_hDC, font ? font->m_hObject : nullptr));
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return CBitmap::FromHandle(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr));
}
CGdiObject* CDC::SelectObject(CGdiObject* object) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, object ? object->m_hObject : nullptr));
}
CGdiObject* CDC::SelectStockObject(int index) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

CPoint CDC::SetViewportOrg(int x, int y) {
    // Starts at zero, so a failed call returns (0, 0).
    POINT old{};
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return old;
}
CPoint CDC::SetWindowOrg(int x, int y) {
    POINT old{};
    ::SetWindowOrgEx(m_hDC, x, y, &old);
    return old;
}
CPoint CDC::GetViewportOrg() const {
    POINT p{};
    ::GetViewportOrgEx(m_hDC, &p);
    return p;
}
CPoint CDC::GetWindowOrg() const {
    POINT p{};
    ::GetWindowOrgEx(m_hDC, &p);
    return p;
}
CPoint CDC::MoveTo(int x, int y) {
    POINT old{};
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
}
CPoint CDC::GetCurrentPosition() const {
    POINT p{};
    ::GetCurrentPositionEx(m_hDC, &p);
    return p;
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    // With ETO_OPAQUE and no text, ExtTextOut fills the rectangle with the background colour,
    // which needs no brush; the old colour is put back afterwards.
    COLORREF old = ::SetBkColor(m_hDC, color);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF top_left, COLORREF bottom_right) {
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, top_left,
               bottom_right);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF top_left, COLORREF bottom_right) {
    // The top and left lines stop one pixel short, which leaves the top-right and bottom-left
    // corners to bottom_right. At (0, 0) with cx 10, the top line covers x 0 to 8 and the right
    // line is column 9.
    FillSolidRect(x, y, cx - 1, 1, top_left);
    FillSolidRect(x, y, 1, cy - 1, top_left);
    FillSolidRect(x + cx - 1, y, 1, cy, bottom_right);
    FillSolidRect(x, y + cy - 1, cx, 1, bottom_right);
}

CSize CDC::TabbedTextOut(int x, int y, LPCSTR text, int count, int tabs, const INT* positions, int origin) {
    LONG r = ::TabbedTextOut(m_hDC, x, y, text, count, tabs, positions, origin);
    // The result packs the width in the low word and the height in the high word: 0x00100040 is 64
    // wide and 16 high.
    return CSize(LOWORD(static_cast<DWORD>(r)), HIWORD(static_cast<DWORD>(r)));
}

CSize CDC::GetTextExtent(LPCSTR text, int count) const {
    SIZE s{};
    ::GetTextExtentPoint32(m_hAttribDC, text, count, &s);
    return s;
}

CPaintDC::~CPaintDC() {
    // EndPaint finds the context in m_ps, so the detached handle is not needed; detaching keeps
    // ~CDC from deleting it.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::~CClientDC() {
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::~CWindowDC() {
    ::ReleaseDC(m_hWnd, Detach());
}
