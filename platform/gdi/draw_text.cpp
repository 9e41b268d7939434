// Formatted text in a rectangle: lines, word breaks, alignment, tabs, mnemonic prefixes, end ellipses and
// measuring.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi_impl.h"
#include "platform/gdi/text_impl.h"

using namespace gdi;

namespace {

// Lays out text in a rectangle and either measures it or draws it. DrawText first turns a scaled
// mapping into device units by calling itself once more. It then splits the text at line breaks,
// strips '&' marks, wraps at blanks and shortens lines with dots, so every later step works on a
// list of finished lines. Measuring and drawing share that list and the same advances, so a
// measured rectangle agrees with what is drawn. The underline index follows its character through
// each step and must be adjusted wherever a line's text is cut.
struct Line {
    std::string text;
    int underline = -1; // index of the character marked by '&', or -1
};

struct Layout {
    RealFont* rf;
    int tab_px;
    bool expand_tabs;
};

// Advances of each character of a line starting at x = 0 (tabs expanded when asked).
std::vector<int> advances(const Layout& lay, const std::string& s) {
    std::vector<int> adv(s.size());
    int pos = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        BYTE c = static_cast<BYTE>(s[i]);
        // A tab's advance depends on where it starts, so the running position is kept and the
        // advance is taken as the difference.
        int next = (c == '\t' && lay.expand_tabs) ? tab_stop_after(pos, 0, 0, nullptr, lay.tab_px)
                                                  : pos + lay.rf->advance(c);
        adv[i] = next - pos;
        pos = next;
    }
    return adv;
}

int width_of(const Layout& lay, const std::string& s) {
    int w = 0;
    for (int a : advances(lay, s))
        w += a;
    return w;
}

// Removes the mnemonic prefixes: "&x" marks x, "&&" is one '&'.
Line strip_prefix(const std::string& s, bool process) {
    // "a&&b&c" becomes "a&bc" with underline 3. When several characters are marked the last one
    // wins, and a single '&' at the very end is dropped.
    Line l;
    if (!process) {
        l.text = s;
        return l;
    }
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) {
            ++i;
            if (s[i] != '&') l.underline = static_cast<int>(l.text.size());
        } else if (s[i] == '&') {
            continue;
        }
        l.text += s[i];
    }
    return l;
}

// Breaks one line at blanks so that each piece fits `width`; a single word wider than that stays whole unless
// `break_words` allows breaking it between characters.
std::vector<Line> wrap(const Layout& lay, const Line& line, int width, bool break_words) {
    std::vector<Line> out;
    const std::string& s = line.text;
    const size_t n = s.size();
    std::vector<int> adv = advances(lay, s);
    size_t start = 0;
    while (true) {
        // With 10-pixel characters and width 50, "one two three" stops at index 5 with the last
        // blank at 3, giving "one"; the following pieces are "two" and "three".
        int w = 0;
        size_t i = start, last_space = std::string::npos;
        while (i < n) {
            // The blank is noted before the width test, so one that itself overflows still counts
            // as the place to break. The `i > start` test lets one character through however
            // narrow the width is, which keeps the outer loop moving.
            if (s[i] == ' ') last_space = i;
            if (i > start && w + adv[i] > width) break;
            w += adv[i];
            ++i;
        }
        size_t end = n;
        if (i < n) {
            if (last_space != std::string::npos && last_space > start)
                end = last_space;
            else if (break_words)
                end = i;
            else
                end = std::min(n, s.find(' ', i)); // the word runs on to its end
        }
        Line piece;
        piece.text = s.substr(start, end - start);
        // Blanks where a line is broken are not drawn.
        if (end < n)
            while (!piece.text.empty() && piece.text.back() == ' ')
                piece.text.pop_back();
        // The mark is moved to the piece that holds its character, counted from that piece's
        // start. An unmarked line has -1, which fails the first test.
        if (line.underline >= static_cast<int>(start) &&
            line.underline < static_cast<int>(start + piece.text.size()))
            piece.underline = line.underline - static_cast<int>(start);
        out.push_back(piece);
        // The run of blanks at the break is skipped so the next piece starts with a word, and
        // blanks that reach the end of the line add no empty piece. An empty line still gives one
        // empty piece, which keeps its height.
        size_t next = end;
        while (next < n && s[next] == ' ')
            ++next;
        if (next >= n) break;
        start = next;
    }
    return out;
}

std::string ellipsize(const Layout& lay, const std::string& s, int width) {
    // The dots are measured together with the text: at 10 pixels a character and width 60,
    // "abcdefgh" becomes "abc...". If not even the dots fit, "..." is returned all the same.
    if (width_of(lay, s) <= width) return s;
    std::string t = s;
    while (!t.empty() && width_of(lay, t + "...") > width)
        t.pop_back();
    return t + "...";
}

} // namespace

