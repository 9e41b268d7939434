/*
 * Converts colours between red, green and blue and an integer hue, luminance and saturation, and
 * holds the table of basic colours. Both directions add half the divisor before dividing, so
 * results are rounded. A round trip is not exact: RGB(1, 0, 0) gets luminance 0 and comes back as
 * black.
 */
#include "platform/commdlg/colour_model.h"

#include <algorithm>

// Light shades, pure colours, mid and dark shades, the darkest, and the greys with black and white.
const COLORREF kBasicColours[BASIC_COLOUR_ROWS * BASIC_COLOUR_COLUMNS] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),   RGB(128, 255, 255),
    RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255), RGB(255, 0, 0),     RGB(255, 255, 0),
    RGB(128, 255, 0),   RGB(0, 255, 64),    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192),
    RGB(255, 0, 255),   RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),   RGB(128, 0, 0),
    RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),    RGB(0, 0, 255),     RGB(0, 0, 160),
    RGB(128, 0, 128),   RGB(128, 0, 255),   RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),
    RGB(0, 64, 64),     RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128), RGB(64, 128, 128),
    RGB(192, 192, 192), RGB(64, 64, 64),    RGB(255, 255, 255),
};

namespace {

constexpr int kRgbMax = 255;

// One component from the two luminance bounds and a hue (rounded to the nearest value).
int hue_component(int low, int high, int hue) {
    // The hue arrives shifted by at most a third of the circle, so one wrap is enough: -80 becomes
    // 160.
    if (hue < 0) hue += HLS_MAX;
    if (hue >= HLS_MAX) hue -= HLS_MAX;
    // The component climbs for a sixth of the circle, holds high for a third, falls for a sixth,
    // then holds low. With low 0, high 240 and hue 20 this gives (240 * 20 + 20) / 40 = 120.
    if (hue < HLS_MAX / 6) return low + ((high - low) * hue + HLS_MAX / 12) / (HLS_MAX / 6);
    if (hue < HLS_MAX / 2) return high;
    if (hue < HLS_MAX * 2 / 3)
        return low + ((high - low) * (HLS_MAX * 2 / 3 - hue) + HLS_MAX / 12) / (HLS_MAX / 6);
    return low;
}

} // namespace

Hls rgb_to_hls(COLORREF colour) {
    const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    const int high = std::max({r, g, b}), low = std::min({r, g, b});
    Hls out;
    out.luminance = ((high + low) * HLS_MAX + kRgbMax) / (2 * kRgbMax);
    // Greys must leave here: their span is zero, and it divides below.
    if (high == low) {
        out.saturation = 0;
        out.hue = UNDEFINED_HUE;
        return out;
    }
    const int span = high - low, sum = high + low;
    out.saturation = out.luminance <= HLS_MAX / 2
                         ? (span * HLS_MAX + sum / 2) / sum
                         : (span * HLS_MAX + (2 * kRgbMax - sum) / 2) / (2 * kRgbMax - sum);
    // Distances from the largest component, scaled to 0..40. RGB(255, 0, 128) gives dg 40 and db
    // 20, so hue -20, wrapped to 220.
    const int dr = ((high - r) * (HLS_MAX / 6) + span / 2) / span;
    const int dg = ((high - g) * (HLS_MAX / 6) + span / 2) / span;
    const int db = ((high - b) * (HLS_MAX / 6) + span / 2) / span;
    int hue;
    if (r == high)
        hue = db - dg;
    else if (g == high)
        hue = HLS_MAX / 3 + dr - db;
    else
        hue = HLS_MAX * 2 / 3 + dg - dr;
    if (hue < 0) hue += HLS_MAX;
    if (hue >= HLS_MAX) hue -= HLS_MAX;
    out.hue = hue;
    return out;
}

COLORREF hls_to_rgb(Hls hls) {
    const int l = std::clamp(hls.luminance, 0, HLS_MAX), s = std::clamp(hls.saturation, 0, HLS_MAX);
    // The hue is clamped, not wrapped: 240 becomes 239, not 0.
    const int h = std::clamp(hls.hue, 0, HLS_MAX - 1);
    if (s == 0) {
        int grey = (l * kRgbMax + HLS_MAX / 2) / HLS_MAX;
        return RGB(grey, grey, grey);
    }
    const int high = l <= HLS_MAX / 2 ? (l * (HLS_MAX + s) + HLS_MAX / 2) / HLS_MAX
                                      : l + s - (l * s + HLS_MAX / 2) / HLS_MAX;
    // Mirrors high around the luminance, so their mean stays l: l 120 and s 240 give 240 and 0.
    const int low = 2 * l - high;
    auto scale = [](int v) { return std::clamp((v * kRgbMax + HLS_MAX / 2) / HLS_MAX, 0, kRgbMax); };
    return RGB(scale(hue_component(low, high, h + HLS_MAX / 3)), scale(hue_component(low, high, h)),
               scale(hue_component(low, high, h - HLS_MAX / 3)));
}
