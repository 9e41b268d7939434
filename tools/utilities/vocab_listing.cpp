/*
 * Walks a vocab index from a From key to a To key and turns the entries that pass the list type's
 * filter into text rows, which can then be printed. A table row for each list type gives the kind
 * to walk, the kind to make current and the heading. One kind is read from the kind-and-name index
 * with the kind byte leading both keys; undefined items and the full list use the plain name
 * index. Records are read only where a filter, a short name or a line count needs them. Printing
 * works from rows already gathered, so it never reads the vocab.
 */
#include "tools/utilities/vocab_listing.h"

#include <cstdio>

#include "core/messages/message_file.h"
#include "core/values/scoped_cell.h"
#include "core/vocab/verb_code.h"
#include "core/vocab/vocab.h"
#include "core/vocab/vocab_write_run.h"
#include "platform/base/codepage.h"
#include "runtime/print/printer.h"
#include "tools/utilities/vocab_items.h"

namespace {

struct ListTypeRow {
    int kind;        // the kind listed
    int currentKind; // the kind the radio makes current
    const char* heading;
};
constexpr ListTypeRow kListTypes[VOCAB_LIST_TYPES] = {
    {int(ITEM_USER_FORM), int(ITEM_USER_FORM), "List Forms"},
    {int(ITEM_USER_VERB), int(ITEM_USER_VERB), "List Verbs"},
    {int(ITEM_USER_FILE), int(ITEM_USER_FILE), "List Files"},
    {int(ITEM_USER_NOUN), int(ITEM_USER_NOUN), "List Nouns"},
    {0, -1, "List Undefineds"},
    {-1, -1, "List All"},
};
// The list types that walk the kind-and-name index with a kind byte in front of their keys.
bool lists_one_kind(int listType) {
    return listType >= VOCAB_LIST_FORMS && listType <= VOCAB_LIST_NOUNS;
}

// Statements of a verb's code: entries whose kind word, as a signed number, is above 0x100.
DWORD statement_count(const VerbItemPart& verb) {
    DWORD count = 0;
    // The comparison adds 0 or 1. Because it is signed and strict, a kind word with its top bit
    // set counts as negative and adds nothing, and one equal to the limit adds nothing either.
    for (DWORD i = 0; i < verb.instructionCount; ++i)
        count += static_cast<LONG>(verb.instructions[i].kind) > LONG(INSTRUCTION_STATEMENT);
    return count;
}

DWORD event_verb_lines(FileHandle* vocab, DWORD position) {
    // Position 0 stands for an event without a verb, so it adds no lines and no record is read.
    return position ? vocab_item_line_count(vocab, ITEM_EVENT_VERB, position) : 0;
}

// A user verb without code, or a user file without nouns.
bool is_undefined(FileHandle* vocab, DWORD kindWord, DWORD position) {
    const DWORD kind = item_kind(kindWord);
    // The kind word settles most items here, so only user verbs and files cost a record read.
    // Event verbs are turned away even when they have no code.
    if (item_is_event_verb(kindWord) || (kind != ITEM_USER_VERB && kind != ITEM_USER_FILE)) return false;
    ScopedVocabItem item = read_vocab_item(vocab, position);
    // An item that can't be read is not reported as undefined.
    if (!item) return false;
    return kind == ITEM_USER_VERB ? item->verb.instructionCount == 0 : item->file.operandCount == 0;
}

// Whether the list type shows the item.
bool listed(FileHandle* vocab, int listType, DWORD kindWord, DWORD position) {
    if (lists_one_kind(listType)) return int(item_kind(kindWord)) == vocab_list_kind(listType);
    if (listType == VOCAB_LIST_UNDEFINED) return is_undefined(vocab, kindWord, position);
    return !item_is_event_verb(kindWord);
}

// A From or To text as a key: OEM, at most 31 characters, with the kind byte in front when one is given.
std::string list_key(const std::string& ansi, int kind, bool emptyIsHighest) {
    // The cut is made on the ANSI text, before conversion. An empty To becomes 31 bytes of 0xFF,
    // which sorts after ordinary names, while an empty From stays empty and sorts first. For forms
    // (kind 24) the two empty limits become the single byte 24, and 24 followed by 31 bytes of
    // 0xFF.
    std::string key = to_oem(AnsiText(ansi.substr(0, VOCAB_LIST_KEY_TEXT_MAX))).Bytes();
    if (key.empty() && emptyIsHighest) key.assign(VOCAB_LIST_KEY_TEXT_MAX, '\xFF');
    if (kind > 0) key.insert(key.begin(), char(kind));
    return key;
}

std::string damage_text(DWORD position, DWORD kindWord, const std::string& key) {
    char id[16], type[16];
    // Numbers are right-aligned in eight columns, so position 37 gets six spaces in front. Sixteen
    // bytes hold any int with its sign and final zero.
    std::snprintf(id, sizeof id, "%8i", int(position));
    std::snprintf(type, sizeof type, "%8i", int(item_kind(kindWord)));
    return CMessageFile().LoadText(MESSAGE_LIST_DAMAGED_INDEX) + "\r\n\rItem ID = " + id +
           "\r\nItem Type = " + type + "\r\nPossible name = [" + to_ansi(OemText(key)).Bytes() + "]\r\n";
}

} // namespace

