/*
 * Drives the toolbar common control as a control bar. The buttons live in the control: they are
 * read with TB_GETBUTTON and later changes to them pass through ReplaceButton, which touches the
 * control only when something differs. SetSizes belongs before LoadBitmap, which divides its strip
 * by the image size. Layout wraps the buttons to suit the docking side and then measures them,
 * idle updates ask the frame for each button's state, and mouse moves send the frame the command
 * whose fly-by text it should show.
 */
#include "platform/framework/ctoolbar.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/controls/tooltips.h"
#include "platform/framework/bar_items.h"
#include "platform/framework/bar_messages.h"
#include "platform/framework/message_map.h"
#include "platform/framework/winapp.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// How often a bar showing a fly-by text looks whether the mouse has left it.
constexpr UINT_PTR kFlybyTimer = 0xE000;
constexpr UINT kFlybyCheck = 200;

// A button's state as asked of the frame's update handlers; a checked or indeterminate button becomes a check
// box.
class CToolCmdUI
    : public CBarItemCmdUI<CToolBar, &CToolBar::GetButtonStyle, &CToolBar::SetButtonStyle, TBBS_DISABLED> {
public:
    // The check box style is set even for 0, so a button that has once been given a check state
    // remains a check box when unchecked.
    void SetCheck(int check) override {
        UINT state = check == 1 ? TBBS_CHECKED : check == 2 ? TBBS_INDETERMINATE : 0;
        ChangeStyle(state | TBBS_CHECKBOX, TBBS_CHECKED | TBBS_INDETERMINATE | TBBS_CHECKBOX);
    }
    void SetText(LPCSTR) override {}
};

// The structure starts zeroed, so its fields are defined even if the control does not fill it in.
TBBUTTON button_at(const CWnd* bar, int index) {
    TBBUTTON b{};
    bar->SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&b));
    return b;
}

bool is_separator(const TBBUTTON& b) {
    return (b.fsStyle & TBSTYLE_SEP) != 0;
}

} // namespace

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
    return CreateEx(parent, 0, style, CRect(0, 0, 0, 0), id);
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD control_style, DWORD style, CRect, UINT id) {
    // The control always has its tooltip control: CBRS_TOOLTIPS, which may come and go, decides whether tips
    // have texts. Its buttons are 23 x 22 with images of 16 x 15 until SetSizes says otherwise.
    return AfxCreateBarControl(this, parent, TOOLBARCLASSNAME, control_style | TBSTYLE_TOOLTIPS, style, id);
}

// Adds a strip of button images, and FALSE leaves nothing behind. A strip 160 pixels wide with
// images 16 wide counts as 10 images; the lower bounds of 1 prevent a division by zero and a count
// of 0.
BOOL CToolBar::LoadBitmap(LPCSTR name) {
    HBITMAP bitmap = ::LoadBitmap(AfxGetResourceHandle(), name);
    if (!bitmap) return FALSE;
    BITMAP info{};
    ::GetObject(bitmap, sizeof info, &info);
    // The strip is cut into images of the bar's image size; it belongs to the bar from now on.
    int images = std::max(1, static_cast<int>(info.bmWidth) / std::max(1, static_cast<int>(m_sizeImage.cx)));
    // A null instance tells the control that the second field is a bitmap handle and not a
    // resource id. The control does not take the bitmap over, so it must live as long as the bar
    // and is deleted in OnDestroy.
    TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(bitmap)};
    if (SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(images), reinterpret_cast<LPARAM>(&add)) < 0) {
        ::DeleteObject(bitmap);
        return FALSE;
    }
    m_bitmaps.push_back(bitmap);
    return TRUE;
}

// Replaces all buttons; the old ones are gone even when the call then fails. Null `ids` gives
// `count` separators.
BOOL CToolBar::SetButtons(const UINT* ids, int count) {
    while (SendMessage(TB_BUTTONCOUNT) > 0)
        SendMessage(TB_DELETEBUTTON, 0);
    if (count < 0) return FALSE;
    std::vector<TBBUTTON> buttons(static_cast<size_t>(count));
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON& b = buttons[static_cast<size_t>(i)];
        UINT id = ids ? ids[i] : ID_SEPARATOR;
        b.idCommand = static_cast<int>(id);
        b.fsState = TBSTATE_ENABLED;
        if (id == ID_SEPARATOR) {
            b.fsStyle = TBSTYLE_SEP;
        } else {
            b.fsStyle = TBSTYLE_BUTTON;
            // Only real buttons use up an image: a button, a separator and a button get image 0,
            // none and image 1.
            b.iBitmap = image++;
        }
    }
    if (count > 0 &&
        !SendMessage(TB_ADDBUTTONS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(buttons.data())))
        return FALSE;
    m_nCount = count;
    return TRUE;
}

