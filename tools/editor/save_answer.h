// The answers of the item editor's save question (dialog 160): save, discard or go back, and whether a copy
// was asked for.
#pragma once

// Answers of the save question.
constexpr int SAVE_ANSWER_SAVE = 6;
constexpr int SAVE_ANSWER_DISCARD = 7;
constexpr int SAVE_ANSWER_BACK = 2;

struct SaveAnswer {
    int result = SAVE_ANSWER_BACK;
    bool copy = false;
};
