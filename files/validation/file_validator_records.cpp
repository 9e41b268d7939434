// The validator's checks of record contents: the fields of typed records, and the vocab items whose
// references to other records are compared with the record starts the data chain found.
#include <algorithm>

#include "core/records/vdf_format.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/record_bytes.h"
#include "core/vocab/vocab_item.h"
#include "files/validation/file_validator.h"

namespace {

DWORD word_at(const std::vector<BYTE>& bytes, size_t at) {
    return at + 4 <= bytes.size() ? read_le32(bytes.data() + at) : 0;
}

// Where the fields a check reads lie in a packed vocab item.
constexpr size_t kVerbDefinitionCount = ITEM_HEADER_SIZE;  // instruction count
constexpr size_t kVerbObjectCount = ITEM_HEADER_SIZE + 28; // object count
constexpr size_t kVerbDefinitions = VERB_RECORD_FIXED;     // the instructions
constexpr size_t kNounFixedBuffer = ITEM_HEADER_SIZE;      // byte
constexpr size_t kNounValueType = ITEM_HEADER_SIZE + 1;    // byte
constexpr size_t kNounCapacity = ITEM_HEADER_SIZE + 4;     // word
constexpr size_t kNounLength = ITEM_HEADER_SIZE + 8;       // word
constexpr size_t kFileNounCount = ITEM_HEADER_SIZE + 16;   // operand count, after the short name
constexpr size_t kFileNouns = FILE_RECORD_FIXED;           // the operands
constexpr size_t kCellImageSize = 16;
constexpr size_t kCellLengthWord = 8;
constexpr BYTE kLargestValueType = 4;

} // namespace

void CFileValidator::CheckRecord(const std::vector<BYTE>& record, DWORD address) {
    if (Word(VDF_H_FLAGS) & VDF_FLAG_TYPED) {
        CheckTypedRecord(record, address);
    } else {
        CheckVocabRecord(record, address);
    }
}

// Fields of a tag (0 text, 1 number, 4 binary), a length of 2 bytes (4 for binary), most significant
// byte first, and the bytes; the last field ends exactly at the record's end. A text field of length 0
// is an empty text, as the file layer writes every empty text field: it is sound, and no check (502
// included) is raised for it; nothing in a record tells such a field from zeros where fields should be.
void CFileValidator::CheckTypedRecord(const std::vector<BYTE>& record, DWORD address) {
    const size_t length = record.size();
    size_t at = 0;
    while (at < length) {
        const size_t start = at;
        const BYTE tag = record[at++];
        if (tag != VDF_TAG_TEXT && tag != VDF_TAG_NUMBER && tag != VDF_TAG_BINARY)
            Check(501, address, tag, DWORD(start));
        const size_t lengthBytes = tag == VDF_TAG_BINARY ? 4 : 2;
        const size_t lengthAt = at;
        uint64_t fieldLength = 0;
        for (size_t i = 0; i < lengthBytes; ++i)
            fieldLength = (fieldLength << 8) | (lengthAt + i < length ? record[lengthAt + i] : 0);
        const uint64_t end = uint64_t(lengthAt) + lengthBytes + fieldLength;
        if (end > length) {
            Check(503, address, tag, DWORD(start), DWORD(length));
            return;
        }
        at = size_t(end);
    }
}

void CFileValidator::CheckVocabRecord(const std::vector<BYTE>& record, DWORD address) {
    const DWORD kindWord = word_at(record, 0);
    switch (item_kind(kindWord)) {
    case ITEM_USER_VERB:
        if (!item_is_event_verb(kindWord)) CheckNameField(record, address);
        CheckReferences(record, address, kVerbDefinitionCount, kVerbDefinitions, false);
        break;
    case ITEM_USER_NOUN:
        CheckNameField(record, address);
        if (record.size() > kNounFixedBuffer && record[kNounFixedBuffer] > 1) Check(506, address);
        if (record.size() > kNounValueType && record[kNounValueType] > kLargestValueType) Check(507, address);
        if (word_at(record, kNounLength) > word_at(record, kNounCapacity)) Check(508, address);
        break;
    case ITEM_USER_FILE:
        CheckNameField(record, address);
        CheckReferences(record, address, kFileNounCount, kFileNouns, true);
        break;
    case ITEM_USER_FORM:
        CheckNameField(record, address);
        CheckForm(record, address);
        break;
    default:
        break;
    }
}

// Every byte after the name's first NUL must be NUL too.
void CFileValidator::CheckNameField(const std::vector<BYTE>& record, DWORD address) {
    const size_t end = std::min<size_t>(record.size(), ITEM_HEADER_SIZE);
    bool ended = false;
    for (size_t at = 4; at < end; ++at) {
        if (record[at] == 0) {
            ended = true;
        } else if (ended) {
            Check(505, address, DWORD(at - 4));
            return;
        }
    }
}

// A verb's definitions (or a file's noun list) that name verbs, nouns, files or forms (nouns only) must
// name record starts.
void CFileValidator::CheckReferences(const std::vector<BYTE>& record, DWORD address, size_t countAt,
                                     size_t listAt, bool nounsOnly) {
    const DWORD count = word_at(record, countAt);
    for (DWORD i = 0; i < count && listAt + 8 * (uint64_t(i) + 1) <= record.size(); ++i) {
        const size_t at = listAt + 8 * size_t(i);
        const DWORD kind = word_at(record, at) & ITEM_KIND_MASK;
        const bool refers = nounsOnly ? kind == ITEM_USER_NOUN
                                      : kind == ITEM_USER_VERB || kind == ITEM_USER_NOUN ||
                                            kind == ITEM_USER_FILE || kind == ITEM_USER_FORM;
        const DWORD reference = word_at(record, at + 4);
        if (refers && !IsPageMarked(reference, m_recordStarts)) Check(504, address, i, reference);
    }
}

