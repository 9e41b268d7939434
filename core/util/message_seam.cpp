/*
 * Sends each message call through one process-wide table pointer, so callers need not know who
 * shows the message.
 */
#include "core/util/message_seam.h"

#include <cstdio>

namespace {

void default_show_error(long number) {
    std::fprintf(stderr, "error: message %ld\n", number);
}
void default_show_warning(const std::string& text) {
    std::fprintf(stderr, "warning: %s\n", text.c_str());
}
std::string default_load_text(long) {
    return "";
}

const MessageSeam kDefaultSeam = {default_show_error, default_show_warning, default_load_text};
const MessageSeam* g_seam = &kDefaultSeam;

} // namespace

void set_message_seam(const MessageSeam* seam) {
    // Only the pointer is stored, so a caller's table must outlive its use. It is never null,
    // which lets the calls skip a test.
    g_seam = seam ? seam : &kDefaultSeam;
}

void message_show_error(long number) {
    g_seam->showError(number);
}
void message_show_warning(const std::string& text) {
    g_seam->showWarning(text);
}
std::string message_load_text(long number) {
    return g_seam->loadText(number);
}
