// The gallery's bars page: a frame made with the framework classes, with a tool bar, a second tool bar
// carrying two combo boxes over widened separators, and a status bar with the message pane and the key
// indicators.
#pragma once

// Runs the page until the frame is closed, or (with a file name) writes a screenshot of it with a button's
// tool tip up and its text in the status bar. Returns the program's exit status.
int run_bars_page(const char* screenshot);
