/*
 * Runs the colour chooser and the picture box modally over the calling thread's active window,
 * passing the caller's settings in and, for a colour, the choice back.
 */
#include "forms/dialogs/verb_dialogs.h"

#include "forms/dialogs/picture_box_dialog.h"
#include "platform/commdlg/commdlg.h"

bool CommonVerbDialogs::ChooseColour(COLORREF* colour, bool fullOpen,
                                     COLORREF customColours[CUSTOM_COLOUR_COUNT]) {
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = GetActiveWindow();
    cc.rgbResult = *colour;
    cc.lpCustColors = customColours;
    cc.Flags = CC_RGBINIT | (fullOpen ? CC_FULLOPEN : CC_PREVENTFULLOPEN);
    // Cancel and a failed call both return zero here, so *colour keeps the value that CC_RGBINIT
    // preselected.
    if (!ChooseColorA(&cc)) return false;
    *colour = cc.rgbResult;
    return true;
}

void CommonVerbDialogs::ShowPicture(const std::string& file, int mode, int height, int width,
                                    const std::string& caption) {
    CPictureBoxDlg dlg;
    dlg.m_fileName = file;
    dlg.m_mode = mode;
    dlg.m_height = height;
    dlg.m_width = width;
    dlg.m_caption = caption;
    dlg.DoModal(GetActiveWindow());
}
