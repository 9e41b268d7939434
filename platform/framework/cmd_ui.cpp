// CCmdUI (cmd_target.h): the command user interface of a menu item or a window, which acts on the menu or the
// window it stands for.
#include "platform/controls/controls.h"
#include "platform/framework/cmd_target.h"
#include "platform/framework/cwnd.h"
#include "platform/framework/menu_wrapper.h"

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
