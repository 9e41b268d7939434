// The status line, help, clipboard and operation built-ins (the form window's place, size, caption and
// tag are in form_window_verbs.cpp).
#include "runtime/system/window_verbs.h"

#include <cstring>

#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "platform/base/codepage.h"
#include "platform/base/global_memory.h"
#include "platform/window/window.h"
#include "runtime/host/interp_services.h"
#include "runtime/system/system_helper.h"
#include "runtime/system/system_host.h"

namespace {

// Verbs for the status line, help and clipboard, and one operation verb that switches on a number.
// Text leaves for the clipboard in a global memory block filled before the clipboard is opened,
// and comes in as a copy made while it is open. The operation verb uses its second and third cells
// as input, output or both, depending on the operation. Every verb returns 0; failures show as a
// box, a 0 in a cell or an unchanged cell.
constexpr long kMessageNoClipboard = 52116;
constexpr const char* kNoClipboardMemory = "Error allocating memory for the Clipboard";
constexpr const char* kNoCardReader = "This version does not read the KVK card.";

// Operations of the operation verb.
enum Operation {
    OPERATION_PLAYER_CLEAR = 1,
    OPERATION_PLAYER_ADD = 2,
    OPERATION_MEDIA_TAG = 3,
    OPERATION_PLAYER_PLAY = 4,
    OPERATION_HELP = 10,
    OPERATION_CARD_READER = 50,
    OPERATION_GERMAN_TO_OEM = 51,
    OPERATION_MINIMISE = 101,
    OPERATION_RESTORE = 102,
    // 201 and 204 are the ends of a range; 202 and 203 are accepted too, without names of their
    // own.
    OPERATION_VOCAB_VALIDATION = 201,
    OPERATION_FORM_VALIDATION = 204,
};
// The development environment's command of the vocab validation; the file, batch and form validations
// follow it.
constexpr UINT kVocabValidationCommand = 32819;

// The text the clipboard holds, up to its first zero byte (or the block's end).
std::string clipboard_text() {
    // The caller must have the clipboard open. The handle stays the clipboard's, so the block is
    // unlocked here but not freed.
    HANDLE data = ::GetClipboardData(CF_TEXT);
    if (!data) return std::string();
    const char* bytes = static_cast<const char*>(::GlobalLock(data));
    if (!bytes) return std::string();
    // The block's size bounds the search, so a block without a zero byte is not read past its end.
    // The copy is made before the unlock, after which the pointer may no longer hold.
    std::string text(bytes, strnlen(bytes, ::GlobalSize(data)));
    ::GlobalUnlock(data);
    return text;
}

} // namespace

std::string KvkNotEnabledText(int, int) {
    return kNoCardReader;
}

int verb_set_status_text(ValueCell* text) {
    // Writing the status line serves messages once; they are served once more after it.
    interpreter_host().SetStatusText(CConvert().ValueToText(text));
    interpreter_host().PumpAppMessages();
    return 0;
}

int verb_show_help_context(ValueCell* context) {
    // The number is passed on unsigned and unchecked: -1 arrives as 4294967295.
    system_host().ShowHelpContext(static_cast<DWORD>(CConvert().ValueToInt(context)));
    return 0;
}

// The block is complete before the clipboard is opened and emptied, so a failed allocation or
// opening leaves the old contents in place.
int verb_copy_to_clipboard(ValueCell* textCell) {
    const std::string text = oem_to_ansi(CConvert().ValueToText(textCell));
    // SetClipboardData wants movable memory, and CF_TEXT ends with a zero byte: "abc" needs 4
    // bytes.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    char* bytes = block ? static_cast<char*>(::GlobalLock(block)) : nullptr;
    // This catches both a failed allocation and a failed lock; only in the second case is there a
    // block to free.
    if (!bytes) {
        if (block) ::GlobalFree(block);
        plain_message_box(kNoClipboardMemory);
        return 0;
    }
    memcpy(bytes, text.c_str(), text.size() + 1);
    ::GlobalUnlock(block);
    // A real window has to be the owner, since emptying the clipboard after opening it with none
    // makes SetClipboardData fail. Until that call succeeds the block is still this verb's to
    // free.
    if (!::OpenClipboard(system_host().MainWindow())) {
        ::GlobalFree(block);
        CMessageFile().ShowRuntimeError(kMessageNoClipboard);
        return 0;
    }
    ::EmptyClipboard();
    // The clipboard owns the block once it has taken it.
    if (!::SetClipboardData(CF_TEXT, block)) ::GlobalFree(block);
    ::CloseClipboard();
    return 0;
}

