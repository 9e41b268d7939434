/*
 * Holds the message-box service in use and starts with one that writes each box to standard error
 * and answers at once with its default button. A replacement is only pointed to, so it must
 * outlive its use.
 */
#include "core/messages/message_box.h"

#include <cstdio>

namespace {

class StderrBoxes : public MessageBoxService {
public:
    int Show(const std::string& title, const std::string& text, UINT style) override {
        std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
        return box_default_result(style);
    }
    void Beep(int, UINT) override {}
};

StderrBoxes g_default;
MessageBoxService* g_service = &g_default;

} // namespace

MessageBoxService& message_box_service() {
    return *g_service;
}

void set_message_box_service(MessageBoxService* service) {
    g_service = service ? service : &g_default;
}

int box_default_result(UINT style) {
    // Matters only for two-button boxes: Yes/No with BOX_DEFAULT_BUTTON2 answers 7, without it 6.
    const bool second = (style & BOX_DEFAULT_BUTTON2) != 0;
    switch (style & BOX_BUTTON_MASK) {
    case BOX_OK_CANCEL:
        return second ? BOX_RESULT_CANCEL : BOX_RESULT_OK;
    case BOX_YES_NO:
        return second ? BOX_RESULT_NO : BOX_RESULT_YES;
    default:
        return BOX_RESULT_OK;
    }
}
