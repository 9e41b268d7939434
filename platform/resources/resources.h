// Resources compiled into the program: dialog templates, menus, string tables, accelerator tables and
// bitmaps, found by type and number in their binary forms.
//
// A module is a table of resources registered under a name; the build compiles each program's resource texts
// into such a table (see resources/README.md). A null module handle searches every registered module, oldest
// first.
//
// Binary forms: a dialog is a DLGTEMPLATE (platform/resources/dialog_template.h); a menu is a
// MENUITEMTEMPLATEHEADER followed by its items; an accelerator table is an array of 8-byte ACCELTABLEENTRY
// records, the last one flagged 0x80; a string table block n holds the strings (n - 1) * 16 to (n - 1) * 16 +
// 15, each as a 16-bit length and that many 16-bit units; a bitmap is a BMP file without its 14-byte file
// header.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/types.h"

typedef struct HRSRC__* HRSRC;

// Resource types.
constexpr WORD RT_CURSOR_ID = 1;
constexpr WORD RT_BITMAP_ID = 2;
constexpr WORD RT_ICON_ID = 3;
constexpr WORD RT_MENU_ID = 4;
constexpr WORD RT_DIALOG_ID = 5;
constexpr WORD RT_STRING_ID = 6;
constexpr WORD RT_ACCELERATOR_ID = 9;
constexpr WORD RT_RCDATA_ID = 10;
// Types that the platform names by a text have numbers of our own: "WAVE" (wave sounds, whole RIFF files).
constexpr WORD RT_WAVE_ID = 0x7F01;
#define RT_BITMAP MAKEINTRESOURCE(RT_BITMAP_ID)
#define RT_MENU MAKEINTRESOURCE(RT_MENU_ID)
#define RT_DIALOG MAKEINTRESOURCE(RT_DIALOG_ID)
#define RT_STRING MAKEINTRESOURCE(RT_STRING_ID)
#define RT_ACCELERATOR MAKEINTRESOURCE(RT_ACCELERATOR_ID)
#define RT_RCDATA MAKEINTRESOURCE(RT_RCDATA_ID)

// Errors reported through the last-error value.
constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

// One resource of a compiled-in table. The data is static and never freed.
struct ResourceEntry {
    WORD type;
    WORD id;
    const BYTE* data;
    DWORD size;
};

// Registers a compiled-in table (which must outlive every use) under `name`; returns its module handle.
HMODULE register_resource_module(const char* name, const ResourceEntry* entries, size_t count);

// A resource built at run time (the resource text compiler's output).
struct CompiledResource {
    WORD type = 0;
    WORD id = 0;
    std::vector<BYTE> data;
};
// Registers resources that the module keeps its own copy of; returns its module handle.
HMODULE register_resource_module(const char* name, std::vector<CompiledResource> resources);
// Removes a module registered earlier; its handles become stale. FALSE for an unknown handle.
BOOL unregister_resource_module(HMODULE module);
// The handle of the module registered under `name`, or null.
HMODULE find_resource_module(const char* name);

// The resource of `type` numbered `name` (both made with MAKEINTRESOURCE; a text "#123" also names number
// 123, and a type may be named by its text, "WAVE"). Null with the last error set when there is none or the
// module handle is unknown.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
#define FindResource FindResourceA
// The resource's data handle; LockResource turns it into a pointer to the bytes.
HGLOBAL LoadResource(HMODULE module, HRSRC res);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC res);
// Compiled-in resources are never freed; always FALSE.
BOOL FreeResource(HGLOBAL data);

// Copies string `id` of the string tables, as ANSI, into `buffer` of `max` bytes (NUL included; the text is
// cut to fit). Returns the number of bytes copied without the NUL; 0 when there is no such string or no room.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int max);
#define LoadString LoadStringA
// The same as a whole ANSI text; FALSE when there is no such string.
BOOL load_string(HINSTANCE instance, UINT id, std::string* out);
