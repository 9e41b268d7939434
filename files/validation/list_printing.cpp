/*
 * Copies the lines of a list box into strings and sends such lines to the application's one print
 * engine. Callers take the lines from the window with list_box_lines and hand them to a print
 * function, so printing itself needs no window. All print functions work on the shared
 * app_printer(), so text must be printed between start_list_print and finish_list_print.
 * print_validation_list does both itself, while print_batch_list leaves them to its caller.
 */
#include "files/validation/list_printing.h"

#include "core/util/utilities.h"
#include "platform/controls/controls.h"
#include "platform/window/window.h"
#include "runtime/print/printer.h"

// A window that answers LB_ERR (-1) to the count gives an empty vector, since the loop then never
// runs.
std::vector<std::string> list_box_lines(HWND list) {
    std::vector<std::string> lines;
    const int count = int(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const int length = int(SendMessage(list, LB_GETTEXTLEN, WPARAM(i), 0));
        // LB_GETTEXT also writes a terminating null, hence the extra byte, which the resize below
        // cuts off again. A length of LB_ERR (-1) counts as 0 and yields an empty line.
        std::string line(size_t(std::max(length, 0)) + 1, '\0');
        SendMessage(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(line.data()));
        line.resize(size_t(std::max(length, 0)));
        lines.push_back(line);
    }
    return lines;
}

std::string list_box_text(HWND list) {
    std::string text;
    for (const std::string& line : list_box_lines(list))
        text += line + "\r\n";
    return text;
}

void list_box_replace(HWND list, int index, const std::string& text) {
    // Deleting before inserting at the same index leaves the lines after it where they were. The
    // deletion also takes the selection with it, so it is set again at the end.
    SendMessage(list, LB_DELETESTRING, WPARAM(index), 0);
    SendMessage(list, LB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(text.c_str()));
    SendMessage(list, LB_SETCURSEL, WPARAM(index), 0);
}

bool start_list_print(const std::string& jobName) {
    return app_printer().StartPrinting(jobName, PRINT_START_DIALOG) == 0;
}

void finish_list_print() {
    CPrinter& printer = app_printer();
    if (printer.EndPage() > 0) printer.EndDoc();
    printer.EndPrinting();
}

void print_columns(const std::vector<std::pair<int, std::string>>& columns) {
    CPrinter& printer = app_printer();
    for (const auto& [width, text] : columns)
        printer.PrintText(std::to_string(width), text, 0);
    printer.PrintText("0", "", 0);
}

void print_empty_line() {
    app_printer().PrintText("0", "", 0);
}

void print_validation_list(const std::string& jobName, const std::string& title,
                           const std::vector<std::string>& lines, const std::string& recordCount) {
    if (!start_list_print(jobName)) return;
    CPrinter& printer = app_printer();
    printer.PrintTitle(title);
    printer.SelectBoldFont();
    print_empty_line();
    printer.SelectListFont();
    for (const std::string& line : lines)
        printer.PrintText("0", line, 0);
    print_empty_line();
    printer.PrintText("0", "Number of records in the file " + recordCount, 0);
    print_empty_line();
    printer.PrintText("0", CUtilities().TodayText(), 0);
    finish_list_print();
}

// Expects a print job already started and leaves it open, so a caller can print more before
// finishing it.
void print_batch_list(const std::string& title, const std::string& scriptPath,
                      const std::vector<std::string>& lines) {
    CPrinter& printer = app_printer();
    printer.PrintTitle(title);
    printer.SelectListFont();
    if (!scriptPath.empty()) {
        print_columns({{100, "Script file: " + scriptPath}});
        print_empty_line();
    }
    for (const std::string& line : lines) {
        std::vector<std::string> parts;
        size_t start = 0;
        // For "A\tB" the first pass finds the tab at 1, stores "A" and moves start to 2; the rest,
        // "B", is added after the loop. A line without tabs therefore still gives one part.
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            parts.push_back(line.substr(start, tab - start));
        parts.push_back(line.substr(start));
        if (parts.size() == 1) {
            print_columns({{100, parts[0]}});
        } else if (parts.size() == 2) {
            print_columns({{40, parts[0]}, {100, parts[1]}});
        } else {
            print_columns({{40, parts[0]}, {30, parts[1]}, {40, parts[2]}});
        }
    }
    print_empty_line();
}
