// Between a combo box and its list: the private messages they exchange.
#pragma once

#include "platform/window/window.h"

// List to combo box: a list notification (wParam the LBN_ code).
constexpr UINT CBLM_NOTIFY = WM_USER + 0x300;
// List to combo box: the user chose item wParam with the mouse.
constexpr UINT CBLM_CHOSEN = WM_USER + 0x301;
// List to combo box: the user clicked outside the dropped list.
constexpr UINT CBLM_CANCEL = WM_USER + 0x302;
// Combo box to list: select item wParam (-1 none) without notifying.
constexpr UINT CBLM_SETCUR = WM_USER + 0x303;
