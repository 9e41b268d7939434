// The gallery's frame page: an MDI frame with menus, accelerators and two document windows.
#pragma once

// Runs the page until the frame is closed, or (with a file name) writes a screenshot of it with a menu open.
// Returns the program's exit status.
int run_frame_page(const char* screenshot);
