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
// Draws an icon (or a stock cursor) with its top-left corner at (x, y).
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// System icons are shared and never destroyed; TRUE for any icon.
BOOL DestroyIcon(HICON icon);

// A bitmap from the bitmap resources (by number or "#n"), as a colour bitmap the caller deletes. Null when
// there is no such resource or it cannot be read.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
// The same from the bytes of a DIB (a BMP file without its file header).
HBITMAP bitmap_from_dib(const BYTE* dib, size_t size);

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT IMAGE_CURSOR = 2;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_MONOCHROME = 0x0001;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_DEFAULTSIZE = 0x0040;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;
constexpr UINT LR_SHARED = 0x8000;
// A bitmap from the bitmap resources or, with LR_LOADFROMFILE, from a BMP file (`name` an ANSI path),
// stretched to `width` x `height` where those are not 0: a DIB section in the file's depth with
// LR_CREATEDIBSECTION, a monochrome bitmap with LR_MONOCHROME, else a colour bitmap. Icons and cursors come
// only from the system's (instance null, a number). Null when the file cannot be read (the last error says
// why: ERROR_FILE_NOT_FOUND, ERROR_INVALID_DATA for a damaged bitmap).
HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags);
