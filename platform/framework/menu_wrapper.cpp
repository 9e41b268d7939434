/*
 * Ties an attached menu handle to its CMenu through the permanent map in afx_state(), and undoes
 * the tie before the menu is destroyed. Creating and loading end in Attach, which records the
 * pair; DestroyMenu goes through Detach, so the map entry is gone before the handle dies.
 */
#include "platform/framework/menu_wrapper.h"

#include "platform/framework/app_calls.h"
#include "platform/framework/framework_state.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() {
    DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU menu) {
    return afx_state().menus.FromHandle(menu, RUNTIME_CLASS(CMenu));
}

void CMenu::DeleteTempMap() {
    if (afx_state().temp_lock == 0) afx_state().menus.DeleteTemp();
}

BOOL CMenu::Attach(HMENU menu) {
    if (!menu) return FALSE;
    if (m_hMenu) DestroyMenu();
    m_hMenu = menu;
    afx_state().menus.SetPermanent(menu, this);
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    // An object that is not the permanent entry for its handle leaves the map as it is.
    if (h && afx_state().menus.LookupPermanent(h) == this) afx_state().menus.RemoveHandle(h);
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::LoadMenu(UINT id) {
    return LoadMenu(MAKEINTRESOURCE(id));
}
BOOL CMenu::LoadMenu(LPCSTR name) {
    return Attach(::LoadMenu(AfxGetResourceHandle(), name));
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
    char buffer[1024];
    int n = ::GetMenuString(m_hMenu, item, buffer, sizeof buffer, flags);
    text = CString(buffer, n);
    return n;
}
