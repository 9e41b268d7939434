// The picture loader's decoders, shared by its files: the decoding through the picture decoders' library
// (ole_picture.cpp) and the reading of Windows metafiles, which that library draws in a child process of its
// own (metafile_picture.cpp).
#pragma once

#include <cairo.h>

#include <cstddef>

#include "platform/base/types.h"

// An image surface of premultiplied 0xAARRGGBB pixels; null when the system cannot make one.
cairo_surface_t* new_image(int width, int height);
// Whether a picture of these sides is one a bitmap may be.
bool size_allowed(long width, long height);
// The picture the decoders' library makes of the bytes with its loader of `type` ("png", "wmf"), at the size
// a placeable metafile's header gives it; null when the bytes are no such picture or the library is missing.
cairo_surface_t* decode_with_pixbuf(const char* type, const BYTE* bytes, size_t size);
// Whether the library has a loader of metafiles. The first ask loads its module and keeps a loader of it,
// unused, for the life of the process (a loader let go before it has read a picture loses what it set
// aside), so that the module stays loaded.
bool metafile_loader_present();

// The size in pixels (at 96 an inch) that a placeable metafile's header gives it; false for any other.
bool metafile_size(const BYTE* bytes, size_t size, int* width, int* height);
// Whether a Windows metafile's header and records are sound enough to hand to the decoder.
bool metafile_header_allowed(const BYTE* bytes, size_t size);
// The picture of a Windows metafile (placeable or plain) whose header passed metafile_header_allowed; null
// when it cannot be drawn, or its drawing takes longer than the metafile time limit.
cairo_surface_t* image_of_metafile(const BYTE* bytes, size_t size);
