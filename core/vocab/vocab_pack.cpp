// Packing unpacked items into vocab records.
#include <cstring>

#include "core/base/memory.h"
#include "core/values/bcd.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/record_bytes.h"
#include "core/vocab/vocab_internal.h"

namespace {

// Turns unpacked verbs, files and forms into the flat records of the vocab file. PackVocabItem
// picks a writer by kind; the writer appends to a RecordWriter, and finish copies the bytes into a
// block for the caller. Sizes and offsets stand in front of the data they describe, so they are
// computed first, and the later writing pass must use the same stored_capacity for them to hold.
// pack_form also serves the removal of one element: it leaves out the index it is given, and this
// value, which no element index reaches, keeps them all.
constexpr DWORD kNoSkip = 0xFFFFFFFF;

void write_header(RecordWriter* w, const VocabItem* item) {
    // The kind word goes out whole, with its event flag and marks.
    w->u32(item->kind);
    w->bytes(item->name, ITEM_NAME_SIZE);
}

void write_instructions(RecordWriter* w, const VerbInstruction* code, DWORD count) {
    for (DWORD i = 0; i < count; ++i) {
        w->u32(code[i].kind);
        w->u32(code[i].operand);
    }
}

// The bytes a stored cell takes in an area whose entries are as long as their capacities: the
// cell's capacity, and never less than the value needs.
DWORD stored_capacity(const ValueCell* cell) {
    // A text of 3 bytes needs 4 with its terminator: capacity 10 gives 10, capacity 0 gives 4. A
    // number needs BCD_SIZE whatever its length in memory.
    DWORD needed = value_is_number_type(cell->type) ? DWORD(BCD_SIZE) : cell_needed(cell);
    return cell->capacity > needed ? cell->capacity : needed;
}

// The bytes of a cell as a record keeps them: texts and binary data as they are, numbers as BCD.
void stored_value(const ValueCell* cell, BYTE* type, const BYTE** bytes, DWORD* length, BYTE bcd[BCD_SIZE]) {
    // Nothing is copied for texts and binary data: the returned pointer leads into the cell's own
    // buffer and lasts only as long as that.
    if (value_is_number_type(cell->type)) {
        // The result lies in the caller's scratch buffer, so the next number converted there
        // overwrites it. Callers must write it out before they go on to the next cell.
        value_to_bcd_bytes(cell, bcd);
        *type = VALUE_BCD;
        *bytes = bcd;
        *length = BCD_SIZE;
    } else {
        *type = cell->type;
        *bytes = reinterpret_cast<const BYTE*>(cell->buffer);
        *length = cell->length;
    }
}

void write_cell_image(RecordWriter* w, const ValueCell* cell, BYTE fixedBuffer, BYTE type, DWORD capacity,
                      DWORD length, DWORD offset) {
    ValueCellImage image;
    value_image_of_cell(cell, offset, &image);
    // The stored form can differ from the cell in memory, as when a number becomes BCD, so these
    // fields come from the caller and replace what the cell gave.
    image.fixedBuffer = fixedBuffer;
    image.type = type;
    image.capacity = capacity;
    image.length = length;
    BYTE out[VALUE_IMAGE_SIZE];
    value_image_store(&image, out);
    w->bytes(out, sizeof out);
}

// A text area whose entries take their capacities: returns the entries' offsets and the unpadded
// size.
DWORD text_area_offsets(const ValueCell* cells, DWORD count, std::vector<DWORD>* offsets) {
    // Stored capacities of 4 and 10 give the offsets 0 and 4 and the size 14.
    DWORD size = 0;
    offsets->clear();
    for (DWORD i = 0; i < count; ++i) {
        offsets->push_back(size);
        size += stored_capacity(&cells[i]);
    }
    return size;
}

void write_text_area(RecordWriter* w, const ValueCell* cells, DWORD count) {
    for (DWORD i = 0; i < count; ++i) {
        w->bytes(cells[i].buffer, cells[i].length);
        // For a text the stored capacity is at least length plus 1, so the difference cannot wrap
        // and at least one zero follows the text. The padding brings the next text to the offset
        // text_area_offsets gave it.
        w->zeros(stored_capacity(&cells[i]) - cells[i].length);
    }
}

// Writes two separate arrays, all offsets and then all lengths, not pairs.
void write_offsets_and_lengths(RecordWriter* w, const std::vector<DWORD>& offsets, const ValueCell* cells,
                               DWORD count) {
    for (DWORD i = 0; i < count; ++i)
        w->u32(offsets[i]);
    for (DWORD i = 0; i < count; ++i)
        w->u32(cells[i].length);
}

bool pack_verb(RecordWriter* w, const VocabItem* item) {
    const VerbItemPart& v = item->verb;
    // Constant data: texts back to back, every other value at a multiple of 8.
    std::vector<DWORD> constantOffsets;
    DWORD constantData = 0;
    for (DWORD i = 0; i < v.constantCount; ++i) {
        // After a text that takes 5 bytes, a number starts at 8 and the 3 bytes between are filled
        // later; a second text would start at 5.
        if (v.constants[i].type != VALUE_TEXT) constantData = round_up8(constantData);
        constantOffsets.push_back(constantData);
        constantData += stored_capacity(&v.constants[i]);
    }
    std::vector<DWORD> labelOffsets, nameOffsets, promptOffsets, commentOffsets;
    DWORD labelText = text_area_offsets(v.labelNames, v.labelCount, &labelOffsets);
    DWORD nameText = text_area_offsets(v.objectNames, v.objectCount, &nameOffsets);
    DWORD promptText = text_area_offsets(v.objectPrompts, v.objectCount, &promptOffsets);
    DWORD commentText = text_area_offsets(v.comments, v.commentCount, &commentOffsets);

    write_header(w, item);
    // Ten words follow the 36-byte header, which makes the 76 bytes of VERB_RECORD_FIXED.
    w->u32(v.instructionCount);
    w->u32(round_up4(constantData));
    w->u32(v.constantCount);
    w->u32(round_up4(labelText));
    w->u32(v.labelCount);
    w->u32(round_up4(nameText));
    w->u32(round_up4(promptText));
    w->u32(v.objectCount);
    // Not rounded, unlike the other areas: the comment texts end the record and no padding is
    // written after them.
    w->u32(commentText);
    w->u32(v.commentCount);

    // Jumps name labels while unpacked; the record holds the label's target.
    for (DWORD i = 0; i < v.instructionCount; ++i) {
        // Works on a copy, so the item's own jump keeps its label index.
        VerbInstruction in = v.instructions[i];
        if (instruction_kind(in) == KindJump) {
            // Part of the record is already in the writer by now; PackVocabItem discards it and
            // returns nullptr.
            if (in.operand >= v.labelCount) return false;
            // With labelTargets[2] at 40, a jump to label 2 is stored as 40. Two labels with the
            // same target can no longer be told apart by the jump.
            in.operand = v.labelTargets[in.operand];
        }
        write_instructions(w, &in, 1);
    }

    BYTE bcd[BCD_SIZE];
    for (DWORD i = 0; i < v.constantCount; ++i) {
        BYTE type;
        const BYTE* bytes;
        DWORD length;
        stored_value(&v.constants[i], &type, &bytes, &length, bcd);
        // Constants are marked as fixed buffers whatever the cell itself says, and their capacity
        // is the room they take in the data area.
        write_cell_image(w, &v.constants[i], 1, type, stored_capacity(&v.constants[i]), length,
                         constantOffsets[i]);
    }
    // The constant offsets count from here, behind the last cell image.
    const size_t dataStart = w->size();
    for (DWORD i = 0; i < v.constantCount; ++i) {
        BYTE type;
        const BYTE* bytes;
        DWORD length;
        // Converted a second time, because the scratch buffer holds just one number and all images
        // had to be written before the data.
        stored_value(&v.constants[i], &type, &bytes, &length, bcd);
        // Fills the gap that the alignment left: if the data so far ends at 5 and this constant
        // belongs at 8, 3 zeros go out. Offsets never run backwards, so the difference cannot
        // wrap.
        w->zeros(dataStart + constantOffsets[i] - w->size());
        w->bytes(bytes, length);
        w->zeros(stored_capacity(&v.constants[i]) - length);
    }
    // Brings the area to the rounded size announced in the header, for example from 13 bytes to
    // 16.
    w->zeros(dataStart + round_up4(constantData) - w->size());

    // The targets are stored beside the resolved jumps, so that unpacking can find the label for a
    // jump's instruction index.
    for (DWORD i = 0; i < v.labelCount; ++i)
        w->u32(v.labelTargets[i]);
    write_offsets_and_lengths(w, labelOffsets, v.labelNames, v.labelCount);
    write_text_area(w, v.labelNames, v.labelCount);
    w->zeros(round_up4(labelText) - labelText);

    // The offset and length arrays of names and prompts both come before the first of the two text
    // areas.
    write_offsets_and_lengths(w, nameOffsets, v.objectNames, v.objectCount);
    write_offsets_and_lengths(w, promptOffsets, v.objectPrompts, v.objectCount);
    write_text_area(w, v.objectNames, v.objectCount);
    w->zeros(round_up4(nameText) - nameText);
    write_text_area(w, v.objectPrompts, v.objectCount);
    w->zeros(round_up4(promptText) - promptText);

    write_offsets_and_lengths(w, commentOffsets, v.comments, v.commentCount);
    write_text_area(w, v.comments, v.commentCount);
    return true;
}

void write_cell_header_image(BYTE* out, const ValueCellImage& cell) {
    ValueCellImage image = cell;
    // The changed flag and the buffer address mean something only in memory. They are cleared in a
    // copy, so the item's image stays as it was.
    image.flags = BYTE(image.flags & ~VALUE_FLAG_CHANGED);
    image.buffer = 0;
    value_image_store(&image, out);
}

void pack_file(RecordWriter* w, const VocabItem* item) {
    const FileItemPart& f = item->file;
    const bool odbc = f.handle.fileMode >= FILE_MODE_ODBC;
    std::vector<DWORD> literalOffsets;
    DWORD literalData = text_area_offsets(f.literals, f.literalCount, &literalOffsets);

    write_header(w, item);
    BYTE shortName[FILE_SHORT_NAME_SIZE] = {};
    // A name of 16 bytes fills the field and is stored without a terminator; a shorter one is
    // followed by zeros.
    std::memcpy(shortName, f.shortName, strnlen(f.shortName, FILE_SHORT_NAME_SIZE));
    w->bytes(shortName, sizeof shortName);
    w->u32(f.operandCount);
    w->u32(f.indexLengthCount);
    // The exact size, not rounded: nothing pads the literals, so what follows them can start at
    // any byte.
    w->u32(literalData);
    w->u32(f.literalCount);
    w->u32(f.unitSize);

    // The control-block image: plain fields as they stand, the key length and field count derived
    // from the definition, pointer words 0.
    BYTE image[FILE_HANDLE_IMAGE_SIZE] = {};
    image[0] = f.handle.fileFlags;
    image[1] = f.handle.openMode;
    image[2] = f.handle.fileMode;
    image[3] = f.handle.positionState;
    // The first index length counts as the minimum key length, 0 without an index. The value held
    // in the handle is ignored.
    const DWORD minimumKeyLength = f.indexLengthCount ? f.indexLengths[0] : 0;
    // Signed 64-bit, because the result can drop below 0. With 5 operands and 2 literals it is 4
    // if a locking bit is set and 2 if none is; with no operands and no locking bit it is -1,
    // stored as 0.
    LONGLONG fields = LONGLONG(f.operandCount) - LONGLONG(f.literalCount);
    fields += (f.handle.fileMode & FILE_MODE_LOCKING_BITS) ? 1 : -1;
    const DWORD fieldCount = fields < 0 ? 0 : DWORD(fields);
    // A scratch writer that turns the words into record byte order before they are copied to their
    // places in the image.
    RecordWriter words;
    words.u32(f.handle.heldKeyCount);
    std::memcpy(image + 8, words.out.data(), 4);
    // Emptied so that the next two words start at its front again; they land at 24 and 28 of the
    // image.
    words.out.clear();
    words.u32(minimumKeyLength);
    words.u32(fieldCount);
    std::memcpy(image + 24, words.out.data(), 8);
    write_cell_header_image(image + 32, f.handle.keyCell);
    write_cell_header_image(image + 48, f.handle.fileNameCell);
    write_cell_header_image(image + 64, f.handle.itemNameCell);
    // Header, short name and five words make 36 + 16 + 20 = 72, which is FILE_HANDLE_IMAGE_OFFSET.
    // The 88 bytes of the image bring the fixed part to 160.
    w->bytes(image, sizeof image);

    write_instructions(w, f.operands, f.operandCount);
    for (DWORD i = 0; i < f.indexLengthCount; ++i)
        w->u32(f.indexLengths[i]);
    write_offsets_and_lengths(w, literalOffsets, f.literals, f.literalCount);
    write_text_area(w, f.literals, f.literalCount);
    const ValueCell* names[2] = {f.sqlTableName, f.sqlDsnFileName};
    for (const ValueCell* name : names) {
        // Both length words are written for every file; without ODBC they are 0, even if the cells
        // hold a name.
        const DWORD length = odbc && name ? name->length : 0;
        w->u32(length);
        if (length) w->bytes(name->buffer, length);
    }
}

void write_property_values(RecordWriter* w, const DWORD* numbers, const PropertyValue* values, DWORD count) {
    for (DWORD i = 0; i < count; ++i) {
        // The property number alone decides the layout, so numbers and values must stay parallel.
        // From a 4-byte boundary a text of 5 bytes takes 12: the length word, the text and 3 of
        // padding. A missing text is stored as length 0.
        if (IsTextProperty(numbers[i])) {
            const ValueCell* text = values[i].text;
            const DWORD length = text ? text->length : 0;
            w->u32(length);
            if (length) w->bytes(text->buffer, length);
            w->align4();
        } else {
            w->u32(values[i].number);
        }
    }
}

void write_form_cells(RecordWriter* w, const FormDefinition& f) {
    BYTE bcd[BCD_SIZE];
    DWORD offset = 0;
    for (DWORD i = 0; i < f.cellCount; ++i) {
        BYTE type;
        const BYTE* bytes;
        DWORD length;
        stored_value(&f.cells[i], &type, &bytes, &length, bcd);
        // Unlike a verb's constants, form cells keep their own fixed-buffer mark and capacity.
        write_cell_image(w, &f.cells[i], f.cells[i].fixedBuffer, type, f.cells[i].capacity, length, offset);
        // Advances by the length and not by the capacity, since the second loop writes the values
        // back to back without padding. Lengths 3 and 5 give the offsets 0 and 3.
        offset += length;
    }
    for (DWORD i = 0; i < f.cellCount; ++i) {
        BYTE type;
        const BYTE* bytes;
        DWORD length;
        stored_value(&f.cells[i], &type, &bytes, &length, bcd);
        w->bytes(bytes, length);
    }
}

void write_texts_counted(RecordWriter* w, const ValueCell* cells, DWORD count) {
    // The data before this can end at any byte, and the length words must start at a multiple of
    // 4.
    w->align4();
    for (DWORD i = 0; i < count; ++i)
        w->u32(cells[i].length);
    // No offsets and no terminators are stored; a text's place follows from the lengths before it.
    for (DWORD i = 0; i < count; ++i)
        w->bytes(cells[i].buffer, cells[i].length);
}

void pack_form(RecordWriter* w, const VocabItem* item, DWORD skip) {
    const FormDefinition& f = item->form;
    std::vector<const ElementRecord*> elements;
    // Holds pointers into the item, not copies. Leaving out 1 of the elements 0 to 3 keeps 0, 2
    // and 3, which are then numbered 0, 1 and 2.
    for (DWORD i = 0; i < f.elementCount; ++i)
        if (i != skip) elements.push_back(&f.elements[i]);

    write_header(w, item);
    w->u32(f.propertyCount);
    w->u32(f.cellCount);
    w->u32(f.objectCount);
    // Counts the kept elements, not the item's elementCount, so that it matches the arrays below.
    w->u32(DWORD(elements.size()));
    // Both event heads belong to the 76 fixed bytes (36 + 16 + 24), so the entries of either one
    // come after both.
    for (const FormEventEntry* e : {&f.initEvent, &f.terminationEvent}) {
        w->u32(e->event);
        w->u32(e->verb);
        w->u32(e->entryCount);
    }
    write_instructions(w, f.initEvent.entries, f.initEvent.entryCount);
    write_instructions(w, f.terminationEvent.entries, f.terminationEvent.entryCount);

    for (DWORD i = 0; i < f.propertyCount; ++i)
        w->u32(f.propertyNumbers[i]);
    write_property_values(w, f.propertyNumbers, f.propertyValues, f.propertyCount);
    write_form_cells(w, f);
    write_texts_counted(w, f.objectNames, f.objectCount);
    write_texts_counted(w, f.objectPrompts, f.objectCount);

    w->align4();
    // Elements behind a left-out one move up a place, and their numbers with them.
    for (DWORD i = 0; i < elements.size(); ++i)
        w->u32(skip != kNoSkip && i >= skip ? elements[i]->number - 1 : elements[i]->number);
    // Kinds, property counts and event counts each form an array over all elements, ahead of the
    // data they size.
    for (const ElementRecord* e : elements)
        w->u32(e->kind);
    for (const ElementRecord* e : elements)
        w->u32(e->propertyCount);
    for (const ElementRecord* e : elements)
        w->u32(e->eventCount);
    // Properties go element by element, each one's numbers directly before its values.
    for (const ElementRecord* e : elements) {
        for (DWORD i = 0; i < e->propertyCount; ++i)
            w->u32(e->propertyNumbers[i]);
        write_property_values(w, e->propertyNumbers, e->propertyValues, e->propertyCount);
    }
    // Events, in contrast, go field by field across all elements, and every loop must visit them
    // in this same order for the columns to match.
    for (const ElementRecord* e : elements)
        for (DWORD i = 0; i < e->eventCount; ++i)
            w->u32(e->events[i].event);
    for (const ElementRecord* e : elements)
        for (DWORD i = 0; i < e->eventCount; ++i)
            w->u32(e->events[i].verb);
    for (const ElementRecord* e : elements)
        for (DWORD i = 0; i < e->eventCount; ++i)
            w->u32(e->events[i].entryCount);
    for (const ElementRecord* e : elements)
        for (DWORD i = 0; i < e->eventCount; ++i)
            write_instructions(w, e->events[i].entries, e->events[i].entryCount);
}

// The record is a block of its own from mem_alloc and outlives the writer; the caller has to free
// it.
BYTE* finish(const RecordWriter& w, DWORD* length) {
    BYTE* record = static_cast<BYTE*>(mem_alloc(w.size()));
    std::memcpy(record, w.out.data(), w.size());
    *length = DWORD(w.size());
    return record;
}

} // namespace

