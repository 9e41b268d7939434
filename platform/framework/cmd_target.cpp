/*
 * Walks the chain of message maps for a command, an update or a control notification and calls the
 * thunk of the first entry that fits. OnCmdMsg sorts out which kind it was given, FindMessageEntry
 * picks the entry, and an AfxMsgCall carries the arguments to the handler. The result tells the
 * caller whether to route the command further.
 */
#include "platform/framework/cmd_target.h"

#include "platform/controls/controls.h"

const CRuntimeClass CCmdTarget::classCCmdTarget = {"CCmdTarget", static_cast<int>(sizeof(CCmdTarget)), 0xFFFF,
                                                   nullptr, &CCmdTarget::_GetBaseClass};
CRuntimeClass* CCmdTarget::_GetBaseClass() {
    return RUNTIME_CLASS(CObject);
}
CRuntimeClass* CCmdTarget::GetRuntimeClass() const {
    return RUNTIME_CLASS(CCmdTarget);
}

// The root of the map chain: its table holds just the terminator and its base function is null,
// which ends the walk in FindMessageEntry.
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

// The derived map is searched before its base, and within a table the earlier entry wins. An entry
// with pRegistered is compared by message number alone, its code and id range being ignored.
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
        // The cast to SHORT restores the sign of the notification code: -2 arrives as 0x004EFFFE,
        // its low word is 0xFFFE, and the cast gives -2 again.
        code = static_cast<SHORT>(LOWORD(static_cast<DWORD>(code)));
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), message, code, id);
    if (!entry) return FALSE;
    // A mere query returns before `extra` is read, so it may pass any pointer there.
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
        // Cleared first so that a handler's ContinueRouting shows afterwards; it turns the result
        // to FALSE, and the thunk's own result is ignored.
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
