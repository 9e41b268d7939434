// The gallery's common-dialogs page: a window whose buttons open the open, save, colour and font dialogs and
// show what each handed back.
#pragma once

// Runs the page until its window is closed, or (with a file name) writes a screenshot of the colour dialog.
// Returns the program's exit status.
int run_commdlg_page(const char* screenshot);
