/*
 * Flattens an unpacked vocab item into rows of five strings for a list control. unpacked_item_rows
 * strips the mark, refuses kinds it does not know, adds the type row and passes a Rows collector
 * to the routine for the verb, file or form part. Those routines append in display order, so the
 * order of their calls is the order on screen. element_display_name gives the form rows their
 * element names and can be called on its own.
 */
#include "tools/utilities/unpacked_rows.h"

#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/values/cell_pages.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/verb_code.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "tools/utilities/vocab_items.h"

namespace {

std::string number(long long value) {
    return std::to_string(value);
}

// Collects rows in the order they are added. Cells are label, statement start, description, item
// type and item id; the unused ones stay empty strings.
class Rows {
public:
    void Add(const std::string& label, const std::string& description = "") {
        rows_.push_back({label, "", description, "", ""});
    }
    void Empty() { rows_.push_back({}); }
    void Row(UnpackedRow row) { rows_.push_back(std::move(row)); }
    // A row of the code: whether it starts a statement, its kind's name and number, and its key.
    void Operand(const std::string& label, const VerbInstruction& in) {
        // The statement flag shares a word with the kind, so it is masked off before the kind is
        // named and numbered, and shows as "sol" in the second column instead.
        const DWORD kind = in.kind & ~INSTRUCTION_STATEMENT;
        rows_.push_back({label, (in.kind & INSTRUCTION_STATEMENT) ? "sol" : "",
                         CConvert().LineKindName(int(kind)), number(kind), number(in.operand)});
    }
    // Each object's prompt, then its name.
    void Objects(DWORD count, const ValueCell* names, const ValueCell* prompts) {
        // `names` and `prompts` run in parallel and must both hold `count` cells. Labels count
        // from 1, so i = 0 gives "prompt for object 1" and "name of object 1".
        for (DWORD i = 0; i < count; ++i) {
            Add("prompt for object " + number(i + 1), cell_ansi_text(&prompts[i]).Bytes());
            Add("name of object " + number(i + 1), cell_ansi_text(&names[i]).Bytes());
        }
    }
    // Moves the rows out, so it comes last: the collector is not to be used afterwards.
    std::vector<UnpackedRow> Take() { return std::move(rows_); }

private:
    std::vector<UnpackedRow> rows_;
};

void verb_rows(Rows& rows, const VerbItemPart& verb) {
    rows.Add("Definition count", number(verb.instructionCount));
    rows.Add("Constant count", number(verb.constantCount));
    rows.Add("Label count", number(verb.labelCount));
    rows.Add("Comment count", number(verb.commentCount));
    rows.Add("Indent", number(verb.blockCount));
    rows.Empty();
    rows.Add("Object count", number(verb.objectCount));
    rows.Objects(verb.objectCount, verb.objectNames, verb.objectPrompts);
    rows.Empty();
    // Code rows are numbered from 0, unlike objects, so the label is the index into
    // `instructions`.
    for (DWORD j = 0; j < verb.instructionCount; ++j)
        rows.Operand("Definition " + number(j), verb.instructions[j]);
}

void file_rows(Rows& rows, const FileItemPart& file) {
    rows.Add("Short name", file_short_ansi_name(file).Bytes());
    rows.Add("Definition count", number(file.operandCount));
    rows.Add("Key count", number(file.indexLengthCount));
    rows.Add("Comment count", number(file.literalCount));
    rows.Add("Page size", number(file.unitSize));
    rows.Add("Mock flag", number(file.handle.fileMode));
    // Shown as a signed byte: a low byte of 0xFF reads as -1, not 255.
    rows.Add("Open mode", number(static_cast<signed char>(file.handle.openMode)));
    rows.Empty();
    for (DWORD j = 0; j < file.operandCount; ++j)
        rows.Operand("Definition " + number(j), file.operands[j]);
    rows.Empty();
    for (DWORD j = 0; j < file.indexLengthCount; ++j)
        rows.Add("Keysize " + number(j), number(file.indexLengths[j]));
    rows.Empty();
    for (DWORD j = 0; j < file.literalCount; ++j)
        rows.Add("Comment " + number(j), cell_ansi_text(&file.literals[j]).Bytes());
}

void form_rows(Rows& rows, const FormDefinition& form) {
    CMessageFile messages;
    rows.Add("Properties count", number(form.propertyCount));
    rows.Add("Constant count", number(form.cellCount));
    rows.Add("Object count", number(form.objectCount));
    rows.Objects(form.objectCount, form.objectNames, form.objectPrompts);
    rows.Empty();
    // Event rows leave the label empty; the event's name is the description and its verb's number
    // goes into the id column.
    rows.Row({"", "", "Initialization", "", number(form.initEvent.verb)});
    rows.Row({"", "", "Termination", "", number(form.terminationEvent.verb)});
    rows.Empty();
    rows.Add("Element count", number(form.elementCount));
    for (DWORD i = 0; i < form.elementCount; ++i) {
        const ElementRecord& element = form.elements[i];
        rows.Row({"element " + number(i + 1), "", element_display_name(form, i),
                  messages.ElementName(LONG(element.kind)), ""});
        for (DWORD k = 0; k < element.eventCount; ++k)
            rows.Row({"", "", messages.EventName(LONG(element.events[k].event)), "",
                      number(element.events[k].verb)});
    }
}

} // namespace

std::vector<UnpackedRow> unpacked_item_rows(const VocabItem* item) {
    Rows rows;
    // A null item gives no rows, so a caller may pass on the result of a failed read untested.
    if (!item) return rows.Take();
    // The mark goes first, since the comparisons below are with whole kind words and a marked item
    // would match none of them.
    const DWORD kindWord = unmarked_kind(item->kind);
    const DWORD kind = item_kind(kindWord);
    const bool known = kindWord == ITEM_USER_VERB || item_is_event_verb(kindWord) ||
                       kindWord == ITEM_USER_NOUN || kindWord == ITEM_USER_FILE || kindWord == ITEM_USER_FORM;
    if (!known) return rows.Take();
    rows.Add("Item type", CConvert().LineKindName(int(kindWord)));
    // The reduced kind picks the part to list, which lets event verbs share the verb rows. A noun
    // matches no branch and keeps just its type row.
    if (kind == ITEM_USER_VERB) verb_rows(rows, item->verb);
    if (kind == ITEM_USER_FILE) file_rows(rows, item->file);
    if (kind == ITEM_USER_FORM) form_rows(rows, item->form);
    return rows.Take();
}

std::string element_display_name(const FormDefinition& form, DWORD index) {
    // The index is tested before the element array is touched; one past the end still gives a
    // printable "#" name.
    if (index >= form.elementCount) return "#" + number(index);
    const ElementRecord& element = form.elements[index];
    // A negative index means that the element has no name property.
    if (CVocab::IndexOfKey(element.propertyNumbers, element.propertyCount, PROPERTY_NAME) < 0)
        return "#" + number(index);
    return CVocab::GetElementAnsiProperty(&element, PROPERTY_NAME).Bytes();
}