bool CFileValidator::ReadEventVerbKey(DWORD address, DWORD from, DWORD* form, DWORD* element, DWORD* event,
                                      DWORD* objectCount) {
    std::vector<BYTE> page;
    if (ReportOutside(address, PAGE_DATA, from) || !ReadPage(address, PAGE_DATA, &page)) return false;
    const size_t item = VDF_DATA_PAGE_HEADER;
    *form = word_at(page, item + 4);
    *element = word_at(page, item + 8);
    *event = word_at(page, item + 12);
    *objectCount = word_at(page, item + kVerbObjectCount);
    return true;
}

namespace {

// Skips a run of property values: a text property's value is its length and its bytes rounded up to
// a multiple of 4, any other value one word.
void skip_property_values(RecordReader* r, const BYTE* numbers, DWORD count) {
    for (DWORD i = 0; i < count && r->ok; ++i) {
        if (IsTextProperty(read_le32(numbers + 4 * size_t(i)))) {
            const DWORD length = r->u32();
            r->skip(round_up4(length));
        } else {
            r->skip(4);
        }
    }
}

// Skips texts stored as all their lengths and then all their bytes, rounded up as a whole.
void skip_counted_texts(RecordReader* r, DWORD count) {
    r->align4();
    uint64_t total = 0;
    for (DWORD i = 0; i < count && r->ok; ++i)
        total += r->u32();
    r->skip(total);
}

} // namespace

void CFileValidator::CheckForm(const std::vector<BYTE>& record, DWORD F) {
    RecordReader r(record.data(), record.size(), ITEM_HEADER_SIZE);
    const DWORD propertyCount = r.u32();
    const DWORD cellCount = r.u32();
    const DWORD objectCount = r.u32();
    const DWORD elementCount = r.u32();
    r.skip(4);
    const DWORD initVerb = r.u32();
    const DWORD initEntries = r.u32();
    r.skip(4);
    const DWORD endVerb = r.u32();
    const DWORD endEntries = r.u32();
    if (!r.ok) {
        Check(616, F, DWORD(record.size()));
        return;
    }

    DWORD form, element, event, objects;
    if (initVerb != 0) {
        if (ReadEventVerbKey(initVerb, F, &form, &element, &event, &objects)) {
            if (form != F) Check(601, F, form);
            if (element != EVENT_OF_FORM) Check(602, F, element);
            if (event != FORM_EVENT_INITIALIZATION) Check(603, F, event);
            if (initEntries != 0 && objects != initEntries) Check(604, F, objects, initEntries);
        }
    } else if (initEntries != 0) {
        Check(605, F, initEntries);
    }
    if (endVerb != 0) {
        if (ReadEventVerbKey(endVerb, F, &form, &element, &event, &objects)) {
            if (form != F) Check(606, F, endVerb, form);
            if (element != EVENT_OF_FORM) Check(607, F);
            if (event != FORM_EVENT_TERMINATION) Check(608, F);
        }
    } else if (endEntries != 0) {
        Check(610, F, endEntries);
    }

    r.skip((uint64_t(initEntries) + endEntries) * VERB_INSTRUCTION_SIZE);
    const BYTE* numbers = r.bytes(uint64_t(propertyCount) * 4);
    if (numbers) skip_property_values(&r, numbers, propertyCount);
    if (cellCount != 0) Check(611, F);

    // The cells: their headers, whose third word is the content's length, then the contents.
    uint64_t cellBytes = 0;
    for (DWORD i = 0; i < cellCount && r.ok; ++i) {
        const BYTE* cell = r.bytes(kCellImageSize);
        if (cell) cellBytes += read_le32(cell + kCellLengthWord);
    }
    r.skip(cellBytes);
    skip_counted_texts(&r, objectCount);
    skip_counted_texts(&r, objectCount);
    r.align4();

    // The elements: numbers, kinds, property counts and event counts, each a run; then each element's
    // properties; then the runs of all events' numbers and of their verbs.
    r.skip(uint64_t(elementCount) * 8);
    const BYTE* propertyCounts = r.bytes(uint64_t(elementCount) * 4);
    const BYTE* eventCounts = r.bytes(uint64_t(elementCount) * 4);
    uint64_t events = 0;
    for (DWORD j = 0; j < elementCount && r.ok; ++j) {
        const DWORD count = read_le32(propertyCounts + 4 * size_t(j));
        const BYTE* elementNumbers = r.bytes(uint64_t(count) * 4);
        if (elementNumbers) skip_property_values(&r, elementNumbers, count);
        events += read_le32(eventCounts + 4 * size_t(j));
    }
    const BYTE* eventNumbers = r.bytes(events * 4);
    const BYTE* eventVerbs = r.bytes(events * 4);
    if (!r.ok) {
        Check(616, F, DWORD(record.size()));
        return;
    }
    size_t e = 0;
    for (DWORD j = 0; j < elementCount; ++j) {
        const DWORD count = read_le32(eventCounts + 4 * size_t(j));
        for (DWORD k = 0; k < count; ++k, ++e) {
            const DWORD E = read_le32(eventNumbers + 4 * e);
            const DWORD R = read_le32(eventVerbs + 4 * e);
            if (R == 0) {
                Check(615, F, j, E);
                continue;
            }
            if (!ReadEventVerbKey(R, F, &form, &element, &event, &objects)) continue;
            if (form != F) Check(612, F, form, j, E);
            if (element != j) Check(613, F, j, element, E);
            if (event != E) Check(614, F, j, E, event);
        }
    }
}
