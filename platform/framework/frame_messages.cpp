// The frame's message pane: the status texts of menu items as they are tracked, of tool bar buttons under the
// mouse, the idle message, and the key indicators of the status bar.
#include "platform/framework/bar_messages.h"
#include "platform/framework/frame.h"
#include "platform/framework/winapp.h"
#include "platform/window/keys.h"

namespace {

// The framework's own texts, for ids the program's string table leaves out.
struct FrameworkText {
    UINT id;
    const char* text;
};
constexpr FrameworkText kFrameworkTexts[] = {
    {AFX_IDS_IDLEMESSAGE, "Ready"}, {ID_INDICATOR_EXT, "EXT"},   {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},      {ID_INDICATOR_SCRL, "SCRL"}, {ID_INDICATOR_OVR, "OVR"},
    {ID_INDICATOR_REC, "REC"},
};

constexpr UINT kFirstSystemCommand = 0xF000;
constexpr UINT kLastSystemCommand = 0xF1F0;

} // namespace

CString AfxCommandText(UINT id, int line) {
    CString full;
    if (id == 0) return full;
    if (!full.LoadString(id))
        for (const FrameworkText& t : kFrameworkTexts)
            if (t.id == id) full = t.text;
    int start = 0;
    for (int i = 0; i < line; ++i) {
        int end = full.Find('\n', start);
        if (end < 0) return CString();
        start = end + 1;
    }
    int end = full.Find('\n', start);
    return end < 0 ? full.Mid(start) : full.Mid(start, end - start);
}

CWnd* CFrameWnd::GetMessageBar() {
    return GetControlBar(AFX_IDW_STATUS_BAR);
}

void CFrameWnd::SetMessageText(LPCSTR text) {
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text));
}

void CFrameWnd::SetMessageText(UINT id) {
    SendMessage(WM_SETMESSAGESTRING, id);
}

void CFrameWnd::GetMessageString(UINT id, CString& text) const {
    text = AfxCommandText(id, 0);
}

// wParam: a string id (its first line is shown), or 0 and lParam the text. A frame without a status bar of
// its own (a child frame) hands the text to the frame it is in. The result is the id shown before.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    UINT last = m_nIDLastMessage;
    m_nIDLastMessage = static_cast<UINT>(wParam);
    CWnd* bar = GetMessageBar();
    if (!bar) {
        if (CFrameWnd* outer = GetParentFrame()) outer->SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
        return last;
    }
    CString text;
    if (wParam)
        GetMessageString(static_cast<UINT>(wParam), text);
    else if (lParam)
        text = reinterpret_cast<LPCSTR>(lParam);
    bar->SetWindowText(text);
    return last;
}

// The item the menu loop has selected: its command's status text, nothing for a popup or a separator, and the
// idle message once the menu has closed.
void CFrameWnd::OnMenuSelect(UINT item, UINT flags, HMENU menu) {
    UINT tracking = 0;
    bool closed = flags == 0xFFFF && !menu;
    if (closed)
        tracking = AFX_IDS_IDLEMESSAGE;
    else if (item == 0 || (flags & (MF_SEPARATOR | MF_POPUP)))
        tracking = 0;
    else if (item >= kFirstSystemCommand && item < kLastSystemCommand)
        tracking = AFX_IDS_SCFIRST + ((item - kFirstSystemCommand) >> 4);
    else if (item >= AFX_IDM_FIRST_MDICHILD)
        tracking = AFX_IDS_MDICHILD;
    else
        tracking = item;
    if (closed || tracking != m_nIDTracking) {
        m_nIDTracking = closed ? 0 : tracking;
        SetMessageText(tracking);
    }
    Default();
}

// Caps Lock, Num Lock and Scroll Lock: the indicator shows while its key is toggled on.
void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* ui) {
    UINT key = ui->m_nID == ID_INDICATOR_CAPS   ? VK_CAPITAL
               : ui->m_nID == ID_INDICATOR_NUM  ? VK_NUMLOCK
               : ui->m_nID == ID_INDICATOR_SCRL ? VK_SCROLL
                                                : 0;
    if (!key) {
        ui->ContinueRouting();
        return;
    }
    ui->Enable((::GetKeyState(static_cast<int>(key)) & 1) != 0);
}
