// The picture decoders' library (JPEG, GIF, PNG and icons for OLE pictures), loaded the first time a
// picture is decoded rather than with the program: with it come the object system's libraries and their
// dependencies, whose start-up a program that shows no such picture need not pay. The functions are the
// library's own, reached through this table; the list names every one the layer calls. Without the library
// (or with a function missing) such pictures are not decoded.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/base/loaded_library.h"

// clang-format off
#define OSTREL_PIXBUF_FUNCTIONS(X)         \
    X(gdk_pixbuf_loader_new_with_type)     \
    X(gdk_pixbuf_loader_set_size)          \
    X(gdk_pixbuf_loader_write)             \
    X(gdk_pixbuf_loader_close)             \
    X(gdk_pixbuf_loader_get_pixbuf)        \
    X(gdk_pixbuf_get_bits_per_sample)      \
    X(gdk_pixbuf_get_colorspace)           \
    X(gdk_pixbuf_get_width)                \
    X(gdk_pixbuf_get_height)               \
    X(gdk_pixbuf_get_n_channels)           \
    X(gdk_pixbuf_get_rowstride)            \
    X(gdk_pixbuf_get_has_alpha)            \
    X(gdk_pixbuf_read_pixels)              \
    X(g_error_free)                        \
    X(g_clear_error)                       \
    X(g_signal_connect_data)               \
    X(g_object_unref)
// clang-format on

struct PixbufLibrary {
    OSTREL_PIXBUF_FUNCTIONS(OSTREL_LOADED_LIBRARY_MEMBER)
};

// The library's functions, loaded on the first call (once per process); null when it cannot be loaded.
const PixbufLibrary* pixbuf_library();
