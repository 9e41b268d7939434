// Pieces shared by the interpreter's source files.
#pragma once

// The FileHandle of a file cache entry.
const void* file_cache_handle(const void* entry);
