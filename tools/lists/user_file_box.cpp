/*
 * Fills the combo boxes for choosing a user file and one of its indexes, and reads the choice
 * back. The file box gets its names from a walk of the vocab, capped by the shell's list maximum,
 * and then looks for the shell's current item among them. The index box holds plain numbers and
 * needs no file access: the caller brings the count.
 */
#include "tools/lists/user_file_box.h"

#include <cstdio>
#include <string>

#include "core/messages/message_file.h"
#include "core/vocab/vocab.h"
#include "platform/controls/controls.h"
#include "tools/host/tool_host.h"
#include "tools/utilities/utility_texts.h"
#include "tools/utilities/vocab_listing.h"
#include "tools/utilities/wait_cursor.h"

namespace {

// Padded to two characters: 3 gives " 3" and 12 gives "12".
std::string index_text(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%2u", unsigned(n));
    return text;
}

} // namespace

void fill_user_file_box(CWnd* box) {
    ScopedWaitCursor wait;
    box->SendMessage(CB_RESETCONTENT);
    VocabListQuery query;
    query.listType = VOCAB_LIST_FILES;
    query.limit = tool_host().ListMaximum();
    const VocabListing listing = vocab_list(vocab_handle(), query);
    for (const VocabListRow& row : listing.rows) {
        const size_t first = row.name.find_first_not_of(" \t\r\n");
        const std::string name = first == std::string::npos ? std::string() : row.name.substr(first);
        box->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    if (!listing.damage.empty()) CMessageFile().ShowWarning(MESSAGE_FILE_BOX_DAMAGED_INDEX);
    // Entry 0 stays chosen when the current item is of another kind or the box has no such name.
    LRESULT chosen = 0;
    if (tool_host().CurrentItemKind() == int(ITEM_USER_FILE)) {
        const std::string current = tool_host().CurrentItemName();
        const LRESULT found = box->SendMessage(CB_FINDSTRING, 0, reinterpret_cast<LPARAM>(current.c_str()));
        if (found != CB_ERR) chosen = found;
    }
    box->SendMessage(CB_SETCURSEL, WPARAM(chosen));
}

bool selected_box_text(CWnd* box, std::string* text) {
    const LRESULT selected = box->SendMessage(CB_GETCURSEL);
    if (selected == CB_ERR) return false;
    const LRESULT length = box->SendMessage(CB_GETLBTEXTLEN, WPARAM(selected));
    // One character more than the text, for the null that CB_GETLBTEXT writes; an error length,
    // which is negative, counts as 0.
    std::string entry(size_t(length < 0 ? 0 : length) + 1, '\0');
    box->SendMessage(CB_GETLBTEXT, WPARAM(selected), reinterpret_cast<LPARAM>(entry.data()));
    *text = entry.c_str();
    return true;
}

void fill_index_box(CWnd* box, CWnd* countLabel, LONG prefix, int count) {
    box->SendMessage(CB_RESETCONTENT);
    for (int i = 0; i < count; ++i) {
        const std::string text = index_text(i);
        // CB_INSERTSTRING puts the entry at the given place even in a sorted box, where
        // CB_ADDSTRING would sort it.
        const LRESULT at =
            box->SendMessage(CB_INSERTSTRING, WPARAM(i), reinterpret_cast<LPARAM>(text.c_str()));
        if (at >= 0) box->SendMessage(CB_SETITEMDATA, WPARAM(at), LPARAM(i));
    }
    box->SendMessage(CB_SETCURSEL, 0);
    // A count of 7 shows as " 7" after the prefix text, and 30 shows as "?".
    countLabel->SetWindowText(
        (utility_text(prefix) + (count == INDEX_COUNT_PLACEHOLDER ? std::string("?") : index_text(count)))
            .c_str());
}
