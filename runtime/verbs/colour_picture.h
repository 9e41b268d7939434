// The colour and picture verbs, and the one narrow interface through which they reach their dialogs: the
// standard colour dialog and the modal picture dialog belong to the forms layer, whose dialogs the shell puts
// in place at start-up (RuntimeServices::verbDialogs). Until then, the colour dialog answers as if cancelled
// and no picture is shown.
#pragma once

#include <string>

#include "core/values/value_cell.h"
#include "platform/base/types.h"

constexpr int CUSTOM_COLOUR_COUNT = 16;

// The picture dialog's modes: sized to the picture; the given size with the picture at its own size; the
// given size with the picture stretched to it.
constexpr int PICTURE_FIT_DIALOG = 0;
constexpr int PICTURE_GIVEN_SIZE = 1;
constexpr int PICTURE_STRETCHED = 2;

class VerbDialogs {
public:
    virtual ~VerbDialogs() = default;
    // The colour dialog, starting on *colour, fully open or without its custom-colour part, with these custom
    // colours. True with *colour the chosen colour on OK; false on Cancel.
    virtual bool ChooseColour(COLORREF* colour, bool fullOpen,
                              COLORREF customColours[CUSTOM_COLOUR_COUNT]) = 0;
    // The picture dialog (dialog 331), run modally until the user closes it. Texts are ANSI.
    virtual void ShowPicture(const std::string& file, int mode, int height, int width,
                             const std::string& caption) = 0;
};

// The dialogs in place, or nullptr while there are none.
VerbDialogs* verb_dialogs();

// (mode, red, green, blue): the colour dialog on the colour of the three cells (mode 1 without the
// custom-colour part, any other mode fully open); the cells get the chosen components on OK, their starting
// values on Cancel.
int verb_choose_colour(ValueCell* mode, ValueCell* red, ValueCell* green, ValueCell* blue);
// (file name, mode, height, width, caption): the picture dialog; returns when the user has closed it.
int verb_show_picture(ValueCell* file, ValueCell* mode, ValueCell* height, ValueCell* width,
                      ValueCell* caption);
