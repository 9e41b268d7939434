// The description-text reader: builds the header unit of a new record file from the "page=",
// "key=", "position=", "length=", "segment=", "type=" and "nouns=" statements of a DES text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/types.h"

// Reads the description text at `path` into `buffer` (`bufferSize` bytes): a 20-byte prefix,
// set to zero, followed by the header unit. Returns 0 when the text is accepted, 16 when it is
// refused, when it cannot be read, or when its unit size would not fit the buffer. After a
// refusal the buffer may be partly filled and must not be used.
int vdf_read_description(const char* path, BYTE* buffer, DWORD bufferSize);

// The reader's state over one text, fed one line (or one 80-character piece of a longer line)
// at a time. Lines that are not statements are ignored.
class VdfDescriptionReader {
public:
    VdfDescriptionReader(BYTE* buffer, DWORD bufferSize) : buffer_(buffer), bufferSize_(bufferSize) {}
    // Takes one line without its line end. Returns false once the text is refused.
    bool FeedLine(const char* line, size_t length);
    // The verdict at the end of the text: 0 accepted, 16 refused.
    int Finish();
    bool Refused() const { return refused_; }

    // The longest piece of a line taken at a time.
    static constexpr size_t kLinePiece = 80;

private:
    bool Refuse() {
        refused_ = true;
        return false;
    }
    bool Statement(int keyword, const char* value, size_t length);
    bool ApplyKeyCount();
    DWORD HeaderWord(DWORD offset) const;
    void SetHeaderWord(DWORD offset, DWORD value);
    DWORD DescriptorOffset(DWORD index) const { return 56 + 28 * index; }
    DWORD SegmentOffset(DWORD segment) const { return 56 + 28 * keyCount_ + 8 * segment; }

    BYTE* buffer_;
    DWORD bufferSize_;
    bool refused_ = false;
    bool typed_ = true;
    DWORD unitSize_ = 0;
    DWORD indexPageSize_ = 0;
    DWORD keyCount_ = 0; // 0 = not given
    DWORD keysToComplete_ = 0;
    DWORD keysCompleted_ = 0;
    uint64_t bytesUsed_ = 0;
    int mode_ = 0;       // 0 undecided, 1 byte positions, 2 field positions
    int phase_ = 1;      // 0 start of a key, 1 expecting "position=", 2 after "length=", 3 after "position="
    DWORD segments_ = 0; // segments of all keys so far
    DWORD keySegments_ = 0; // segments of the key being built
    DWORD position_ = 0;    // 0-based position of the segment being built
    uint64_t entryLength_ = 0;
    uint64_t keyLength_ = 0;
    uint64_t keySpan_ = 0;
    DWORD maxKeyLength_ = 0;
};

// The C library's string-to-long reading of a 32-bit long: leading blanks, an optional sign,
// decimal digits up to the first other character, saturating at the 32-bit limits; 0 when no
// digits follow.
int32_t vdf_text_to_long(const char* text, size_t length);
