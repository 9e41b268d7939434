// How the setup moves one file into place. Whatever is written goes first to a temporary file beside its
// target and is renamed over it only when complete, so that a failed copy or a damaged compressed stream
// leaves the old file as it was and no partial one. Paths are ANSI paths of the path layer.
#pragma once

#include <string>

#include "platform/base/types.h"

// Expands `source` (an SZDD stream, or a plain file copied through) into `target`. The bytes written, or a
// negative LZERROR_ value on failure.
LONG LzExpandFile(const char* source, const char* target);
// Copies `source` into `target` byte for byte. 1 when copied, 0 on failure.
int CopyFileContents(const char* source, const char* target);

// Whether the setup may write `target` below `destination`: its folder exists and resolves inside the
// destination, and neither the target nor a folder between the destination and it is a symbolic link
// (nothing is ever changed through a link). When a link is what refuses it, `link` (when given) receives
// that link's path.
bool setup_target_inside(const std::string& destination, const std::string& target,
                         std::string* link = nullptr);

// Makes the installed program `target` below `destination` executable (mode 0755), only where
// setup_target_inside allows it and the target is a regular file, without following a link. True when done.
bool setup_make_executable(const std::string& destination, const std::string& target);

// True when the text of a source names a floppy drive: "A:" or "B:" alone or followed by a separator, as
// "A:\SETUP\"; never a folder whose name merely starts with the letter.
bool setup_source_is_floppy(const std::string& source);
