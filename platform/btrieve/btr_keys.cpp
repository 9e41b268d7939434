/*
 * Converts file specifications between their byte layout and segment and key tables, and turns
 * record bytes into index blobs. Key bytes are gathered from a record in segment order, can be
 * tested for null, and are then encoded so that plain byte comparison gives the key's order. Each
 * segment keeps its width in the blob, so segments join without separators. Only the parser checks
 * its input; the other functions rely on a parsed specification and a valid key index.
 */
#include "platform/btrieve/btr_keys.h"

#include "platform/base/byte_order.h"
#include "platform/btrieve/btrieve.h"

namespace {

constexpr size_t kMaxKeys = 119;
constexpr size_t kMaxSegments = 119;

// A segment with a bit outside this set is refused rather than having the bit ignored.
constexpr WORD kAcceptedKeyFlags = BTR_KEY_DUPLICATES | BTR_KEY_MODIFIABLE | BTR_KEY_BINARY | BTR_KEY_NULL |
                                   BTR_KEY_SEGMENTED | BTR_KEY_DESCENDING | BTR_KEY_EXTENDED_TYPE |
                                   BTR_KEY_CASE_INSENSITIVE;
// Flags that must be the same on every segment of a key.
constexpr WORD kKeyWideFlags = BTR_KEY_DUPLICATES | BTR_KEY_MODIFIABLE | BTR_KEY_NULL;

// Multiples of 512 up to 4096 pass, such as 1536, and above that just the two listed sizes; 1000
// and 5120 fail.
bool valid_page_size(WORD size) {
    if (size == 8192 || size == 16384) return true;
    return size >= 512 && size <= 4096 && size % 512 == 0;
}

// Reads one segment entry and checks what can be checked without the rest of its key.
SHORT parse_segment(const BYTE* p, WORD record_length, BtrSegment* seg) {
    // The caller has checked that a whole entry is there. Bytes 6 to 9 and those after 11 are not
    // read.
    seg->position = read_le16(p);
    seg->length = read_le16(p + 2);
    seg->flags = read_le16(p + 4);
    seg->raw_type = p[10];
    seg->null_value = p[11];
    if (seg->flags & ~kAcceptedKeyFlags) return BTR_INVALID_KEY_FLAGS;
    if (seg->flags & BTR_KEY_EXTENDED_TYPE) {
        switch (seg->raw_type) {
        case BTR_TYPE_STRING:
        case BTR_TYPE_INTEGER:
        case BTR_TYPE_ZSTRING:
        case BTR_TYPE_UNSIGNED_BINARY:
            seg->type = seg->raw_type;
            break;
        default:
            return BTR_INVALID_KEY_TYPE;
        }
    } else {
        // Without the extended flag the type byte has no effect on collation; it is kept in
        // raw_type only to be written back.
        seg->type = (seg->flags & BTR_KEY_BINARY) ? BTR_TYPE_UNSIGNED_BINARY : BTR_TYPE_STRING;
    }
    bool text = seg->type == BTR_TYPE_STRING || seg->type == BTR_TYPE_ZSTRING;
    if ((seg->flags & BTR_KEY_CASE_INSENSITIVE) && !text) return BTR_INVALID_KEY_FLAGS;
    if (seg->length == 0 || seg->length > BTR_MAX_KEY_LENGTH) return BTR_INVALID_KEY_LENGTH;
    if (seg->type == BTR_TYPE_INTEGER && seg->length != 1 && seg->length != 2 && seg->length != 4 &&
        seg->length != 8)
        return BTR_INVALID_KEY_LENGTH;
    // Positions count from 1: in an 8-byte record, position 5 with length 4 ends at byte 8 and
    // passes, while position 6 ends at 9 and fails. Zero needs its own test, because it would pass
    // the sum and later read before the record.
    if (seg->position == 0 || static_cast<DWORD>(seg->position) + seg->length - 1 > record_length)
        return BTR_INVALID_KEY_POSITION;
    return BTR_OK;
}

// Only a to z change, whatever the locale, so blobs made at different times stay comparable.
BYTE ascii_upper(BYTE c) {
    return (c >= 'a' && c <= 'z') ? static_cast<BYTE>(c - 'a' + 'A') : c;
}

void encode_segment(const BtrSegment& seg, const BYTE* bytes, std::string* out) {
    // The blob may already hold earlier segments; the sign flip and the inversion must touch only
    // bytes from here on.
    size_t start = out->size();
    switch (seg.type) {
    // As two-byte values, -1 (FF FF) becomes 7F FF and 1 (01 00) becomes 80 01, so negatives sort
    // first.
    case BTR_TYPE_INTEGER:
        // Little-endian two's complement becomes big-endian with the sign bit turned over.
        for (size_t i = seg.length; i-- > 0;)
            out->push_back(static_cast<char>(bytes[i]));
        (*out)[start] = static_cast<char>(static_cast<BYTE>((*out)[start]) ^ 0x80);
        break;
    case BTR_TYPE_UNSIGNED_BINARY:
        for (size_t i = seg.length; i-- > 0;)
            out->push_back(static_cast<char>(bytes[i]));
        break;
    case BTR_TYPE_ZSTRING: {
        // The text up to its zero; what follows the zero does not count.
        size_t n = 0;
        while (n < seg.length && bytes[n] != 0)
            ++n;
        for (size_t i = 0; i < n; ++i) {
            BYTE c = bytes[i];
            if (seg.flags & BTR_KEY_CASE_INSENSITIVE) c = ascii_upper(c);
            out->push_back(static_cast<char>(c));
        }
        // Zero padding keeps the segment's width, puts "AB" before "ABC", and makes keys equal
        // that differ only after their zero.
        out->append(seg.length - n, '\0');
        break;
    }
    default:
        for (size_t i = 0; i < seg.length; ++i) {
            BYTE c = bytes[i];
            if (seg.flags & BTR_KEY_CASE_INSENSITIVE) c = ascii_upper(c);
            out->push_back(static_cast<char>(c));
        }
        break;
    }
    // Inverting comes last so that it covers the sign flip, case folding and padding too. Integers
    // 1 and 2, encoded 80 01 and 80 02, become 7F FE and 7F FD, so 2 sorts first.
    if (seg.flags & BTR_KEY_DESCENDING) {
        for (size_t i = start; i < out->size(); ++i)
            (*out)[i] = static_cast<char>(~static_cast<BYTE>((*out)[i]));
    }
}

} // namespace

