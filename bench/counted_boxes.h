// The message boxes a benchmark's work would show, counted and answered with their default button: a
// benchmark that expects none reports an error when the count is not 0.
#pragma once

#include <string>

#include "core/base/message_box.h"

class CountedBoxes : public MessageBoxService {
public:
    int Show(const std::string&, const std::string&, UINT style) override {
        ++shown;
        return box_default_result(style);
    }
    void Beep(int, UINT) override {}
    int shown = 0;
};
