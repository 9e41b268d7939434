// The pictures of the stock cursors, drawn with the layer's own drawing: the arrow, the text beam, the
// hourglass, the cross, the up arrow, the four sizing arrows, the four-way arrow, the slashed circle, the
// hand, the arrow with an hourglass and the arrow with a question mark. Each is black on white, 32 x 32, with
// its hot spot.
#include <cmath>
#include <vector>

#include "platform/window/desktop.h"
#include "platform/window/window_impl.h"

namespace {

constexpr int kSize = 32;
constexpr COLORREF kKey = RGB(255, 0, 255); // drawn nowhere: the pixels the screen shows through

struct Shape {
    int id;
    POINT hotspot;
};

void poly(HDC dc, std::vector<POINT> pts, COLORREF fill = RGB(255, 255, 255)) {
    HBRUSH b = CreateSolidBrush(fill);
    HGDIOBJ old = SelectObject(dc, b);
    Polygon(dc, pts.data(), static_cast<int>(pts.size()));
    SelectObject(dc, old);
    DeleteObject(b);
}

const std::vector<POINT> kArrow = {{0, 0}, {0, 16}, {4, 12}, {7, 19}, {9, 18}, {6, 11}, {11, 11}};

// A double-headed arrow 17 pixels long through (cx, cy), turned by `degrees` from the horizontal.
std::vector<POINT> double_arrow(double cx, double cy, double degrees) {
    static const double local[][2] = {{8, 0},  {4, -4}, {4, -1.5}, {-4, -1.5}, {-4, -4},
                                      {-8, 0}, {-4, 4}, {-4, 1.5}, {4, 1.5},   {4, 4}};
    double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
    std::vector<POINT> out;
    for (const auto& p : local)
        out.push_back(POINT{static_cast<LONG>(std::lround(cx + p[0] * c - p[1] * s)),
                            static_cast<LONG>(std::lround(cy + p[0] * s + p[1] * c))});
    return out;
}

void line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

void hourglass(HDC dc, int x, int y) {
    poly(dc, {{x, y}, {x + 10, y}, {x + 6, y + 7}, {x + 10, y + 14}, {x, y + 14}, {x + 4, y + 7}});
    line(dc, x + 2, y + 12, x + 9, y + 12); // sand in the lower half
}

POINT draw(HDC dc, int id) {
    switch (id) {
    case 32513: // text beam
        line(dc, 2, 0, 7, 0);
        line(dc, 2, 15, 7, 15);
        line(dc, 4, 0, 4, 16);
        return POINT{4, 8};
    case 32514: // hourglass
        hourglass(dc, 3, 1);
        return POINT{8, 8};
    case 32515: // cross
        line(dc, 0, 10, 21, 10);
        line(dc, 10, 0, 10, 21);
        return POINT{10, 10};
    case 32516: // up arrow
        poly(dc, {{5, 0}, {10, 5}, {7, 5}, {7, 16}, {3, 16}, {3, 5}, {0, 5}});
        return POINT{5, 0};
    case 32642: // size north-west to south-east
        poly(dc, double_arrow(9, 9, 45));
        return POINT{9, 9};
    case 32643: // size north-east to south-west
        poly(dc, double_arrow(9, 9, -45));
        return POINT{9, 9};
    case 32644: // size west to east
        poly(dc, double_arrow(9, 9, 0));
        return POINT{9, 9};
    case 32645: // size north to south
        poly(dc, double_arrow(9, 9, 90));
        return POINT{9, 9};
    case 32646: // size all
        poly(dc, double_arrow(9, 9, 0));
        poly(dc, double_arrow(9, 9, 90));
        return POINT{9, 9};
    case 32648: { // slashed circle
        HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(dc, pen);
        SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
        Ellipse(dc, 1, 1, 19, 19);
        line(dc, 5, 5, 15, 15);
        SelectObject(dc, old);
        DeleteObject(pen);
        return POINT{10, 10};
    }
    case 32649: // hand with a pointing finger
        poly(dc, {{5, 0}, {8, 0}, {8, 7}, {15, 8}, {16, 16}, {13, 21}, {6, 21}, {1, 12}, {3, 10}, {5, 12}});
        return POINT{6, 0};
    case 32650: // arrow and hourglass
        poly(dc, kArrow);
        hourglass(dc, 13, 10);
        return POINT{0, 0};
    case 32651: { // arrow and question mark
        poly(dc, kArrow);
        HFONT f = CreateFont(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(dc, f);
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, 13, 2, "?", 1);
        SelectObject(dc, old);
        DeleteObject(f);
        return POINT{0, 0};
    }
    default: // the arrow
        poly(dc, kArrow);
        return POINT{0, 0};
    }
}

} // namespace

bool cursor_image(HCURSOR cursor, std::vector<uint32_t>* argb, POINT* hotspot) {
    int id = cursor_id(cursor);
    if (!id) return false;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(kSize, kSize, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    HBRUSH key = CreateSolidBrush(kKey);
    RECT all{0, 0, kSize, kSize};
    FillRect(dc, &all, key);
    DeleteObject(key);
    POINT hot = draw(dc, id);
    argb->assign(kSize * kSize, 0);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            if (c != kKey)
                (*argb)[y * kSize + x] = 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) |
                                         static_cast<uint32_t>(GetBValue(c));
        }
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
    if (hotspot) *hotspot = hot;
    return true;
}
