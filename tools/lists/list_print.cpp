/*
 * Sends a list to the printer as one job of rows and closing lines. The caller fills a
 * ListPrintout, building its rows with print_row, and print_list works through it in the order the
 * paper shows: title, heading rows, rows, closing lines.
 */
#include "tools/lists/list_print.h"

#include "runtime/print/printer.h"
#include "tools/utilities/utility_texts.h"

namespace {

constexpr LONG kPageText = 55060;

void print_rows(CPrinter& printer, const std::vector<PrintRow>& rows) {
    for (const PrintRow& row : rows) {
        for (const PrintColumn& column : row)
            printer.PrintText(column.width, column.text, 0);
        // The call with empty width and text follows the columns of a row, so an empty PrintRow
        // comes down to this call alone.
        printer.PrintText("", "", 0);
    }
}

} // namespace

PrintRow print_row(const std::vector<std::string>& widths, const std::vector<std::string>& texts) {
    PrintRow row;
    // Stops at the shorter of the two lists: three texts with two widths give two columns.
    for (size_t i = 0; i < texts.size() && i < widths.size(); ++i)
        row.push_back({widths[i], texts[i]});
    return row;
}

bool print_list(const ListPrintout& printout) {
    CPrinter& printer = app_printer();
    if (printer.StartPrinting(printout.document, PRINT_START_DIALOG) != 0) return false;
    if (printout.running) {
        printer.SetHeader(printout.title, 12, 1);
        printer.SetFooter(utility_text(kPageText) + " {#}", 12, 1);
    }
    printer.PrintTitle(printout.title);
    if (printout.bold) printer.SelectBoldFont();
    printer.SelectListFont();
    print_rows(printer, printout.heading);
    print_rows(printer, printout.rows);
    for (const std::string& line : printout.closing)
        printer.PrintText("0", line, 0);
    bool ended = printer.EndPage() > 0;
    // EndDoc is tried only when EndPage succeeded, while EndPrinting below runs either way once
    // the job has started.
    if (ended) ended = printer.EndDoc() > 0;
    printer.EndPrinting();
    return ended;
}
