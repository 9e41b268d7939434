#include "platform/framework/cmd_target.h"

#include "platform/controls/controls.h"
#include "platform/framework/cwnd.h"
#include "platform/framework/menu_wrapper.h"

const CRuntimeClass CCmdTarget::classCCmdTarget = {"CCmdTarget", static_cast<int>(sizeof(CCmdTarget)), 0xFFFF,
                                                   nullptr, &CCmdTarget::_GetBaseClass};
CRuntimeClass* CCmdTarget::_GetBaseClass() {
    return RUNTIME_CLASS(CObject);
}
CRuntimeClass* CCmdTarget::GetRuntimeClass() const {
    return RUNTIME_CLASS(CCmdTarget);
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* map, UINT message, int code, UINT id) {
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            if (e->pRegistered) {
                if (message >= 0xC000 && *e->pRegistered == message) return e;
                continue;
            }
            if (e->nMessage == message && e->nCode == code && id >= e->nID && id <= e->nLastID) return e;
        }
    }
    return nullptr;
}

struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handler_info) {
    UINT message = WM_COMMAND;
    // A common-control notification comes as MAKELONG(code, WM_NOTIFY).
    if (code > 0 && HIWORD(static_cast<DWORD>(code)) == WM_NOTIFY) {
        message = WM_NOTIFY;
        code = static_cast<SHORT>(LOWORD(static_cast<DWORD>(code)));
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), message, code, id);
    if (!entry) return FALSE;
    if (handler_info) {
        handler_info->pTarget = this;
        return TRUE;
    }
    AfxMsgCall call;
    call.message = message;
    call.id = id;
    call.code = code;
    if (message == WM_NOTIFY) {
        auto* notify = static_cast<AFX_NOTIFY*>(extra);
        call.extra = notify->pNMHDR;
        call.result = notify->pResult;
        call.wParam = id;
        call.lParam = reinterpret_cast<LPARAM>(notify->pNMHDR);
        return entry->pfn(this, call) != 0;
    }
    call.extra = extra;
    if (code == CN_UPDATE_COMMAND_UI) {
        auto* ui = static_cast<CCmdUI*>(extra);
        ui->m_bContinueRouting = FALSE;
        entry->pfn(this, call);
        return !ui->m_bContinueRouting;
    }
    return entry->pfn(this, call) != 0;
}

void CCmdTarget::BeginWaitCursor() {
    ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
}
void CCmdTarget::EndWaitCursor() {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}
void CCmdTarget::RestoreWaitCursor() {
    BeginWaitCursor();
}

// ---- CCmdUI.

// A menu item is changed by its position; the item of a popup that opens another one is left as it is.
void CCmdUI::Enable(BOOL on) {
    m_bEnableChanged = TRUE;
    if (m_pMenu) {
        if (!m_pSubMenu)
            m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
    } else if (m_pOther) {
        // A control losing the enabled state while it has the focus hands the focus on first.
        if (!on && CWnd::GetFocus() == m_pOther) {
            CWnd* parent = m_pOther->GetParent();
            if (parent) parent->SendMessage(WM_NEXTDLGCTL, 0, 0);
        }
        m_pOther->EnableWindow(on);
    }
}

void CCmdUI::SetCheck(int check) {
    if (m_pMenu) {
        if (!m_pSubMenu)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
        return;
    }
    if (m_pOther && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON))
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
}

void CCmdUI::SetRadio(BOOL on) {
    SetCheck(on ? 1 : 0);
}

void CCmdUI::SetText(LPCSTR text) {
    if (m_pMenu) {
        if (m_pSubMenu) return;
        // The item keeps its state; only its text changes.
        UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, text);
    } else if (m_pOther) {
        m_pOther->SetWindowText(text);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disable_if_no_handler) {
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE; // separators and the like
    m_bEnableChanged = FALSE;
    BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (disable_if_no_handler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}
