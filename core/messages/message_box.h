// The message-box service of the runtime core. The message service shows every box through it;
// the shell puts the platform's message box in place at start-up, and tests put a scripted one.
// Until then a box goes to standard error and answers with its default button.
#pragma once

#include <string>

#include "platform/base/types.h"

// Buttons, icons and the default button of a box (the values the platform's message box takes).
constexpr UINT BOX_OK = 0x00;
constexpr UINT BOX_OK_CANCEL = 0x01;
constexpr UINT BOX_YES_NO = 0x04;
constexpr UINT BOX_BUTTON_MASK = 0x0F;
constexpr UINT BOX_ICON_ERROR = 0x10;
constexpr UINT BOX_ICON_QUESTION = 0x20;
constexpr UINT BOX_ICON_WARNING = 0x30;
constexpr UINT BOX_ICON_INFORMATION = 0x40;
constexpr UINT BOX_ICON_MASK = 0xF0;
constexpr UINT BOX_DEFAULT_BUTTON2 = 0x100;

// Buttons a box returns.
constexpr int BOX_RESULT_OK = 1;
constexpr int BOX_RESULT_CANCEL = 2;
constexpr int BOX_RESULT_YES = 6;
constexpr int BOX_RESULT_NO = 7;

// Sounds of the error beep (the values of the platform's beep).
constexpr UINT BEEP_SOUND_ERROR = 0x10;
constexpr UINT BEEP_SOUND_QUESTION = 0x20;
constexpr UINT BEEP_SOUND_WARNING = 0x30;
constexpr UINT BEEP_SOUND_INFORMATION = 0x40;

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows a box owned by the active window, with an ANSI title and text; returns the button pressed.
    virtual int Show(const std::string& title, const std::string& text, UINT style) = 0;
    // The runtime's error beep: with `forced`, or when the error-beep setting is on, the sound (or the
    // simple beep, as the beep-with-sound setting says).
    virtual void Beep(int forced, UINT sound) = 0;
};

MessageBoxService& message_box_service();
// Puts `service` in place (the caller keeps it); nullptr restores the default.
void set_message_box_service(MessageBoxService* service);

// The button a box of `style` answers with when nobody presses one: its default button.
int box_default_result(UINT style);
