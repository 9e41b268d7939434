// Cell lifecycle and the buffer fit (the numbers of cells: value_number.cpp).
#include "core/values/value_cell.h"

#include <cstring>

#include "core/base/exit_program.h"
#include "core/base/memory.h"
#include "platform/base/invariant.h"

const char* value_type_name(BYTE type) {
    switch (type) {
    case VALUE_TEXT:
        return "Expression";
    case VALUE_BCD:
        return "BCD";
    case VALUE_INT:
        return "Integer";
    case VALUE_BINARY:
        return "Binary";
    default:
        return "";
    }
}

// The length is passed explicitly, so zero bytes inside binary data or a number are kept.
std::string value_bytes(const ValueCell* cell) {
    return cell && cell->buffer ? std::string(cell->buffer, cell->length) : std::string();
}

// The header is zeroed first because the fit reads the flags, capacity and buffer. The new cell
// then owns 53 bytes: no text, one NUL and 52 spare.
ValueCell* value_new() {
    ValueCell* cell = static_cast<ValueCell*>(mem_alloc(sizeof(ValueCell)));
    std::memset(cell, 0, sizeof(ValueCell));
    value_set_empty_text(cell);
    return cell;
}

void value_delete(ValueCell* cell) {
    if (!cell) return;
    value_free_buffer(cell);
    mem_free(cell);
}

// Overwrites the buffer pointer without freeing it, so the cell must not own a buffer at this
// point.
void value_init(ValueCell* cell) {
    cell->fixedBuffer = 0;
    cell->capacity = 0;
    cell->flags = 0;
    cell->reserved = 0;
    cell->buffer = nullptr;
}

void value_free_buffer(ValueCell* cell) {
    // A borrowed buffer belongs to someone else: the cell only lets go of it.
    if (cell->buffer && !cell->fixedBuffer) mem_free(cell->buffer);
    // With no buffer and the owned state, a second call does nothing and the next fit allocates
    // afresh. Type and length keep their old values.
    cell->buffer = nullptr;
    cell->capacity = 0;
    cell->fixedBuffer = 0;
}

void value_set_empty_text(ValueCell* cell) {
    cell->type = VALUE_TEXT;
    cell->length = 0;
    value_fit_buffer(cell);
}

// Type and length come first because the fit sizes the buffer by them. The fit may also move the
// buffer or zero its tail before the copy, which is why `bytes` must lie elsewhere.
void value_set_bytes(ValueCell* cell, BYTE type, const void* bytes, DWORD length) {
    cell->type = type;
    cell->length = length;
    value_fit_buffer(cell);
    if (length) std::memcpy(cell->buffer, bytes, length);
}

void value_set_text(ValueCell* cell, const void* bytes, DWORD length) {
    value_set_bytes(cell, VALUE_TEXT, bytes, length);
}

void value_set_capacity(ValueCell* cell, DWORD size) {
    if (!cell->buffer) {
        cell->buffer = static_cast<char*>(mem_alloc(size));
    } else if (cell->fixedBuffer) {
        // Never re-size someone else's block: take an owned copy.
        char* owned = static_cast<char*>(mem_alloc(size));
        // Copies the smaller of the two sizes, so neither block is overrun. Bytes beyond the old
        // capacity are not set here; value_fit_buffer clears what lies after the value.
        std::memcpy(owned, cell->buffer, cell->capacity < size ? cell->capacity : size);
        cell->buffer = owned;
        cell->fixedBuffer = 0;
    } else {
        cell->buffer = static_cast<char*>(mem_resize(cell->buffer, size, cell->capacity));
    }
    cell->capacity = size;
}

// Sizes the buffer for the type and length already set, keeping the bytes that stood before
// `length`. An owned buffer for a 3-byte text becomes 3 + 1 + 52 = 56 bytes. A borrowed one of 16
// bytes still serves a 15-byte text, but a 16-byte text needs 17 and moves to an owned buffer of
// 17.
void value_fit_buffer(ValueCell* cell) {
    const bool wasBorrowed = cell->fixedBuffer;
    cell->flags = static_cast<BYTE>((cell->flags | VALUE_FLAG_CHANGED) & ~VALUE_FLAG_NOT_INTEGRAL);
    // Summed in 64 bits, so a length near the 32-bit limit cannot wrap round to a small size.
    uint64_t needed = static_cast<uint64_t>(cell->length) + (cell->type == VALUE_TEXT ? 1 : 0);
    if (!cell->fixedBuffer) {
        needed += VALUE_SPARE;
        // A value this long cannot be held; the program cannot go on without it.
        if (needed > UINT32_MAX) ExitProgramWithCode(MEM_EXHAUSTED_EXIT_CODE);
        // Any difference re-sizes, downward too. Numbers always need 60 bytes, so rewriting one
        // number with another keeps the block.
        if (cell->capacity != needed || !cell->buffer) value_set_capacity(cell, static_cast<DWORD>(needed));
    } else if (cell->capacity < needed || !cell->buffer) {
        if (needed > UINT32_MAX) ExitProgramWithCode(MEM_EXHAUSTED_EXIT_CODE);
        char* borrowed = cell->buffer;
        char* owned = static_cast<char*>(mem_alloc(needed));
        if (borrowed) std::memcpy(owned, borrowed, cell->capacity);
        cell->fixedBuffer = 0;
        cell->buffer = owned;
        cell->capacity = static_cast<DWORD>(needed);
    }
    std::memset(cell->buffer + cell->length, 0, cell->capacity - cell->length);
    OSTREL_ASSERT(
        cell->fixedBuffer || cell->capacity == uint64_t(cell->length) + (cell->type == VALUE_TEXT ? 1 : 0) +
                                                   (wasBorrowed ? 0 : VALUE_SPARE),
        "an owned buffer is exactly the needed size plus VALUE_SPARE bytes, one that took the place "
        "of a borrowed buffer the needed size");
    OSTREL_ASSERT(cell->type != VALUE_TEXT || cell->capacity > cell->length,
                  "after a fit a text is always NUL-terminated");
}

int value_copy_fitted(const ValueCell* source, ValueCell* target) {
    if (!source || !target) return 0;
    // Taken before the fit, which clears the not-integral bit: when source and target are the same
    // cell, the bit would otherwise be lost. A source with flags 0x02 leaves 0x03 in a target
    // whose flags were 0, as the fit adds the changed bit.
    BYTE flags = source->flags;
    target->type = source->type;
    target->length = source->length;
    value_fit_buffer(target);
    target->flags |= flags;
    if (source != target) std::memmove(target->buffer, source->buffer, source->length);
    return 0;
}