int vocab_list_kind(int listType) {
    // The result -1 has two meanings: the full list, and a list type outside the table. A caller
    // that must tell them apart has to check the type itself.
    return listType >= 0 && listType < VOCAB_LIST_TYPES ? kListTypes[listType].kind : -1;
}

int vocab_list_current_kind(int listType) {
    return listType >= 0 && listType < VOCAB_LIST_TYPES ? kListTypes[listType].currentKind : -1;
}

std::string vocab_list_heading(int listType) {
    return listType >= 0 && listType < VOCAB_LIST_TYPES ? kListTypes[listType].heading : "";
}

std::string vocab_list_id_text(DWORD position) {
    std::string text = std::to_string(position);
    // Position 37 becomes "0037"; 12345 already has more than four digits and is left whole.
    if (text.size() < 4) text.insert(0, 4 - text.size(), '0');
    return text;
}

DWORD vocab_item_line_count(FileHandle* vocab, DWORD kindWord, DWORD position) {
    const DWORD kind = item_kind(kindWord);
    if (kind != ITEM_USER_VERB && kind != ITEM_USER_FILE && kind != ITEM_USER_FORM) return 0;
    ScopedVocabItem item = read_vocab_item(vocab, position);
    if (!item) return 0;
    if (kind == ITEM_USER_VERB) return statement_count(item->verb);
    if (kind == ITEM_USER_FILE) return item->file.operandCount;
    // The form refers into the item, so the item must stay in scope until the event verbs are
    // added up. Each of them goes back through this function as an event verb, with its own record
    // read.
    const FormDefinition& form = item->form;
    DWORD lines =
        event_verb_lines(vocab, form.initEvent.verb) + event_verb_lines(vocab, form.terminationEvent.verb);
    for (DWORD e = 0; e < form.elementCount; ++e)
        for (DWORD k = 0; k < form.elements[e].eventCount; ++k)
            lines += event_verb_lines(vocab, form.elements[e].events[k].verb);
    return lines;
}

