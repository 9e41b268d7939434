/*
 * Finds a volume's label by its device number. volume_label_of takes the number from the path,
 * looks for a link to that device, and only if that yields nothing asks libblkid for the device's
 * node and probes it. Each failure on the way ends as an empty label, so callers cannot tell an
 * unlabelled volume from an unreadable one.
 */
#include "platform/base/volume_label.h"

#include <blkid/blkid.h>
#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include "platform/base/codepage.h"
#include "platform/base/loaded_library.h"

namespace {

// This list feeds both the members of BlkidLibrary and the loader macro below, so a further
// libblkid call has to be added here.
#define OSTREL_BLKID_FUNCTIONS(X)                                                                            \
    X(blkid_new_probe_from_filename)                                                                         \
    X(blkid_probe_enable_superblocks)                                                                        \
    X(blkid_probe_set_superblocks_flags)                                                                     \
    X(blkid_do_safeprobe)                                                                                    \
    X(blkid_probe_lookup_value)                                                                              \
    X(blkid_free_probe)                                                                                      \
    X(blkid_devno_to_devname)

struct BlkidLibrary {
    OSTREL_BLKID_FUNCTIONS(OSTREL_LOADED_LIBRARY_MEMBER)
};

OSTREL_LOADED_LIBRARY(BlkidLibrary, OSTREL_BLKID_FUNCTIONS, blkid_library, "libblkid.so.1", "libblkid")

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A link name with its \xHH escapes undone.
std::string unescape_link_name(const std::string& name) {
    std::string text;
    for (size_t i = 0; i < name.size(); ++i) {
        // All four characters must be present and both digits valid, else the backslash is copied
        // as it stands. "\x20" gives 2 * 16 + 0 = 32, a blank.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && hex_digit(name[i + 2]) >= 0 &&
            hex_digit(name[i + 3]) >= 0) {
            text += static_cast<char>(hex_digit(name[i + 2]) * 16 + hex_digit(name[i + 3]));
            // Skips three characters; the loop's own step passes the fourth.
            i += 3;
        } else {
            text += name[i];
        }
    }
    return text;
}

} // namespace

std::string label_in_link_folder(const std::string& folder, dev_t device) {
    // The smart pointer closes the folder on every return, including the one from inside the loop.
    std::unique_ptr<DIR, int (*)(DIR*)> links(opendir(folder.c_str()), closedir);
    if (!links) return std::string();
    while (const dirent* entry = readdir(links.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat target {};
        // stat follows the link to the block device; a link that leads nowhere is passed over.
        if (stat((folder + "/" + name).c_str(), &target) != 0 || !S_ISBLK(target.st_mode)) continue;
        // st_rdev is the device the node stands for; st_dev would be the file system the node
        // itself lies on.
        if (target.st_rdev == device) return utf8_to_ansi(unescape_link_name(name));
    }
    return std::string();
}

std::string probe_volume_label(const std::string& node) {
    const BlkidLibrary* blkid = blkid_library();
    if (!blkid) return std::string();
    blkid_probe probe = blkid->blkid_new_probe_from_filename(node.c_str());
    if (!probe) return std::string();
    std::string label;
    blkid->blkid_probe_enable_superblocks(probe, 1);
    blkid->blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_LABEL);
    const char* value = nullptr;
    size_t length = 0;
    // Zero means one clear result; nothing found, conflicting results and errors leave the label
    // empty. The value belongs to the probe, so it is converted before the probe is freed.
    if (blkid->blkid_do_safeprobe(probe) == 0 &&
        blkid->blkid_probe_lookup_value(probe, "LABEL", &value, &length) == 0 && value)
        label = utf8_to_ansi(value);
    blkid->blkid_free_probe(probe);
    return label;
}

std::string volume_label_of(const std::string& path) {
    struct stat facts {};
    if (stat(path.c_str(), &facts) != 0) return std::string();
    std::string label = label_in_link_folder("/dev/disk/by-label", facts.st_dev);
    if (!label.empty()) return label;
    const BlkidLibrary* blkid = blkid_library();
    if (!blkid) return std::string();
    char* node = blkid->blkid_devno_to_devname(facts.st_dev);
    if (!node) return std::string();
    label = probe_volume_label(node);
    // The name was allocated by libblkid for the caller, who has to free it.
    std::free(node);
    return label;
}
