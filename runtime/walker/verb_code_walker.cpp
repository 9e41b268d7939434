/*
 * Rebuilds text from unpacked verb and file code by moving a caller-held index over a flat
 * instruction array. StatementWords is the shared core: it gets each word from FetchOperand by way
 * of Word and joins them with labels or export separators. VerbToText calls it for the export,
 * while NextListingLine calls it and hands a neutral line to the text and print listings. The open
 * blocks live in the item, not in the walker, so an item must be walked forward with its index and
 * block stack kept together: DO pushes, ELSE marks, ENDIF pops.
 */
#include "runtime/walker/verb_code_walker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/memory.h"
#include "core/messages/message_file.h"
#include "core/standards/standard_lookup.h"
#include "core/util/convert.h"
#include "core/values/scoped_cell.h"
#include "core/vocab/element_kinds.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/verb_blocks.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "platform/base/trim.h"
#include "runtime/print/printer.h"
#include "runtime/walker/argument_frame.h"

namespace {

// Instruction kinds the walker names besides the instruction kinds of the code: an object's prompt
// in object listings, and the kinds that name nothing.
constexpr DWORD kKindObjectPrompt = 19;
constexpr DWORD kKindObjectCount = 20;

// The standard words of keyword statements.
constexpr DWORD kStandardGoTo = 80;
constexpr DWORD kStandardStartAgain = 113;
constexpr DWORD kStandardReturn = 114;
constexpr DWORD kStandardEndRun = 115;
constexpr DWORD kStandardLabel = 91;
constexpr DWORD kStandardComment = 34;
constexpr DWORD kStandardEndProgram = 277;
constexpr DWORD kStandardCloseForm = 280;

constexpr const char* kExportLineEnd = "\r\n";
constexpr char kExportSeparator = '\xFF';

// Messages of the objects and file listings.
constexpr LONG kVerbObjectCount = 55059;
// The number of the object goes between a text and its After text, so the two halves are loaded
// separately.
constexpr LONG kObjectName = 107, kObjectNameAfter = 108, kObjectPrompt = 109, kObjectPromptAfter = 110;
constexpr LONG kShortName = 115, kOpenMode = 112, kPageSize = 246, kMockFlag = 113, kIndexCount = 247,
               kIndexLength = 114, kIndexLengthAfter = 248;

bool is_file(const VocabItem* item) {
    return item_kind(item->kind) == ITEM_USER_FILE;
}

// The code of the item: a verb's instructions or a file's noun entries.
const VerbInstruction* code_of(const VocabItem* item, DWORD* count) {
    // The kind decides which part of the item may be read; callers get the array and its length
    // together and need not know the difference.
    if (is_file(item)) {
        *count = item->file.operandCount;
        return item->file.operands;
    }
    *count = item->verb.instructionCount;
    return item->verb.instructions;
}

bool is_statement(const VerbInstruction& in) {
    return (in.kind & INSTRUCTION_STATEMENT) != 0;
}

// A null source leaves the cell as it was, which is why FetchOperand sets it to empty text first.
void copy_cell(const ValueCell* source, ValueCell* cell) {
    if (source) value_copy(source, cell);
}

// The cell becomes the name of the element.
void set_element_name(ValueCell* cell, const ElementRecord* element) {
    const std::string name = CVocab::GetElementStringProperty(element, PROPERTY_NAME);
    value_set_text(cell, name.data(), DWORD(name.size()));
}

std::string cell_ansi(ValueCell* cell) {
    return oem_to_ansi(CConvert().ValueToText(cell));
}

// A negative count gives no blanks, which the ELSE and ENDIF lines rely on when no block is open:
// their indent is then 0 - 3.
std::string blanks(LONG n) {
    return std::string(n > 0 ? size_t(n) : 0, ' ');
}

std::string line_number_text(DWORD number) {
    // The space flag keeps a sign column, so 7 gives "   7" and 1234 gives " 1234", five
    // characters wide. The longest int with its sign takes 11 characters, which fits the buffer.
    char text[16];
    std::snprintf(text, sizeof text, "% 4i", int(number));
    return text;
}

// The colour of a printed listing line by what its statement is: a jump or label, a comment, a form, a break,
// a verb call; other lines keep the listing's own colour.
COLORREF listing_colour(const CPrinter& printer, DWORD kind) {
    switch (kind) {
    case KindJump:
    case KindLabel:
        return printer.codeColours[0];
    case KindComment:
        return printer.codeColours[1];
    case KindForm:
        return printer.codeColours[2];
    case KindBreak:
        return printer.codeColours[3];
    case KindVerb:
        return printer.codeColours[4];
    default:
        return printer.code.colour;
    }
}

// The standard word and kind that name a statement of a keyword kind; other kinds name their own
// operand.
void statement_callee(const VerbInstruction& in, DWORD* operand, DWORD* kindWord) {
    // For the keyword kinds the operand is not the word that names the statement: a jump, label or
    // comment has the index of its label or text there. The standard word is supplied instead,
    // under KindBuiltin, so that both the name and the argument frame are looked up as for a
    // built-in.
    DWORD standard = 0;
    switch (in.kind & INSTRUCTION_KIND_MASK) {
    case KindJump:
        standard = kStandardGoTo;
        break;
    case KindRestart:
        standard = kStandardStartAgain;
        break;
    case KindReturn:
        standard = kStandardReturn;
        break;
    case KindEndRun:
        standard = kStandardEndRun;
        break;
    case KindLabel:
        standard = kStandardLabel;
        break;
    case KindComment:
        standard = kStandardComment;
        break;
    case KindExit:
        standard = kStandardEndProgram;
        break;
    case KindCloseForm:
        standard = kStandardCloseForm;
        break;
    // The kind is passed on with its flag bits, since FetchOperand tests
    // INSTRUCTION_PASS_ARGUMENTS on a verb call.
    default:
        *operand = in.operand;
        *kindWord = in.kind;
        return;
    }
    *operand = standard;
    *kindWord = KindBuiltin;
}

// The block whose DO is at `doAt` in a verb's code.
VerbBlockFault check_block(const VerbItemPart& v, uint64_t doAt, VerbBlock* block) {
    // The check reads the code only through these two callbacks, one for the kind and one for the
    // operand at a position. Positions are 64 bits wide, so a DO position plus a large operand
    // need not wrap.
    return verb_block_check(
        doAt, v.instructionCount, [&](uint64_t at) { return instruction_kind(v.instructions[at]); },
        [&](uint64_t at) { return v.instructions[at].operand; }, block);
}

} // namespace