BYTE* PackVocabItem(VocabItem* item, DWORD* length) {
    *length = 0;
    // Freed also when a value no record can hold ends the program half-way.
    const ScopedVocabItem owned(item);
    if (!item) return nullptr;
    RecordWriter w;
    bool packed = true;
    // The event flag is not part of item_kind, so event verbs are packed as verbs while the header
    // keeps their full kind word.
    switch (item_kind(item->kind)) {
    case ITEM_USER_VERB:
        packed = pack_verb(&w, item);
        break;
    case ITEM_USER_FILE:
        pack_file(&w, item);
        break;
    case ITEM_USER_FORM:
        pack_form(&w, item, kNoSkip);
        break;
    default:
        packed = false;
        break;
    }
    return packed ? finish(w, length) : nullptr;
}

BYTE* pack_form_without_element(const VocabItem* item, DWORD elementIndex, DWORD* length) {
    *length = 0;
    // The range check also keeps kNoSkip from being taken as an element to leave out.
    if (!item || item_kind(item->kind) != ITEM_USER_FORM || elementIndex >= item->form.elementCount)
        return nullptr;
    RecordWriter w;
    // Only the form's record changes. Event verbs carry an element index in their name fields, and
    // those of the elements behind the removed one are not renumbered here.
    pack_form(&w, item, elementIndex);
    return finish(w, length);
}
