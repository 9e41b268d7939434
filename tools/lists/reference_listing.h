// The references (record keys) of a user file's record file in the order of one of its indexes, between a
// From and a To key. The record file is opened through the file layer with a control block of the listing's
// own, made from the file item as a verb's first use of the file makes it, and read record by record; its
// record locks are let go and the file closed again on every way out of the listing.
#pragma once

#include <functional>
#include <string>

#include "core/values/value_cell.h"
#include "core/vocab/vocab_item.h"

// A From or To text (OEM) as a key, into `key`: none for a text that is empty once its trailing blanks are
// gone; the integer `atoi` makes of it when that is not 0; else the text without an enclosing pair of double
// quotes. False for none.
bool reference_key(const std::string& oemText, ValueCell* key);

// A reference as the listing shows it (OEM): a text in double quotes with each control character written as
// "_" and the character plus 64; a number as its text.
std::string reference_text(ValueCell* reference);

struct ReferenceRange {
    int index = 0;
    std::string from; // OEM, as typed; reference_key() says what it is
    std::string to;
    // 1 the file on its external path, 0 its internal one.
    int external = 0;
};

struct ReferenceListingResult {
    // The record count as text, "" when it could not be had.
    std::string recordCount;
    // The status of the operation that failed (0 none; the end of the file is no failure) and the file
    // layer's status text of it (OEM).
    int status = 0;
    std::string statusText;
    int listed = 0;
    // The list limit was reached with records left; the user stopped the listing.
    bool limitReached = false;
    bool aborted = false;
};

class ReferenceListing {
public:
    // The most references listed.
    int limit = 50000;
    // Asked before each record: true stops the listing there.
    std::function<bool()> abort;
    // The record count is known (its text, "" when it could not be had).
    std::function<void(const std::string&)> counted;
    // The file stands at the first record to list: the rows follow.
    std::function<void()> started;
    // Reference number `number` (from 1) and its text (OEM).
    std::function<void(int number, const std::string& text)> row;

    // Lists the references of `file` (a user file item) over `range`.
    ReferenceListingResult Run(const VocabItem& file, const ReferenceRange& range);
};
