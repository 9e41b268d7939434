// The colour dialog's colours: the 48 basic colours it offers, and hue, saturation and luminance on the scale
// its fields show (hue 0 to 239, saturation and luminance 0 to 240) with the conversions to and from red,
// green and blue.
#pragma once

#include "platform/base/types.h"
#include "platform/gdi/gdi.h"

constexpr int HLS_MAX = 240;
constexpr int BASIC_COLOUR_ROWS = 6;
constexpr int BASIC_COLOUR_COLUMNS = 8;
extern const COLORREF kBasicColours[BASIC_COLOUR_ROWS * BASIC_COLOUR_COLUMNS];

struct Hls {
    int hue;        // 0 .. HLS_MAX - 1
    int luminance;  // 0 .. HLS_MAX
    int saturation; // 0 .. HLS_MAX
};

// A grey has no hue; it is given this one, so that raising its saturation leads to blue.
constexpr int UNDEFINED_HUE = HLS_MAX * 2 / 3;

Hls rgb_to_hls(COLORREF colour);
COLORREF hls_to_rgb(Hls hls);
