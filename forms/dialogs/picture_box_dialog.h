// CPictureBoxDlg: the modal dialog (template 331) that shows a picture file. The caller sets the file, the
// mode, the size and the caption, then runs it; it returns when the user closes it.
#pragma once

#include <string>

#include "platform/base/types.h"

// How the dialog is sized: to the picture; to the given size with the picture at its own size; to the given
// size with the picture stretched over it.
constexpr int PICTURE_BOX_FIT = 0;
constexpr int PICTURE_BOX_GIVEN_SIZE = 1;
constexpr int PICTURE_BOX_STRETCHED = 2;

class CPictureBoxDlg {
public:
    // Runs the dialog for `owner`. A missing file is reported in a message box ("NAME does not exist") and
    // nothing more is shown; so is a file that cannot be read as a picture.
    INT_PTR DoModal(HWND owner = nullptr);

    std::string m_fileName; // ANSI
    int m_mode = PICTURE_BOX_FIT;
    int m_height = 0; // pixels
    int m_width = 0;
    std::string m_caption; // ANSI
};
