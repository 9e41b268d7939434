// The framework's messages of context help, which frames and control bars answer.
#pragma once

#include "platform/base/types.h"

// Context help: the messages that ask a window for the help context of a point (lParam, client coordinates)
// or of a command (lParam), and the bases of the contexts it gives.
constexpr UINT WM_COMMANDHELP = 0x0365;
constexpr UINT WM_HELPHITTEST = 0x0366;
constexpr DWORD HID_BASE_COMMAND = 0x00010000;
constexpr DWORD HID_BASE_RESOURCE = 0x00020000;
constexpr DWORD HID_BASE_PROMPT = 0x00030000;
constexpr DWORD HID_BASE_NCAREAS = 0x00040000;
constexpr DWORD HID_BASE_CONTROL = 0x00050000;
