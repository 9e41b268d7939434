// Unpacking vocab records into items. Every count, offset and length read from a record is checked
// against the record before it is used, so a damaged record is reported and never read beyond.
#include <cstring>

#include "core/base/exit_program.h"
#include "core/base/memory.h"
#include "core/values/bcd.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/record_bytes.h"
#include "core/vocab/vocab_internal.h"

namespace {

// The whole count is checked before memory is reserved, so a damaged count cannot ask for a huge
// vector. The product is taken in 64 bits: 0x40000001 words would wrap to 4 bytes in 32. On
// failure `out` is empty and r->ok is cleared for callers that test it later.
bool read_words(RecordReader* r, DWORD count, std::vector<DWORD>* out) {
    out->clear();
    if (!r->has(uint64_t(count) * 4)) {
        r->ok = false;
        return false;
    }
    out->reserve(count);
    for (DWORD i = 0; i < count; ++i)
        out->push_back(r->u32());
    return true;
}

// Allocates after the size check and leaves *out untouched on failure. The caller stores the count
// itself, next to the array.
bool read_instructions(RecordReader* r, DWORD count, VerbInstruction** out) {
    if (!r->has(uint64_t(count) * VERB_INSTRUCTION_SIZE)) {
        r->ok = false;
        return false;
    }
    *out = item_array<VerbInstruction>(count);
    for (DWORD i = 0; i < count; ++i) {
        (*out)[i].kind = r->u32();
        (*out)[i].operand = r->u32();
    }
    return true;
}

// A stored cell image is sound when its type is known and a number is 8 bytes long.
bool image_sound(const ValueCellImage& image) {
    // Types above VALUE_BINARY are unknown. Numbers need the exact BCD size because they are
    // stored as fixed-size BCD values.
    if (image.type > VALUE_BINARY) return false;
    return !value_is_number_type(image.type) || image.length == BCD_SIZE;
}

// Texts in an area whose entries take their capacities: entry i runs from its offset to the next
// entry's offset (the last to the end of the area) and holds its length in bytes.
int unpack_text_area(const std::vector<DWORD>& offsets, const std::vector<DWORD>& lengths, const BYTE* area,
                     DWORD areaSize, ValueCell* cells) {
    // With offsets 0 and 10, lengths 4 and 9 and an area of 25 bytes, entry 0 gets capacity 10 and
    // entry 1 gets 15. Both vectors must have the same size, and `cells` at least as many places.
    const DWORD count = DWORD(offsets.size());
    for (DWORD i = 0; i < count; ++i) {
        const DWORD start = offsets[i];
        const DWORD end = i + 1 < count ? offsets[i + 1] : areaSize;
        // The order of the tests matters: start > end is ruled out first, so end - start cannot
        // wrap when the length is compared with it.
        if (start > end || end > areaSize || lengths[i] > end - start) return VOCAB_RECORD_OFFSETS;
        cell_set_stored(&cells[i], VALUE_TEXT, area + start, lengths[i], end - start);
    }
    return VOCAB_RECORD_OK;
}

// Reads offsets and lengths of `count` texts and checks them against an area of `areaSize` bytes
// that follows later.
bool read_offsets_and_lengths(RecordReader* r, DWORD count, std::vector<DWORD>* offsets,
                              std::vector<DWORD>* lengths) {
    // All offsets come first, then all lengths; they are not stored in pairs.
    return read_words(r, count, offsets) && read_words(r, count, lengths);
}

// Reads the counts and area sizes, proves that the record can hold them all, then takes the parts
// in their stored order: instructions, constants, labels, objects, comments. Array counts are set
// beside their arrays, so that after a fault the caller can free a half-filled item.
int unpack_verb(RecordReader* r, VocabItem* item) {
    VerbItemPart& v = item->verb;
    const DWORD N = r->u32(), constantData = r->u32(), K = r->u32(), labelText = r->u32(), L = r->u32();
    const DWORD nameText = r->u32(), promptText = r->u32(), O = r->u32(), commentText = r->u32(),
                C = r->u32();
    if (!r->ok) return VOCAB_RECORD_SHORT;
    // Bytes per entry: 8 for an instruction, 16 for a constant's image, 12 for a label (target,
    // offset, length), 16 for an object (offset and length of both name and prompt), 8 for a
    // comment. The 64-bit sum cannot wrap with 32-bit counts.
    const uint64_t needed = uint64_t(VERB_RECORD_FIXED) + 8ull * N + 16ull * K + constantData + 12ull * L +
                            labelText + 16ull * O + nameText + promptText + 8ull * C + commentText;
    if (needed > r->length) return VOCAB_RECORD_COUNTS;

    // The result is not tested because the sum above has already shown that there is room.
    read_instructions(r, N, &v.instructions);
    v.instructionCount = N;

    // The images stand together ahead of the data they point into, so they are loaded first and
    // the cells are filled in a second pass.
    std::vector<ValueCellImage> images(K);
    for (DWORD i = 0; i < K; ++i)
        value_image_load(r->bytes(VALUE_IMAGE_SIZE), &images[i]);
    const BYTE* data = r->bytes(constantData);
    v.constants = cell_array_new(K);
    v.constantCount = K;
    for (DWORD i = 0; i < K; ++i) {
        const ValueCellImage& image = images[i];
        if (!image_sound(image)) return VOCAB_RECORD_CELL;
        // In a stored image `buffer` is an offset into the constant data. It is tested first so
        // that the subtraction cannot wrap.
        if (image.buffer > constantData || image.length > constantData - image.buffer)
            return VOCAB_RECORD_OFFSETS;
        // With 40 bytes of data and an offset of 24 the room is 16: a stored capacity of 12 is
        // kept, while 20 would run past the area and is passed as 0.
        const DWORD room = constantData - image.buffer;
        cell_set_stored(&v.constants[i], image.type, data + image.buffer, image.length,
                        image.capacity <= room ? image.capacity : 0);
        // A constant just loaded equals its record, so the changed mark is dropped and the other
        // flags are kept.
        v.constants[i].flags = BYTE(image.flags & ~VALUE_FLAG_CHANGED);
    }

    std::vector<DWORD> targets, offsets, lengths;
    read_words(r, L, &targets);
    read_offsets_and_lengths(r, L, &offsets, &lengths);
    const BYTE* labels = r->bytes(labelText);
    v.labelTargets = item_array<DWORD>(L);
    v.labelNames = cell_array_new(L);
    v.labelCount = L;
    // A failed read leaves its vector empty, so this test must come before targets[i] and the
    // offsets are indexed.
    if (!r->ok) return VOCAB_RECORD_SHORT;
    for (DWORD i = 0; i < L; ++i)
        v.labelTargets[i] = targets[i];
    if (int fault = unpack_text_area(offsets, lengths, labels, labelText, v.labelNames)) return fault;

    std::vector<DWORD> nameOffsets, nameLengths, promptOffsets, promptLengths;
    read_offsets_and_lengths(r, O, &nameOffsets, &nameLengths);
    read_offsets_and_lengths(r, O, &promptOffsets, &promptLengths);
    const BYTE* names = r->bytes(nameText);
    const BYTE* prompts = r->bytes(promptText);
    v.objectNames = cell_array_new(O);
    v.objectPrompts = cell_array_new(O);
    v.objectCount = O;
    if (!r->ok) return VOCAB_RECORD_SHORT;
    if (int fault = unpack_text_area(nameOffsets, nameLengths, names, nameText, v.objectNames)) return fault;
    if (int fault = unpack_text_area(promptOffsets, promptLengths, prompts, promptText, v.objectPrompts))
        return fault;

    read_offsets_and_lengths(r, C, &offsets, &lengths);
    const BYTE* comments = r->bytes(commentText);
    v.comments = cell_array_new(C);
    v.commentCount = C;
    if (!r->ok) return VOCAB_RECORD_SHORT;
    if (int fault = unpack_text_area(offsets, lengths, comments, commentText, v.comments)) return fault;

    // No block tables are read from the record, so the item begins with empty ones.
    v.blockIf = item_array<DWORD>(0);
    v.blockElse = item_array<DWORD>(0);
    v.blockEndIf = item_array<DWORD>(0);
    v.blockInElse = item_array<DWORD>(0);

    // The record's jumps hold instruction indexes; the item's hold the index of the label whose
    // target that is.
    for (DWORD i = 0; i < N; ++i) {
        VerbInstruction& in = v.instructions[i];
        if (instruction_kind(in) != KindJump) continue;
        int label = -1;
        // The first label with the target wins: with targets 4, 9, 9 a jump to instruction 9
        // becomes label 1.
        for (DWORD l = 0; l < L && label < 0; ++l)
            if (v.labelTargets[l] == in.operand) label = int(l);
        // A jump to an instruction without a label cannot be expressed in the item, so the record
        // counts as damaged.
        if (label < 0) return VOCAB_RECORD_JUMP;
        in.operand = DWORD(label);
    }
    return VOCAB_RECORD_OK;
}

// Unpacks the fixed part, the image of the file handle, then operands, index lengths and literals.
// The two SQL name cells are created for every file item but filled only from FILE_MODE_ODBC
// upward.
int unpack_file(RecordReader* r, VocabItem* item) {
    FileItemPart& f = item->file;
    f.sqlTableName = value_new();
    f.sqlDsnFileName = value_new();
    const BYTE* shortName = r->bytes(FILE_SHORT_NAME_SIZE);
    const DWORD P = r->u32(), X = r->u32(), literalData = r->u32(), Q = r->u32();
    f.unitSize = r->u32();
    const BYTE* image = r->bytes(FILE_HANDLE_IMAGE_SIZE);
    if (!r->ok) return VOCAB_RECORD_SHORT;
    // The SQL names are not in this sum: they come last with their own lengths and are checked as
    // they are read.
    const uint64_t needed = uint64_t(FILE_RECORD_FIXED) + 8ull * P + 4ull * X + 8ull * Q + literalData;
    if (needed > r->length) return VOCAB_RECORD_COUNTS;

    std::memcpy(f.shortName, shortName, FILE_SHORT_NAME_SIZE);
    f.shortName[FILE_SHORT_NAME_SIZE] = 0;
    FileHandleImage& h = f.handle;
    // A second reader walks the handle image by fixed positions: counts at 8, 24 and 28, then
    // three cell images at 32, 48 and 64.
    RecordReader hr(image, FILE_HANDLE_IMAGE_SIZE);
    h.fileFlags = image[0];
    h.openMode = image[1];
    h.fileMode = image[2];
    h.positionState = image[3];
    hr.pos = 8;
    h.heldKeyCount = hr.u32();
    hr.pos = 24;
    h.minimumKeyLength = hr.u32();
    h.fieldCount = hr.u32();
    value_image_load(image + 32, &h.keyCell);
    value_image_load(image + 48, &h.fileNameCell);
    value_image_load(image + 64, &h.itemNameCell);
    // No bytes are read for these three cells, so their stored buffer words are cleared and cannot
    // be taken for usable positions.
    for (ValueCellImage* cell : {&h.keyCell, &h.fileNameCell, &h.itemNameCell})
        cell->buffer = 0;

    read_instructions(r, P, &f.operands);
    f.operandCount = P;
    std::vector<DWORD> lengths, offsets;
    read_words(r, X, &lengths);
    f.indexLengths = item_array<DWORD>(X);
    f.indexLengthCount = X;
    // The second bound covers a failed read, which leaves `lengths` empty; the fault itself is
    // reported by the r->ok test further down.
    for (DWORD i = 0; i < X && i < lengths.size(); ++i)
        f.indexLengths[i] = lengths[i];
    // The `lengths` vector is used again here for the literals, so the index lengths must have
    // been copied out before this call.
    read_offsets_and_lengths(r, Q, &offsets, &lengths);
    const BYTE* literals = r->bytes(literalData);
    f.literals = cell_array_new(Q);
    f.literalCount = Q;
    if (!r->ok) return VOCAB_RECORD_SHORT;
    if (int fault = unpack_text_area(offsets, lengths, literals, literalData, f.literals)) return fault;

    if (h.fileMode >= FILE_MODE_ODBC) {
        for (ValueCell* name : {f.sqlTableName, f.sqlDsnFileName}) {
            const DWORD length = r->u32();
            const BYTE* bytes = r->bytes(length);
            if (!r->ok) return VOCAB_RECORD_OFFSETS;
            cell_set_stored(name, VALUE_TEXT, bytes, length, 0);
        }
    }
    return VOCAB_RECORD_OK;
}

// Property values of a form or an element: texts as a length and bytes padded to 4, others one
// word.
int read_property_values(RecordReader* r, const DWORD* numbers, DWORD count, PropertyValue* values) {
    for (DWORD i = 0; i < count; ++i) {
        // The property number decides the layout, so one wrong number would shift every later
        // value. A text of 5 bytes is followed by 3 bytes of padding before the next value.
        if (IsTextProperty(numbers[i])) {
            const DWORD length = r->u32();
            const BYTE* bytes = r->bytes(length);
            r->align4();
            if (!r->ok) return VOCAB_RECORD_OFFSETS;
            values[i].text = cell_new_text(bytes, length);
        } else {
            values[i].number = r->u32();
        }
    }
    // Words read past the end show up in r->ok alone, so one test after the loop covers all of
    // them.
    return r->ok ? VOCAB_RECORD_OK : VOCAB_RECORD_SHORT;
}

// All property numbers come first, then all values, since the numbers tell how to read the values.
// The arrays are allocated once the numbers are known to fit.
int read_properties(RecordReader* r, DWORD count, DWORD** numbers, PropertyValue** values, DWORD* stored) {
    std::vector<DWORD> words;
    if (!read_words(r, count, &words)) return VOCAB_RECORD_COUNTS;
    *numbers = item_array<DWORD>(count);
    *values = item_array<PropertyValue>(count);
    *stored = count;
    for (DWORD i = 0; i < count; ++i)
        (*numbers)[i] = words[i];
    return read_property_values(r, *numbers, count, *values);
}

// Texts stored as their lengths followed by the bytes back to back.
int read_counted_texts(RecordReader* r, DWORD count, ValueCell* cells) {
    // The texts here have no padding between them, so a preceding block may end off a 4-byte
    // boundary; the length words begin on the next one.
    r->align4();
    std::vector<DWORD> lengths;
    if (!read_words(r, count, &lengths)) return VOCAB_RECORD_COUNTS;
    for (DWORD i = 0; i < count; ++i) {
        const BYTE* bytes = r->bytes(lengths[i]);
        if (!r->ok) return VOCAB_RECORD_OFFSETS;
        cell_set_stored(&cells[i], VALUE_TEXT, bytes, lengths[i], 0);
    }
    return VOCAB_RECORD_OK;
}

// The size of the data block is not stored: it is the sum of the image lengths, added in 64 bits
// so that large lengths cannot wrap to a small total.
int read_form_cells(RecordReader* r, FormDefinition* f, DWORD K) {
    if (!r->has(uint64_t(K) * VALUE_IMAGE_SIZE)) return VOCAB_RECORD_COUNTS;
    std::vector<ValueCellImage> images(K);
    uint64_t dataSize = 0;
    for (DWORD i = 0; i < K; ++i) {
        value_image_load(r->bytes(VALUE_IMAGE_SIZE), &images[i]);
        dataSize += images[i].length;
    }
    if (!r->has(dataSize)) return VOCAB_RECORD_OFFSETS;
    const BYTE* data = r->bytes(dataSize);
    f->cells = cell_array_new(K);
    f->cellCount = K;
    for (DWORD i = 0; i < K; ++i) {
        const ValueCellImage& image = images[i];
        if (!image_sound(image)) return VOCAB_RECORD_CELL;
        if (image.buffer > dataSize || image.length > dataSize - image.buffer) return VOCAB_RECORD_OFFSETS;
        // Unlike a verb's constants, these cells ignore the stored capacity and pass 0.
        cell_set_stored(&f->cells[i], image.type, data + image.buffer, image.length, 0);
        f->cells[i].flags = BYTE(image.flags & ~VALUE_FLAG_CHANGED);
    }
    return VOCAB_RECORD_OK;
}

// Reads the form in stored order: the counts with its two own events, their entries, properties,
// cells, object texts, then elements and their events. Each part starts where the one before it
// ended, so no read may be moved or left out.
int unpack_form(RecordReader* r, VocabItem* item) {
    FormDefinition& f = item->form;
    const DWORD P = r->u32(), K = r->u32(), O = r->u32(), E = r->u32();
    f.initEvent.event = r->u32();
    f.initEvent.verb = r->u32();
    const DWORD A = r->u32();
    f.terminationEvent.event = r->u32();
    f.terminationEvent.verb = r->u32();
    const DWORD B = r->u32();
    if (!r->ok) return VOCAB_RECORD_SHORT;
    if (!read_instructions(r, A, &f.initEvent.entries)) return VOCAB_RECORD_COUNTS;
    f.initEvent.entryCount = A;
    if (!read_instructions(r, B, &f.terminationEvent.entries)) return VOCAB_RECORD_COUNTS;
    f.terminationEvent.entryCount = B;

    if (int fault = read_properties(r, P, &f.propertyNumbers, &f.propertyValues, &f.propertyCount))
        return fault;
    if (int fault = read_form_cells(r, &f, K)) return fault;
    // Every object needs at least two length words, one for its name and one for its prompt, so 8
    // bytes each must remain before the cells are allocated.
    if (!r->has(8ull * O)) return VOCAB_RECORD_COUNTS;
    f.objectNames = cell_array_new(O);
    f.objectPrompts = cell_array_new(O);
    f.objectCount = O;
    if (int fault = read_counted_texts(r, O, f.objectNames)) return fault;
    if (int fault = read_counted_texts(r, O, f.objectPrompts)) return fault;

    r->align4();
    std::vector<DWORD> numbers, kinds, propertyCounts, eventCounts;
    // Elements are stored by column: all numbers, all kinds, all property counts, all event
    // counts. Their properties then follow element by element.
    if (!read_words(r, E, &numbers) || !read_words(r, E, &kinds) || !read_words(r, E, &propertyCounts) ||
        !read_words(r, E, &eventCounts))
        return VOCAB_RECORD_COUNTS;
    f.elements = item_array<ElementRecord>(E);
    f.elementCount = E;
    uint64_t events = 0;
    for (DWORD i = 0; i < E; ++i) {
        ElementRecord& e = f.elements[i];
        e.number = numbers[i];
        e.kind = kinds[i];
        if (int fault = read_properties(r, propertyCounts[i], &e.propertyNumbers, &e.propertyValues,
                                        &e.propertyCount))
            return fault;
        events += eventCounts[i];
    }
    // Every event takes at least its number, verb key and item count.
    if (!r->has(events * 12)) return VOCAB_RECORD_COUNTS;
    // The event arrays are allocated after the total has been checked; three events, for example,
    // need 36 bytes still in the record. The columns below fill them.
    for (DWORD i = 0; i < E; ++i) {
        f.elements[i].events = item_array<FormEventEntry>(eventCounts[i]);
        f.elements[i].eventCount = eventCounts[i];
    }
    // Events are stored by column across the whole form, so these loops must all go through
    // elements and events in the same order.
    for (DWORD i = 0; i < E; ++i)
        for (DWORD k = 0; k < eventCounts[i]; ++k)
            f.elements[i].events[k].event = r->u32();
    for (DWORD i = 0; i < E; ++i)
        for (DWORD k = 0; k < eventCounts[i]; ++k)
            f.elements[i].events[k].verb = r->u32();
    std::vector<DWORD> entryCounts;
    for (DWORD i = 0; i < E; ++i)
        for (DWORD k = 0; k < eventCounts[i]; ++k)
            entryCounts.push_back(r->u32());
    size_t n = 0;
    for (DWORD i = 0; i < E; ++i)
        for (DWORD k = 0; k < eventCounts[i]; ++k) {
            FormEventEntry& entry = f.elements[i].events[k];
            // `n` runs through the flat list of entry counts in step with the events. It has
            // already advanced when the count is stored, hence n - 1 on the next line.
            if (!read_instructions(r, entryCounts[n++], &entry.entries)) return VOCAB_RECORD_COUNTS;
            entry.entryCount = entryCounts[n - 1];
        }
    return r->ok ? VOCAB_RECORD_OK : VOCAB_RECORD_SHORT;
}

} // namespace

