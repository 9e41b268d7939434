// The message file: opening and closing it, texts by number, and the message boxes.
#include "core/messages/message_file.h"

#include <cstring>

#include "core/base/exit_program.h"
#include "core/base/memory.h"
#include "core/base/message_box.h"
#include "core/config/app_settings.h"
#include "core/config/runtime_config.h"
#include "core/messages/program_file.h"
#include "core/messages/program_file_cache.h"
#include "core/records/vdf_engine.h"
#include "core/records/vdf_fields.h"
#include "core/records/vdf_handle.h"
#include "core/util/convert.h"
#include "core/values/bcd.h"
#include "core/values/scoped_cell.h"
#include "platform/base/codepage.h"
#include "platform/base/exit_seam.h"
#include "platform/base/paths.h"

namespace {

const char* const kNotFoundText =
    "Message file\r\n\nFile OLMSG.VDF not found.\r\nOstrel will now abort and gracefully crash.";
const char* const kUnreadableText =
    "There is a problem with reading the message file.\r\n\nOstrel will now abort and gracefully crash";

// The cached records belong to the file being closed, so they go even when the handle is null. The
// shared pointer is not reset here; Close does that.
void close_and_free(VdfHandle* handle) {
    message_file_state().records.Clear();
    if (!handle) return;
    program_file_close(handle);
    mem_free(handle);
}

// Reads the record of a number in a language: the engine's status, and on 0 the stored text. A
// stored length beyond the record is cut to the record.
int read_message(LONG number, int language, std::string* text) {
    ScopedCell key;
    program_file_language_key(key.get(), number, language);
    BYTE record[MESSAGE_RECORD_BUFFER];
    DWORD length = sizeof record;
    MessageFileState& messages = message_file_state();
    // `length` goes in as the size of the buffer and is then used as the length of the record
    // read.
    const int status = messages.records.GetEqual(messages.file, key.get(), 0, record, &length);
    if (status != VDF_OK) return status;
    text->clear();
    VdfField field;
    // A record of 11 bytes or fewer has no text field and gives an empty text with status OK. One
    // of 20 bytes leaves the cursor 9: the tag, the 2-byte length and at most 6 bytes of text.
    if (length > MESSAGE_TEXT_FIELD &&
        VdfFieldCursor(record + MESSAGE_TEXT_FIELD, length - MESSAGE_TEXT_FIELD, VdfLengths::Short)
            .Next(&field))
        text->assign(reinterpret_cast<const char*>(field.bytes), field.held);
    return VDF_OK;
}

// The language whose texts are read: 8 reads those of 1.
int lookup_language(int language) {
    return language == 8 ? 1 : language;
}

} // namespace

// The state is created on first use and shared by every CMessageFile, which is why short-lived
// objects all see the same open file.
MessageFileState& message_file_state() {
    static MessageFileState state;
    return state;
}

CMessageFile::CMessageFile() : m_language(0) {}

bool CMessageFile::IsOpen() {
    return message_file_state().file != nullptr;
}

int CMessageFile::Open() {
    m_path = path_join(g_app_settings.messageDir, MESSAGE_FILE_NAME);
    m_language = g_app_settings.language;
    if (!file_exists(m_path.c_str())) {
        // The wording is passed in because it cannot come from the file that is missing. If no
        // message file is open, the title lookup gives an empty title.
        ShowError(0, kNotFoundText);
        return 0;
    }
    // An already open file is closed only once the new one is known to exist, so a missing file
    // leaves the old one open, though m_path has already changed.
    if (message_file_state().file) Close();
    message_file_state().records.Clear();
    VdfHandle* handle = static_cast<VdfHandle*>(mem_alloc(sizeof(VdfHandle)));
    std::memset(handle, 0, sizeof *handle);
    // The block is entered in the shared state only after the open succeeds. On failure it is
    // still owned here and must be freed before the program ends.
    if (!program_file_open_read_only(handle, m_path, MESSAGE_FILE_APPLICATION_BYTE,
                                     MESSAGE_FILE_APPLICATION_BYTE)) {
        mem_free(handle);
        Abort(MESSAGE_EXIT_UNREADABLE);
    }
    message_file_state().file = handle;
    return 1;
}

