// File specifications and keys of keyed files: reading and checking a specification, writing it back, taking
// a key out of a record and turning it into a blob whose byte order (memcmp, shorter first) is the key's
// order.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

struct BtrSegment {
    WORD position; // from 1
    WORD length;
    WORD flags;    // as given
    BYTE raw_type; // extended type byte as given
    BYTE null_value;
    BYTE type; // how the segment collates: string, integer, zstring or unsigned binary
};

struct BtrKey {
    size_t first_segment;
    size_t segment_count;
    WORD length; // sum of the segments' lengths
    bool duplicates;
    bool modifiable;
    bool null_key; // records whose key is all null values are left out of the index
};

struct BtrFileSpec {
    WORD record_length;
    WORD page_size;
    WORD file_flags;
    std::vector<BtrSegment> segments;
    std::vector<BtrKey> keys;
};

// Reads and checks a file specification of `size` bytes (layout in btrieve.h). Returns 0 or the status that
// names the fault (22 when the specification runs past `size`, 24, 26, 27, 28, 29, 45, 49).
SHORT btr_parse_file_spec(const BYTE* spec, DWORD size, BtrFileSpec* out);

// Bytes that the specification takes: the 16-byte header and one 16-byte entry per segment.
DWORD btr_file_spec_size(const BtrFileSpec& spec);

// Writes the specification with zero counts (the caller fills record and distinct-value counts in for stat).
void btr_write_file_spec(const BtrFileSpec& spec, BYTE* out);

bool btr_is_variable_length(const BtrFileSpec& spec);

// The key's bytes as they stand in the record (the record holds at least `record_length` bytes).
std::string btr_key_bytes(const BtrFileSpec& spec, size_t key, const BYTE* record);

// The ordered blob of a key given as its bytes (`key_bytes` holds the key's full length).
std::string btr_encode_key(const BtrFileSpec& spec, size_t key, const BYTE* key_bytes);

// True when the key is left out of its index: a null key whose bytes all equal the null value.
bool btr_key_is_null(const BtrFileSpec& spec, size_t key, const BYTE* key_bytes);
