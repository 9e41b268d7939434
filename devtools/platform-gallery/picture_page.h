// The gallery's pictures page: a picture of every format the loader reads, a rectangle tracker and the
// preview of a printed page.
#pragma once

// Runs the page until its window is closed, or (with a file name) writes a screenshot of it and returns.
// Pictures are read from `folder`. Returns the program's exit status.
int run_picture_page(const char* folder, const char* screenshot);