int verb_paste_from_clipboard(ValueCell* result) {
    // With no text on the clipboard the result cell keeps its old value. A block that cannot be
    // read gives an empty text instead.
    if (!::IsClipboardFormatAvailable(CF_TEXT)) return 0;
    if (!::OpenClipboard(system_host().MainWindow())) {
        CMessageFile().ShowRuntimeError(kMessageNoClipboard);
        return 0;
    }
    const std::string text = clipboard_text();
    ::CloseClipboard();
    CConvert().TextToValue(result, text);
    return 0;
}

int verb_system_operation(ValueCell* operationCell, ValueCell* second, ValueCell* third, ValueCell* fourth,
                          ValueCell* fifth, ValueCell* sixth) {
    // The fourth argument is no operation's; the card parameters (fifth and sixth) are not read, since no
    // card is.
    (void)fourth, (void)fifth, (void)sixth;
    CConvert convert;
    CSystemHelper helper;
    const int operation = convert.ValueToInt(operationCell);
    switch (operation) {
    case OPERATION_PLAYER_CLEAR:
        // The second cell carries no input here; it receives 1 for success and 0 for failure.
        convert.SetIntValue(second, helper.WinampClearPlaylist() ? 1 : 0);
        break;
    case OPERATION_PLAYER_ADD: {
        const std::string directory = oem_to_ansi(convert.ValueToText(second));
        // The third cell is both input and output: the file name must be read before the next step
        // overwrites it with 1 or 0.
        const std::string file = oem_to_ansi(convert.ValueToText(third));
        convert.SetIntValue(third, helper.WinampAddFile(directory, file) ? 1 : 0);
        break;
    }
    case OPERATION_MEDIA_TAG:
        convert.TextToValue(third, helper.ReadMp3Tag(oem_to_ansi(convert.ValueToText(second))));
        break;
    case OPERATION_PLAYER_PLAY:
        convert.SetIntValue(second, helper.WinampStartPlaying() ? 1 : 0);
        break;
    case OPERATION_HELP:
        verb_show_help_context(second);
        break;
    case OPERATION_CARD_READER: {
        // The second cell gets the notice as it is, the third the same notice after the German
        // conversion.
        const std::string text = KvkNotEnabledText(0, 0);
        const std::string german = convert.GermanToOem(text);
        value_set_text(second, text.data(), static_cast<DWORD>(text.size()));
        value_set_text(third, german.data(), static_cast<DWORD>(german.size()));
        break;
    }
    case OPERATION_GERMAN_TO_OEM: {
        const std::string text = convert.GermanToOem(convert.ValueToText(second));
        value_set_text(third, text.data(), static_cast<DWORD>(text.size()));
        break;
    }
    case OPERATION_MINIMISE:
    case OPERATION_RESTORE:
        // Without a main window both operations do nothing.
        if (HWND main = system_host().MainWindow())
            ::ShowWindow(main, operation == OPERATION_MINIMISE ? SW_MINIMIZE : SW_RESTORE);
        break;
    default:
        // The offset from 201 is added to the first command: 201 sends 32819, 203 sends 32821 and
        // 204 sends 32822. Other unknown numbers have no effect.
        if (operation >= OPERATION_VOCAB_VALIDATION && operation <= OPERATION_FORM_VALIDATION)
            system_host().RunCommand(kVocabValidationCommand +
                                     static_cast<UINT>(operation - OPERATION_VOCAB_VALIDATION));
        break;
    }
    return 0;
}
