// The layout of an edit control's text: lines (hard breaks "\r\n" and, when wrapping, breaks after blanks),
// widths with tab stops, and the conversions between character positions and x coordinates.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"
#include "platform/window/window.h"

struct EditLine {
    int start = 0;
    int length = 0; // without the line break
};

// How texts are measured: on `dc` with the control's font selected; a password control shows one `password`
// character for each character; tabs (multi-line only) go to the next stop.
struct EditMeasure {
    HDC dc = nullptr;
    char password = 0;
    bool expand_tabs = false;
    std::vector<int> tab_stops; // pixels from the line start; after the last one, stops every `tab_step`
    int tab_step = 32;
};

// The width of `n` characters of `s`, which start `x0` pixels into the line.
int edit_text_width(const EditMeasure& m, const char* s, int n, int x0 = 0);

// Breaks `text` into lines: one line for a single-line control; for a multi-line one a line per hard break,
// and with `wrap` also after the last blank that fits `width` (a word longer than the line is broken where it
// stops fitting). There is always at least one line.
void edit_break_lines(const EditMeasure& m, const std::string& text, bool multiline, bool wrap, int width,
                      std::vector<EditLine>* lines);

// Which lines a change replaced: `old_count` lines from `first` became `new_count` lines. The lines before
// `first` are as they were, and those after the replaced ones hold the same text as before, moved along it.
struct EditLinesChanged {
    int first = 0;
    int old_count = 0, new_count = 0;
};

// Brings the lines of a multi-line control up to date after its text changed from `old_text` to `text`: only
// the paragraphs the change touched are broken again; the lines after them move with it. `lines` must have
// been made from `old_text` with the same measure and settings. Returns the lines it replaced.
EditLinesChanged edit_rebreak_lines(const EditMeasure& m, const std::string& old_text,
                                    const std::string& text, bool wrap, int width,
                                    std::vector<EditLine>* lines);

// The line holding character position `pos` (a position at a wrap belongs to the next line).
int edit_line_of(const std::vector<EditLine>& lines, int pos);
// The x coordinate (from the line start) of position `pos` within `line`.
int edit_x_of(const EditMeasure& m, const std::string& text, const EditLine& line, int pos);
// The position within `line` nearest to `x` (from the line start).
int edit_pos_from_x(const EditMeasure& m, const std::string& text, const EditLine& line, int x);
