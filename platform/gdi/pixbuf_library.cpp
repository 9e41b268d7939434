#include "platform/gdi/pixbuf_library.h"

// The object system's functions are found among the library's dependencies.
OSTREL_LOADED_LIBRARY(PixbufLibrary, OSTREL_PIXBUF_FUNCTIONS, pixbuf_library, "libgdk_pixbuf-2.0.so.0",
                      "the picture decoders")
