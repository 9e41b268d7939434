// CodeItem: a verb's compiled code as the interpreter keeps it. The bytes are the verb record from
// its offset 36 on, cut after the literal data: ten header words (0 instruction count N, 1 literal
// data size D, 2 literal count L, 7 object count), N 8-byte instructions, L 16-byte literal cell
// images and D bytes of literal data, exactly as stored.
//
// What an operand resolves to is an address, wider than the stored 32-bit operand word, so it is
// kept beside the instructions: an address and its sort per instruction, filled when the operand is
// resolved (the instruction's kind word then carries the resolved bit, in memory only). The
// addresses of a statement's operands follow one another, so a built-in receives them where they
// stand. Likewise each literal has a live value cell beside its stored image; it is made, with its
// buffer pointing into the literal data, the first time the literal is resolved.
//
// Also beside each instruction: how many operands follow it up to the next statement start (counted
// once, when the code is loaded), and whether a built-in statement is ready, that is, its handler
// and every operand are resolved for good and fit each other, so that running it again needs no
// check. And the statements decoded for the run loop (decoded_code.h), made when the code is loaded.
#pragma once

#include <cstddef>
#include <memory>

#include "core/values/value_cell.h"
#include "core/vocab/verb_code.h"
#include "platform/base/types.h"
#include "runtime/interp/decoded_code.h"

// What a resolved operand's address points at.
enum OperandTarget : BYTE {
    TARGET_NONE = 0,
    TARGET_CELL,    // a value cell
    TARGET_FILE,    // a FileHandle
    TARGET_ELEMENT, // an element record of the current form
    TARGET_WORD,    // the operand word itself
    TARGET_HANDLER, // a row of the built-in verb table
    TARGET_CODE,    // a CodeItem
    TARGET_FORM,    // a form definition
};

struct ResolvedOperand {
    void* address;
    BYTE target;
};

constexpr DWORD VERB_RECORD_CODE_OFFSET = 36;
constexpr DWORD CODE_HEADER_SIZE = 40;
constexpr DWORD CODE_LITERAL_IMAGE_SIZE = 16;
// Header words read at run time.
constexpr DWORD CODE_WORD_INSTRUCTION_COUNT = 0;
constexpr DWORD CODE_WORD_LITERAL_DATA_SIZE = 1;
constexpr DWORD CODE_WORD_LITERAL_COUNT = 2;
constexpr DWORD CODE_WORD_OBJECT_COUNT = 7;

struct CodeItem {
    BYTE* bytes; // the stored layout
    DWORD size;
    DWORD instructionCount;
    DWORD literalDataSize;
    DWORD literalCount;
    DWORD objectCount;
    VerbInstruction* instructions; // inside `bytes`, at CODE_HEADER_SIZE
    BYTE* literalData;             // inside `bytes`, after the literal images
    void** addresses;              // one per instruction: what its operand resolved to
    BYTE* targets;                 // one per instruction: OperandTarget of that address
    BYTE* operandCounts;           // one per instruction: operands that follow it (at most 255)
    BYTE* statementFlags;          // one per instruction: CODE_STATEMENT_READY, CODE_REFERENCE_CHECKED
    ValueCell* literals;           // one per literal; buffer null until relocated
    DecodedCode decoded;           // the statements as the run loop takes them
};

// A built-in statement whose handler and operands are resolved for good and fit each other.
constexpr BYTE CODE_STATEMENT_READY = 0x01;
// An operand that names a vocab item whose reference was checked (item_identity.h): the cache holds the
// item the code means under its key.
constexpr BYTE CODE_REFERENCE_CHECKED = 0x02;
// Operand counts stop at this.
constexpr DWORD CODE_OPERAND_COUNT_MAX = 255;

// The code of a verb record of `length` bytes, or nullptr when the record is too short for the
// counts it holds. The record stays with the caller.
CodeItem* code_item_from_record(const BYTE* record, size_t length);

// The code of the ten header words and instructions that follow in `bytes` (literal images and data
// after them as counted); nullptr when they do not fit in `length`.
CodeItem* code_item_from_code_bytes(const BYTE* bytes, size_t length);

// A code of one instruction and no literals or objects: the starter of a run.
CodeItem* code_item_new_single(DWORD kindWord, DWORD operand);

// Frees the code, its resolved operands and its literal cells (and any buffer a literal cell took
// when a value outgrew its stored room). nullptr does nothing.
void code_item_free(CodeItem* code);

// Literal cell `index`, relocated on its first use: its buffer points at its bytes in the literal
// data. nullptr for an index beyond the literals or an image whose type, size or place in the
// literal data is not sound.
ValueCell* code_item_literal(CodeItem* code, DWORD index);

// A header word of the stored layout.
DWORD code_item_word(const CodeItem* code, DWORD word);

// Owns a code that is not in the verb cache (a starter), so that it is freed however the run ends.
struct CodeItemDeleter {
    void operator()(CodeItem* code) const { code_item_free(code); }
};
using CodeItemPtr = std::unique_ptr<CodeItem, CodeItemDeleter>;
