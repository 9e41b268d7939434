// CNounWatchDlg: the small window that shows the watched noun's value while programs run (watch style 2).
// It is modeless and stays on top of the others; the program neither moves nor sizes it, and its OK and
// Cancel buttons are hidden, so Enter and Esc leave it up. debugger_state() owns it.
//
// ShowWatchedNoun, called by the run after every statement while a noun is watched, compares the watched
// noun's cell with the copy last seen and, when it changed, stops in the noun-value dialog (style 1) or shows
// the new value in this window (style 2).
#pragma once

#include <string>

#include "platform/framework/cdialog.h"

constexpr UINT IDD_NOUN_WATCH = 205;
constexpr int IDC_NOUN_WATCH_VALUE = 513;
constexpr int IDC_NOUN_WATCH_TYPE = 510;

class CNounWatchDlg : public CDialog {
public:
    CNounWatchDlg();
    // The value text and the type name (shown in brackets).
    void ShowValue(const std::string& value, const std::string& type);

protected:
    void OnOK() override {}
    void OnCancel() override {}
};

// Makes the watch window (topmost) when there is none, shows it on top with the title "Noun: " and the name
// (ANSI), and shows the value and type.
void debugger_show_watch_window(const std::string& name, const std::string& value, const std::string& type);
// Destroys the watch window when there is one.
void debugger_close_watch_window();

void ShowWatchedNoun();
