// The program's vocab, message file and standards file for the targets that need them: the message and
// standards files the build makes, and an empty vocab in the scratch folder that each input starts from.
#pragma once

// Opens the message and standards files of the build and makes the empty vocab (once).
void fuzz_open_data_files();

// Puts the empty vocab back in place and opens it as the program's vocab.
void fuzz_open_empty_vocab();
// Closes the program's vocab.
void fuzz_close_vocab();