int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
    Dc* d = gdi::dc(hdc);
    if (!d || !rect) return 0;
    if (!unscaled(d->s)) {
        // Laid out in device units; a measured rectangle grows from its logical top-left in the logical
        // direction.
        RECT dev = device_rect(d->s, *rect);
        // The mapping is copied before the nested call, and the results are converted back with
        // that copy. The nested call has to find the context unscaled, or it would enter this
        // branch again.
        DcState logical = d->s;
        int h;
        {
            DeviceUnits units(d);
            h = DrawText(hdc, text, count, &dev, format);
        }
        if (format & DT_CALCRECT) {
            int w = length_to_logical(logical, dev.right - dev.left, false);
            int hl = length_to_logical(logical, dev.bottom - dev.top, true);
            // Extents of opposite sign mean that logical and device coordinates grow in opposite
            // directions. With y flipped, a top of 0 and a height of 40 give a bottom of -40.
            bool x_up = (logical.vp_ext.cx < 0) != (logical.win_ext.cx < 0);
            bool y_up = (logical.vp_ext.cy < 0) != (logical.win_ext.cy < 0);
            rect->right = rect->left + (x_up ? -w : w);
            rect->bottom = rect->top + (y_up ? -hl : hl);
        }
        return length_to_logical(logical, h, true);
    }
    RealFont* rf = dc_font(d);
    if (!rf) return 0;
    // This comes before the negative-count test so that strlen is not run on a null pointer.
    if (!text) count = 0;
    if (count < 0) count = static_cast<int>(std::strlen(text));
    int tab_chars = 8;
    // With DT_TABSTOP, bits 8 to 15 hold the tab width in characters instead of flags. They must
    // be read and cleared before the flags are tested: 0x0480 means tabs of 4, and its 0x0400
    // would otherwise be taken for DT_CALCRECT.
    if (format & DT_TABSTOP) {
        tab_chars = static_cast<int>((format >> 8) & 0xFF);
        format &= ~0xFF00u;
    }
    Layout lay{rf, tab_chars * rf->tm.tmAveCharWidth, (format & DT_EXPANDTABS) != 0};
    int line_h = rf->tm.tmHeight + ((format & DT_EXTERNALLEADING) ? rf->tm.tmExternalLeading : 0);
    int width = rect->right - rect->left;
    bool single = (format & DT_SINGLELINE) != 0;
    bool prefixes = !(format & DT_NOPREFIX);

    std::string all(text, count);
    std::vector<Line> lines;
    if (single) {
        lines.push_back(strip_prefix(all, prefixes));
    } else {
        size_t i = 0;
        while (true) {
            size_t j = all.find_first_of("\r\n", i);
            std::string part = all.substr(i, j == std::string::npos ? std::string::npos : j - i);
            Line l = strip_prefix(part, prefixes);
            if (format & DT_WORDBREAK) {
                for (Line& w : wrap(lay, l, width, (format & DT_EDITCONTROL) != 0))
                    lines.push_back(w);
            } else {
                lines.push_back(l);
            }
            if (j == std::string::npos) break;
            i = j + 1;
            // "\r\n" counts as one break. A break at the very end adds no empty line, so "a\r\n"
            // is one line while "a\r\n\r\nb" is three.
            if (all[j] == '\r' && i < all.size() && all[i] == '\n') ++i;
            if (i >= all.size()) break;
        }
    }
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))
        for (Line& l : lines) {
            std::string t = ellipsize(lay, l.text, width);
            if (t != l.text) {
                l.text = t;
                // The last three characters are now the dots, so a mark at or past them has lost
                // its character.
                if (l.underline >= static_cast<int>(t.size()) - 3) l.underline = -1;
            }
        }

    int total_h = static_cast<int>(lines.size()) * line_h;
    if (format & DT_CALCRECT) {
        int maxw = 0;
        for (const Line& l : lines)
            maxw = std::max(maxw, width_of(lay, l.text));
        // Wrapped text with no width leaves the right side as it was. Otherwise the side moves to
        // the widest line, which also widens the rectangle for a word too long to wrap.
        if (single || !(format & DT_WORDBREAK) || maxw > 0) rect->right = rect->left + maxw;
        rect->bottom = rect->top + total_h;
        return total_h;
    }

    int y = rect->top;
    if (single) {
        if (format & DT_VCENTER)
            y = rect->top + (rect->bottom - rect->top - line_h) / 2;
        else if (format & DT_BOTTOM)
            y = rect->bottom - line_h;
    }
    RECT clip{}, *pclip = nullptr;
    if (!(format & DT_NOCLIP)) {
        POINT a = to_surface(d, rect->left, rect->top), b = to_surface(d, rect->right, rect->bottom);
        // The clip is in surface coordinates, like the glyph positions and fills below; a null
        // pclip means no clipping to the rectangle.
        clip = RECT{a.x, a.y, b.x, b.y};
        pclip = &clip;
    }
    int start_y = y;
    for (const Line& l : lines) {
        std::vector<int> adv = advances(lay, l.text);
        int w = 0;
        for (int a : adv)
            w += a;
        int x = rect->left;
        // A line wider than the rectangle makes the offset negative, so it overhangs on both
        // sides.
        if (format & DT_CENTER)
            x = rect->left + (width - w) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - w;
        POINT s = to_surface(d, x, y);
        if (d->s.bk_mode == OPAQUE) fill_background(d, RECT{s.x, s.y, s.x + w, s.y + rf->tm.tmHeight}, pclip);
        // Tabs are drawn as blanks, while `adv` was made from the original text and keeps the tab
        // widths. The replacement is one for one, so both stay the same length.
        std::string shown = l.text;
        for (char& ch : shown)
            if (ch == '\t') ch = ' ';
        draw_glyphs(d, rf, s.x, s.y, shown.data(), static_cast<int>(shown.size()), adv.data(), pclip);
        if (l.underline >= 0 && !(format & DT_HIDEPREFIX)) {
            int ux = s.x;
            for (int k = 0; k < l.underline; ++k)
                ux += adv[k];
            int uy = s.y + rf->tm.tmAscent + 1;
            BrushSampler line;
            line.solid = to_pixel(d->s.text);
            RECT u{ux, uy, ux + adv[l.underline], uy + 1};
            if (!pclip || IntersectRect(&u, &u, pclip)) fill_rect(d, u, line, 0xF0);
        }
        y += line_h;
    }
    // Here the result runs from the rectangle's top to the bottom of the text: a 20-pixel line
    // centred in a height of 100 starts at 40 and gives 60.
    if (single && (format & (DT_VCENTER | DT_BOTTOM))) return y - rect->top;
    return y - start_y;
}
