// Texts by number: event, property and element names, closing texts of exit codes, error texts of
// the error classes and file-status texts.
#include <cstring>

#include "core/config/runtime_config.h"
#include "core/messages/message_file.h"
#include "core/values/standard_cells.h"

namespace {

// A run of numbers [first, last] whose texts are messages from `message` on.
struct Run {
    // Both ends belong to the run, so a single number is written with `first` equal to `last`, as
    // in {15, 15, 463}.
    LONG first;
    LONG last;
    LONG message;
};

// The message of `number` in a table of runs, or 0.
LONG message_of(const Run* runs, size_t count, LONG number) {
    // The first run that holds the number decides; the runs of the tables below don't overlap, so
    // their order is free. Property 10 falls in {8, 23, 605} and gives 605 + (10 - 8) = 607.
    for (size_t i = 0; i < count; ++i)
        if (number >= runs[i].first && number <= runs[i].last)
            return runs[i].message + (number - runs[i].first);
    // 0 can stand for "no message" because no run below yields it; callers test for it before they
    // fetch a text.
    return 0;
}

// Numbers 0 to 19 are covered without a gap; event 12 gives 431 + 1 = 432.
const Run kEvents[] = {{0, 10, 410},  {11, 14, 431}, {15, 15, 463}, {16, 16, 464},
                       {17, 17, 475}, {18, 18, 540}, {19, 19, 541}};

// 24 to 26, 37, 44 and 64 lie in no run and get the fallback text of PropertyName. Property 7
// stands apart because its message is 665, while 6 and 8 have the neighbouring messages 604 and
// 605.
const Run kProperties[] = {{0, 6, 598},   {7, 7, 665},   {8, 23, 605},  {27, 36, 624}, {38, 43, 635},
                           {45, 45, 642}, {46, 46, 643}, {47, 47, 670}, {48, 48, 671}, {49, 49, 672},
                           {50, 50, 674}, {51, 51, 696}, {52, 52, 697}, {53, 53, 708}, {54, 54, 709},
                           {55, 55, 721}, {56, 63, 732}, {65, 65, 740}, {66, 72, 744}};

// -1 is a valid kind here with a message of its own, so it can't be used to mean "no element". The
// runs cover -1 to 28 without a gap.
const Run kElements[] = {{-1, -1, 653}, {0, 8, 644},   {9, 18, 654},  {19, 19, 674}, {20, 20, 692},
                         {21, 21, 693}, {22, 22, 695}, {23, 23, 707}, {24, 24, 731}, {25, 25, 730},
                         {26, 26, 742}, {27, 27, 741}, {28, 28, 743}};

// From code 3 on, the message is 51150 + code, as 12 gives 51162; code 0 breaks the pattern with
// 51151. Codes 4 and 20 are left out because ExitCodeText answers them itself.
const Run kExitCodes[] = {{0, 0, 51151},   {3, 3, 51153},   {5, 5, 51155},   {10, 10, 51160}, {12, 19, 51162},
                          {21, 24, 51171}, {27, 27, 51177}, {29, 31, 51179}, {33, 35, 51183}};

// N is taken from the array, so a run added to a table is searched without a count to keep in
// step.
template <size_t N> LONG lookup(const Run (&runs)[N], LONG number) {
    return message_of(runs, N, number);
}

// The texts are string literals, so a pointer handed out by find_text stays valid for the whole
// run of the program.
struct CodeText {
    int code;
    const char* text;
};

// The search is linear and the first match wins, so the rows need no numeric order; `otherwise`
// comes back unchanged when no row has the code.
const char* find_text(const CodeText* table, size_t count, int code, const char* otherwise) {
    for (size_t i = 0; i < count; ++i)
        if (table[i].code == code) return table[i].text;
    return otherwise;
}

// Several codes may share one text: 0 and 17 both read "OK", and 22, 33 and 34 all read "INVALID
// DATA".
const CodeText kFileSystem[] = {
    {-1, "END OF FILE"},
    {0, "OK"},
    {17, "OK"},
    {1, "INVALID FUNCTION"},
    {2, "FILE NOT FOUND"},
    {3, "PATH NOT FOUND"},
    {5, "ACCESS DENIED"},
    {13, "ACCESS DENIED"},
    {7, "NOT ENOUGH MEMORY"},
    {12, "NOT ENOUGH MEMORY"},
    {8, "BAD FORMAT"},
    {9, "INVALID HANDLE"},
    {18, "NOT SAME DEVICE"},
    {22, "INVALID DATA"},
    {33, "INVALID DATA"},
    {34, "INVALID DATA"},
    {24, "TOO MANY OPEN FILES"},
    {28, "DEVICE FULL"},
    {36, "INVALID ACCESS"},
    {123, "ENOENT, path not found"},
    {183, "EEXIST, directory not created because name exists"},
};

const CodeText kServer[] = {
    {0, "OK"},
    {1, "The response string did not start with OK."},
    {2, "Server denied the request."},
    {3, "The return code is not OK.  The command failed"},
    {4, "The control header is not recognized."},
    {5, "Unable to connect to Vastorn."},
    {6, "Unable to disconnect from Vastorn."},
    {7, "You are not connected to Vastorn."},
    {8, "No response back from server."},
    {9, "The transaction is OK, but the command failed."},
};

const CodeText kProgram[] = {
    {0, "OK"},
    {2, "No such file or directory"},
    {7, "Argument list exceeds 1024 bytes"},
    {8, "Specified file is not executable"},
    {12, "Not enough memory to execute new process"},
    {22, "Mode argument is invalid"},
};

const CodeText kSerial[] = {
    {0, "OK"},
    {2, "The system cannot find the file specified (probably wrong COM name)."},
    {5, "The system cannot set the COM port (probably busy COM port)."},
    {87, "The COM port parameters are incorrect"},
};

const CodeText kBlockDevice[] = {
    {0, "OK"},
    {101, "Datastring error.  No comma or not enough commas found"},
    {102, "Unable to get block handle"},
    {103, "Unable to initialize block"},
    {104, "Wrong first status check"},
    {105, "Wrong writing to the block"},
    {106, "Wrong second status check"},
    {107, "Unable to close the block handle"},
    {110, "To program device a password is required"},
};

// Block-device codes whose texts are messages.
const CodeText kBlockDeviceMessages[] = {{3, nullptr},  {7, nullptr},  {9, nullptr},  {11, nullptr},
                                         {12, nullptr}, {18, nullptr}, {30, nullptr}, {40, nullptr}};

const CodeText kTelephony[] = {
    {0, "OK"},
    {-18, "Invalid pointer"},
    {-16, "Request failed"},
    {-4, "Invalid destination address"},
    {-3, "Request queue is full"},
    {-2, "No call control application is running"},
};

template <size_t N> const char* text_in(const CodeText (&table)[N], int code, const char* otherwise) {
    return find_text(table, N, code, otherwise);
}

} // namespace

