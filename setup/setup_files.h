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
// destination (links followed), and the target itself is not a symbolic link.
bool setup_target_inside(const std::string& destination, const std::string& target);
