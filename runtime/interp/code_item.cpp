/*
 * Builds the in-memory form of compiled verb code from its stored bytes and gives out its
 * literals. Loading checks the header counts against the length, copies the bytes, sets up zeroed
 * side arrays with one entry per instruction, and decodes the statements. Literal cells stay empty
 * until code_item_literal checks the stored image and points the cell into the copied data. Cells
 * therefore borrow from the code and must not be used after code_item_free.
 */
#include "runtime/interp/code_item.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "core/base/memory.h"
#include "core/values/value_image.h"
#include "platform/base/byte_order.h"

static_assert(std::endian::native == std::endian::little, "instructions are read in place");
static_assert(sizeof(VerbInstruction) == VERB_INSTRUCTION_SIZE);

namespace {

// Bytes the counts of a header need: header, instructions, literal images, literal data.
uint64_t needed_bytes(DWORD n, DWORD d, DWORD l) {
    // The sum is taken in 64 bits so that large counts cannot wrap to a small size and pass the
    // length check. Two instructions, one literal and 6 data bytes need 40 + 16 + 16 + 6 = 78
    // bytes.
    return uint64_t{CODE_HEADER_SIZE} + uint64_t{VERB_INSTRUCTION_SIZE} * n +
           uint64_t{CODE_LITERAL_IMAGE_SIZE} * l + d;
}

} // namespace

DWORD code_item_word(const CodeItem* code, DWORD word) {
    return read_le32(code->bytes + 4 * word);
}

CodeItem* code_item_from_code_bytes(const BYTE* bytes, size_t length) {
    if (length < CODE_HEADER_SIZE) return nullptr;
    DWORD n = read_le32(bytes + 4 * CODE_WORD_INSTRUCTION_COUNT);
    DWORD d = read_le32(bytes + 4 * CODE_WORD_LITERAL_DATA_SIZE);
    DWORD l = read_le32(bytes + 4 * CODE_WORD_LITERAL_COUNT);
    uint64_t size = needed_bytes(n, d, l);
    if (size > length) return nullptr;

    CodeItem* code = static_cast<CodeItem*>(mem_alloc(sizeof(CodeItem)));
    code->size = static_cast<DWORD>(size);
    code->bytes = static_cast<BYTE*>(mem_alloc(code->size));
    // A private copy is needed because kind words are changed in place below, and the caller keeps
    // its own bytes.
    std::memcpy(code->bytes, bytes, code->size);
    code->instructionCount = n;
    code->literalDataSize = d;
    code->literalCount = l;
    code->objectCount = code_item_word(code, CODE_WORD_OBJECT_COUNT);
    code->instructions = reinterpret_cast<VerbInstruction*>(code->bytes + CODE_HEADER_SIZE);
    code->literalData =
        code->bytes + CODE_HEADER_SIZE + VERB_INSTRUCTION_SIZE * n + CODE_LITERAL_IMAGE_SIZE * l;
    code->addresses = static_cast<void**>(mem_alloc(sizeof(void*) * n));
    std::memset(static_cast<void*>(code->addresses), 0, sizeof(void*) * n);
    // The per-instruction bytes share one block.
    code->targets = static_cast<BYTE*>(mem_alloc(3 * size_t{n}));
    std::memset(code->targets, 0, 3 * size_t{n});
    code->operandCounts = code->targets + n;
    code->statementFlags = code->targets + 2 * size_t{n};
    code->literals = static_cast<ValueCell*>(mem_alloc(sizeof(ValueCell) * l));
    // A null buffer is what marks a literal as not yet relocated, so the cells must start zeroed.
    std::memset(static_cast<void*>(code->literals), 0, sizeof(ValueCell) * l);
    // Walking backward lets each instruction take the count of operands already seen behind it.
    // For statement, operand, operand, statement the counts come out as 2, 1, 0, 0: a statement
    // start sets the count back to 0 for whatever precedes it.
    DWORD following = 0;
    for (DWORD i = n; i-- > 0;) {
        // The resolved bit is never stored, but a record written by a careless tool could carry it.
        code->instructions[i].kind &= ~INSTRUCTION_RESOLVED;
        code->operandCounts[i] =
            static_cast<BYTE>(following < CODE_OPERAND_COUNT_MAX ? following : CODE_OPERAND_COUNT_MAX);
        following = (code->instructions[i].kind & INSTRUCTION_STATEMENT) ? 0 : following + 1;
    }
    code->decoded = decode_statements(code->instructions, n);
    return code;
}

