// The commands of vdftool. Each returns the program's exit status: 0 done, 1 the file was
// refused or the record not found, 2 bad arguments.
#pragma once

int vdftool_create(const char* desPath, const char* vdfPath, bool force);
int vdftool_header(const char* vdfPath);
int vdftool_units(const char* vdfPath);
// The check's exit statuses: a sound file; one with only what an operation cut short leaves (leaked pages,
// lagging counters), which later operations reuse or repair; a damaged file, or one that cannot be walked.
constexpr int VDFTOOL_CHECK_SOUND = 0;
constexpr int VDFTOOL_CHECK_LEFTOVERS = 1;
constexpr int VDFTOOL_CHECK_DAMAGED = 2;
// With `reclaim` a file without damage first gets back what operations cut short left (vdf_check_file).
int vdftool_check(const char* vdfPath, bool reclaim);
int vdftool_insert(const char* vdfPath, const char* format, const char* textPath);
int vdftool_list(const char* vdfPath, const char* index);
int vdftool_get(const char* vdfPath, const char* index, const char* key);
int vdftool_build_messages(const char* textPath, const char* vdfPath);
int vdftool_build_standards(const char* textPath, const char* vdfPath);
int vdftool_empty_vocab(const char* vdfPath, bool force);

// False, after saying why, when `path` exists and may not be replaced.
bool vdftool_may_write(const char* path, bool force);
// False, after saying why, when `path` cannot be a record file for its size: larger than the
// 2 GiB a record file reaches.
bool vdftool_size_fits(const char* path);