// Returns VOCAB_RECORD_OK or a fault code, and sets *out on success alone. The record stays the
// caller's and is not changed.
int vocab_record_unpack(const BYTE* record, size_t length, VocabItem** out) {
    *out = nullptr;
    if (!record || length < ITEM_HEADER_SIZE) return VOCAB_RECORD_SHORT;
    VocabItem* item = item_array<VocabItem>(1);
    RecordReader r(record, length);
    item->kind = r.u32();
    std::memcpy(item->name, r.bytes(ITEM_NAME_SIZE), ITEM_NAME_SIZE);
    int fault = VOCAB_RECORD_OK;
    switch (item_kind(item->kind)) {
    case ITEM_USER_VERB:
        fault = unpack_verb(&r, item);
        break;
    case ITEM_USER_FILE:
        fault = unpack_file(&r, item);
        break;
    case ITEM_USER_FORM:
        fault = unpack_form(&r, item);
        break;
    // A kind without a case here gives an item with its kind and name and no further parts.
    default:
        break;
    }
    if (fault) {
        // The parts filled before the fault are freed with the item, so the caller has nothing to
        // release.
        FreeVocabItem(item);
        return fault;
    }
    *out = item;
    return VOCAB_RECORD_OK;
}

// Takes ownership of the record and frees it whether or not it unpacks, so the caller must not use
// it afterwards. A null record counts as too short and, like any other fault, ends the program.
VocabItem* UnpackVocabItem(BYTE* record, size_t length) {
    VocabItem* item = nullptr;
    int fault = vocab_record_unpack(record, length, &item);
    mem_free(record);
    if (fault) ExitProgramWithCode(VOCAB_DAMAGED_EXIT_CODE);
    return item;
}
