/*
 * Passes the program's boxes on to the platform's. The service takes the title before the text
 * while the platform calls take the text first, so the two swap places here. Show and ShowWaiting
 * use the active window as owner; ShowOwned hands on the one it is given.
 */
#include "core/base/platform_message_boxes.h"

#include "platform/dialog/message_box.h"
#include "platform/framework/winapp.h"

int PlatformMessageBoxes::Show(const std::string& title, const std::string& text, UINT style) {
    return ::MessageBox(::GetActiveWindow(), text.c_str(), title.c_str(), style);
}

int PlatformMessageBoxes::ShowOwned(HWND owner, const std::string& title, const std::string& text,
                                    UINT style) {
    return ::MessageBox(owner, text.c_str(), title.c_str(), style);
}

int PlatformMessageBoxes::ShowWaiting(const std::string& title, const std::string& text, UINT style,
                                      UINT checkMs, const std::function<int()>& check) {
    return message_box_waiting(::GetActiveWindow(), text.c_str(), title.c_str(), style, checkMs, check);
}

int PlatformMessageBoxes::ShowPlain(const char* text) {
    return AfxMessageBox(text);
}
