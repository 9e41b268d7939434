// What the validation dialogs share: the lines of their list boxes, the list as the log takes it, and
// the print job of a list through the application's print engine.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

std::vector<std::string> list_box_lines(HWND list);
// Every line followed by CR LF.
std::string list_box_text(HWND list);
// Replaces line `index` of a list box by `text` and selects it.
void list_box_replace(HWND list, int index, const std::string& text);

// A print job through the application's print engine, opened with the print dialog: false when it did
// not start. Finish ends the page, the document when the page ended well, and the job.
bool start_list_print(const std::string& jobName);
void finish_list_print();
// One line: `columns` of (width in millimetres, text), then an empty text across the rest of the line.
void print_columns(const std::vector<std::pair<int, std::string>>& columns);
void print_empty_line();

// The validation dialog's print: the title, the list lines, the record count and today's date.
void print_validation_list(const std::string& jobName, const std::string& title,
                           const std::vector<std::string>& lines, const std::string& recordCount);

// The batch validation's print: the title, the script file when there is one, and each list line split
// at its tabs into columns of 100 mm, of 40 and 100 mm or of 40, 30 and 40 mm.
void print_batch_list(const std::string& title, const std::string& scriptPath,
                      const std::vector<std::string>& lines);
