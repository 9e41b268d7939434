// What the frame's bars say about commands: a command's string resource holds the text the status bar shows
// for it (its first line) and, after a line end, the tool tip of its tool bar button. The frame shows such
// texts in the status bar's message pane on WM_SETMESSAGESTRING, and the idle message when nothing is
// tracked; the status bar's key indicators show their texts while their keys are toggled on. Where the
// program's resources have no string for one of the framework's own ids, the framework's text stands in.
#pragma once

#include "platform/framework/cstring.h"

// The framework's messages of the message pane: wParam a string id, or 0 and lParam the text itself.
constexpr UINT WM_SETMESSAGESTRING = 0x0362;
constexpr UINT WM_POPMESSAGESTRING = 0x0375;

// The id of a separator (a tool bar's) and of a pane without a string (a status bar's).
constexpr UINT ID_SEPARATOR = 0;

// The framework's string ids.
constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;
constexpr UINT AFX_IDS_SCFIRST = 0xEF00;  // the system menu's commands, one string per command (0xF000 + 16n)
constexpr UINT AFX_IDS_MDICHILD = 0xEF1F; // a child window listed in the window menu
constexpr UINT ID_INDICATOR_EXT = 0xE700;
constexpr UINT ID_INDICATOR_CAPS = 0xE701;
constexpr UINT ID_INDICATOR_NUM = 0xE702;
constexpr UINT ID_INDICATOR_SCRL = 0xE703;
constexpr UINT ID_INDICATOR_OVR = 0xE704;
constexpr UINT ID_INDICATOR_REC = 0xE705;

// Line `line` (0 the status text, 1 the tool tip) of command `id`'s string; empty when there is none.
CString AfxCommandText(UINT id, int line);
