// The fields of a typed record: each a tag byte, a big-endian length and the field's bytes (vdf_format.h
// names the tags). This cursor is the one reader of them: the engine's field keys, the file layer's taking
// apart, the standards and message files, the validator and the tools all walk records through it.
//
// How wide a length is: with VdfLengths::ByTag a binary field (tag 4) has a 4-byte length and every other
// tag a 2-byte one, as the file layer writes them; with VdfLengths::Short every header is three bytes, as
// the engine's own key walk and the counting of nouns read them.
//
// A short record, one rule for all: the record reads as though zero bytes followed its end. The walk ends
// where the next field would start at or past the end. A field whose header or bytes pass the end is still
// handed back, once, with `overrun` set (`headerCut` too when its header is not whole), its length as read
// with those zero bytes and `held` cut to the bytes the record holds; the walk ends after it. What such a
// field means is the caller's: the file layer keeps what there is, the standards file refuses the record,
// the validator reports it.
#pragma once

#include <cstdint>

#include "core/records/vdf_format.h"
#include "platform/base/byte_order.h"
#include "platform/base/types.h"

enum class VdfLengths { ByTag, Short };

struct VdfField {
    BYTE tag = 0;
    DWORD start = 0;             // where the tag lies
    DWORD lengthAt = 0;          // where the length lies
    DWORD lengthBytes = 0;       // 2, or 4 for a binary field read by tag
    DWORD length = 0;            // the length as stored
    const BYTE* bytes = nullptr; // the field's bytes in the record
    DWORD held = 0;              // how many of them the record holds: `length`, or fewer when it runs over
    bool headerCut = false;      // the header passes the record's end
    bool overrun = false;        // the header or the bytes pass the record's end

    // Where the next field would start.
    uint64_t end() const { return uint64_t(lengthAt) + lengthBytes + length; }
};

class VdfFieldCursor {
public:
    VdfFieldCursor(const BYTE* record, DWORD length, VdfLengths lengths = VdfLengths::ByTag)
        : record_(record), length_(record ? length : 0), lengths_(lengths) {}

    // The next field, or false at the record's end and after a field that ran over.
    bool Next(VdfField* field) {
        if (done_ || at_ >= length_) return false;
        VdfField& f = *field;
        f.start = DWORD(at_);
        f.tag = record_[at_];
        f.lengthAt = f.start + 1;
        f.lengthBytes = lengths_ == VdfLengths::ByTag && f.tag == VDF_TAG_BINARY ? 4 : 2;
        const uint64_t dataAt = uint64_t(f.lengthAt) + f.lengthBytes;
        f.headerCut = dataAt > length_;
        if (!f.headerCut) {
            f.length = f.lengthBytes == 4 ? read_be32(record_ + f.lengthAt) : read_be16(record_ + f.lengthAt);
        } else {
            BYTE header[4] = {};
            for (DWORD i = 0; f.lengthAt + i < length_; ++i)
                header[i] = record_[f.lengthAt + i];
            f.length = f.lengthBytes == 4 ? read_be32(header) : read_be16(header);
        }
        const uint64_t end = dataAt + f.length;
        f.overrun = end > length_;
        f.bytes = record_ + (f.headerCut ? length_ : DWORD(dataAt));
        f.held = f.overrun ? (f.headerCut ? 0 : DWORD(length_ - dataAt)) : f.length;
        done_ = f.overrun;
        at_ = end;
        return true;
    }

    // Where the next field would start.
    uint64_t Position() const { return at_; }

private:
    const BYTE* record_;
    DWORD length_;
    VdfLengths lengths_;
    uint64_t at_ = 0;
    bool done_ = false;
};