VerbCodeWalker::VerbCodeWalker() : m_separator("\n"), m_blockFaultShown(false) {}

void VerbCodeWalker::FetchOperand(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD operand,
                                  DWORD kindWord, ValueCell* cell) {
    // An operand outside its table, or one that needs a form when none is given, leaves this empty
    // text as the word.
    value_set_empty_text(cell);
    const bool file = is_file(item);
    const VerbItemPart& v = item->verb;
    // Flag bits such as the statement bit are masked off, so the same kind gives the same word
    // whether it opens a statement or is an argument.
    switch (kindWord & INSTRUCTION_KIND_MASK) {
    case KindJump:
    case KindLabel:
        if (!file && operand < v.labelCount) copy_cell(&v.labelNames[operand], cell);
        break;
    // File items keep their comment texts in the literals table, verbs in their own comments
    // table.
    case KindComment:
        if (file && operand < item->file.literalCount)
            copy_cell(&item->file.literals[operand], cell);
        else if (!file && operand < v.commentCount)
            copy_cell(&v.comments[operand], cell);
        break;
    case kKindObjectPrompt:
        if (!file && operand < v.objectCount) copy_cell(&v.objectPrompts[operand], cell);
        break;
    case KindLiteral:
        if (!file && operand < v.constantCount) {
            copy_cell(&v.constants[operand], cell);
            value_add_quote(cell);
        }
        break;
    case KindArgument:
        // An event verb's arguments are numbered among the objects of its form; without a form the
        // word stays empty.
        if (item_is_event_verb(item->kind)) {
            if (form && operand < form->form.objectCount) copy_cell(&form->form.objectNames[operand], cell);
        } else if (!file && operand < v.objectCount) {
            copy_cell(&v.objectNames[operand], cell);
        }
        break;
    case KindElement:
        if (form && operand < form->form.elementCount) {
            set_element_name(cell, &form->form.elements[operand]);
        }
        break;
    case KindVerb:
    case KindNoun:
    case KindFile:
    case KindForm:
        GetShownRecordName(vocab, operand, cell);
        // The name is taken apart only when it has the full key length, because
        // event_verb_name_parts reads it as raw bytes. The form is needed to turn the element
        // number into a record.
        if ((kindWord & INSTRUCTION_KIND_MASK) == KindVerb && (kindWord & INSTRUCTION_PASS_ARGUMENTS) &&
            form && cell->length == ITEM_NAME_SIZE) {
            // An event verb's call: its name holds the element it belongs to; a script element is
            // named by its own name.
            DWORD formAddress, element, event;
            event_verb_name_parts(reinterpret_cast<const BYTE*>(cell->buffer), &formAddress, &element,
                                  &event);
            const int index =
                (element & 0xFF) <= form->form.elementCount ? FindElementIndex(&form->form, element) : -1;
            // Other elements, and ones not found in the form, keep the shown record name already
            // in the cell.
            if (index >= 0 && is_called_by_name(form->form.elements[index])) {
                set_element_name(cell, &form->form.elements[index]);
            }
        }
        break;
    // These kinds have no word. They must be listed here, or the default case would look up their
    // operand as a standard number.
    case KindIf:
    case KindElse:
    case KindEndIf:
    case KindCommand:
    case kKindObjectCount:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
        break;
    default: {
        CStandardLookup lookup;
        lookup.ReadStandard(LONG(operand), cell, nullptr, lookup.m_language);
        break;
    }
    }
}

