/*
 * Helpers of the vocab dialogs: one puts a bitmap resource on a button, the other opens a help
 * topic; a missing control or a failed load leaves the button unchanged.
 */
#include "tools/textdlg/text_dialogs.h"

#include "platform/controls/controls.h"
#include "platform/devices/help.h"
#include "platform/framework/cwnd.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/window/images.h"

namespace {

constexpr const char* kMenuHelpFile = "ostmenu.chm";

} // namespace

void text_dialog_set_picture(CWnd* dialog, int button, CBitmap* picture, UINT bitmap) {
    CWnd* control = dialog->GetDlgItem(button);
    // The button only borrows the bitmap handle, so `picture` must live as long as the button
    // shows it.
    if (control && picture->LoadBitmap(bitmap))
        control->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture->m_hObject));
}

void text_dialog_show_help(CWnd* dialog, const HELPINFO* info, DWORD context) {
    if (info && info->iContextType == HELPINFO_WINDOW)
        ::HtmlHelpA(dialog->m_hWnd, kMenuHelpFile, HH_HELP_CONTEXT, context);
}
