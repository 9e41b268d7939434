// Where the parts of a window scroll bar lie, shared by hit testing, painting and tracking.
#pragma once

#include "platform/window/window_impl.h"

namespace win {

struct ScrollLayout {
    bool vertical = true;
    bool enabled = false; // the range lets the thumb move
    RECT bar{};           // screen coordinates
    RECT up{}, down{};    // the arrow buttons (left and right for a horizontal bar)
    RECT trough{};        // between the arrows
    RECT thumb{};         // inside the trough; empty when there is no thumb
};

bool scroll_layout(HWND h, int bar, ScrollLayout* out);
// The position a thumb whose leading edge is `offset` pixels into the trough stands for.
int scroll_pos_from_offset(const ScrollBar& sb, const ScrollLayout& lay, int offset);
// The highest position the bar's range allows (max less the page).
int scroll_max_pos(const ScrollBar& sb);
// Whether the range makes the bar necessary.
bool scroll_needed(const ScrollBar& sb);
void paint_scroll_bar(HWND h, HDC window_dc, int bar, int pressed_part);

enum ScrollPart { kPartNone = 0, kPartUp, kPartDown, kPartPageUp, kPartPageDown, kPartThumb };
int scroll_part_at(const ScrollLayout& lay, POINT screen_pt);

} // namespace win