std::string VerbCodeWalker::Word(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD operand,
                                 DWORD kindWord, bool listing) {
    ScopedCell scoped;
    ValueCell* word = scoped.get();
    FetchOperand(vocab, item, form, operand, kindWord, word);
    const DWORD kind = kindWord & INSTRUCTION_KIND_MASK;
    // Only text constants are escaped; a numeric constant goes to the conversion unchanged.
    // Comments are escaped below, so that a control character in them cannot break the line.
    if (kind == KindLiteral && word->type == VALUE_TEXT) {
        value_escape_control_chars(word);
        // The export writes no closing quote.
        if (!listing) value_drop_last_char(word);
    } else if (kind == KindComment) {
        value_escape_control_chars(word);
    }
    // Cells hold OEM text, so the conversion to ANSI comes last, after the changes made on the
    // cell.
    return cell_ansi(word);
}

void VerbCodeWalker::StatementWords(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD* index,
                                    bool listing, std::string* words) {
    DWORD n = 0;
    const VerbInstruction* code = code_of(item, &n);
    const VerbInstruction statement = code[*index];
    const DWORD kind = statement.kind & INSTRUCTION_KIND_MASK;
    DWORD calleeOperand = 0, calleeKind = 0;
    statement_callee(statement, &calleeOperand, &calleeKind);
    // The index now stands on the first operand; the loops below leave it on the first instruction
    // they did not use.
    ++*index;

    std::vector<std::string> parts;
    parts.push_back(Word(vocab, item, form, calleeOperand, calleeKind, listing));
    const ScopedArgumentFrame frame(BuildArgumentFrame(vocab, calleeOperand, calleeKind));
    // A jump, label or comment carries its label name or text in its own operand.
    if (kind == KindJump || kind == KindLabel || kind == KindComment)
        parts.push_back(Word(vocab, item, form, statement.operand, statement.kind, listing));
    // The export writes every operand the statement holds, no more and no fewer, so that the import
    // compiles the same statement back: a call whose verb has since gained or lost objects keeps its
    // operands. The listing shows as many arguments as the callee takes, the placeholder for each one
    // the statement lacks.
    const bool exact = !listing && !is_file(item);
    if (exact) {
        // Stopping at the next statement bit is what bounds a statement, as no operand count is
        // stored with it.
        while (*index < n && !is_statement(code[*index])) {
            parts.push_back(Word(vocab, item, form, code[*index].operand, code[*index].kind, listing));
            ++*index;
        }
    }
    // The callee's own word accounts for the + 1, and a jump, label or comment word added above
    // already counts as an argument. With a count of 2 and one operand held, the parts are callee,
    // operand and placeholder. Operands beyond the count stay unread, and the next call skips them
    // on its way to a statement.
    while (!exact && parts.size() < size_t(frame->count) + 1) {
        if (*index < n && !is_statement(code[*index])) {
            parts.push_back(Word(vocab, item, form, code[*index].operand, code[*index].kind, listing));
            ++*index;
        } else {
            // This kind has no case of its own in FetchOperand, so the placeholder is read as a
            // standard word.
            parts.push_back(Word(vocab, item, form, WALKER_PLACEHOLDER, KindStandardNoun, listing));
        }
    }

    words->clear();
    for (size_t i = 0; i < parts.size(); ++i) {
        // Three export words become word, 0xFF, word, 0xFF, word. The listing puts label i - 1
        // before word i instead, and the first word has none.
        if (i > 0 && !listing) *words += kExportSeparator;
        // The bound matters for a jump, label or comment whose callee's frame counts no arguments:
        // its extra word has no label to read.
        if (i > 0 && listing && i - 1 < frame->count) {
            *words += cell_ansi(&frame->labels[i - 1]);
            if (kind == KindLabel) *words += m_separator;
        }
        *words += parts[i];
    }
}

