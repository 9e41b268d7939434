#include "platform/controls/edit_layout.h"

namespace {

int plain_width(const EditMeasure& m, const char* s, int n) {
    if (n <= 0) return 0;
    SIZE sz{0, 0};
    if (m.password) {
        std::string p(static_cast<size_t>(n), m.password);
        GetTextExtentPoint32(m.dc, p.data(), n, &sz);
    } else {
        GetTextExtentPoint32(m.dc, s, n, &sz);
    }
    return sz.cx;
}

int next_tab(const EditMeasure& m, int x) {
    for (int t : m.tab_stops)
        if (t > x) return t;
    int step = m.tab_step > 0 ? m.tab_step : 32;
    int base = m.tab_stops.empty() ? 0 : m.tab_stops.back();
    if (x < base) return base;
    return base + ((x - base) / step + 1) * step;
}

} // namespace

int edit_text_width(const EditMeasure& m, const char* s, int n, int x0) {
    if (!m.expand_tabs || m.password) return plain_width(m, s, n);
    int x = x0;
    int run = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] == '\t') {
            x += plain_width(m, s + run, i - run);
            x = next_tab(m, x);
            run = i + 1;
        }
    }
    x += plain_width(m, s + run, n - run);
    return x - x0;
}

void edit_break_lines(const EditMeasure& m, const std::string& text, bool multiline, bool wrap, int width,
                      std::vector<EditLine>* lines) {
    lines->clear();
    int n = static_cast<int>(text.size());
    if (!multiline) {
        lines->push_back({0, n});
        return;
    }
    int pos = 0;
    for (;;) {
        // The paragraph up to the next hard break.
        size_t brk = text.find("\r\n", static_cast<size_t>(pos));
        int end = brk == std::string::npos ? n : static_cast<int>(brk);
        int start = pos;
        if (!wrap || width <= 0) {
            lines->push_back({start, end - start});
        } else {
            while (true) {
                int len = end - start;
                if (edit_text_width(m, text.data() + start, len) <= width) {
                    lines->push_back({start, len});
                    break;
                }
                // The most characters that fit, at least one.
                int fit = 1;
                while (fit < len && edit_text_width(m, text.data() + start, fit + 1) <= width)
                    ++fit;
                // Break after the last blank within what fits, keeping the blanks on this line.
                int cut = fit;
                int k = fit;
                while (k > 0 && text[start + k] != ' ' && text[start + k] != '\t')
                    --k;
                if (k > 0) {
                    cut = k;
                    while (start + cut < end && (text[start + cut] == ' ' || text[start + cut] == '\t'))
                        ++cut;
                }
                lines->push_back({start, cut});
                start += cut;
                if (start >= end) {
                    // Only blanks were left: the next line is empty unless the paragraph ends here.
                    break;
                }
            }
        }
        if (brk == std::string::npos) break;
        pos = end + 2;
    }
    if (lines->empty()) lines->push_back({0, 0});
}

int edit_line_of(const std::vector<EditLine>& lines, int pos) {
    int n = static_cast<int>(lines.size());
    for (int i = n - 1; i >= 0; --i)
        if (pos >= lines[i].start) return i;
    return 0;
}

int edit_x_of(const EditMeasure& m, const std::string& text, const EditLine& line, int pos) {
    int k = pos - line.start;
    if (k <= 0) return 0;
    if (k > line.length) k = line.length;
    return edit_text_width(m, text.data() + line.start, k);
}

int edit_pos_from_x(const EditMeasure& m, const std::string& text, const EditLine& line, int x) {
    if (x <= 0) return line.start;
    int prev = 0;
    for (int k = 1; k <= line.length; ++k) {
        int w = edit_text_width(m, text.data() + line.start, k);
        if (w >= x) return line.start + ((x - prev) < (w - x) ? k - 1 : k);
        prev = w;
    }
    return line.start + line.length;
}
