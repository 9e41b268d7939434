// The font families a program can ask for by name, as the font dialog lists them.
#pragma once

#include <string>
#include <vector>

struct FontFamily {
    std::string name;
    bool fixed_pitch = false;
};

// The face names the layer maps to installed faces ("Arial", "Courier New", "MS Sans Serif", "Terminal",
// ...), then the scalable families installed on the system, each drawn in its own face; each name once.
std::vector<FontFamily> font_families();
