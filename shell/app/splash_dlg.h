// CSplashDlg: the borderless window shown over the main window for a few seconds: the built-in picture with
// the version text (development mode), or a program's own picture file placed and sized by its first menu
// form.

#pragma once

#include "platform/base/global_memory.h"
#include "platform/framework/cdialog.h"
#include "platform/framework/gdi_wrappers.h"

// The splash window's template and its built-in picture.
constexpr UINT IDB_SPLASH = 320;
constexpr UINT IDC_SPLASH_VERSION = 323;
constexpr UINT IDC_SPLASH_TEXT = 325;
// The splash's timer and its period.
constexpr UINT_PTR SPLASH_TIMER = 1;
constexpr UINT SPLASH_TIMER_PERIOD = 500;
// How long the built-in picture stays.
constexpr DWORD SPLASH_BUILT_IN_TIME = 4000;
// The start sound, in the program's folder.
constexpr const char* SPLASH_SOUND_FILE = "K5-start.wav";

// The boxes of a splash that cannot be shown or painted.
constexpr const char* SPLASH_RESOURCE_ERROR_TEXT = "Error loading the splash bitmap resource";
constexpr const char* SPLASH_OPEN_ERROR_TEXT =
    "Error opening BMP file for splash window.  The file may not exist.";
constexpr const char* SPLASH_READ_ERROR_TEXT =
    "Error loading the splash bitmap file.  Are you sure the file exists?";
constexpr const char* SPLASH_NO_PALETTE_TEXT = "DIB may not have palette";
constexpr const char* SPLASH_LOW_MEMORY_TEXT = "Low on memory";
constexpr const char* SPLASH_NO_PICTURE_TEXT = "Error creating BMP handle";

class CSplashDlg : public CDialog {
public:
    CSplashDlg();
    ~CSplashDlg() override;

    // 1 when the splash is shown; 0 when its picture cannot be had (the window stays hidden).
    BOOL OnInitDialog() override;

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    BOOL ShowBuiltIn();
    BOOL ShowPictureFile();

    CBitmap m_builtIn;
    HGLOBAL m_picture = nullptr; // the picture file's packed bitmap
    int m_width = 0, m_height = 0;
};
