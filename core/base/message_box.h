// The one message-box seam of the program: every box and beep that code below the shell shows, and the
// message file's boxes and texts as the helpers below the message service ask for them. The shell puts
// the platform's message box and the message service behind it at start-up (CoreServices::messageBoxes);
// tests put a scripted one. Until then the base class stands in: a box goes to standard error and answers
// with its default button, and message texts are empty.
#pragma once

#include <functional>
#include <string>

#include "platform/base/types.h"

// Buttons, icons and the default button of a box (the values the platform's message box takes).
constexpr UINT BOX_OK = 0x00;
constexpr UINT BOX_OK_CANCEL = 0x01;
constexpr UINT BOX_YES_NO_CANCEL = 0x03;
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
// What a waiting box's check answers when the wait has run out.
constexpr int BOX_RESULT_TIMEOUT = 32000;

// Sounds of the error beep (the values of the platform's beep).
constexpr UINT BEEP_SOUND_ERROR = 0x10;
constexpr UINT BEEP_SOUND_QUESTION = 0x20;
constexpr UINT BEEP_SOUND_WARNING = 0x30;
constexpr UINT BEEP_SOUND_INFORMATION = 0x40;

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows a box owned by the active window, with an ANSI title and text; returns the button pressed.
    virtual int Show(const std::string& title, const std::string& text, UINT style);
    // Shows a box owned by the top-level window of `owner` (the active window when it is null); a service
    // that does not place boxes takes it as Show.
    virtual int ShowOwned(HWND owner, const std::string& title, const std::string& text, UINT style);
    // A box that says what the program waits for, up (with one Cancel button) for as long as the wait lasts:
    // `check` runs every `checkMs` milliseconds and a nonzero answer ends the wait with that answer; Cancel
    // ends it with BOX_RESULT_CANCEL. Without a screen the text goes to standard error and the wait goes on
    // until `check` ends it.
    virtual int ShowWaiting(const std::string& title, const std::string& text, UINT style, UINT checkMs,
                            const std::function<int()>& check);
    // The plain box of the helpers: a fixed English text with the program's title and an OK button;
    // returns the button pressed (1 for OK).
    virtual int ShowPlain(const char* text);
    // The runtime's error beep: with `forced`, or when the error-beep setting is on, the sound (or the
    // simple beep, as the beep-with-sound setting says).
    virtual void Beep(int forced, UINT sound);

    // The message service's error box of a message number, its warning box with a text, and the text of a
    // message number: what the configuration and the helpers, which lie below the message service, ask of
    // it (MessageFileBoxes serves them from the message file).
    virtual void ShowError(long number);
    virtual void ShowWarning(const std::string& text);
    virtual std::string LoadText(long number);
};

// The service in force (core/base/core_services.h).
MessageBoxService& message_box_service();

// The calls of the service in force that C-style code makes.
int plain_message_box(const char* text);
// The box a window shows about itself, owned by its top-level window; a null title is the program's name.
int owned_message_box(HWND owner, const char* text, const char* title, UINT style);
void message_show_error(long number);
void message_show_warning(const std::string& text);
std::string message_load_text(long number);

// The button a box of `style` answers with when nobody presses one: its default button.
int box_default_result(UINT style);
