// The program menu bar, built from the table a menu form filled: popups on the bar in slot order, items,
// separators and submenus in their holders, grey and checked as the table says. Slots index the application's
// 40 menu handles; a row that names a slot beyond them, or a holder that was never made, is left out and
// reported, so that a damaged or oversized menu form cannot reach past them.
#include <string>

#include "core/messages/message_file.h"
#include "platform/window/menu.h"
#include "shell/app/k5_app.h"

namespace {

// Where a new entry goes in `menu`: before the entry whose identifier is `id`, or at the end when none is.
UINT place_before_id(HMENU menu, LONG id) {
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
        if (static_cast<LONG>(::GetMenuItemID(menu, i)) == id) return static_cast<UINT>(i);
    return static_cast<UINT>(count < 0 ? 0 : count);
}

void report_skipped(const ProgramMenuRow& row, DWORD slot) {
    CMessageFile().ShowWarning(0, "The menu entry \"" + row.text + "\" names menu " + std::to_string(slot) +
                                      "; a program menu has menus 0 to " +
                                      std::to_string(PROGRAM_MENU_SLOTS - 1) + ". The entry is left out.");
}

} // namespace

void CK5App::BuildUserMenuBar() {
    HMENU bar = MenuBar();
    if (!bar) return;
    for (HMENU& slot : m_programMenuSlots)
        slot = nullptr;
    for (const ProgramMenuRow& row : m_programMenu) {
        if (row.kind > PROGRAM_MENU_SUBMENU) continue;
        if (row.slot >= PROGRAM_MENU_SLOTS) {
            report_skipped(row, row.slot);
            continue;
        }
        if (row.kind == PROGRAM_MENU_POPUP) {
            HMENU popup = ::CreatePopupMenu();
            m_programMenuSlots[row.slot] = popup;
            ::AppendMenu(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), row.text.c_str());
            // The popup just appended is the one greyed, wherever its slot puts it.
            if (!row.enabled)
                ::EnableMenuItem(bar, static_cast<UINT>(::GetMenuItemCount(bar) - 1),
                                 MF_BYPOSITION | MF_GRAYED);
            continue;
        }
        if (row.kind == PROGRAM_MENU_SUBMENU && row.submenuSlot >= PROGRAM_MENU_SLOTS) {
            report_skipped(row, row.submenuSlot);
            continue;
        }
        HMENU holder = m_programMenuSlots[row.slot];
        if (!holder) {
            report_skipped(row, row.slot);
            continue;
        }
        const UINT checked = row.checked == 1 ? MF_CHECKED : MF_UNCHECKED;
        switch (row.kind) {
        case PROGRAM_MENU_ITEM: {
            const int count = ::GetMenuItemCount(holder);
            const UINT at = row.position < 0 || row.position > count ? static_cast<UINT>(count)
                                                                     : static_cast<UINT>(row.position);
            ::InsertMenu(holder, at, MF_BYPOSITION | MF_STRING | checked, row.command, row.text.c_str());
            if (!row.enabled)
                ::ModifyMenu(holder, at, MF_BYPOSITION | MF_STRING | MF_GRAYED, 0, row.text.c_str());
            break;
        }
        case PROGRAM_MENU_SEPARATOR:
            ::InsertMenu(holder, place_before_id(holder, row.position), MF_BYPOSITION | MF_SEPARATOR, 0,
                         nullptr);
            break;
        case PROGRAM_MENU_SUBMENU: {
            HMENU submenu = ::CreatePopupMenu();
            m_programMenuSlots[row.submenuSlot] = submenu;
            const UINT at = place_before_id(holder, row.position);
            ::InsertMenu(holder, at, MF_BYPOSITION | MF_POPUP | MF_STRING | checked,
                         reinterpret_cast<UINT_PTR>(submenu), row.text.c_str());
            // A greyed submenu entry no longer opens its menu: the entry just made is replaced.
            if (!row.enabled)
                ::ModifyMenu(holder, at, MF_BYPOSITION | MF_STRING | MF_GRAYED, 0, row.text.c_str());
            break;
        }
        default:
            break;
        }
    }
    ::DrawMenuBar(m_pMainWnd->m_hWnd);
    SetMainTitle(static_cast<LPCSTR>(m_strRunningTitle));
}
