#include "platform/controls/edit_layout.h"

#include <algorithm>
#include <cstring>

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

namespace {

// How many characters two texts share at their starts (`forward`) or at their ends, of the first `n`:
// compared in blocks first, since a change in a long text leaves most of it alike.
size_t common_run(const char* a, const char* b, size_t n, bool forward) {
    constexpr size_t k_block = 256;
    size_t i = 0;
    if (forward) {
        while (i + k_block <= n && std::memcmp(a + i, b + i, k_block) == 0)
            i += k_block;
        while (i < n && a[i] == b[i])
            ++i;
    } else {
        while (i + k_block <= n && std::memcmp(a - i - k_block, b - i - k_block, k_block) == 0)
            i += k_block;
        while (i < n && a[-1 - static_cast<std::ptrdiff_t>(i)] == b[-1 - static_cast<std::ptrdiff_t>(i)])
            ++i;
    }
    return i;
}

// The most characters of the `len` at `s` that fit `width`, at least one: widths grow with the count, so the
// count is found by doubling and then halving, measuring a few prefixes instead of every one.
int fitting_count(const EditMeasure& m, const char* s, int len, int width) {
    int lo = 1, hi = 2; // lo fits (or is the one character that must go); hi is the next guess
    while (hi <= len && edit_text_width(m, s, hi) <= width) {
        lo = hi;
        hi *= 2;
    }
    if (hi > len) {
        if (edit_text_width(m, s, len) <= width) return len;
        hi = len;
    }
    while (hi - lo > 1) {
        int mid = lo + (hi - lo) / 2;
        if (edit_text_width(m, s, mid) <= width)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

// Breaks one paragraph, `start` to `end` (no hard break inside), into lines.
void break_paragraph(const EditMeasure& m, const std::string& text, int start, int end, bool wrap, int width,
                     std::vector<EditLine>* lines) {
    if (!wrap || width <= 0) {
        lines->push_back({start, end - start});
        return;
    }
    while (true) {
        int len = end - start;
        int fit = len > 0 ? fitting_count(m, text.data() + start, len, width) : 0;
        if (fit >= len) {
            lines->push_back({start, len});
            return;
        }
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
        // Only blanks were left: the next line is empty unless the paragraph ends here.
        if (start >= end) return;
    }
}

// Appends the lines of `text` from `from`, a paragraph's start, to `to`, the end of the text or the start of
// a hard break.
void break_range(const EditMeasure& m, const std::string& text, int from, int to, bool wrap, int width,
                 std::vector<EditLine>* lines) {
    int pos = from;
    for (;;) {
        size_t brk = text.find("\r\n", static_cast<size_t>(pos));
        bool last = brk == std::string::npos || static_cast<int>(brk) >= to;
        int end = last ? to : static_cast<int>(brk);
        break_paragraph(m, text, pos, end, wrap, width, lines);
        if (last) return;
        pos = end + 2;
    }
}

} // namespace

void edit_break_lines(const EditMeasure& m, const std::string& text, bool multiline, bool wrap, int width,
                      std::vector<EditLine>* lines) {
    lines->clear();
    int n = static_cast<int>(text.size());
    if (!multiline)
        lines->push_back({0, n});
    else
        break_range(m, text, 0, n, wrap, width, lines);
    if (lines->empty()) lines->push_back({0, 0});
}

EditLinesChanged edit_rebreak_lines(const EditMeasure& m, const std::string& old_text,
                                    const std::string& text, bool wrap, int width,
                                    std::vector<EditLine>* lines) {
    size_t old_n = old_text.size(), n = text.size();
    size_t common = std::min(old_n, n);
    size_t a = common_run(text.data(), old_text.data(), common, true);
    if (a == common && old_n == n) return {};
    size_t tail = common_run(text.data() + n, old_text.data() + old_n, common - a, false);
    // The paragraphs the change touched: from the start of the one holding its first character to the hard
    // break after its end that both texts share.
    size_t brk_before = a >= 2 ? text.rfind("\r\n", a - 2) : std::string::npos;
    int p0 = brk_before == std::string::npos ? 0 : static_cast<int>(brk_before) + 2;
    size_t brk_after = text.find("\r\n", n - tail);
    int p1 = brk_after == std::string::npos ? static_cast<int>(n) : static_cast<int>(brk_after);
    int delta = static_cast<int>(n) - static_cast<int>(old_n);
    auto first_from = [&](int pos) {
        return std::lower_bound(lines->begin(), lines->end(), pos,
                                [](const EditLine& l, int p) { return l.start < p; });
    };
    auto keep_before = first_from(p0);
    auto keep_after = brk_after == std::string::npos ? lines->end() : first_from(p1 - delta + 2);
    std::vector<EditLine> middle;
    break_range(m, text, p0, p1, wrap, width, &middle);
    // Lines broken again that came out as they were: at the front those that end before the first changed
    // character, at the back those that lie in the text after the change.
    EditLinesChanged change{static_cast<int>(keep_before - lines->begin()),
                            static_cast<int>(keep_after - keep_before), static_cast<int>(middle.size())};
    auto same = [](const EditLine& x, const EditLine& y, int shift) {
        return x.start == y.start + shift && x.length == y.length;
    };
    int front = 0;
    while (front < change.new_count && front < change.old_count &&
           same(middle[front], keep_before[front], 0) &&
           middle[front].start + middle[front].length <= static_cast<int>(a))
        ++front;
    int back = 0;
    while (back < change.new_count - front && back < change.old_count - front &&
           same(middle[change.new_count - 1 - back], keep_after[-1 - back], delta) &&
           middle[change.new_count - 1 - back].start >= static_cast<int>(n - tail))
        ++back;
    for (auto it = keep_after; it != lines->end(); ++it)
        it->start += delta;
    change.first += front;
    change.old_count -= front + back;
    change.new_count -= front + back;
    auto at = lines->erase(keep_before, keep_after);
    lines->insert(at, middle.begin(), middle.end());
    return change;
}

int edit_line_of(const std::vector<EditLine>& lines, int pos) {
    // The last line that starts at or before `pos`.
    auto it = std::upper_bound(lines.begin(), lines.end(), pos,
                               [](int p, const EditLine& l) { return p < l.start; });
    return it == lines.begin() ? 0 : static_cast<int>(it - lines.begin()) - 1;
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
