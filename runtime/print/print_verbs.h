// The print built-ins: user verbs open a job on the print engine, print lines, fields, blocks, shapes,
// pictures and the running form's grid, set headers, footers, fonts, colours, pens and brushes, query and
// change the printer settings, end pages and the job, and open the page-setup and font dialogs. Arguments are
// value cells; texts that are printed or name a document, file or face are OEM and converted to ANSI. Verbs
// that need an open job show the print-error box (52001) and do nothing else without one.
#pragma once

#include "core/values/value_cell.h"

// Status results of the end verbs: no job open; and the status of a failed end of page (21 general failure,
// 22 application abort, 23 user abort, 24 out of disk space, 25 out of memory) or end of job (31 general
// failure, 32 user abort, 33 out of disk space, 34 out of memory) by the system's code.
constexpr int PRINT_STATUS_NO_JOB = 2;
int print_end_page_status(int code);
int print_end_job_status(int code);

int verb_print_start(ValueCell* name, ValueCell* mode, ValueCell* result);
int verb_print_line(ValueCell* text);
int verb_print_field(ValueCell* width, ValueCell* value);
int verb_print_block(ValueCell* text, ValueCell* xOffset, ValueCell* width, ValueCell* alignment);
int verb_print_bitmap(ValueCell* picture, ValueCell* xOffset, ValueCell* width, ValueCell* height);
int verb_print_shape(ValueCell* kind, ValueCell* xOffset, ValueCell* width, ValueCell* height,
                     ValueCell* corner);
int verb_print_grid(ValueCell* name, ValueCell* xOffset, ValueCell* lineStyle, ValueCell* scale);
int verb_print_header(ValueCell* text, ValueCell* distance, ValueCell* alignment);
int verb_print_footer(ValueCell* text, ValueCell* distance, ValueCell* alignment);
int verb_print_pen(ValueCell* kind, ValueCell* width, ValueCell* red, ValueCell* green, ValueCell* blue);
int verb_print_brush(ValueCell* kind, ValueCell* red, ValueCell* green, ValueCell* blue);
int verb_print_new_page(ValueCell* result);
int verb_print_end_page(ValueCell* result);
int verb_print_end(ValueCell* result);
int verb_print_font(ValueCell* face, ValueCell* size, ValueCell* weight, ValueCell* style, ValueCell* which);
int verb_print_colour(ValueCell* red, ValueCell* green, ValueCell* blue, ValueCell* which);
int verb_print_char(ValueCell* code);
int verb_printer_info(ValueCell* item, ValueCell* result);
int verb_printer_setting(ValueCell* item, ValueCell* value);
int verb_print_page_setup(ValueCell* result);
int verb_print_choose_font(ValueCell* kind, ValueCell* result);