bool VerbCodeWalker::StatementAhead(const VocabItem* item, DWORD index) {
    DWORD n = 0;
    const VerbInstruction* code = code_of(item, &n);
    // The same skip over stray operands as in VerbToText, but on a copy of the index, so asking
    // does not move the walk.
    while (index < n && !is_statement(code[index]))
        ++index;
    return index < n;
}

std::string VerbCodeWalker::VerbToText(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD* index,
                                       DWORD* counter) {
    DWORD n = 0;
    const VerbInstruction* code = code_of(item, &n);
    while (*index < n && !is_statement(code[*index]))
        ++*index;
    // The end of the code looks like an empty line, so callers need StatementAhead to tell when to
    // stop.
    if (*index >= n) return kExportLineEnd;
    const DWORD kind = code[*index].kind & INSTRUCTION_KIND_MASK;
    VerbItemPart& v = item->verb;
    if (!is_file(item) && kind == KindElse) {
        // An ELSE with no open block still gives its line but marks nothing, as there is no last
        // entry to index.
        if (v.blockCount) v.blockInElse[v.blockCount - 1] = 1;
        ++*index;
        return std::string("ELSE") + kExportLineEnd;
    }
    if (!is_file(item) && kind == KindEndIf) {
        ++*index;
        PopBlock(item);
        return std::string("ENDIF") + kExportLineEnd;
    }
    std::string line;
    StatementWords(vocab, item, form, index, false, &line);
    // ELSE and ENDIF return before this, so the counter counts statements and not lines.
    ++*counter;
    // PushBlock searches from behind the test's operands and records where the DO is. The walk
    // goes on just behind it: a DO found at 7 sets the index to 8, so the DO is not met again as a
    // statement. When no DO is found, the test line stands alone and the index stays put.
    if (!is_file(item) && kind == KindTest && PushBlock(item, *index)) {
        *index = v.blockIf[v.blockCount - 1] + 1;
        line += kExportLineEnd;
        line += "DO";
    }
    return line + kExportLineEnd;
}

