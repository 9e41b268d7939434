// What the framework's classes below the application object ask of it: the application and its main window,
// its names and handles, its message boxes and its pump, and the few things a window's own handling needs of
// it; and the framework's command ids, which those classes send to it. The application object (winapp.h)
// defines them; the classes that call them need not know it whole.
#pragma once

#include "platform/base/types.h"

class CWinApp;
class CWnd;

// Command ids and strings of the framework.
constexpr UINT AFX_IDS_APP_TITLE = 0xE000;
constexpr UINT ID_APP_ABOUT = 0xE140;
constexpr UINT ID_APP_EXIT = 0xE141;
constexpr UINT ID_HELP_INDEX = 0xE142;
constexpr UINT ID_HELP_FINDER = 0xE143;
constexpr UINT ID_HELP_USING = 0xE144;
constexpr UINT ID_CONTEXT_HELP = 0xE145;
constexpr UINT ID_HELP = 0xE146;
constexpr UINT ID_DEFAULT_HELP = 0xE147;
constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
LPCSTR AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
int AfxMessageBox(LPCSTR text, UINT type = 0 /* MB_OK */, UINT help_id = 0);
// The text of string `prompt_id`.
int AfxMessageBox(UINT prompt_id, UINT type = 0 /* MB_OK */, UINT help_id = UINT(-1));
// The framework's pump of one message, through the application when there is one.
BOOL AfxPumpMessage();

// When `window` is the application's main window: the application forgets it and the message loop is asked to
// end (the main window going ends the program).
void afx_main_window_gone(const CWnd* window);
// The status the quit message that the application took last carries (0 without an application).
int afx_quit_status();
// Whether the message the application took last restarts the idle work (true without an application).
bool afx_last_message_restarts_idle();
// The application's help file with a help command (HELP_CONTENTS, HELP_FINDER, ...); nothing without an
// application.
void afx_application_help(UINT command);