// The image size is also kept here because LoadBitmap needs it to count the images in a strip.
void CToolBar::SetSizes(SIZE button, SIZE image) {
    m_sizeImage = image;
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(static_cast<WORD>(image.cx), static_cast<WORD>(image.cy)));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(static_cast<WORD>(button.cx), static_cast<WORD>(button.cy)));
}

int CToolBar::CommandToIndex(UINT id) const {
    return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, id));
}

UINT CToolBar::GetItemID(int index) const {
    return static_cast<UINT>(button_at(this, index).idCommand);
}

void CToolBar::GetItemRect(int index, LPRECT rect) const {
    *rect = RECT{0, 0, 0, 0};
    SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect));
}

UINT CToolBar::GetButtonStyle(int index) const {
    TBBUTTON b = button_at(this, index);
    // The style byte is the low half and the state byte the high half: style 0x02 and state 0x04
    // join to 0x0402. The control stores "enabled" where the bar's style says "disabled", so that
    // bit is flipped here and flipped back in SetButtonStyle.
    return (b.fsStyle | static_cast<UINT>(b.fsState) << 8) ^ TBBS_DISABLED;
}

// Keeps the id and image but overwrites the whole style and state. Start from GetButtonStyle to
// change one bit, or others such as TBSTATE_WRAP are lost.
void CToolBar::SetButtonStyle(int index, UINT style) {
    TBBUTTON b = button_at(this, index);
    b.fsStyle = static_cast<BYTE>(style & 0xFF);
    b.fsState = static_cast<BYTE>(((style ^ TBBS_DISABLED) >> 8) & 0xFF);
    ReplaceButton(index, b);
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const {
    TBBUTTON b = button_at(this, index);
    id = static_cast<UINT>(b.idCommand);
    style = (b.fsStyle | static_cast<UINT>(b.fsState) << 8) ^ TBBS_DISABLED;
    image = b.iBitmap;
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image) {
    TBBUTTON b = button_at(this, index);
    b.idCommand = static_cast<int>(id);
    b.iBitmap = image;
    b.fsStyle = static_cast<BYTE>(style & 0xFF);
    b.fsState = static_cast<BYTE>(((style ^ TBBS_DISABLED) >> 8) & 0xFF);
    ReplaceButton(index, b);
}

// Only the state changes in place; anything else puts a new button where the old one was.
void CToolBar::ReplaceButton(int index, const TBBUTTON& want) {
    // An index outside the bar is ignored, which also covers the setters that end here.
    if (index < 0 || index >= static_cast<int>(SendMessage(TB_BUTTONCOUNT))) return;
    TBBUTTON now = button_at(this, index);
    bool same = now.idCommand == want.idCommand && now.iBitmap == want.iBitmap && now.fsStyle == want.fsStyle;
    if (same && now.fsState == want.fsState) return;
    // TB_SETSTATE finds its button by command id, so it is used only if that id leads back to this
    // index. Of several buttons with one id, such as separators, the others are replaced by
    // position.
    if (same && CommandToIndex(static_cast<UINT>(want.idCommand)) == index) {
        SendMessage(TB_SETSTATE, static_cast<WPARAM>(want.idCommand), MAKELPARAM(want.fsState, 0));
        return;
    }
    // Deleting and inserting at the same index leaves the count and the other buttons' positions
    // as they were, which loops over the buttons rely on.
    SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(index));
    SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&want));
}

// Upright (docked at a left or right side) each button stands on a row of its own; otherwise all share one.
void CToolBar::WrapButtons(bool upright) {
    int count = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
    for (int i = 0; i < count; ++i) {
        TBBUTTON b = button_at(this, i);
        // Buttons already in the wanted state are skipped, so a repeated layout does not disturb
        // the control.
        if (((b.fsState & TBSTATE_WRAP) != 0) == upright) continue;
        b.fsState = upright ? static_cast<BYTE>(b.fsState | TBSTATE_WRAP)
                            : static_cast<BYTE>(b.fsState & ~TBSTATE_WRAP);
        ReplaceButton(i, b);
    }
}

