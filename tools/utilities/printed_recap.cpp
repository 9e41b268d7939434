// The printed recaps of CRecapDlg: a verb or file, a form, one element of a form, each through the print
// engine's open job; none needs the recap window.
#include <cstdio>

#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/values/cell_pages.h"
#include "core/values/scoped_cell.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "platform/base/trim.h"
#include "runtime/print/printer.h"
#include "runtime/walker/verb_code_walker.h"
#include "tools/utilities/recap_dlg.h"
#include "tools/utilities/unpacked_rows.h"
#include "tools/utilities/utility_texts.h"
#include "tools/utilities/vocab_items.h"

namespace {

// Message numbers of the object and file description rows.
constexpr LONG kObjectName = 107;
// The numbered labels come in two halves with the number printed between them: 107 before and 108
// after an object's name number, and likewise 109 with 110 and 114 with 248.
constexpr LONG kObjectNameAfter = 108;
constexpr LONG kObjectPrompt = 109;
constexpr LONG kObjectPromptAfter = 110;
constexpr LONG kOpenMode = 112;
constexpr LONG kMockFlag = 113;
constexpr LONG kIndexLength = 114;
constexpr LONG kShortName = 115;
constexpr LONG kPageSize = 246;
constexpr LONG kIndexCount = 247;
constexpr LONG kIndexLengthAfter = 248;
// The element table's numeric properties: position, size and tab order; and the tag.
constexpr DWORD kTagProperty = PROPERTY_TAG;
constexpr DWORD kTabOrderProperty = PROPERTY_TAB_STOP;

// The value is cast to int, so a format must hold exactly one int conversion. The width is a
// minimum: "% 4i" turns 7 into three spaces and the digit, but 1234 into five characters, as the
// space flag keeps a place for the sign.
std::string formatted(const char* format, long long value) {
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<int>(value));
    return text;
}

// Closes the row that the PrintText calls before it have filled; each row printed in columns needs
// this call after its last column.
void end_row() {
    app_printer().PrintText("", "", 0);
}

// A cell's value as printed: control characters made visible, in ANSI.
std::string printed_value(const ValueCell& cell) {
    // The escaping changes a cell in place, so it works on a copy and the item's own value stays
    // as it was read. A cell without a buffer leaves the copy as constructed.
    ScopedCell copy;
    if (cell.buffer) value_set_bytes(copy.get(), cell.type, cell.buffer, cell.length);
    value_escape_control_chars(copy.get());
    return CConvert().ValueToAnsiText(copy.get()).Bytes();
}

// A property's value: a text between double quotes, a number in four places.
std::string property_text(DWORD number, const PropertyValue& value) {
    if (IsTextProperty(number)) return "\"" + cell_ansi_text(value.text).Bytes() + "\"";
    return formatted("% 4i", LONG(value.number));
}

std::string item_title(const VocabItem* item) {
    return utility_text(MESSAGE_RECAP_TITLE) + item_ansi_name(item).Bytes();
}

} // namespace

// Needs a job already opened by StartPrinting. The same title serves as the page header and as the
// first heading in the body.
void CRecapDlg::StartRecapPage(const std::string& title) {
    CPrinter& printer = app_printer();
    printer.SetHeader(title, 12, 1);
    printer.SetFooter(utility_text(MESSAGE_RECAP_PAGE) + " {#}", 12, 1);
    printer.PrintTitle(title);
}

// Must be called on every path after StartPrinting has succeeded, including the early returns.
// EndDoc is tried only when EndPage succeeded, but EndPrinting runs in both cases, so a failed job
// is still closed.
bool CRecapDlg::EndRecapJob() {
    CPrinter& printer = app_printer();
    bool ended = printer.EndPage() > 0;
    if (ended) ended = printer.EndDoc() > 0;
    printer.EndPrinting();
    return ended;
}

// Each walker call prints a part of the listing and moves index and lineNumber on, so both must
// live across the loop. It stops at count or as soon as the walker returns false. The form is null
// for a plain verb or a file; an event verb passes the form it belongs to.
void CRecapDlg::PrintListing(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD count) {
    VerbCodeWalker walker;
    m_walkerState = 1;
    DWORD index = 0, lineNumber = 1;
    while (index < count && walker.PrintVerbListing(vocab, item, form, &index, &lineNumber)) {
    }
}

