// What the common controls share: their class names, the notifications every one of them may send through
// WM_NOTIFY, the colour values that stand for "none" and "default", and the common control styles of bars.
// Each control's own styles, messages, structures and notifications are in its header (tab_control.h,
// list_view.h, progress_bar.h, up_down.h, date_time.h, rich_edit.h, tooltips.h, toolbar.h, status_bar.h).
#pragma once

#include "platform/base/types.h"
#include "platform/window/window.h"

// Class names.
#define WC_TABCONTROL "SysTabControl32"
#define WC_LISTVIEW "SysListView32"
#define PROGRESS_CLASS "msctls_progress32"
#define UPDOWN_CLASS "msctls_updown32"
#define DATETIMEPICK_CLASS "SysDateTimePick32"
#define MONTHCAL_CLASS "SysMonthCal32"
#define RICHEDIT_CLASS10A "RICHEDIT"
#define RICHEDIT_CLASSA "RichEdit20A"
#define TOOLBARCLASSNAME "ToolbarWindow32"
#define STATUSCLASSNAME "msctls_statusbar32"
#define TOOLTIPS_CLASS "tooltips_class32"

// Notifications every common control may send (NMHDR::code).
constexpr UINT NM_FIRST = 0;
constexpr UINT NM_OUTOFMEMORY = NM_FIRST - 1;
constexpr UINT NM_CLICK = NM_FIRST - 2;
constexpr UINT NM_DBLCLK = NM_FIRST - 3;
constexpr UINT NM_RETURN = NM_FIRST - 4;
constexpr UINT NM_RCLICK = NM_FIRST - 5;
constexpr UINT NM_RDBLCLK = NM_FIRST - 6;
constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;

// Colours.
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// Messages some common controls share.
constexpr UINT CCM_FIRST = 0x2000;
constexpr UINT CCM_SETBKCOLOR = CCM_FIRST + 1;

// Styles of the bars (toolbar and status bar): where they place themselves in their parent.
constexpr DWORD CCS_TOP = 0x1;
constexpr DWORD CCS_NOMOVEY = 0x2;
constexpr DWORD CCS_BOTTOM = 0x3;
constexpr DWORD CCS_NORESIZE = 0x4;
constexpr DWORD CCS_NOPARENTALIGN = 0x8;
constexpr DWORD CCS_ADJUSTABLE = 0x20;
constexpr DWORD CCS_NODIVIDER = 0x40;