VerbCodeWalker::ListingLine VerbCodeWalker::NextListingLine(FileHandle* vocab, VocabItem* item,
                                                            VocabItem* form, DWORD* index,
                                                            DWORD* lineNumber) {
    ListingLine line;
    DWORD n = 0;
    const VerbInstruction* code = code_of(item, &n);
    while (*index < n && !is_statement(code[*index]))
        ++*index;
    if (*index >= n) return line;
    const bool file = is_file(item);
    VerbItemPart& v = item->verb;
    // Taken before ELSE or ENDIF changes the stack, so an ENDIF line still counts the block it
    // closes and lines up with its ELSE.
    line.blocks = file ? 0 : v.blockCount;
    line.kind = code[*index].kind & INSTRUCTION_KIND_MASK;
    if (!file && line.kind == KindElse) {
        if (v.blockCount) v.blockInElse[v.blockCount - 1] = 1;
        ++*index;
        line.type = ListingLine::Else;
        return line;
    }
    if (!file && line.kind == KindEndIf) {
        // The block is closed after its depth went into the line; the statements that follow are
        // then one level further out.
        PopBlock(item);
        ++*index;
        line.type = ListingLine::EndIf;
        return line;
    }
    line.type = ListingLine::Statement;
    StatementWords(vocab, item, form, index, true, &line.words);
    line.number = *lineNumber;
    ++*lineNumber;
    // The DO is folded into the test's line, as in VerbToText; opensBlock tells both listings to
    // write it below the words.
    if (!file && line.kind == KindTest && PushBlock(item, *index)) {
        *index = v.blockIf[v.blockCount - 1] + 1;
        line.opensBlock = true;
    }
    return line;
}

std::string VerbCodeWalker::VerbListingToText(FileHandle* vocab, VocabItem* item, VocabItem* form,
                                              DWORD* index, DWORD* lineNumber) {
    const ListingLine line = NextListingLine(vocab, item, form, index, lineNumber);
    // Ten open blocks give 60 blanks; from eleven on, 66 and more are cut to 61.
    const LONG indent = LONG(std::min<DWORD>(WALKER_INDENT_STEP * line.blocks, WALKER_INDENT_MAX));
    CMessageFile messages;
    switch (line.type) {
    case ListingLine::End:
        return std::string();
    case ListingLine::Else:
        // With one block open the indent is 6, so ELSE gets 3 blanks. The DO of that block was
        // written with none open, at 0 + 3, and so stands in the same column. Leading blanks of
        // the message are trimmed to keep this.
        return "\t" + blanks(indent - 3) + trim_left(messages.LoadText(WALKER_MESSAGE_ELSE));
    case ListingLine::EndIf:
        return "\t" + blanks(indent - 3) + trim_left(messages.LoadText(WALKER_MESSAGE_ENDIF));
    case ListingLine::Statement:
        break;
    }
    // No separator ends the text, though a DO adds one inside it; the caller puts the lines
    // together.
    std::string text = line_number_text(line.number) + "\t" + blanks(indent) + line.words;
    if (line.opensBlock)
        text += m_separator + "\t" + blanks(indent + 3) + trim_left(messages.LoadText(WALKER_MESSAGE_DO));
    return text;
}

