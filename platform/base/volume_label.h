// The label of the file system that holds a folder, as the machine records it. Two records are asked in
// turn: the folder of links the device manager keeps (/dev/disk/by-label: one link a labelled file system,
// named by its label, pointing at its block device), which anyone may read; then the file system's own
// superblock on its block device, read through libblkid (loaded on first use), which needs the right to read
// the device. A folder on a file system without a label, or on none with a block device of its own (memory,
// network and layered file systems), has the empty label. Labels are returned in the ANSI code page.
#pragma once

#include <sys/types.h>

#include <string>

// The label of the file system that holds `path`; "" when it has none or it cannot be learnt.
std::string volume_label_of(const std::string& path);

// The label that a folder of label links gives the block device `device`: the name of the link that leads
// to it, with the escapes of the link names (\xHH for a byte outside letters, digits and a few marks)
// undone; "" when no link leads there.
std::string label_in_link_folder(const std::string& folder, dev_t device);

// The label in the superblock of the file system on `node` (a block device or an image file); "" when it
// has none or the node cannot be read.
std::string probe_volume_label(const std::string& node);
