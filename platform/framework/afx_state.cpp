// The framework's process-wide state (framework_state.h): the handle maps with the objects they make, and the
// deletion of temporary objects.
#include "platform/framework/framework_state.h"

#include "platform/framework/cwnd.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/framework/menu_wrapper.h"

AfxState::AfxState()
    : windows([](CWnd* w, HWND h) { w->m_hWnd = h; }),
      dcs([](CDC* dc, HDC h) { dc->m_hDC = dc->m_hAttribDC = h; }),
      gdi_objects([](CGdiObject* o, HGDIOBJ h) { o->m_hObject = h; }),
      menus([](CMenu* m, HMENU h) { m->m_hMenu = h; }) {}

// The temporary objects still there when the process ends go with it.
AfxState::~AfxState() {
    windows.DeleteTemp();
    dcs.DeleteTemp();
    gdi_objects.DeleteTemp();
    menus.DeleteTemp();
}

AfxState& afx_state() {
    static AfxState state;
    return state;
}

BOOL AfxDeleteTempObjects() {
    AfxState& s = afx_state();
    if (s.temp_lock > 0) return FALSE;
    s.windows.DeleteTemp();
    s.dcs.DeleteTemp();
    s.gdi_objects.DeleteTemp();
    s.menus.DeleteTemp();
    return TRUE;
}