// Gives the message number rather than the text, and 0 for an event outside 0 to 19.
LONG CMessageFile::EventNameNumber(LONG event) {
    return lookup(kEvents, event);
}

// An unknown event gives an empty string, unlike PropertyName and ElementName, which answer with a
// readable fallback.
std::string CMessageFile::EventName(LONG event) {
    const LONG message = EventNameNumber(event);
    return message ? GetText(message) : std::string();
}

AnsiText CMessageFile::EventAnsiName(LONG event) {
    return to_ansi(OemText(EventName(event)));
}

std::string CMessageFile::PropertyName(LONG property) {
    const LONG message = lookup(kProperties, property);
    return message ? LoadText(message) : std::string("property name not found");
}

std::string CMessageFile::ElementName(LONG kind) {
    const LONG message = lookup(kElements, kind);
    return message ? LoadText(message) : std::string("element name not found");
}

std::string CMessageFile::ExitCodeText(int code) {
    // These two codes have no run in kExitCodes; without the early returns they would end in
    // GENERIC_EXIT_TEXT.
    if (code == 4) return "Terminated by operator, ABORTING";
    if (code == 20) return "Ostrel aborted.  Message error";
    const LONG message = lookup(kExitCodes, code);
    return message ? GetText(message) : std::string(GENERIC_EXIT_TEXT);
}

// Besides returning the text, each call overwrites the error text and error code cells, so a
// lookup made only for display also replaces what an earlier error left there.
std::string CMessageFile::ErrorText(int code, int errorClass) {
    std::string text;
    switch (errorClass) {
    case ERROR_CLASS_FILE_SYSTEM:
        text = text_in(kFileSystem, code, "UNKNOWN DOS ERROR");
        break;
    case ERROR_CLASS_SERVER:
        text = text_in(kServer, code, "Unknown Vastorn error message");
        break;
    case ERROR_CLASS_PROGRAM:
        text = text_in(kProgram, code, "Unknown error");
        break;
    case ERROR_CLASS_SERIAL:
        text = text_in(kSerial, code, "Unknown error");
        break;
    case ERROR_CLASS_BLOCK_DEVICE: {
        // `index` is the row's position in kBlockDeviceMessages, not the code, and -1 means the
        // code isn't listed. The order of that table therefore picks the message: a row inserted
        // in the middle would shift the texts of the rows after it.
        int index = -1;
        for (size_t i = 0; i < std::size(kBlockDeviceMessages); ++i)
            if (kBlockDeviceMessages[i].code == code) index = int(i);
        // Code 18 is at position 5 and loads message 54385. Code 50 has a separate message, and
        // what remains is looked up among the literal texts.
        if (index >= 0)
            text = LoadText(54380 + index);
        else if (code == 50)
            text = LoadText(51093);
        else
            text = text_in(kBlockDevice, code, "Unknown error");
        break;
    }
    case ERROR_CLASS_TELEPHONY:
        text = text_in(kTelephony, code, "Unknown error");
        break;
    // An unknown class leaves the text empty, yet the cells below are still written, so no text of
    // an earlier error remains beside the new code.
    default:
        break;
    }
    value_set_text(error_text_cell, text.data(), DWORD(text.size()));
    value_set_int(error_code_cell, code);
    return text;
}

// The configured texts come first, and the range test keeps a negative or too large status from
// indexing past them. Of the statuses they don't cover, 18 to 21 use messages 53118 to 53121, so
// 20 gives 53120, and others share 53149.
std::string CMessageFile::SetFileStatus(int status) {
    std::string text;
    if (status >= 0 && status < FILE_STATUS_TEXT_COUNT)
        text = g_runtime_config.file_status_texts[status];
    else if (status >= 18 && status <= 21)
        text = GetText(53118 + (status - 18));
    else
        text = GetText(53149);
    // Text and number are stored together, so the two cells describe the same status.
    value_set_text(file_status_text_cell, text.data(), DWORD(text.size()));
    value_set_int(file_status_cell, status);
    return text;
}
