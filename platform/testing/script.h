// The step language of the script runner: a script is a text file of one step a line.
//
//   # a comment; empty lines are skipped
//   click class=Button text="OK"          a step: its name, then words, "quoted texts" and name=value pairs
//
// A quoted text may hold \" \\ \n \r \t and \xHH; texts are UTF-8 in the file and ANSI in the windows.
// Reading a script checks every line (the step's name, the arguments it needs, numbers, key names), so a
// wrong script is refused as a whole before any step runs, with the line named.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/base/types.h"

struct ScriptStep {
    int line = 0;
    std::string name;
    std::vector<std::string> words;           // positional arguments, in order
    std::map<std::string, std::string> named; // name=value arguments
};

struct Script {
    std::string file;
    std::vector<ScriptStep> steps;
};

// Reads a script's text; false with "FILE:LINE: what is wrong" in `error` for a script that cannot run.
bool script_parse(const std::string& text, const std::string& file, Script* out, std::string* error);

// A key with its modifiers ("Enter", "Ctrl+S", "Shift+Tab", "Alt+F4", "a"); false for a name that is none.
bool script_key(const std::string& spec, UINT* vk, UINT* modifiers);
