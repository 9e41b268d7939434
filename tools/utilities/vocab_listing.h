// The vocab list's listing, apart from its window: the items of one item type in name order between a From
// and a To name, with the file short name, the item id and the line count of each, as the vocab list dialog
// shows them and prints them. The listing stops at the list limit and at a vocab index that gives the same
// item twice.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

struct FileHandle;

// Item types of the list (its radio buttons).
constexpr int VOCAB_LIST_FORMS = 0;
constexpr int VOCAB_LIST_VERBS = 1;
constexpr int VOCAB_LIST_FILES = 2;
constexpr int VOCAB_LIST_NOUNS = 3;
constexpr int VOCAB_LIST_UNDEFINED = 4;
constexpr int VOCAB_LIST_ALL = 5;
constexpr int VOCAB_LIST_TYPES = 6;
// The longest From or To text a key holds; a longer one is cut to this length.
constexpr size_t VOCAB_LIST_KEY_TEXT_MAX = 31;
// Messages: the damaged index, the list limit reached, and the count and lines labels.
constexpr LONG MESSAGE_LIST_DAMAGED_INDEX = 55038;
constexpr LONG MESSAGE_LIST_LIMIT = 51212;
constexpr LONG MESSAGE_LIST_COUNT = 55032;
constexpr LONG MESSAGE_LIST_LINES = 55039;

// The kind a list type lists (24, 11, 13, 12; 0 for undefined items, -1 for all); -1 for an unknown type.
int vocab_list_kind(int listType);
// The kind a list type makes current (24, 11, 13, 12, or -1 for undefined items and all).
int vocab_list_current_kind(int listType);
// The heading of a printed list ("List Forms" ... "List All").
std::string vocab_list_heading(int listType);
// An item id as the list shows it: the record position, padded with zeros on the left to four digits.
std::string vocab_list_id_text(DWORD position);
// The line count of an item: statements of a verb or event verb (entries that begin a statement, jumps
// of kind 0 not counted), nouns of a file, the lines of a form's own and its elements' event verbs; 0
// for anything else. The kind is read without the mark bit.
DWORD vocab_item_line_count(FileHandle* vocab, DWORD kindWord, DWORD position);

struct VocabListQuery {
    int listType = VOCAB_LIST_FORMS;
    std::string from; // ANSI, as typed
    std::string to;
    bool showId = false;
    bool showLines = false;
    int limit = 50000;
};

struct VocabListRow {
    std::string name;      // ANSI
    std::string shortName; // user files only (ANSI)
    std::string id;        // with showId
    std::string lines;     // with showLines
};

struct VocabListing {
    std::vector<VocabListRow> rows;
    DWORD totalLines = 0;
    bool limitReached = false;
    // The text of the damaged-index warning, "" when the index was sound.
    std::string damage;
};

// Lists as the query asks.
VocabListing vocab_list(FileHandle* vocab, const VocabListQuery& query);

// A printed list: the heading of `listType` over the From and To of the listing and its rows (the short
// names when `files`, the ids and line counts when the query showed them), then the count of rows and the
// total of lines. The job starts in `startMode` (the print dialog, or the default printer); false when it
// did not start.
bool print_vocab_list(int listType, const VocabListQuery& listed, bool files,
                      const std::vector<VocabListRow>& rows, DWORD totalLines, int startMode);
