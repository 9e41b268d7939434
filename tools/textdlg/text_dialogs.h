// What the export and import dialogs of vocab texts share: the picture of a bitmap button and the menu help.
#pragma once

#include "platform/base/types.h"
#include "platform/window/messages.h"

class CWnd;
class CBitmap;

// Loads the bitmap resource into `picture` and shows it on the dialog's button.
void text_dialog_set_picture(CWnd* dialog, int button, CBitmap* picture, UINT bitmap);
// Opens the menu help file at the context, when the request comes from a window.
void text_dialog_show_help(CWnd* dialog, const HELPINFO* info, DWORD context);
