#include "platform/framework/menu_wrapper.h"

#include "platform/framework/framework_state.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() { Detach(); }

CMenu* CMenu::FromHandle(HMENU menu) { return afx_state().menus.FromHandle(menu, RUNTIME_CLASS(CMenu)); }

void CMenu::DeleteTempMap() {
    if (afx_state().temp_lock == 0) afx_state().menus.DeleteTemp();
}

BOOL CMenu::Attach(HMENU menu) {
    if (!menu) return FALSE;
    m_hMenu = menu;
    afx_state().menus.SetPermanent(menu, this);
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    if (h && afx_state().menus.LookupPermanent(h) == this) afx_state().menus.RemoveHandle(h);
    m_hMenu = nullptr;
    return h;
}
