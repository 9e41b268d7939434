// The development menu bar: built from message texts, so that the message-number prefix and the language
// apply, and removed whole before every change of the bar.
#include <vector>

#include "core/messages/message_file.h"
#include "platform/window/menu.h"
#include "shell/app/k5_app.h"
#include "shell/app/main_frame.h"

namespace {

// A separator in the menu table.
constexpr LONG SEPARATOR = 0;

// The development menu bar: each popup's title and its items as message and command (a message of 0 is a
// separator).
struct MenuEntry {
    LONG message;
    UINT command;
};
struct MenuPopup {
    LONG title;
    std::vector<MenuEntry> items;
};

const std::vector<MenuPopup>& development_menus() {
    static const std::vector<MenuPopup> menus = {
        {53010,
         {{53011, 32769},
          {SEPARATOR, 0},
          {53012, 32779},
          {53013, 32793},
          {53014, 32775},
          {SEPARATOR, 0},
          {53015, 57665}}},
        {53020, {{53021, 32768}, {53022, 32781}, {53023, 32783}, {SEPARATOR, 0}, {53024, 32782}}},
        {53030,
         {{53061, 32796},
          {53031, 32790},
          {SEPARATOR, 0},
          {53032, 32784},
          {53033, 32785},
          {SEPARATOR, 0},
          {53034, 32791},
          {53060, 32797},
          {SEPARATOR, 0},
          {53037, 32798},
          {53038, 32795},
          {53039, 32799},
          {SEPARATOR, 0},
          {53035, 32792}}},
        {53040,
         {{53041, 32787},
          {53042, 32788},
          {SEPARATOR, 0},
          {53048, 32817},
          {53047, 32816},
          {SEPARATOR, 0},
          {53044, 59392},
          {53046, 32814},
          {53045, 59393}}},
        {53050, {{53051, 32774}, {53052, 32815}}},
        {53070, {{53071, 32818}}},
        {53080,
         {{53081, 32819},
          {53082, 32820},
          {53083, 32821},
          {53084, 32822},
          {SEPARATOR, 0},
          {53087, 32825},
          {SEPARATOR, 0},
          {53085, 32823},
          {53086, 32824},
          {SEPARATOR, 0},
          {53076, 32834},
          {53077, 32831},
          {SEPARATOR, 0},
          {53078, 32838},
          {53079, 32839},
          {SEPARATOR, 0},
          {53088, 32832},
          {53089, 32833}}},
        {53090,
         {{53091, 32771},
          {53092, 32772},
          {53093, 32773},
          {SEPARATOR, 0},
          {53094, 32780},
          {SEPARATOR, 0},
          {53095, 57668},
          {SEPARATOR, 0},
          {53096, 57664}}},
    };
    return menus;
}
// The popup that gets the Test command when the test flag is set.
constexpr LONG TEST_POPUP = 53030;

} // namespace

HMENU CK5App::MenuBar() const {
    return m_pMainWnd && m_pMainWnd->m_hWnd ? ::GetMenu(m_pMainWnd->m_hWnd) : nullptr;
}

void CK5App::RedrawMenuBar() {
    if (m_pMainWnd && m_pMainWnd->m_hWnd) ::DrawMenuBar(m_pMainWnd->m_hWnd);
}

void CK5App::RemoveAllMenus() {
    HMENU bar = MenuBar();
    if (!bar) return;
    // The popups go with their entries, so that nothing of an old menu bar is left behind.
    for (int count = ::GetMenuItemCount(bar); count > 0; --count)
        ::DeleteMenu(bar, 0, MF_BYPOSITION);
}

void CK5App::BuildMainMenu() {
    HMENU bar = MenuBar();
    if (!bar) return;
    CMessageFile messages;
    for (const MenuPopup& popup : development_menus()) {
        HMENU menu = ::CreatePopupMenu();
        for (const MenuEntry& item : popup.items) {
            if (item.message == SEPARATOR)
                ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
            else
                ::AppendMenu(menu, MF_STRING, item.command, messages.LoadText(item.message).c_str());
        }
        if (popup.title == TEST_POPUP && m_bTest) {
            ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
            ::AppendMenu(menu, MF_STRING, ID_TEST_COMMAND, "Test");
        }
        ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), messages.LoadText(popup.title).c_str());
    }
    CMainFrame* frame = MainFrame();
    const bool alterVisible = frame && frame->m_wndAlterBar.m_hWnd && frame->m_wndAlterBar.IsWindowVisible();
    ::CheckMenuItem(bar, ID_TOGGLE_ALTER_BAR, MF_BYCOMMAND | (alterVisible ? MF_CHECKED : MF_UNCHECKED));
    ::DrawMenuBar(m_pMainWnd->m_hWnd);
}