// Index 0 prints the heading with the object count; after that each object takes two indexes, odd
// for its name and even for its prompt. Callers therefore run from 0 to twice the count, both
// included.
void CRecapDlg::PrintObjectLine(FileHandle* vocab, VocabItem* item, DWORD index, bool isForm) {
    (void)vocab;
    CPrinter& printer = app_printer();
    const DWORD count = isForm ? item->form.objectCount : item->verb.objectCount;
    if (index == 0) {
        printer.PrintText("0",
                          utility_text(isForm ? MESSAGE_RECAP_FORM_OBJECTS : MESSAGE_RECAP_VERB_OBJECTS) +
                              formatted("% 2i", count),
                          0);
        end_row();
        end_row();
        return;
    }
    // Indexes 3 and 4 both give object 1, the second one: (3 - 1) / 2 and (4 - 1) / 2 are both 1.
    // The printed number is one higher, as objects are numbered from one on paper.
    const DWORD object = (index - 1) / 2;
    if (object >= count) return;
    const ValueCell* names = isForm ? item->form.objectNames : item->verb.objectNames;
    const ValueCell* prompts = isForm ? item->form.objectPrompts : item->verb.objectPrompts;
    const std::string n = formatted("% 2i", object + 1);
    if (index % 2 == 1) {
        printer.PrintText("80", utility_text(kObjectName) + n + utility_text(kObjectNameAfter), 0);
        printer.PrintText("-1", printed_value(names[object]), 0);
    } else {
        printer.PrintText("80", utility_text(kObjectPrompt) + n + utility_text(kObjectPromptAfter), 0);
        printer.PrintText("-1", "\"" + printed_value(prompts[object]) + "\"", 0);
    }
    end_row();
}

// Prints one label and value pair per row. The formats pad their numbers on the left, so the row
// helper trims each value to make them all start at the same place.
void CRecapDlg::PrintFileDescription(VocabItem* item) {
    CPrinter& printer = app_printer();
    const FileItemPart& file = item->file;
    auto row = [&](const std::string& label, const std::string& value) {
        printer.PrintText("80", label, 0);
        printer.PrintText("-1", trim_left(value), 0);
        end_row();
    };
    row(utility_text(kShortName), file_short_ansi_name(file).Bytes());
    // The cast makes the mode signed, so a stored byte of 255 prints as -1.
    row(utility_text(kOpenMode), formatted("% 2i", static_cast<signed char>(file.handle.openMode)));
    row(utility_text(kPageSize), formatted("% 6i", file.unitSize));
    row(utility_text(kMockFlag), formatted("% 2i", file.handle.fileMode));
    row(utility_text(kIndexCount), formatted("% 3i", file.indexLengthCount));
    // One row for each index length, numbered from one: the entry at k = 0 is labelled 1.
    for (DWORD k = 0; k < file.indexLengthCount; ++k)
        row(utility_text(kIndexLength) + trim_left(formatted("% 2i", k + 1)) +
                utility_text(kIndexLengthAfter),
            formatted("% 5i", file.indexLengths[k]));
}

// The returned handle serves only as a success flag: vocab when the job ended well, null
// otherwise. A nonzero result from StartPrinting means that no job is open, so that path returns
// without EndRecapJob.
FileHandle* CRecapDlg::PrintVerbRecap(FileHandle* vocab, DWORD position) {
    CPrinter& printer = app_printer();
    if (printer.StartPrinting("Ostrel Recap", PRINT_START_DIALOG) != 0) return nullptr;
    ScopedVocabItem item = read_vocab_item(vocab, position);
    // The job was opened before the item was read, so a failed read still has to close it.
    if (!item) {
        EndRecapJob();
        return nullptr;
    }
    // Chooses both the description and the listing length: a file counts operands, a verb
    // instructions. Anything that is not a user file is handled as a verb.
    const bool isFile = item_kind(item->kind) == ITEM_USER_FILE;
    StartRecapPage(item_title(item.get()));
    printer.SelectListFont();
    m_walkerState = 1;
    if (isFile)
        PrintFileDescription(item.get());
    else
        for (DWORD n = 0; n <= 2 * item->verb.objectCount; ++n)
            PrintObjectLine(vocab, item.get(), n, false);
    end_row();
    end_row();
    PrintListing(vocab, item.get(), nullptr, isFile ? item->file.operandCount : item->verb.instructionCount);
    return EndRecapJob() ? vocab : nullptr;
}

// The two arrays run in parallel: values[i] belongs to the property numbers[i], and both must hold
// at least count entries.
void CRecapDlg::PrintPropertyRows(const DWORD* numbers, const PropertyValue* values, DWORD count) {
    CPrinter& printer = app_printer();
    CMessageFile messages;
    for (DWORD i = 0; i < count; ++i) {
        printer.PrintText("60", messages.PropertyName(LONG(numbers[i])) + " = ", 0);
        printer.PrintText("100", property_text(numbers[i], values[i]), 0);
        end_row();
    }
}

// Prints the event's name as a bold heading and the verb's listing below it. A verb that cannot be
// read is skipped without ending the job, so the rest of the recap still prints.
void CRecapDlg::PrintEventVerb(FileHandle* vocab, VocabItem* form, DWORD verbPosition) {
    ScopedVocabItem verb = read_vocab_item(vocab, verbPosition);
    if (!verb) return;
    DWORD formAddress = 0, element = 0, event = 0;
    // An event verb's name encodes its form, element and event; only the event is used here, for
    // the heading.
    event_verb_name_parts(verb->name, &formAddress, &element, &event);
    CPrinter& printer = app_printer();
    printer.PrintBoldLine(CMessageFile().EventAnsiName(LONG(event)).Bytes());
    printer.SelectListFont();
    PrintListing(vocab, verb.get(), form, verb->verb.instructionCount);
}

