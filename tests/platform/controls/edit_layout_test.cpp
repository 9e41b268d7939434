/*
 * Applies 400 random edits in each wrap mode to one growing text and checks incremental line
 * breaking against breaking from scratch. Each step feeds the lines left by the step before into
 * edit_rebreak_lines, so an error would carry forward. The reported change range is then used to
 * pair every kept line with its old counterpart.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/controls/edit_layout.h"
#include "tests/support/dialog_harness.h"

namespace {

std::string dump(const std::vector<EditLine>& lines) {
    std::string out;
    for (const EditLine& l : lines)
        out += std::to_string(l.start) + "+" + std::to_string(l.length) + " ";
    return out;
}

} // namespace

// Breaking again only what a change touched gives the lines a full break gives, for random edits of every
// kind: typing, blanks, tabs, hard breaks added and removed, spans deleted and pasted. The lines it reports
// as kept show the same text as before (the control redraws only the others).
TEST(EditLayout, ChangesBreakAgainAsAFullBreakWould) {
    DialogDesktop desk;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    EditMeasure m;
    m.dc = dc;
    m.expand_tabs = true;
    // The fixed seed repeats the same edits on every run; the second wrap mode continues the
    // sequence rather than restarting it.
    std::mt19937 rng(7);
    const std::string pieces[] = {"a",     "word ", " ", "\t", "\r\n", "\r\n\r\n", "longwordwithoutblanks",
                                  "x y z "};
    for (bool wrap : {true, false}) {
        SCOPED_TRACE(wrap ? "wrapping" : "not wrapping");
        std::string text;
        for (int i = 0; i < 60; ++i)
            text += pieces[rng() % std::size(pieces)];
        std::vector<EditLine> lines;
        edit_break_lines(m, text, true, wrap, 90, &lines);
        for (int step = 0; step < 400; ++step) {
            std::string before = text;
            // The extra one lets an edit land at the very end, where erase and replace accept the
            // position and clip their count.
            size_t at = rng() % (text.size() + 1);
            switch (rng() % 3) {
            case 0:
                text.insert(at, pieces[rng() % std::size(pieces)]);
                break;
            case 1:
                text.erase(at, rng() % 6);
                break;
            default:
                text.replace(at, rng() % 4, pieces[rng() % std::size(pieces)]);
                break;
            }
            std::vector<EditLine> old_lines = lines;
            EditLinesChanged c = edit_rebreak_lines(m, before, text, wrap, 90, &lines);
            std::vector<EditLine> full;
            edit_break_lines(m, text, true, wrap, 90, &full);
            ASSERT_EQ(dump(lines), dump(full)) << "step " << step;
            // Lines outside the changed range must balance: 10 lines with 2 replaced by 3 become
            // 11, and 11 - 3 equals 10 - 2.
            ASSERT_EQ(lines.size() - c.new_count, old_lines.size() - c.old_count) << "step " << step;
            auto shown = [](const std::string& t, const EditLine& l) {
                return std::to_string(l.length) + ":" + t.substr(static_cast<size_t>(l.start), l.length);
            };
            for (size_t i = 0; i < lines.size(); ++i) {
                if (static_cast<int>(i) >= c.first && static_cast<int>(i) < c.first + c.new_count) continue;
                size_t was = static_cast<int>(i) < c.first ? i : i - c.new_count + c.old_count;
                ASSERT_EQ(shown(text, lines[i]), shown(before, old_lines[was]))
                    << "step " << step << " line " << i;
            }
        }
    }
    SelectObject(dc, old);
    DeleteDC(dc);
}
