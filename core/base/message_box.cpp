#include "core/base/message_box.h"

#include <cstdio>

#include "core/base/core_services.h"
#include "platform/base/clock.h"
#include "platform/framework/winapp.h"

int MessageBoxService::Show(const std::string& title, const std::string& text, UINT style) {
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
    return box_default_result(style);
}

int MessageBoxService::ShowOwned(HWND, const std::string& title, const std::string& text, UINT style) {
    return Show(title, text, style);
}

// The check runs before the first pause, so a wait that is already over returns at once. Nothing
// here offers Cancel or a time limit: a check that keeps answering 0 keeps the caller here.
int MessageBoxService::ShowWaiting(const std::string& title, const std::string& text, UINT, UINT checkMs,
                                   const std::function<int()>& check) {
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
    for (;;) {
        if (const int answer = check()) return answer;
        Sleep(checkMs);
    }
}

int MessageBoxService::ShowPlain(const char* text) {
    std::fprintf(stderr, "%s\n", text);
    return 1;
}

void MessageBoxService::Beep(int, UINT) {}

void MessageBoxService::ShowError(long number) {
    std::fprintf(stderr, "error: message %ld\n", number);
}

void MessageBoxService::ShowWarning(const std::string& text) {
    std::fprintf(stderr, "warning: %s\n", text.c_str());
}

std::string MessageBoxService::LoadText(long) {
    return "";
}

MessageBoxService& message_box_service() {
    static MessageBoxService stand_in;
    MessageBoxService* service = core_services().messageBoxes;
    return service ? *service : stand_in;
}

int plain_message_box(const char* text) {
    return message_box_service().ShowPlain(text);
}

int owned_message_box(HWND owner, const char* text, const char* title, UINT style) {
    return message_box_service().ShowOwned(owner, title ? title : AfxGetAppName(), text, style);
}

void message_show_error(long number) {
    message_box_service().ShowError(number);
}

void message_show_warning(const std::string& text) {
    message_box_service().ShowWarning(text);
}

std::string message_load_text(long number) {
    return message_box_service().LoadText(number);
}

// For example, 0x124 (yes/no, question icon, second button) masks to 0x04 and answers
// BOX_RESULT_NO. In a yes/no/cancel box the second button is No, not Cancel. Other button sets
// answer OK, whatever the default-button bit says.
int box_default_result(UINT style) {
    const bool second = (style & BOX_DEFAULT_BUTTON2) != 0;
    switch (style & BOX_BUTTON_MASK) {
    case BOX_OK_CANCEL:
        return second ? BOX_RESULT_CANCEL : BOX_RESULT_OK;
    case BOX_YES_NO:
    case BOX_YES_NO_CANCEL:
        return second ? BOX_RESULT_NO : BOX_RESULT_YES;
    default:
        return BOX_RESULT_OK;
    }
}
