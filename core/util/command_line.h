// Tokens of the program's command line. Every single blank separates two tokens (two blanks in a
// row give an empty token); a token in double quotes may hold blanks and loses its quotes. A quote
// that is never closed runs to the end of the line; characters right after a closing quote begin
// the next token.
#pragma once

#include <string>

// The n-th token (counting from 1) of `command_line` (the line without the program's name);
// "" when there are fewer than n tokens.
std::string command_line_token(const std::string& command_line, int n);