// Builds into a local result, so `*out` is unchanged on failure. The first failing check decides
// the status.
SHORT btr_parse_file_spec(const BYTE* spec, DWORD size, BtrFileSpec* out) {
    if (size < BTR_FILE_SPEC_SIZE) return BTR_DATA_BUFFER_TOO_SHORT;
    BtrFileSpec result;
    result.record_length = read_le16(spec);
    result.page_size = read_le16(spec + 2);
    size_t key_count = spec[4];
    result.file_flags = read_le16(spec + 10);
    if (!valid_page_size(result.page_size)) return BTR_PAGE_SIZE_ERROR;
    if (key_count == 0 || key_count > kMaxKeys) return BTR_NUMBER_OF_KEYS;
    if (result.record_length == 0) return BTR_INVALID_RECORD_LENGTH;

    DWORD offset = BTR_FILE_SPEC_SIZE;
    for (size_t k = 0; k < key_count; ++k) {
        BtrKey key{result.segments.size(), 0, 0, false, false, false};
        WORD key_flags = 0;
        for (;;) {
            // The limit is on segments of all keys together.
            if (result.segments.size() >= kMaxSegments) return BTR_NUMBER_OF_KEYS;
            // The first comparison keeps the unsigned subtraction from wrapping.
            if (offset > size || size - offset < BTR_KEY_SPEC_SIZE) return BTR_DATA_BUFFER_TOO_SHORT;
            BtrSegment seg;
            SHORT st = parse_segment(spec + offset, result.record_length, &seg);
            if (st != BTR_OK) return st;
            offset += BTR_KEY_SPEC_SIZE;
            if (key.segment_count == 0) {
                key_flags = seg.flags & kKeyWideFlags;
            } else if ((seg.flags & kKeyWideFlags) != key_flags) {
                return BTR_INVALID_KEY_FLAGS;
            }
            // A null key needs one null value throughout, because btr_key_is_null compares the
            // whole key with that of the first segment.
            if (key.segment_count > 0 && seg.null_value != result.segments[key.first_segment].null_value &&
                (key_flags & BTR_KEY_NULL))
                return BTR_INVALID_KEY_FLAGS;
            key.length = static_cast<WORD>(key.length + seg.length);
            if (key.length > BTR_MAX_KEY_LENGTH) return BTR_INVALID_KEY_LENGTH;
            result.segments.push_back(seg);
            ++key.segment_count;
            // The flag means that another segment of the same key follows. With two keys and three
            // entries where only the first has it set, key 0 gets segments 0 and 1 and key 1 gets
            // segment 2.
            if (!(seg.flags & BTR_KEY_SEGMENTED)) break;
        }
        key.duplicates = key_flags & BTR_KEY_DUPLICATES;
        key.modifiable = key_flags & BTR_KEY_MODIFIABLE;
        key.null_key = key_flags & BTR_KEY_NULL;
        result.keys.push_back(key);
    }
    *out = std::move(result);
    return BTR_OK;
}

