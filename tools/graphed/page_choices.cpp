/*
 * Fills drop-down lists with message texts, each item carrying a value as item data, and reads
 * back the selected position.
 */
#include "tools/graphed/page_choices.h"

#include "core/messages/message_file.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"

std::string MessageText(LONG message) {
    return CMessageFile().LoadText(message);
}

void FillChoices(HWND page, int id, const std::vector<PageChoice>& choices) {
    ::SendDlgItemMessage(page, id, CB_RESETCONTENT, 0, 0);
    for (const PageChoice& choice : choices) {
        const std::string text = MessageText(choice.message);
        const LRESULT row =
            ::SendDlgItemMessage(page, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // The row comes from the reply to CB_ADDSTRING, since a sorted list may place the item
        // elsewhere; a negative reply means it was not added.
        if (row >= 0) ::SendDlgItemMessage(page, id, CB_SETITEMDATA, static_cast<WPARAM>(row), choice.value);
    }
}

LONG ChosenPosition(HWND page, int id, LONG otherwise) {
    const LRESULT row = ::SendDlgItemMessage(page, id, CB_GETCURSEL, 0, 0);
    return row < 0 ? otherwise : static_cast<LONG>(row);
}
