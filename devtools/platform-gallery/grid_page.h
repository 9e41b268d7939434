// The gallery's grid page: a window holding a grid control with headings, coloured and bordered cells, a
// joined range, word-wrapped and cut texts, a multiple selection and a hundred thousand rows to scroll.
#pragma once

// Runs the page until its window is closed, or (with a file name) writes a screenshot of it and returns.
int run_grid_page(const char* screenshot);
