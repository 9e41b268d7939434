/*
 * Forwards a text through a replaceable function pointer, which is never null because null selects
 * the default.
 */
#include "core/util/plain_box.h"

#include <cstdio>

namespace {

int to_stderr(const char* text) {
    std::fprintf(stderr, "%s\n", text);
    return 1;
}

PlainMessageBoxFn g_box = to_stderr;

} // namespace

int plain_message_box(const char* text) {
    return g_box(text);
}

void set_plain_message_box(PlainMessageBoxFn fn) {
    g_box = fn ? fn : to_stderr;
}