bool VerbCodeWalker::PrintVerbListing(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD* index,
                                      DWORD* lineNumber) {
    const ListingLine line = NextListingLine(vocab, item, form, index, lineNumber);
    if (line.type == ListingLine::End) return false;
    CPrinter& printer = app_printer();
    // With one block open the words start at 20 + 15 = 35 mm, and its ELSE and ENDIF at 28 mm.
    const int at = WALKER_PRINT_INDENT + WALKER_PRINT_INDENT_STEP * int(line.blocks);
    // The page width and margins are in tenths of a millimetre, hence the division; what remains
    // runs from the start of the words to the right margin.
    const int width = (printer.pageWidth - printer.leftMargin - printer.rightMargin) / 10 - at;
    CMessageFile messages;
    if (line.type != ListingLine::Statement) {
        const LONG word = line.type == ListingLine::Else ? WALKER_MESSAGE_ELSE : WALKER_MESSAGE_ENDIF;
        // What the start moves left is added to the width, so the right edge stays where it is;
        // the DO below does the reverse.
        printer.PrintBlock(trim_left(messages.LoadText(word)), at - WALKER_PRINT_BLOCK_STEP,
                           width + WALKER_PRINT_BLOCK_STEP, 0);
        return true;
    }
    printer.SetColour(listing_colour(printer, line.kind), STYLE_CURRENT);
    printer.PrintText("20", line_number_text(line.number), 0);
    printer.PrintBlock(line.words, at, width, 0);
    if (line.opensBlock)
        printer.PrintBlock(trim_left(messages.LoadText(WALKER_MESSAGE_DO)), at + WALKER_PRINT_BLOCK_STEP,
                           width - WALKER_PRINT_BLOCK_STEP, 0);
    // The listing's own colour is put back, since ELSE and ENDIF lines print without setting one.
    printer.SetColour(printer.code.colour, STYLE_CURRENT);
    return true;
}

std::string VerbCodeWalker::FormObjectsToText(FileHandle* vocab, VocabItem* item, DWORD n, bool isForm) {
    (void)vocab;
    CMessageFile messages;
    CConvert convert;
    const DWORD count = isForm ? item->form.objectCount : item->verb.objectCount;
    if (n == 0) {
        const std::string head = isForm ? std::string("The number of objects this form uses is ")
                                        : messages.LoadText(kVerbObjectCount);
        return head + convert.IntToText(int(count)) + m_separator;
    }
    // Lines run in pairs per object: n = 3 gives object 1, odd, so the name of the second object;
    // n = 4 gives object 1 again, even, so its prompt.
    const DWORD object = (n - 1) / 2;
    // Empty text tells the caller that the listing is past its last object.
    if (object >= count) return std::string();
    const std::string number = convert.IntToText(int(object + 1));
    ValueCell* names = isForm ? item->form.objectNames : item->verb.objectNames;
    ValueCell* prompts = isForm ? item->form.objectPrompts : item->verb.objectPrompts;
    if (n % 2 == 1)
        return messages.LoadText(kObjectName) + number + messages.LoadText(kObjectNameAfter) +
               cell_ansi(&names[object]);
    return messages.LoadText(kObjectPrompt) + number + messages.LoadText(kObjectPromptAfter) + "\"" +
           cell_ansi(&prompts[object]) + "\"";
}

std::string VerbCodeWalker::FileItemToText(VocabItem* item) {
    CMessageFile messages;
    CConvert convert;
    const FileItemPart& f = item->file;
    std::string text;
    text += messages.LoadText(kShortName) + oem_to_ansi(f.shortName) + m_separator;
    // The mode is read as a signed byte, so a stored 0xFF is shown as -1.
    text += messages.LoadText(kOpenMode) +
            convert.IntToText(int(static_cast<signed char>(f.handle.openMode))) + m_separator;
    text += messages.LoadText(kPageSize) + std::to_string(f.unitSize) + m_separator;
    text += messages.LoadText(kMockFlag) + convert.IntToText(int(f.handle.fileMode)) + m_separator;
    text += messages.LoadText(kIndexCount) + std::to_string(f.indexLengthCount) + m_separator;
    for (DWORD i = 0; i < f.indexLengthCount; ++i)
        text += messages.LoadText(kIndexLength) + std::to_string(i + 1) +
                messages.LoadText(kIndexLengthAfter) + std::to_string(f.indexLengths[i]) + m_separator;
    return text;
}

// ---- blocks ----

void VerbCodeWalker::ReportBlockFault() {
    // Only the constructor clears the flag, so one walker shows the message at most once, even
    // when CheckBlocks keeps finding the same fault or the walker goes on to another item.
    if (m_blockFaultShown) return;
    m_blockFaultShown = true;
    CMessageFile().ShowError(WALKER_MESSAGE_BLOCKS);
}

