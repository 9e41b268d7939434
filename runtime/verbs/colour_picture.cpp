/*
 * Two verbs that turn their cells into plain values, hand them to a dialog and return 0. Both
 * reach the dialogs through verb_dialogs(), which asks the runtime services anew on each call, so
 * a null answer is tested each time. The colour verb writes its three cells back; the picture verb
 * only reads its cells.
 */
#include "runtime/verbs/colour_picture.h"

#include <algorithm>
#include <iterator>

#include "core/util/convert.h"
#include "platform/base/codepage.h"
#include "runtime/services/runtime_services.h"

namespace {

// The custom colours the colour dialog starts with.
constexpr COLORREF kCustomColours[CUSTOM_COLOUR_COUNT] = {
    255,     65280,   0xFF0000, 0xFFFF00, 0xFF00FF, 0xFFFF,  0xFFFFFF, 0,
    4590546, 4091146, 12982838, 15445338, 14199513, 1741493, 10461087, 5987163,
};

} // namespace

VerbDialogs* verb_dialogs() {
    return runtime_services().verbDialogs;
}

int verb_choose_colour(ValueCell* mode, ValueCell* red, ValueCell* green, ValueCell* blue) {
    CConvert convert;
    const bool fullOpen = convert.ValueToInt(mode) != 1;
    int r = convert.ValueToInt(red), g = convert.ValueToInt(green), b = convert.ValueToInt(blue);
    COLORREF colour = RGB(r, g, b);
    // The dialog takes a writable array, so it gets a copy; each call starts again from the same
    // sixteen colours.
    COLORREF custom[CUSTOM_COLOUR_COUNT];
    std::copy(std::begin(kCustomColours), std::end(kCustomColours), custom);
    VerbDialogs* dialogs = verb_dialogs();
    if (dialogs && dialogs->ChooseColour(&colour, fullOpen, custom)) {
        r = GetRValue(colour);
        g = GetGValue(colour);
        b = GetBValue(colour);
    }
    // Reached on Cancel too, when r, g and b still hold the integers read from the cells.
    convert.SetIntValue(red, r);
    convert.SetIntValue(green, g);
    convert.SetIntValue(blue, b);
    return 0;
}

int verb_show_picture(ValueCell* file, ValueCell* mode, ValueCell* height, ValueCell* width,
                      ValueCell* caption) {
    CConvert convert;
    int m = convert.ValueToInt(mode);
    // An unknown mode counts as 0: 7 sizes the dialog to the picture.
    if (m != PICTURE_GIVEN_SIZE && m != PICTURE_STRETCHED) m = PICTURE_FIT_DIALOG;
    const std::string name = oem_to_ansi(convert.ValueToText(file));
    const std::string title = oem_to_ansi(convert.ValueToText(caption));
    const int h = convert.ValueToInt(height), w = convert.ValueToInt(width);
    if (VerbDialogs* dialogs = verb_dialogs()) dialogs->ShowPicture(name, m, h, w, title);
    return 0;
}
