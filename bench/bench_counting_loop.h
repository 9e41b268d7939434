// The counting loop of bench/README.md as a vocab text: s = s + i and i = i + 1 until i reaches 10,000,000,
// the same four lines as the Python and Lua loops there. The sum leaves the int32 window after 46,341
// rounds, so most of its additions are BCD additions.
#pragma once

#include <initializer_list>
#include <string>

inline std::string counting_loop_text() {
    const char sep = '\xFF';
    auto line = [&](std::initializer_list<const char*> words) {
        std::string text;
        for (const char* w : words)
            text += (text.empty() ? "" : std::string(1, sep)) + w;
        return text + "\r\n";
    };
    return "verb=COUNT\r\nnumber of objects=0\r\n" + line({"COPY", "0", "S"}) + line({"COPY", "0", "I"}) +
           line({"LABEL", "TOP"}) + line({"ADD", "S", "I"}) + line({"COPY", "SUM", "S"}) +
           line({"ADD", "I", "1"}) + line({"COPY", "SUM", "I"}) + line({"IF", "I", "\"<", "10000000"}) +
           "DO\r\n" + line({"GO TO", "TOP"}) + "ELSE\r\nENDIF\r\n\r\n";
}
