/*
 * Turns a description text into the header unit of a record file, written straight into the
 * caller's buffer. vdf_read_description cuts the text into lines and passes them to FeedLine,
 * which finds the keyword and leaves the checking and writing to Statement. The text may give
 * "page=" and "key=" in either order, but both must come before the first "position=". Each
 * segment is then "position=", "length=", "segment=", where "segment=y" asks for another segment
 * of the same key and "segment=n" closes the key. A refusal is permanent, and Finish accepts only
 * when as many keys were closed as "key=" announced.
 */
#include "core/records/vdf_description.h"

#include <cstring>

#include "core/records/vdf_engine_internal.h"
#include "core/records/vdf_format.h"
#include "platform/base/file_replace.h"
#include "platform/base/lowfile.h"
#include "platform/base/paths.h"

namespace {

// The values index kKeywords, and FeedLine passes that index on as the keyword, so both lists must
// keep the same order.
enum Keyword { KW_KEY, KW_PAGE, KW_POSITION, KW_LENGTH, KW_TYPE, KW_SEGMENT, KW_NOUNS, KW_COUNT };
const char* const kKeywords[KW_COUNT] = {
    "key=", "page=", "position=", "length=", "type=", "segment=", "nouns="};

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Only the text is lowered, so the word must be given in lower case. The text carries a length and
// no terminator, hence the length test first.
bool starts_with_nocase(const char* text, size_t length, const char* word) {
    size_t n = std::strlen(word);
    if (length < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (lower(text[i]) != word[i]) return false;
    return true;
}

constexpr int kRefused = 16;

} // namespace

int32_t vdf_text_to_long(const char* text, size_t length) {
    size_t i = 0;
    while (i < length && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                          text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    while (i < length && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i++] - '0');
        // Capping after each digit keeps a long run of digits from overflowing 64 bits. The cap is
        // one above INT32_MAX so that "-2147483648" still comes out exact.
        if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}

DWORD VdfDescriptionReader::HeaderWord(DWORD offset) const {
    return read_le32(buffer_ + VDF_PREFIX_SIZE + offset);
}

// The offset counts from the header unit, behind the prefix. Nothing is checked here: Statement
// and ApplyKeyCount must first make sure that the word lies inside the unit.
void VdfDescriptionReader::SetHeaderWord(DWORD offset, DWORD value) {
    write_le32(buffer_ + VDF_PREFIX_SIZE + offset, value);
}

// A key count takes effect once both it and the unit size are known.
bool VdfDescriptionReader::ApplyKeyCount() {
    // The two extra descriptors stand for the fixed part, 56 bytes against 28 for a descriptor: a
    // unit of 512 bytes has room for 18, so 16 keys at most. The sum is in 64 bits, so a negative
    // count, now a huge DWORD, is refused instead of wrapping.
    if (uint64_t(keyCount_) + 2 > uint64_t(unitSize_) / VDF_DESCRIPTOR_SIZE) return Refuse();
    SetHeaderWord(4 * VDF_H_INDEX_COUNT, keyCount_);
    keysToComplete_ = keyCount_;
    bytesUsed_ = uint64_t(VDF_HEADER_FIXED_SIZE) + uint64_t(VDF_DESCRIPTOR_SIZE) * keyCount_;
    return true;
}

// The value is everything after the equals sign. Numbers may have blanks before them, but the
// yes/no statements look at the very first character, so "nouns= y" is refused.
bool VdfDescriptionReader::Statement(int keyword, const char* value, size_t length) {
    const bool pageAndKey = unitSize_ != 0 && keyCount_ != 0;
    switch (keyword) {
    case KW_NOUNS: {
        // The typed flag goes into the header with "page=", so a later "nouns=" could no longer
        // take effect.
        if (unitSize_ != 0 || length == 0) return Refuse();
        char c = lower(value[0]);
        if (c != 'y' && c != 'n') return Refuse();
        typed_ = c == 'y';
        return true;
    }
    case KW_PAGE: {
        if (unitSize_ != 0) return Refuse();
        const DWORD n = DWORD(vdf_text_to_long(value, length));
        if (n < VDF_MIN_UNIT_SIZE) return Refuse();
        // Rounds up to a multiple of 4, so 510 becomes 512. In 64 bits, -1 becomes 4294967296,
        // which no buffer size can hold, rather than 0.
        const uint64_t unit = (uint64_t(n) + 3) & ~uint64_t(3);
        if (unit > VDF_MAX_UNIT_SIZE || uint64_t(VDF_PREFIX_SIZE) + unit > bufferSize_) return Refuse();
        unitSize_ = DWORD(unit);
        // Clearing here loses nothing: a key count given earlier is still only in keyCount_, and
        // ApplyKeyCount writes it below.
        std::memset(buffer_, 0, VDF_PREFIX_SIZE + unitSize_);
        DWORD flags = typed_ ? (VDF_FLAG_TYPED | VDF_TYPE_WRITTEN) : VDF_TYPE_WRITTEN;
        indexPageSize_ = unitSize_;
        // Small units get index pages of four units: with 512 an index page has 2048 bytes.
        if (unitSize_ < 1024) {
            flags |= VDF_FLAG_BIG_INDEX;
            indexPageSize_ = 4 * unitSize_;
        }
        SetHeaderWord(4 * VDF_H_UNIT_SIZE, unitSize_);
        SetHeaderWord(4 * VDF_H_FLAGS, flags);
        SetHeaderWord(4 * VDF_H_DATA_BYTES, unitSize_ - VDF_DATA_PAGE_HEADER);
        SetHeaderWord(4 * VDF_H_PAGES_PER_BITMAP, unitSize_ * 8);
        if (keyCount_ != 0) return ApplyKeyCount();
        return true;
    }
    case KW_KEY: {
        if (keyCount_ != 0) return Refuse();
        // A count of 0, or text that is no number, leaves the count as not given, so a later
        // "key=" may still supply it.
        keyCount_ = DWORD(vdf_text_to_long(value, length));
        if (keyCount_ != 0 && unitSize_ != 0) return ApplyKeyCount();
        return true;
    }
    case KW_POSITION: {
        if (!pageAndKey || keysCompleted_ >= keyCount_) return Refuse();
        if (bytesUsed_ + VDF_SEGMENT_SIZE > unitSize_) return Refuse();
        if (phase_ != 0 && phase_ != 1) return Refuse();
        const int32_t n = vdf_text_to_long(value, length);
        // The first position settles the mode for the whole text: 0 means field positions, which
        // need a typed file, and 1 or more means byte positions. Mixing them is refused.
        if (mode_ == 0) {
            if (n == 0) {
                if (!typed_) return Refuse();
                mode_ = 2;
            } else if (n >= 1) {
                mode_ = 1;
            } else {
                return Refuse();
            }
        } else if ((mode_ == 2 && n != 0) || (mode_ == 1 && n < 1)) {
            return Refuse();
        }
        const DWORD d = DescriptorOffset(keysCompleted_);
        if (keySegments_ == 0) {
            // Segments of all keys lie in one run behind the descriptors, so a key needs only its
            // first segment's index and a count.
            SetHeaderWord(d + 4 * VDF_D_FIRST_SEGMENT, segments_);
            entryLength_ = typed_ ? 5 : 4;
            keyLength_ = typed_ ? 1 : 0;
        }
        ++keySegments_;
        ++segments_;
        bytesUsed_ += VDF_SEGMENT_SIZE;
        SetHeaderWord(d + 4 * VDF_D_SEGMENT_COUNT, keySegments_);
        SetHeaderWord(4 * VDF_H_SEGMENT_COUNT, segments_);
        // Byte positions are written from 1 in the text and stored from 0.
        position_ = n == 0 ? VDF_FIELD_POSITION : DWORD(n - 1);
        SetHeaderWord(SegmentOffset(segments_ - 1) + 4 * VDF_S_POSITION, position_);
        phase_ = 3;
        return true;
    }
    case KW_LENGTH: {
        if (!pageAndKey || phase_ != 3) return Refuse();
        const DWORD n = DWORD(vdf_text_to_long(value, length));
        SetHeaderWord(SegmentOffset(segments_ - 1) + 4 * VDF_S_LENGTH, n);
        entryLength_ += n;
        keyLength_ += n;
        // The span is the furthest byte any key reaches: position 11 with length 5 gives 10 + 5 =
        // 15.
        if (mode_ == 1 && uint64_t(position_) + n > keySpan_) {
            keySpan_ = uint64_t(position_) + n;
            if (keySpan_ > 0xFFFFFFFFu) return Refuse();
            SetHeaderWord(4 * VDF_H_KEY_SPAN, DWORD(keySpan_));
        }
        phase_ = 2;
        return true;
    }
    case KW_TYPE: {
        if (!pageAndKey || !starts_with_nocase(value, length, "string")) return Refuse();
        return true;
    }
    case KW_SEGMENT: {
        if (!pageAndKey || phase_ != 2 || length == 0) return Refuse();
        const char c = lower(value[0]);
        if (c == 'y') {
            // A key on a field position has exactly one segment.
            if (mode_ != 1) return Refuse();
            phase_ = 1;
            return true;
        }
        if (c != 'n') return Refuse();
        // A key of no bytes at all (every length 0 or not a number) is no key the engine can make.
        if (keyLength_ == 0) return Refuse();
        // An untyped key of 10 bytes makes an entry of 4 + 10 = 14, rounded up to 16. The 64-bit
        // sum lets an oversized length fail the next test instead of wrapping.
        const uint64_t entry = (entryLength_ + 3) & ~uint64_t(3);
        if (entry > indexPageSize_ ||
            (indexPageSize_ - VDF_INDEX_PAGE_HEADER) / entry < VDF_MIN_ENTRIES_PER_PAGE)
            return Refuse();
        const DWORD d = DescriptorOffset(keysCompleted_);
        SetHeaderWord(d + 4 * VDF_D_ENTRY_LENGTH, DWORD(entry));
        SetHeaderWord(d + 4 * VDF_D_KEY_LENGTH, DWORD(keyLength_));
        SetHeaderWord(d + 4 * VDF_D_ENTRIES_PER_PAGE,
                      DWORD((indexPageSize_ - VDF_INDEX_PAGE_HEADER) / entry));
        if (keyLength_ > maxKeyLength_) {
            maxKeyLength_ = DWORD(keyLength_);
            SetHeaderWord(4 * VDF_H_MAX_KEY_LENGTH, maxKeyLength_);
        }
        ++keysCompleted_;
        // Cannot drop below zero, since "position=" is refused once all announced keys are closed.
        --keysToComplete_;
        keySegments_ = 0;
        phase_ = 0;
        return true;
    }
    }
    return true;
}

bool VdfDescriptionReader::FeedLine(const char* line, size_t length) {
    if (refused_) return false;
    for (int k = 0; k < KW_COUNT; ++k) {
        // A keyword counts only at the very start of the line; a leading blank makes the line
        // plain text.
        if (starts_with_nocase(line, length, kKeywords[k])) {
            size_t n = std::strlen(kKeywords[k]);
            return Statement(k, line + n, length - n);
        }
    }
    return true;
}

int VdfDescriptionReader::Finish() {
    if (refused_ || keyCount_ == 0 || unitSize_ == 0 || keysToComplete_ != 0 || phase_ != 0) return kRefused;
    return 0;
}

int vdf_read_description(const char* path, BYTE* buffer, DWORD bufferSize) {
    // A description is replaced together with its record file: a replacement cut short is finished first.
    file_remove_stale_scratch(map_path(path));
    int fd = _open(path, _O_RDONLY | _O_BINARY, 0);
    if (fd < 0) return kRefused;
    VdfDescriptionReader reader(buffer, bufferSize);
    char chunk[4096];
    char line[VdfDescriptionReader::kLinePiece];
    size_t used = 0;
    // A character of the line; a full piece goes to the reader first.
    auto append = [&](char c) {
        // The flush waits for an 81st character, so a line of exactly 80 is fed once. The rest of
        // a longer line is matched for keywords as if it were a new line.
        if (used == sizeof line) {
            reader.FeedLine(line, used);
            used = 0;
        }
        line[used++] = c;
    };
    bool pendingCr = false; // a CR whose LF may follow in the next chunk
    int got;
    bool readError = false;
    while ((got = _read(fd, chunk, sizeof chunk)) != 0) {
        if (got < 0) {
            readError = true;
            break;
        }
        for (int i = 0; i < got && !reader.Refused(); ++i) {
            char c = chunk[i];
            if (pendingCr) {
                pendingCr = false;
                // A lone CR is an ordinary character of the line.
                if (c != '\n') append('\r');
            }
            if (c == '\r') {
                // Held back until the next character shows whether it belongs to a line end.
                pendingCr = true;
                continue;
            }
            if (c == '\n') {
                reader.FeedLine(line, used);
                used = 0;
                continue;
            }
            append(c);
        }
        if (reader.Refused()) break;
    }
    _close(fd);
    // Statements read before the failure do not count, even if they already form a complete
    // description.
    if (readError) return kRefused;
    if (!reader.Refused()) {
        // The last line may lack a line end; a CR still held back then belongs to it.
        if (pendingCr) append('\r');
        if (used > 0) reader.FeedLine(line, used);
    }
    return reader.Finish();
}

int VdfEngineCore::ReadDescription(const char* path, BYTE* buffer, DWORD bufferSize) {
    return vdf_read_description(path, buffer, bufferSize);
}
