// CMessageFile: the message service. The user-visible texts of the system are records of the
// message file OLMSG.VDF, keyed by message number + language x 100000; this class opens and closes
// that file, gives the text of a message number (with the language fallback, "missing message" and
// the message-number prefix), shows the message boxes whose titles are message numbers, and turns
// exit codes, error codes, file statuses, event numbers, property numbers and element kinds into
// texts. It is built on the stack for each use; the open file itself is process-wide.
#pragma once

#include <string>

#include "core/base/message_box.h"
#include "core/messages/program_file_cache.h"
#include "core/values/value_cell.h"
#include "platform/base/codepage.h"
#include "platform/base/types.h"

// Message file records: the key field (a number) then the text field, read at fixed places: its tag at
// byte 11, bytes 12 and 13 hold the text's length (big-endian), the text starts at byte 14. A record is
// read into 2575 bytes.
constexpr DWORD MESSAGE_RECORD_BUFFER = 2575;
constexpr DWORD MESSAGE_TEXT_FIELD = 11;
constexpr DWORD MESSAGE_TEXT_OFFSET = MESSAGE_TEXT_FIELD + 3;
constexpr DWORD MESSAGE_MAX_TEXT = MESSAGE_RECORD_BUFFER - MESSAGE_TEXT_OFFSET;
// The application byte of a message file's header.
constexpr DWORD MESSAGE_FILE_APPLICATION_BYTE = 1;
constexpr const char* MESSAGE_FILE_NAME = "OLMSG.VDF";

// Exit codes of the message file: missing in the chosen folder, and unreadable.
constexpr int MESSAGE_EXIT_MISSING = 1;
constexpr int MESSAGE_EXIT_UNREADABLE = 20;

// Texts of the service itself.
constexpr const char* MISSING_MESSAGE_TEXT = "missing message";

// Classes of ErrorText.
enum ErrorClass {
    ERROR_CLASS_FILE_SYSTEM = 0,
    ERROR_CLASS_SERVER = 1,
    ERROR_CLASS_PROGRAM = 2,
    ERROR_CLASS_SERIAL = 3,
    ERROR_CLASS_BLOCK_DEVICE = 4,
    ERROR_CLASS_TELEPHONY = 5,
};

// The process-wide state of the message service: the open message file's control block, or nullptr, and
// the records read from it since it was opened (emptied whenever the file is opened or closed).
struct MessageFileState {
    VdfHandle* file = nullptr;
    ProgramFileCache records;
};
MessageFileState& message_file_state();

class CMessageFile {
public:
    CMessageFile();

    // Opens the message file in the application's message folder: 1 when it is open and its header
    // accepted, 0 (after an error box) when it does not exist. A file that cannot be opened or whose
    // header is refused ends the program with exit code 20.
    int Open();
    // Closes the file and frees its control block.
    void Close();
    // True while the message file is open.
    static bool IsOpen();

    // The text of a message as stored (OEM), in the application's language; LoadText gives it in the ANSI
    // code page.
    std::string GetText(LONG number);
    // The same in another language (0 to 8; 8 reads the texts of 1), falling back to those of 0.
    std::string GetText(LONG number, int language);
    std::string LoadText(LONG number);
    // The stored text into a text cell; 1.
    int LoadIntoValue(LONG number, ValueCell* cell);

    // Boxes: the caller's text when it is not empty, else the text of `number`.
    void ShowError(LONG number, const std::string& text = std::string());
    void ShowWarning(LONG number, const std::string& text = std::string());
    void ShowInformation(LONG number, const std::string& text = std::string());
    void ShowRuntimeError(LONG number, const std::string& text = std::string());
    void ShowPrintError(LONG number, const std::string& text = std::string());
    void ShowSystemError(LONG number, const std::string& text = std::string());
    void ShowStartupWarning(LONG number, const std::string& text = std::string());
    int AskYesNo(LONG number, const std::string& text = std::string());
    int ConfirmOkCancel(LONG number, const std::string& text = std::string());
    void ShowWarningDetail(const std::string& text, const std::string& detail);
    void ShowSettingsNotice();
    void ShowMissingMessage(LONG number);

    // Names by number.
    std::string EventName(LONG event);
    // The number of the message that names an event; 0 for an event without a name.
    static LONG EventNameNumber(LONG event);
    // The event's name as a window shows it (ANSI); EventName gives it as stored (OEM).
    AnsiText EventAnsiName(LONG event);
    std::string PropertyName(LONG property);
    std::string ElementName(LONG kind);
    // The closing text of an exit code.
    std::string ExitCodeText(int code);
    // The closing text of an exit code that has none of its own.
    static constexpr const char* GENERIC_EXIT_TEXT = "Generic Error (startup return message)";
    // The error text of a code of a class; it becomes the error-text system noun and the code the
    // error-number system noun. The text is also returned.
    std::string ErrorText(int code, int errorClass);
    // The text of a file status; it becomes the file-status text system noun and the status the
    // file-status number system noun. The text is also returned.
    std::string SetFileStatus(int status);

    // Ends the program with `code` through the exit helper.
    [[noreturn]] void Abort(int code);
    // The beep of a box.
    void Beep(int forced, UINT sound);

    // The path of the message file (set by Open) and the language of the last lookup.
    std::string m_path;
    int m_language;

private:
    int Box(LONG titleNumber, const std::string& text, UINT style, int beep, int forced, UINT sound);
    std::string TextOrNumber(LONG number, const std::string& text);
};

// The built-in that reads a message text into a cell: the number and language cells are read as
// integers; a negative language uses the application's language. Returns 1.
int verb_get_message_text(ValueCell* number, ValueCell* language, ValueCell* result);

// The message-box seam with the message service behind its message numbers (errors, warnings and texts of
// the helpers below it) and `boxes` showing every box and beep, the message service's own among them.
class MessageFileBoxes : public MessageBoxService {
public:
    explicit MessageFileBoxes(MessageBoxService& boxes) : boxes_(boxes) {}
    int Show(const std::string& title, const std::string& text, UINT style) override;
    int ShowOwned(HWND owner, const std::string& title, const std::string& text, UINT style) override;
    int ShowWaiting(const std::string& title, const std::string& text, UINT style, UINT checkMs,
                    const std::function<int()>& check) override;
    int ShowPlain(const char* text) override;
    void Beep(int forced, UINT sound) override;
    void ShowError(long number) override;
    void ShowWarning(const std::string& text) override;
    std::string LoadText(long number) override;

private:
    MessageBoxService& boxes_;
};