// Prints the form's properties, its objects, a table of its elements and then its own two event
// verbs. Event verbs of single elements are left to PrintElementRecap. Returns vocab on success
// and null on failure, as PrintVerbRecap does.
FileHandle* CRecapDlg::PrintFormRecap(FileHandle* vocab, DWORD position) {
    CPrinter& printer = app_printer();
    if (printer.StartPrinting("Ostrel Recap Form", PRINT_START_DIALOG) != 0) return nullptr;
    ScopedVocabItem item = read_vocab_item(vocab, position);
    if (!item) {
        EndRecapJob();
        return nullptr;
    }
    const FormDefinition& form = item->form;
    StartRecapPage(item_title(item.get()));
    printer.PrintTitle(utility_text(MESSAGE_RECAP_FORM_TITLE));
    printer.PrintBoldLine(utility_text(MESSAGE_RECAP_PROPERTIES));
    printer.SelectListFont();
    PrintPropertyRows(form.propertyNumbers, form.propertyValues, form.propertyCount);
    end_row();
    end_row();
    // With 3 objects n runs from 0 to 6: the heading, then three pairs of name and prompt.
    for (DWORD n = 0; n <= 2 * form.objectCount; ++n)
        PrintObjectLine(vocab, item.get(), n, true);
    printer.PrintBoldLine(utility_text(MESSAGE_RECAP_ELEMENTS));
    printer.SelectListFont();
    printer.PrintText("0", utility_text(MESSAGE_RECAP_ELEMENT_COUNT) + formatted("% 3i", form.elementCount),
                      0);
    end_row();
    // An empty column over the element names, so that the labels start above the figures.
    printer.PrintText("65", "", 0);
    // The labels must keep the order of the columns printed in the loop below: x, y, width,
    // height, element index, tab order and tag.
    for (const char* label : {"hp", "vp", "w", "h", "#", "ts", "tag"})
        printer.PrintText("12", label, 0);
    end_row();
    end_row();
    for (DWORD i = 0; i < form.elementCount; ++i) {
        const ElementRecord& element = form.elements[i];
        printer.PrintText("60", element_display_name(form, i), 0);
        for (DWORD property : {PROPERTY_X, PROPERTY_Y, PROPERTY_WIDTH, PROPERTY_HEIGHT})
            printer.PrintText("12", formatted("% 4i", GetElementIntProperty(&element, property)), 0);
        // The zero-based index, which is the number PrintElementRecap takes, unlike the objects
        // above, which are numbered from one.
        printer.PrintText("12", formatted("% 4i", i), 0);
        printer.PrintText("15", formatted("% 4i", GetElementIntProperty(&element, kTabOrderProperty)), 0);
        const std::string tag = CVocab::GetElementAnsiProperty(&element, kTagProperty).Bytes();
        // An element without a tag gets a dash, so it cannot be mistaken for one whose column was
        // lost.
        if (tag.empty())
            printer.PrintText("12", "-", 0);
        else
            printer.PrintText("25", "\"" + tag + "\"", 0);
        end_row();
    }
    printer.PrintBoldLine(utility_text(MESSAGE_RECAP_FORM_VERBS));
    // A verb position of 0 means that the event has no verb.
    if (form.initEvent.verb) PrintEventVerb(vocab, item.get(), form.initEvent.verb);
    if (form.terminationEvent.verb) PrintEventVerb(vocab, item.get(), form.terminationEvent.verb);
    return EndRecapJob() ? vocab : nullptr;
}

// Returns 1 when the job ended well, 0 otherwise. The element index counts from zero, so the last
// valid one is elementCount - 1.
int CRecapDlg::PrintElementRecap(FileHandle* vocab, DWORD formPosition, DWORD elementIndex) {
    CPrinter& printer = app_printer();
    if (printer.StartPrinting("Ostrel Recap Element", PRINT_START_DIALOG) != 0) return 0;
    ScopedVocabItem item = read_vocab_item(vocab, formPosition);
    // The item must be tested first, since the element count is read through it.
    if (!item || elementIndex >= item->form.elementCount) {
        EndRecapJob();
        return 0;
    }
    // Both references point into the item, so it has to stay alive until the last row is printed.
    const FormDefinition& form = item->form;
    const ElementRecord& element = form.elements[elementIndex];
    StartRecapPage(item_title(item.get()));
    printer.SelectBoldFont();
    printer.PrintText("60", utility_text(MESSAGE_RECAP_ELEMENT_NAME), 0);
    printer.PrintText("100", element_display_name(form, elementIndex), 0);
    end_row();
    printer.PrintText("60", utility_text(MESSAGE_RECAP_ELEMENT_KIND), 0);
    printer.PrintText("100", CMessageFile().ElementName(LONG(element.kind)), 0);
    end_row();
    printer.SelectListFont();
    end_row();
    PrintPropertyRows(element.propertyNumbers, element.propertyValues, element.propertyCount);
    // Events without a verb have position 0 and are passed over.
    for (DWORD k = 0; k < element.eventCount; ++k)
        if (element.events[k].verb) PrintEventVerb(vocab, item.get(), element.events[k].verb);
    return EndRecapJob() ? 1 : 0;
}
