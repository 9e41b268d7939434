// Icons and bitmaps for windows: the system icons (drawn at 32 x 32) and bitmaps loaded from the bitmap
// resources.
#pragma once

#include "platform/base/types.h"
#include "platform/window/window.h"

#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WINLOGO MAKEINTRESOURCE(32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

// A system icon by number (MAKEINTRESOURCE or "#n"); the instance must be null, since the resources hold no
// icons. Null when there is no such icon.
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
// Draws an icon with its top-left corner at (x, y).
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// System icons are shared and never destroyed; TRUE for any icon.
BOOL DestroyIcon(HICON icon);

// A bitmap from the bitmap resources (by number or "#n"), as a device-independent colour bitmap the caller
// deletes. Null when there is no such resource or it cannot be read.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
// The same from the bytes of a DIB (a BMP file without its file header).
HBITMAP bitmap_from_dib(const BYTE* dib, size_t size);