DWORD btr_file_spec_size(const BtrFileSpec& spec) {
    return BTR_FILE_SPEC_SIZE + static_cast<DWORD>(spec.segments.size()) * BTR_KEY_SPEC_SIZE;
}

// `out` must have room for btr_file_spec_size bytes; they are cleared first so that fields not set
// below read as zero.
void btr_write_file_spec(const BtrFileSpec& spec, BYTE* out) {
    for (DWORD i = 0; i < btr_file_spec_size(spec); ++i)
        out[i] = 0;
    write_le16(out, spec.record_length);
    write_le16(out + 2, spec.page_size);
    out[4] = static_cast<BYTE>(spec.keys.size());
    write_le16(out + 10, spec.file_flags);
    BYTE* p = out + BTR_FILE_SPEC_SIZE;
    // Key boundaries need no field of their own, since the segmented flag in each entry's flags
    // carries them.
    for (const BtrSegment& seg : spec.segments) {
        write_le16(p, seg.position);
        write_le16(p + 2, seg.length);
        write_le16(p + 4, seg.flags);
        p[10] = seg.raw_type;
        p[11] = seg.null_value;
        p += BTR_KEY_SPEC_SIZE;
    }
}

bool btr_is_variable_length(const BtrFileSpec& spec) {
    return spec.file_flags & BTR_FILE_VARIABLE_LENGTH;
}

// `key` must be a valid index. Segments are joined in key order, which need not be their order in
// the record.
std::string btr_key_bytes(const BtrFileSpec& spec, size_t key, const BYTE* record) {
    const BtrKey& k = spec.keys[key];
    std::string bytes;
    bytes.reserve(k.length);
    for (size_t s = 0; s < k.segment_count; ++s) {
        const BtrSegment& seg = spec.segments[k.first_segment + s];
        bytes.append(reinterpret_cast<const char*>(record + seg.position - 1), seg.length);
    }
    return bytes;
}

std::string btr_encode_key(const BtrFileSpec& spec, size_t key, const BYTE* key_bytes) {
    const BtrKey& k = spec.keys[key];
    std::string blob;
    blob.reserve(k.length);
    size_t offset = 0;
    for (size_t s = 0; s < k.segment_count; ++s) {
        const BtrSegment& seg = spec.segments[k.first_segment + s];
        // `key_bytes` is packed, so the offset moves by segment lengths and record positions play
        // no part.
        encode_segment(seg, key_bytes + offset, &blob);
        offset += seg.length;
    }
    return blob;
}

// Works on the raw bytes, before encoding, since inversion or a sign flip would change them. With
// null value 0x20, a three-byte key 20 20 20 is null and 20 20 41 is not.
bool btr_key_is_null(const BtrFileSpec& spec, size_t key, const BYTE* key_bytes) {
    const BtrKey& k = spec.keys[key];
    if (!k.null_key) return false;
    BYTE null_value = spec.segments[k.first_segment].null_value;
    for (size_t i = 0; i < k.length; ++i) {
        if (key_bytes[i] != null_value) return false;
    }
    return true;
}
