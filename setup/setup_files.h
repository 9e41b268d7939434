// How the setup moves files into place. Whatever is written goes first to a temporary file beside its
// target and is renamed over it only when complete, so that a failed copy or a damaged compressed stream
// leaves the old file as it was and no partial one. Paths are ANSI paths of the path layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/file_replace.h"
#include "platform/base/types.h"

// Expands `source` (an SZDD stream, or a plain file copied through) into `target`. The bytes written, or a
// negative LZERROR_ value on failure.
LONG LzExpandFile(const char* source, const char* target);
// Copies `source` into `target` byte for byte. 1 when copied, 0 on failure.
int CopyFileContents(const char* source, const char* target);

// The files of one step of the install (the main files, the help files, the tutorial), put in place as one
// (FileSet, platform/base/file_replace.h): each is expanded or copied beside its target first, and all are
// renamed into place together when the step ends, so that a setup killed on the way leaves every old file
// of the step or every new one. What is staged and not placed is removed when the group goes.
class SetupFileGroup {
public:
    // Expands (`packed`) or copies `source` beside `target`: false when it could not be made whole (the
    // target stays as it was).
    bool Stage(const std::string& source, const std::string& target, bool packed);
    // Puts every staged file in place as one: 0; or the errno value of the failure (EBUSY: another program
    // has a target open), with `*refused` the target that caused it. That file leaves the group and nothing
    // is changed; the others stay staged, to be placed again.
    int Place(std::string* refused);

private:
    struct Staged {
        std::string target;
        std::unique_ptr<FileReplacement> pending;
    };
    std::vector<Staged> staged_;
};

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