// Clearing the pointer makes IsOpen false and lets Close be called again without harm.
void CMessageFile::Close() {
    close_and_free(message_file_state().file);
    message_file_state().file = nullptr;
}

std::string CMessageFile::GetText(LONG number) {
    // The language setting is read at each call, so a change takes effect with the next text.
    return GetText(number, g_app_settings.language);
}

std::string CMessageFile::GetText(LONG number, int language) {
    if (!message_file_state().file) return std::string();
    const BYTE form = g_runtime_config.math_float;
    // Held at 0 while the keys are built and the records read. It is put back before the status is
    // examined, so the error paths below also leave it as it was.
    g_runtime_config.math_float = 0;
    language = lookup_language(language);
    // Records the language asked for, with 8 turned into 1. It stays so even when the text then
    // comes from language 0.
    m_language = language;
    const int prefix = g_app_settings.messageNumbers;

    std::string text;
    int status = read_message(number, language, &text);
    // Only "not found" leads to the fallback; another error goes straight to the failure branch.
    // For language 0 there is nothing further to try.
    if (status == VDF_NOT_FOUND && language) status = read_message(number, 0, &text);
    g_runtime_config.math_float = form;
    if (status == VDF_NOT_FOUND) {
        ShowMissingMessage(number);
        text = MISSING_MESSAGE_TEXT;
    } else if (status != VDF_OK) {
        // The file cannot be read: nothing further can be said to the user in words of the file.
        Close();
        // Goes directly to the service with an empty title, because Box would look its title up in
        // the file just closed.
        message_box_service().Show(std::string(), kUnreadableText, BOX_ICON_ERROR | BOX_OK);
        exit_unwind(MESSAGE_EXIT_UNREADABLE);
    }
    if (prefix) text = std::to_string(number) + text;
    return text;
}

std::string CMessageFile::LoadText(LONG number) {
    // Stored texts are OEM while boxes expect ANSI, so texts for display have to come through here
    // and not from GetText.
    return oem_to_ansi(GetText(number));
}

int CMessageFile::LoadIntoValue(LONG number, ValueCell* cell) {
    // The cell receives the text in its stored OEM form.
    const std::string text = GetText(number);
    value_set_text(cell, text);
    return 1;
}

// ---- boxes ----

std::string CMessageFile::TextOrNumber(LONG number, const std::string& text) {
    // An empty text counts as "not given", so a caller cannot show an empty box by passing one.
    return text.empty() ? LoadText(number) : text;
}

// The title is looked up first, so a missing title brings up its own box before this one's beep.
// `forced` and `sound` have no effect when `beep` is 0.
int CMessageFile::Box(LONG titleNumber, const std::string& text, UINT style, int beep, int forced,
                      UINT sound) {
    const std::string title = LoadText(titleNumber);
    if (beep) Beep(forced, sound);
    return message_box_service().Show(title, text, style);
}