bool VerbCodeWalker::PushBlock(VocabItem* item, DWORD index) {
    if (is_file(item)) return false;
    VerbItemPart& v = item->verb;
    // The search starts at the index itself, so StepBlocks can pass the position of the DO, while
    // the walks pass the position behind the test's words.
    DWORD at = index;
    while (at < v.instructionCount && (v.instructions[at].kind & INSTRUCTION_KIND_MASK) != KindIf)
        ++at;
    if (at >= v.instructionCount) {
        ReportBlockFault();
        return false;
    }
    VerbBlock block;
    // The returned fault is not used here, since CheckBlocks below checks the new block again and
    // reports. The block is pushed either way, so that its ENDIF finds an entry to close.
    check_block(v, at, &block);
    const uint64_t elseAt = block.elseAt, endIfAt = block.endIfAt;
    const DWORD k = v.blockCount;
    // Four parallel arrays grow by one entry each: from two open blocks to three, 8 bytes become
    // 12. PopBlock only lowers the count and leaves the arrays as they are.
    const size_t oldSize = sizeof(DWORD) * k, newSize = sizeof(DWORD) * (k + 1);
    v.blockIf = static_cast<DWORD*>(mem_resize(v.blockIf, newSize, oldSize));
    v.blockElse = static_cast<DWORD*>(mem_resize(v.blockElse, newSize, oldSize));
    v.blockEndIf = static_cast<DWORD*>(mem_resize(v.blockEndIf, newSize, oldSize));
    v.blockInElse = static_cast<DWORD*>(mem_resize(v.blockInElse, newSize, oldSize));
    v.blockIf[k] = at;
    // A position too large for 32 bits is stored as the highest value rather than cut: 0x100000005
    // would otherwise become 5, a plausible place in the code. CheckBlocks compares it with the
    // full position, which then differs and counts as a fault.
    v.blockElse[k] = elseAt > 0xFFFFFFFFull ? 0xFFFFFFFF : DWORD(elseAt);
    v.blockEndIf[k] = endIfAt > 0xFFFFFFFFull ? 0xFFFFFFFF : DWORD(endIfAt);
    v.blockInElse[k] = 0;
    v.blockCount = k + 1;
    // The count has been raised already, so this check includes the new block. Its result does not
    // change the return value: true means that a DO was found, not that the blocks are sound.
    CheckBlocks(item);
    return true;
}

void VerbCodeWalker::PopBlock(VocabItem* item) {
    if (is_file(item)) return;
    // Checked before the count drops, so the block being closed is checked one last time.
    CheckBlocks(item);
    // An ENDIF without an open block leaves the count at 0; taking 1 from the unsigned count would
    // wrap it to a huge value.
    if (item->verb.blockCount) --item->verb.blockCount;
}

// Meant to be called for the instructions of a verb in ascending order. The index must lie inside
// the code and the item must not be a file, as neither is tested here.
bool VerbCodeWalker::StepBlocks(VocabItem* item, DWORD index) {
    VerbItemPart& v = item->verb;
    switch (v.instructions[index].kind & INSTRUCTION_KIND_MASK) {
    case KindIf:
        PushBlock(item, index);
        return true;
    case KindElse:
        if (v.blockCount) v.blockInElse[v.blockCount - 1] = 1;
        return true;
    case KindEndIf:
        PopBlock(item);
        return true;
    default:
        return false;
    }
}

// Each open block is worked out afresh from its DO and compared with the positions stored when it
// was pushed, from the outermost inwards. The first mismatch ends the check, and a file item,
// which has no blocks, passes.
bool VerbCodeWalker::CheckBlocks(VocabItem* item) {
    if (is_file(item)) return true;
    const VerbItemPart& v = item->verb;
    for (DWORD b = 0; b < v.blockCount; ++b) {
        VerbBlock block;
        const bool sound = check_block(v, v.blockIf[b], &block) == VerbBlockFault::None &&
                           block.elseAt == v.blockElse[b] && block.endIfAt == v.blockEndIf[b];
        if (!sound) {
            ReportBlockFault();
            return false;
        }
    }
    return true;
}
