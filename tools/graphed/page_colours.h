// What the form page and the grid page of the Properties sheet share: colours kept as "r,g,b" texts, the
// colour and font dialogs they open (without an owner window, as the pages are modeless), and the swatch
// that shows a colour beside its button.
#pragma once

#include <string>

#include "platform/framework/cwnd.h"
#include "platform/gdi/gdi.h"

class CDC;

// The colour a stored "r,g,b" text stands for; `fallback` for an empty text, a single blank and a text that
// is no colour.
COLORREF ColourFromText(const std::string& text, COLORREF fallback);

// The colour dialog, opened fully with `*colour` chosen and the pages' 16 custom colours; true (and the
// chosen colour in `*colour`) on OK.
bool ChoosePageColour(COLORREF* colour);

// The font a font dialog starts from: `face`, `points` converted to a height for the screen, proof quality.
LOGFONT PageLogFont(const std::string& face, LONG points);
// Runs the font dialog on `font` with `flags` (screen fonts and no script choice are added); true on OK, with
// the choice in `*font` and its size in tenths of a point in `*tenths`.
bool ChoosePageFont(LOGFONT* font, DWORD flags, INT* tenths);

// The swatch beside a button: the button's rectangle (in the page's client coordinates) moved left by its
// own width plus `gap` pixels.
RECT SwatchBeside(const CWnd& page, int button, int gap);
// Draws the swatch outlined with the black pen and filled with `colour`.
void DrawSwatch(CDC& dc, const RECT& swatch, COLORREF colour);