void CMessageFile::ShowError(LONG number, const std::string& text) {
    // The forced beep sounds whatever the error-beep setting says. Most of the boxes below pass 0
    // and follow the setting.
    Box(51203, TextOrNumber(number, text), BOX_ICON_ERROR | BOX_OK, 1, 1, BEEP_SOUND_ERROR);
}
void CMessageFile::ShowWarning(LONG number, const std::string& text) {
    Box(51202, TextOrNumber(number, text), BOX_ICON_WARNING | BOX_OK, 1, 0, BEEP_SOUND_ERROR);
}
void CMessageFile::ShowInformation(LONG number, const std::string& text) {
    Box(51201, TextOrNumber(number, text), BOX_ICON_INFORMATION | BOX_OK, 1, 0, BEEP_SOUND_INFORMATION);
}
void CMessageFile::ShowRuntimeError(LONG number, const std::string& text) {
    Box(51204, TextOrNumber(number, text), BOX_ICON_ERROR | BOX_OK, 1, 0, BEEP_SOUND_ERROR);
}
void CMessageFile::ShowPrintError(LONG number, const std::string& text) {
    Box(51205, TextOrNumber(number, text), BOX_ICON_ERROR | BOX_OK, 1, 0, BEEP_SOUND_ERROR);
}
void CMessageFile::ShowSystemError(LONG number, const std::string& text) {
    Box(51215, TextOrNumber(number, text), BOX_ICON_ERROR | BOX_OK, 1, 0, BEEP_SOUND_ERROR);
}
void CMessageFile::ShowStartupWarning(LONG number, const std::string& text) {
    Box(51206, TextOrNumber(number, text), BOX_ICON_WARNING | BOX_OK, 1, 0, BEEP_SOUND_ERROR);
}
int CMessageFile::AskYesNo(LONG number, const std::string& text) {
    // Returns the button number, 6 for yes and 7 for no; both are non-zero, so the result must be
    // compared and not tested as true or false.
    return Box(51216, TextOrNumber(number, text), BOX_ICON_QUESTION | BOX_YES_NO, 1, 0, BEEP_SOUND_QUESTION);
}
void CMessageFile::ShowWarningDetail(const std::string& text, const std::string& detail) {
    std::string full = text;
    // The detail goes in square brackets after a blank line and is left out altogether when empty.
    // This box does not beep.
    if (!detail.empty()) full += "\r\n\n[" + detail + "]";
    Box(51207, full, BOX_ICON_WARNING | BOX_OK, 0, 0, 0);
}
void CMessageFile::ShowSettingsNotice() {
    Box(51208, LoadText(51209), BOX_ICON_ERROR | BOX_OK, 1, 0, BEEP_SOUND_WARNING);
}
int CMessageFile::ConfirmOkCancel(LONG number, const std::string& text) {
    const std::string full = TextOrNumber(number, text) + "\r\n\n" + LoadText(51211);
    // Message 51211 is added below the text. Cancel is the default button, so confirming takes a
    // deliberate choice of OK.
    return Box(51210, full, BOX_ICON_ERROR | BOX_OK_CANCEL | BOX_DEFAULT_BUTTON2, 1, 1, BEEP_SOUND_WARNING);
}
// Uses fixed wording and bypasses Box. If the title were looked up and were missing as well,
// GetText would call this method again without end.
void CMessageFile::ShowMissingMessage(LONG number) {
    Beep(1, BEEP_SOUND_ERROR);
    message_box_service().Show("Ostrel - Missing Message",
                               "The message number " + std::to_string(number) +
                                   " is missing.\r\n\nAre you using the most current OLMSG.VDF file?",
                               BOX_ICON_WARNING | BOX_OK);
}

void CMessageFile::Abort(int code) {
    ExitProgramWithCode(code);
}

void CMessageFile::Beep(int forced, UINT sound) {
    message_box_service().Beep(forced, sound);
}

// ---- the message file behind the message-box seam ----

int MessageFileBoxes::Show(const std::string& title, const std::string& text, UINT style) {
    // When this object is the installed service, the boxes of CMessageFile arrive here too.
    // `boxes_` must therefore be another object that outlives this one, or the call would come
    // back to itself.
    return boxes_.Show(title, text, style);
}

int MessageFileBoxes::ShowOwned(HWND owner, const std::string& title, const std::string& text, UINT style) {
    return boxes_.ShowOwned(owner, title, text, style);
}

int MessageFileBoxes::ShowWaiting(const std::string& title, const std::string& text, UINT style, UINT checkMs,
                                  const std::function<int()>& check) {
    return boxes_.ShowWaiting(title, text, style, checkMs, check);
}

int MessageFileBoxes::ShowPlain(const char* text) {
    return boxes_.ShowPlain(text);
}

void MessageFileBoxes::Beep(int forced, UINT sound) {
    boxes_.Beep(forced, sound);
}

void MessageFileBoxes::ShowError(long number) {
    // A temporary object is enough, since the open file is in the shared state. Its box then goes
    // through message_box_service().
    CMessageFile().ShowError(number);
}

void MessageFileBoxes::ShowWarning(const std::string& text) {
    // The number 0 is used only if `text` is empty, in which case message 0 is looked up.
    CMessageFile().ShowWarning(0, text);
}

std::string MessageFileBoxes::LoadText(long number) {
    return CMessageFile().LoadText(number);
}

// ---- the built-in ----

int verb_get_message_text(ValueCell* number, ValueCell* language, ValueCell* result) {
    CConvert convert;
    const int n = convert.ValueToInt(number);
    const int l = convert.ValueToInt(language);
    // A language of 0 or more is that lookup's own; the application's language stays as it is.
    value_set_text(result, CMessageFile().GetText(n, l >= 0 ? l : g_app_settings.language));
    return 1;
}
