// What the framework's tool bar and status bar share: the split of the style they are created with into the
// bar's own styles (the low word, CBRS_*) and the window's, and the CCmdUI of one of their items (a button, a
// pane), whose update handlers change bits of the item's style word through the bar's accessors.
#pragma once

#include "platform/controls/common_controls.h"
#include "platform/framework/frame.h"

// The bar's styles in the style a bar is created with; the window takes the rest.
constexpr DWORD AFX_BAR_STYLES = 0x0000FFFF;

// Creates `bar` as a control of class `control_class` over `parent`: the bar keeps the CBRS_* part of
// `style`, the window gets the rest with the control's own styles, placed by the frame (it never places
// itself).
inline BOOL AfxCreateBarControl(CControlBar* bar, CWnd* parent, LPCSTR control_class, DWORD control_style,
                                DWORD style, UINT id) {
    if (!parent) return FALSE;
    bar->m_dwStyle = style & AFX_BAR_STYLES;
    DWORD window_style = (style & ~AFX_BAR_STYLES) | (control_style & AFX_BAR_STYLES) | WS_CHILD |
                         CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NORESIZE;
    return bar->CreateEx(0, control_class, nullptr, window_style, 0, 0, 0, 0, parent->m_hWnd,
                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

// Item m_nIndex of the bar in m_pOther; `Disabled` is the style bit of a disabled item.
template <class Bar, UINT (Bar::*Get)(int) const, void (Bar::*Set)(int, UINT), UINT Disabled>
class CBarItemCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override {
        m_bEnableChanged = TRUE;
        ChangeStyle(on ? 0 : Disabled, Disabled);
    }

protected:
    // Sets the bits of `mask` in the item's style to those of `set`; an item already so is left alone.
    void ChangeStyle(UINT set, UINT mask) {
        auto* bar = static_cast<Bar*>(m_pOther);
        int i = static_cast<int>(m_nIndex);
        UINT style = (bar->*Get)(i);
        UINT want = (style & ~mask) | set;
        if (want != style) (bar->*Set)(i, want);
    }
};