// Wrapping comes first because the button rectangles depend on it. The size is the furthest right
// and bottom edge plus 4: buttons reaching to 100 and 24 give 104 x 28. Stretching replaces the
// length along the bar with 32767, and a fixed height applies only to a horizontal bar.
CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
    WrapButtons(!horizontal);
    int count = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
    CRect extent(0, 0, 0, 0);
    for (int i = 0; i < count; ++i) {
        CRect r;
        GetItemRect(i, &r);
        extent.right = std::max(extent.right, r.right);
        extent.bottom = std::max(extent.bottom, r.bottom);
    }
    // A bar without buttons still gets the height of one, from the high word of the button size.
    if (count == 0) extent.bottom = HIWORD(SendMessage(TB_GETBUTTONSIZE));
    // The control's etched divider above the buttons and a margin below them and after the last one.
    int depth = extent.bottom + 4, length = extent.right + 4;
    if (horizontal) return CSize(stretch ? 32767 : length, m_cyFixedHeight > 0 ? m_cyFixedHeight : depth);
    return CSize(length, stretch ? 32767 : depth);
}

// Asks about each button in turn, reusing one state object, so index and id must be set before
// DoUpdate. Separators carry no command and are passed over.
void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disable_if_no_handler) {
    CToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(SendMessage(TB_BUTTONCOUNT));
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        TBBUTTON b = button_at(this, static_cast<int>(state.m_nIndex));
        if (is_separator(b)) continue;
        state.m_nID = static_cast<UINT>(b.idCommand);
        state.DoUpdate(target, disable_if_no_handler);
    }
}

// The tool tip of a button: the second line of its command's string, while the bar has CBRS_TOOLTIPS.
BOOL CToolBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code != TTN_NEEDTEXT) return CControlBar::OnNotify(wParam, lParam, result);
    auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
    // The empty text is set first, so without CBRS_TOOLTIPS no tip appears. A null `hinst` marks
    // `lpszText` as a text and not a string resource.
    info->szText[0] = '\0';
    info->lpszText = info->szText;
    info->hinst = nullptr;
    if (m_dwStyle & CBRS_TOOLTIPS) {
        CString tip = AfxCommandText(static_cast<UINT>(header->idFrom), 1);
        std::strncpy(info->szText, tip, sizeof info->szText - 1);
        // strncpy writes no NUL when the tip fills the buffer, so a long tip is cut and ended
        // here.
        info->szText[sizeof info->szText - 1] = '\0';
    }
    *result = 0;
    return TRUE;
}

// Default hands the message to the control's own window procedure, which draws the buttons.
void CToolBar::OnPaint() {
    Default();
}

BOOL CToolBar::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}

void CToolBar::OnMouseMove(UINT, CPoint point) {
    Default();
    // The window is checked after Default, since it may be gone once the control has handled the
    // message.
    if (!(m_dwStyle & CBRS_FLYBY) || !m_hWnd) return;
    // Stays 0 in a gap or over a separator, which brings the idle message back.
    UINT id = 0;
    int count = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
    for (int i = 0; i < count; ++i) {
        CRect r;
        GetItemRect(i, &r);
        if (!r.PtInRect(point)) continue;
        TBBUTTON b = button_at(this, i);
        if (!is_separator(b)) id = static_cast<UINT>(b.idCommand);
        break;
    }
    ShowFlyBy(id);
    // A window gets no mouse moves once the mouse is outside it, so a timer has to notice the
    // leaving. Setting it again under the same id restarts it.
    if (m_bFlyByShown) SetTimer(kFlybyTimer, kFlybyCheck, nullptr);
}

void CToolBar::OnTimer(UINT_PTR id) {
    if (id != kFlybyTimer) {
        Default();
        return;
    }
    POINT pt;
    ::GetCursorPos(&pt);
    // While the mouse is still over the bar the timer keeps running; otherwise it is stopped and
    // the idle message restored.
    if (::WindowFromPoint(pt) == m_hWnd) return;
    KillTimer(kFlybyTimer);
    ShowFlyBy(0);
}

// Sends the frame a message only on a change, so moves within one button cost nothing. Id 0 stands
// for no button.
void CToolBar::ShowFlyBy(UINT id) {
    bool shown = id != 0;
    if (shown == static_cast<bool>(m_bFlyByShown) && id == m_nFlyBy) return;
    CFrameWnd* frame = GetDockingFrame();
    // Returns before the new state is stored, so the next mouse move tries again.
    if (!frame) return;
    m_nFlyBy = id;
    m_bFlyByShown = shown;
    frame->SendMessage(WM_SETMESSAGESTRING, shown ? id : AFX_IDS_IDLEMESSAGE);
}

void CToolBar::OnDestroy() {
    CControlBar::OnDestroy(); // leaves its dock bar
    for (HBITMAP bitmap : m_bitmaps)
        ::DeleteObject(bitmap);
    // Emptied so that no handle is deleted twice.
    m_bitmaps.clear();
}