CodeItem* code_item_from_record(const BYTE* record, size_t length) {
    if (length < VERB_RECORD_CODE_OFFSET) return nullptr;
    return code_item_from_code_bytes(record + VERB_RECORD_CODE_OFFSET, length - VERB_RECORD_CODE_OFFSET);
}

CodeItem* code_item_new_single(DWORD kindWord, DWORD operand) {
    BYTE bytes[CODE_HEADER_SIZE + VERB_INSTRUCTION_SIZE] = {};
    // Sets the low byte of the little-endian count word. The other counts stay 0, so the needed
    // size is exactly this array's 48 bytes.
    bytes[4 * CODE_WORD_INSTRUCTION_COUNT] = 1;
    BYTE* instruction = bytes + CODE_HEADER_SIZE;
    write_le32(instruction, kindWord);
    write_le32(instruction + 4, operand);
    return code_item_from_code_bytes(bytes, sizeof bytes);
}

void code_item_free(CodeItem* code) {
    if (!code) return;
    for (DWORD i = 0; i < code->literalCount; ++i) {
        ValueCell* cell = &code->literals[i];
        // A relocated literal borrows the literal data unless a value outgrew it.
        if (cell->buffer && !cell->fixedBuffer) value_free_buffer(cell);
    }
    // The instructions and literal data lie inside bytes, and the operand counts and statement
    // flags inside targets, so they are not freed separately. The loop above has to run while the
    // cells still exist.
    mem_free(code->literals);
    decoded_code_free(&code->decoded);
    mem_free(code->addresses);
    mem_free(code->targets);
    mem_free(code->bytes);
    mem_free(code);
}

ValueCell* code_item_literal(CodeItem* code, DWORD index) {
    if (index >= code->literalCount) return nullptr;
    ValueCell* cell = &code->literals[index];
    // Already relocated: later calls get the same cell, with whatever value it holds by now.
    if (cell->buffer) return cell;

    ValueCellImage image;
    value_image_load(code->bytes + CODE_HEADER_SIZE + VERB_INSTRUCTION_SIZE * code->instructionCount +
                         CODE_LITERAL_IMAGE_SIZE * index,
                     &image);
    DWORD offset = image.buffer;
    if (image.type > VALUE_BINARY) return nullptr;
    // The offset is tested first so that the subtraction cannot wrap. With 20 data bytes and
    // offset 12, a capacity of 8 fits and 9 is refused.
    if (offset > code->literalDataSize || image.capacity > code->literalDataSize - offset) return nullptr;
    if (image.type == VALUE_TEXT) {
        // A text keeps its terminating NUL inside its buffer.
        if (image.length >= image.capacity) return nullptr;
    } else if (value_is_number_type(image.type)) {
        if (image.length != VALUE_NUMBER_LENGTH || image.capacity < VALUE_NUMBER_LENGTH) return nullptr;
    } else if (image.length > image.capacity) {
        return nullptr;
    }

    // Tells code_item_free that the buffer belongs to the literal data. The cell is filled only
    // after every check has passed, so a refused image leaves it empty and is checked again on the
    // next call.
    cell->fixedBuffer = 1;
    cell->type = image.type;
    cell->flags = static_cast<BYTE>(image.flags & ~VALUE_FLAG_CHANGED);
    cell->reserved = 0;
    cell->capacity = image.capacity;
    cell->length = image.length;
    cell->buffer = reinterpret_cast<char*>(code->literalData + offset);
    return cell;
}
