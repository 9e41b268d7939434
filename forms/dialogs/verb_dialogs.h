// The dialogs the runtime's colour and picture verbs show, which the shell puts in place for them at
// start-up: the standard colour dialog and the modal picture dialog.
#pragma once

#include "runtime/verbs/colour_picture.h"

class CommonVerbDialogs : public VerbDialogs {
public:
    // The colour dialog with the caller's custom colours, starting on *colour; without the custom-colour part
    // (which then cannot be opened) unless fullOpen.
    bool ChooseColour(COLORREF* colour, bool fullOpen, COLORREF customColours[CUSTOM_COLOUR_COUNT]) override;
    void ShowPicture(const std::string& file, int mode, int height, int width,
                     const std::string& caption) override;
};
