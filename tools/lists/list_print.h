// The printouts of the list dialogs: a title line, optional running header and footer, rows of texts in
// columns of given widths (millimetres as the print engine's width texts), and closing lines each on a
// whole line, all as one job started through the print dialog.
#pragma once

#include <string>
#include <vector>

struct PrintColumn {
    std::string width; // "20" millimetres, "-1" as wide as the text
    std::string text;  // ANSI
};
using PrintRow = std::vector<PrintColumn>;

struct ListPrintout {
    std::string document;
    std::string title;
    // The title as the page header and the page number in the footer.
    bool running = false;
    // The bold font before the listing font.
    bool bold = false;
    // Rows before the listing, printed in the listing font.
    std::vector<PrintRow> heading;
    std::vector<PrintRow> rows;
    // Lines after the rows, each on a whole line; an empty text is an empty line.
    std::vector<std::string> closing;
};

// Prints through the print dialog; false when the job did not start or did not end.
bool print_list(const ListPrintout& printout);

// The columns of `texts` in the widths of `widths` (as many as there are texts).
PrintRow print_row(const std::vector<std::string>& widths, const std::vector<std::string>& texts);