VocabListing vocab_list(FileHandle* vocab, const VocabListQuery& query) {
    VocabListing listing;
    if (!vocab) return listing;
    // Kind 0 means no kind byte in the keys, and it also selects the name index below. The index
    // and the key layout must change together.
    const int kind = lists_one_kind(query.listType) ? vocab_list_kind(query.listType) : 0;
    const DWORD index = kind > 0 ? VOCAB_INDEX_KIND : VOCAB_INDEX_NAME;
    const std::string toKey = list_key(query.to, kind, true);
    ScopedCell running;
    const std::string fromKey = list_key(query.from, kind, false);
    // The cell starts as the From key and afterwards holds the key of the entry just read;
    // together with the command it carries the walk from one call to the next.
    value_set_text(running.get(), fromKey);
    DWORD command = VocabListFirstCommand();
    DWORD position = 0, kindWord = 0, previous = 0;
    bool first = true;
    // The items are read in runs under one hold of the vocab's header lock.
    VocabWriteRun run(vocab);
    // Leave stands in the loop's step so that a continue for an unlisted item reaches it too. A
    // break goes past it.
    for (;; run.Leave()) {
        run.Enter();
        if (!VocabListNext(vocab, running.get(), &command, index, &position, &kindWord)) break;
        const std::string key(running.get()->buffer, running.get()->length);
        // Keys compare as unsigned bytes, so a To of "B" stops the walk before "BA". With a kind
        // byte in front, this test also ends the walk at the next higher kind.
        if (key > toKey) break;
        // Without this stop, an index that keeps returning one item could loop forever. Only
        // neighbouring entries are compared, and the first flag keeps the starting value of
        // previous from counting as an entry. Rows found so far stay in the result.
        if (!first && position == previous) {
            listing.damage = damage_text(position, kindWord, key);
            break;
        }
        first = false;
        previous = position;
        // The filter comes after the repeat check, so entries that are not shown still take part
        // in it.
        if (!listed(vocab, query.listType, kindWord, position)) continue;
        VocabListRow row;
        const std::string name = kind > 0 ? key.substr(1) : key;
        // The kind byte is dropped and the text ends at the first zero byte, so the zero padding
        // of a key doesn't reach the row.
        row.name = to_ansi(OemText(name.substr(0, name.find('\0')))).Bytes();
        // This tests the kind of the list, not of the item, so files in the full list get no short
        // name. If the record can't be read, the row still appears with an empty one.
        if (kind == int(ITEM_USER_FILE)) {
            ScopedVocabItem item = read_vocab_item(vocab, position);
            if (item) row.shortName = file_short_ansi_name(item->file).Bytes();
        }
        if (query.showId) row.id = vocab_list_id_text(position);
        if (query.showLines) {
            // Counting reads the record again, and for a form also each event verb's record, which
            // makes this the costly option. The total stays 0 without it.
            const DWORD lines = vocab_item_line_count(vocab, kindWord, position);
            row.lines = std::to_string(lines);
            listing.totalLines += lines;
        }
        listing.rows.push_back(std::move(row));
        // The test follows the insertion, so a limit of 3 sets the flag on the third row, even if
        // no fourth item exists.
        if (int(listing.rows.size()) >= query.limit) {
            listing.limitReached = true;
            break;
        }
    }
    return listing;
}

bool print_vocab_list(int listType, const VocabListQuery& listed, bool files,
                      const std::vector<VocabListRow>& rows, DWORD totalLines, int startMode) {
    CPrinter& printer = app_printer();
    // Zero means that the job started; on any other result nothing has been printed and no later
    // printer call is made.
    if (printer.StartPrinting("Ostrel List", startMode) != 0) return false;
    CMessageFile messages;
    const std::string heading = vocab_list_heading(listType);
    printer.SetHeader(heading, 12, 1);
    printer.SetFooter("Page {#}", 12, 1);
    printer.PrintTitle(heading);
    printer.SelectBoldFont();
    bool range = false;
    // Each limit that was given gets its own line, label first. An empty one is left out, and the
    // blank line after them is printed only if at least one was there.
    for (const auto& [label, value] :
         {std::pair{LONG(55036), listed.from}, std::pair{LONG(55037), listed.to}}) {
        if (value.empty()) continue;
        printer.PrintText("20", messages.LoadText(label), 0);
        printer.PrintText("100", value, 0);
        printer.PrintText("", "", 0);
        range = true;
    }
    if (range) printer.PrintText("", "", 0);
    printer.SelectListFont();
    for (const VocabListRow& row : rows) {
        printer.PrintText("60", row.name, 0);
        if (files) printer.PrintText("50", row.shortName, 0);
        if (listed.showId) printer.PrintText("25", row.id, 0);
        if (listed.showLines) printer.PrintText("25", row.lines, 0);
        // The empty call comes after the last column of each row, whichever columns were chosen.
        printer.PrintText("", "", 0);
    }
    printer.PrintText("", "", 0);
    // The count is taken from the rows, but the line total is the caller's, so both must come from
    // the same listing.
    printer.PrintText("0", messages.LoadText(MESSAGE_LIST_COUNT) + std::to_string(rows.size()), 0);
    if (listed.showLines)
        printer.PrintText("0", messages.LoadText(MESSAGE_LIST_LINES) + std::to_string(totalLines), 0);
    // The document is ended only if its last page ended well, while EndPrinting runs in both
    // cases. True therefore says that the job started, not that each page came out.
    if (printer.EndPage() > 0) printer.EndDoc();
    printer.EndPrinting();
    return true;
}
