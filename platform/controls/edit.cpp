// The edit control: single and multi-line text with selection, caret, scrolling, the clipboard and undo, the
// password, number, case and read-only styles, a text limit, and the notifications EN_UPDATE and EN_CHANGE
// (in that order, sent synchronously, so a parent may change the text again from inside them), EN_SETFOCUS,
// EN_KILLFOCUS and EN_MAXTEXT.
#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/base/global_memory.h"
#include "platform/controls/control_base.h"
#include "platform/controls/control_colors.h"
#include "platform/controls/edit_hooks.h"
#include "platform/controls/edit_layout.h"
#include "platform/controls/edit_text.h"
#include "platform/devices/sound.h"

namespace {

// edit_proc finds the window's EditState and routes each message to a small handler; the text,
// selection and undo live in its EditText, while `lines` is derived from them by relayout.
// Conversions between positions and pixels read `lines`, so relayout has to follow a change of
// text, font, width or tab stops before they are used; font metrics come first, then the format
// rectangle, then the lines. User edits and EM_REPLACESEL end in changed(), which copies the text
// to the window layer, lays it out, scrolls to the caret and notifies the parent. A notification
// may destroy the control, so code that continues after one checks for that and fetches the state
// again.
constexpr size_t k_default_limit = 32767;

// The starting values for line height and average width are usable numbers, so arithmetic on them
// holds even before WM_CREATE has measured the font.
struct EditState {
    EditText t;
    HFONT font = nullptr;
    int line_height = 13;
    int avg_width = 6;
    int margin_left = 1, margin_right = 1;
    RECT format{0, 0, 0, 0}; // where text goes, client coordinates
    // Set by EM_SETRECT with a rectangle; while it is true, resizing and margins leave `format`
    // alone.
    bool custom_format = false;
    std::vector<EditLine> lines;
    int first_line = 0; // multi-line: the top visible line
    int x_offset = 0;   // pixels scrolled to the left
    // 0 stands for '*' when ES_PASSWORD is set.
    char password = 0;
    bool modified = false;
    bool focus = false;
    // A drag that selects text is under way, and the control holds the mouse capture.
    bool tracking = false;
    std::vector<int> tab_units; // EM_SETTABSTOPS, in quarters of the average character width
    int wheel_rest = 0;         // the mouse wheel's turn short of a notch
    // What `lines` were made from, so that a change of the text breaks only the paragraphs it touched.
    struct LayoutKey {
        bool multiline = false, wrap = false;
        int width = 0;
        HFONT font = nullptr;
        char password = 0;
        std::vector<int> tab_units;
        bool operator==(const LayoutKey&) const = default;
    };
    // The whole text as last laid out, kept for comparison and for finding the paragraphs that
    // changed.
    std::string laid_text;
    LayoutKey laid_key;
    // False until the first layout, so an empty text with default settings does not pass for one
    // already laid out.
    bool laid = false;
    // The lines the last layout changed: `laid_from` on, up to `laid_to` (-1: all the lines after it moved).
    int laid_from = 0, laid_to = -1;
};

EditState* state(HWND h) {
    return control_state<EditState>(h);
}
DWORD style(HWND h) {
    return window_style(h);
}
bool multiline(HWND h) {
    return (style(h) & ES_MULTILINE) != 0;
}
bool auto_h(HWND h) {
    return (style(h) & (ES_AUTOHSCROLL | WS_HSCROLL)) != 0;
}
bool auto_v(HWND h) {
    return (style(h) & (ES_AUTOVSCROLL | WS_VSCROLL)) != 0;
}
bool read_only(HWND h) {
    return (style(h) & ES_READONLY) != 0;
}

void beep() {
    MessageBeep(0);
}

// Sends a notification to the parent unless a procedure in front of the edit's own switches it off. False
// when the control is gone afterwards.
bool notify(HWND h, WORD code) {
    // The message goes to the window itself so that a procedure in front can answer 0 and silence
    // the notification; the edit's own procedure answers TRUE.
    if (!SendMessage(h, EM_PRIVATE_NOTIFYGATE, code, 0)) return IsWindow(h) != FALSE;
    return notify_parent(h, code);
}

// A screen context with the control's font, for measuring.
struct MeasureDC {
    HWND hwnd;
    HDC dc;
    HGDIOBJ old;
    MeasureDC(HWND h, EditState* s) : hwnd(h), dc(GetDC(h)) { old = SelectObject(dc, control_font(s->font)); }
    ~MeasureDC() {
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
    }
};

EditMeasure measure_of(HWND h, EditState* s, HDC dc) {
    EditMeasure m;
    m.dc = dc;
    // A multi-line control shows its text plainly even with ES_PASSWORD set.
    m.password = (style(h) & ES_PASSWORD) && !multiline(h) ? (s->password ? s->password : '*') : 0;
    m.expand_tabs = multiline(h);
    // The units are quarters of the average width: with a width of 6, a stop at 16 is 16 * 6 / 4 =
    // 24 pixels.
    for (int u : s->tab_units)
        m.tab_stops.push_back(u * s->avg_width / 4);
    if (m.tab_stops.size() == 1) {
        // One value: stops every that many units.
        m.tab_step = m.tab_stops[0] > 0 ? m.tab_stops[0] : 32;
        m.tab_stops.clear();
    } else {
        // Otherwise the step is eight average characters, 48 pixels at a width of 6.
        m.tab_step = 8 * s->avg_width;
    }
    return m;
}

// Counts whole lines only: 40 pixels at 13 a line give 3. It is at least 1, so that paging moves
// even in a very low control.
int visible_lines(EditState* s) {
    int h = s->format.bottom - s->format.top;
    int n = s->line_height > 0 ? h / s->line_height : 1;
    return n < 1 ? 1 : n;
}

int format_width(EditState* s) {
    return s->format.right - s->format.left;
}

void update_metrics(HWND h, EditState* s) {
    MeasureDC m(h, s);
    TEXTMETRIC tm{};
    GetTextMetrics(m.dc, &tm);
    // The fallbacks keep height and width above zero, as other code divides by the one and scrolls
    // by the other.
    s->line_height = tm.tmHeight > 0 ? tm.tmHeight : 13;
    LONG ch = 0;
    LONG avg = GdiGetCharDimensions(m.dc, &tm, &ch);
    s->avg_width = avg > 0 ? static_cast<int>(avg) : 6;
}

void update_format_rect(HWND h, EditState* s) {
    if (s->custom_format) return;
    RECT rc;
    GetClientRect(h, &rc);
    s->format = RECT{rc.left + s->margin_left, rc.top, rc.right - s->margin_right, rc.bottom};
    if (!multiline(h)) {
        // A single line sits in the vertical middle.
        int extra = (rc.bottom - rc.top) - s->line_height;
        // In a client area 20 high with lines of 13, 7 pixels are spare and the text starts at 3
        // and ends at 16. When the line is taller than the control, it starts at the top and is
        // cut off below.
        if (extra > 0) s->format.top = rc.top + extra / 2;
        s->format.bottom = s->format.top + s->line_height;
    }
}

void relayout(HWND h, EditState* s) {
    // Lines wrap only in a multi-line control without horizontal scrolling. Everything but the
    // text that decides the breaks belongs in this key; a setting left out would keep old lines in
    // use after it changed.
    EditState::LayoutKey key{multiline(h), multiline(h) && !auto_h(h), format_width(s), s->font, s->password,
                             s->tab_units};
    // Makes a call without a change cheap in measuring, so handlers may call this freely.
    if (s->laid && key == s->laid_key && s->t.text == s->laid_text) return;
    MeasureDC dc(h, s);
    EditMeasure m = measure_of(h, s, dc.dc);
    s->laid_from = 0;
    s->laid_to = -1;
    // Rebreaking in part is right only when nothing but the text differs, because `lines` must
    // still match laid_text under the same key.
    if (s->laid && key.multiline && key == s->laid_key) {
        EditLinesChanged c = edit_rebreak_lines(m, s->laid_text, s->t.text, key.wrap, key.width, &s->lines);
        s->laid_from = c.first;
        // With as many lines as before, those below the change kept their rows and need no
        // drawing. Otherwise laid_to stays -1, and everything from the change down is drawn.
        if (c.old_count == c.new_count) s->laid_to = c.first + c.new_count;
    } else {
        edit_break_lines(m, s->t.text, key.multiline, key.wrap, key.width, &s->lines);
    }
    // Stored only now: the partial rebreak above needs the old text.
    s->laid_text = s->t.text;
    s->laid_key = std::move(key);
    s->laid = true;
}

// x of the line start within the format rectangle (alignment), before scrolling.
int line_indent(HWND h, EditState* s, const EditMeasure& m, const EditLine& line) {
    DWORD align = style(h) & (ES_CENTER | ES_RIGHT);
    if (!align) return 0;
    int w = edit_text_width(m, s->t.text.data() + line.start, line.length);
    int room = format_width(s) - w;
    // Text wider than the control starts at the left edge whatever the alignment, so that its
    // beginning can be reached.
    if (room <= 0) return 0;
    // With 100 pixels of room, centring indents by 50 and right alignment by 100. With both styles
    // set, right wins.
    return (align & ES_RIGHT) && !(align & ES_CENTER) ? room : (align == ES_CENTER ? room / 2 : room);
}

// Client coordinates of a character position.
POINT pos_to_point(HWND h, EditState* s, int pos) {
    // The position must have been laid out. The result may lie outside the client area, for
    // instance above it for a line before first_line.
    MeasureDC dc(h, s);
    EditMeasure m = measure_of(h, s, dc.dc);
    int li = edit_line_of(s->lines, pos);
    const EditLine& line = s->lines[li];
    int x = s->format.left + line_indent(h, s, m, line) + edit_x_of(m, s->t.text, line, pos) - s->x_offset;
    int y = s->format.top + (li - s->first_line) * s->line_height;
    return POINT{x, y};
}

int point_to_pos(HWND h, EditState* s, POINT pt) {
    MeasureDC dc(h, s);
    EditMeasure m = measure_of(h, s, dc.dc);
    int li = s->first_line + (pt.y - s->format.top) / std::max(1, s->line_height);
    // Division rounds towards zero, so a point 5 pixels above the text would count as the first
    // visible line (-5 / 13 = 0). Taking the line before it lets a drag above the control scroll
    // upwards.
    if (pt.y < s->format.top) li = s->first_line - 1;
    // Points below the last line count as being in it, and points above the first as being in the
    // first.
    li = std::clamp(li, 0, static_cast<int>(s->lines.size()) - 1);
    const EditLine& line = s->lines[li];
    // Undoes what pos_to_point adds: the scroll offset comes back in, the alignment indent comes
    // off.
    int x = pt.x - s->format.left + s->x_offset - line_indent(h, s, m, line);
    return edit_pos_from_x(m, s->t.text, line, x);
}

void update_scroll_bars(HWND h, EditState* s) {
    DWORD st = style(h);
    if (st & WS_VSCROLL) {
        // The maximum is the last line's index and the page is the visible lines, so the thumb
        // stops at lines minus page. SIF_DISABLENOSCROLL greys the bar instead of hiding it, which
        // keeps the client width steady.
        SCROLLINFO si{sizeof si,
                      SIF_ALL | SIF_DISABLENOSCROLL,
                      0,
                      static_cast<int>(s->lines.size()) - 1,
                      static_cast<UINT>(visible_lines(s)),
                      s->first_line,
                      0};
        SetScrollInfo(h, SB_VERT, &si, TRUE);
    }
    if (st & WS_HSCROLL) {
        MeasureDC dc(h, s);
        EditMeasure m = measure_of(h, s, dc.dc);
        // The width of the content is that of its widest line, so all lines are measured, not just
        // those in view.
        int widest = 0;
        for (const EditLine& l : s->lines)
            widest = std::max(widest, edit_text_width(m, s->t.text.data() + l.start, l.length));
        // The page is one more than the width because the range counts from 0 to `widest`
        // inclusive: 300 pixels of text in 200 give a last position of 300 - 201 + 1 = 100.
        SCROLLINFO si{sizeof si, SIF_ALL | SIF_DISABLENOSCROLL,          0,
                      widest,    static_cast<UINT>(format_width(s) + 1), s->x_offset,
                      0};
        SetScrollInfo(h, SB_HORZ, &si, TRUE);
    }
}

void place_caret(HWND h, EditState* s) {
    // The system has one caret for the window with the focus; moving it without the focus would
    // move another control's.
    if (!s->focus) return;
    POINT p = pos_to_point(h, s, s->t.caret);
    SetCaretPos(p.x, p.y);
}

// Scrolls so that the caret is in view, without drawing the text again; true when the view moved.
bool bring_caret_into_view(HWND h, EditState* s) {
    // Remembered so that the result can tell the caller whether the whole view has to be drawn
    // again.
    int first_line = s->first_line, x_offset = s->x_offset;
    int li = edit_line_of(s->lines, s->t.caret);
    if (multiline(h)) {
        int vis = visible_lines(s);
        if (li < s->first_line)
            s->first_line = li;
        else if (li >= s->first_line + vis)
            s->first_line = li - vis + 1;
        int max_first = std::max(0, static_cast<int>(s->lines.size()) - vis);
        // Without vertical scrolling the view does not stay below the point where the last lines
        // fill the control.
        if (s->first_line > max_first && !auto_v(h)) s->first_line = max_first;
    }
    if (auto_h(h) || !multiline(h)) {
        MeasureDC dc(h, s);
        EditMeasure m = measure_of(h, s, dc.dc);
        const EditLine& line = s->lines[li];
        // Measured from the left edge of the unscrolled text, so it can be compared with x_offset.
        int x = edit_x_of(m, s->t.text, line, s->t.caret) + line_indent(h, s, m, line);
        int w = format_width(s);
        // Scrolls a quarter of the width further than needed, so the next few characters do not
        // scroll again. With a width of 200, a caret at 250 and no offset, the new offset is 250 -
        // 200 + 1 + 50 = 101, and the caret shows at 149.
        if (x < s->x_offset)
            s->x_offset = std::max(0, x - w / 4);
        else if (x > s->x_offset + w - 1)
            s->x_offset = x - w + 1 + w / 4;
        if (x <= w - 1 && s->x_offset > 0 && x - s->x_offset >= 0) {
            // Text that fits again needs no scrolling.
            int total = edit_text_width(m, s->t.text.data() + line.start, line.length);
            // After a deletion the text may fit again; the offset goes back to 0 instead of
            // leaving the start hidden.
            if (total <= w) s->x_offset = 0;
        }
    }
    update_scroll_bars(h, s);
    place_caret(h, s);
    return s->first_line != first_line || s->x_offset != x_offset;
}

// Scrolls so that the caret is in view and draws the whole text again.
void scroll_to_caret(HWND h, EditState* s) {
    bring_caret_into_view(h, s);
    InvalidateRect(h, nullptr, TRUE);
}

// The rows of the client area that show lines `from` to `to` (-1: to the bottom).
RECT line_rows(HWND h, EditState* s, int from, int to) {
    RECT rc;
    GetClientRect(h, &rc);
    int top = s->format.top + (from - s->first_line) * s->line_height;
    if (top > rc.top) rc.top = top;
    if (to >= 0) rc.bottom = std::min<LONG>(rc.bottom, s->format.top + (to - s->first_line) * s->line_height);
    return rc;
}

// Keeps the window layer's copy of the text in step with the control's own.
void sync_window_text(HWND h, EditState* s) {
    // Called directly and not sent: a sent WM_SETTEXT would arrive in set_text, which would reset
    // the scrolling and call changed() again.
    DefWindowProc(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s->t.text.c_str()));
}

// After the text changed: lay it out, bring the caret into view, then EN_UPDATE, display, EN_CHANGE. The
// parent may change the text again inside either notification; each step looks at the control afresh.
// `no_selection`: no selection was shown before the change and none is now, so that when the view stays where
// it was only the lines the change touched are drawn again.
void changed(HWND h, bool no_selection = false) {
    EditState* s = state(h);
    if (!s) return;
    // Before the notifications, so that whoever reads the window's text from inside them finds the
    // new one.
    sync_window_text(h, s);
    relayout(h, s);
    // Needs the new lines, so it comes after relayout.
    bool moved = bring_caret_into_view(h, s);
    RECT rc;
    // A selection, old or new, may cover lines the change did not touch, and scrolling moves every
    // row; both call for drawing everything.
    if (moved || !no_selection || s->t.sel_start() != s->t.sel_end())
        GetClientRect(h, &rc);
    else
        rc = line_rows(h, s, s->laid_from, s->laid_to);
    InvalidateRect(h, &rc, TRUE);
    if (!notify(h, EN_UPDATE)) return;
    if (!state(h)) return;
    // The handler of EN_UPDATE may have had the control drawn, which would have used up the first
    // invalidation.
    InvalidateRect(h, &rc, TRUE);
    notify(h, EN_CHANGE);
}

// Whether the control scrolls to show more text than fits it.
bool scrolls(HWND h) {
    return multiline(h) ? auto_v(h) : auto_h(h);
}

// True when the text (as now laid out) still fits a control that cannot scroll.
bool fits(HWND h, EditState* s) {
    // A control that scrolls accepts text of any size as far as this test goes; the text limit is
    // applied elsewhere.
    if (scrolls(h)) return true;
    if (!multiline(h)) {
        MeasureDC dc(h, s);
        EditMeasure m = measure_of(h, s, dc.dc);
        return edit_text_width(m, s->t.text.data(), s->t.length()) <= format_width(s);
    }
    // Relies on `lines` being current, so relayout has to come before this call.
    return static_cast<int>(s->lines.size()) <= visible_lines(s);
}

// Inserts text as the user (typing or pasting) or EM_REPLACESEL does; refusals beep and report EN_MAXTEXT.
void insert(HWND h, std::string_view text, bool undoable, bool typed) {
    EditState* s = state(h);
    // Noted now, because the replacement takes the selection away and changed() needs to know
    // whether one was shown.
    bool had_selection = s->t.sel_start() != s->t.sel_end();
    // A control that cannot scroll takes only what it can show: it goes back to where it was.
    std::optional<EditText> before;
    // A full copy, so that going back also restores the selection, the caret and the undo state. A
    // control that scrolls is spared the copy.
    if (!scrolls(h)) before = s->t;
    EditChange c = edit_replace_selection(&s->t, text, undoable, typed);
    if (c.changed) {
        relayout(h, s);
        // Whether the text fits is known only after breaking it into lines, so the change is made
        // first and taken back if need be.
        if (before && !fits(h, s)) {
            s->t = std::move(*before);
            relayout(h, s);
            // Taken back, it counts as a refusal for lack of room: EN_MAXTEXT is sent, but no
            // EN_UPDATE or EN_CHANGE, and `modified` stays as it was.
            c.changed = false;
            c.truncated = true;
        }
    }
    if (c.refused) beep();
    if (c.truncated) {
        beep();
        // Sent before the report of the change. Both can follow one insertion, when only part of
        // the text was taken.
        if (!notify(h, EN_MAXTEXT)) return;
        s = state(h);
        if (!s) return;
    }
    if (c.changed) {
        s->modified = true;
        changed(h, !had_selection);
    }
}

std::string selected_text(EditState* s) {
    return s->t.text.substr(static_cast<size_t>(s->t.sel_start()),
                            static_cast<size_t>(s->t.sel_end() - s->t.sel_start()));
}

void copy(HWND h, EditState* s) {
    // A password never reaches the clipboard, and an empty selection leaves the clipboard's
    // contents alone.
    if ((style(h) & ES_PASSWORD) || s->t.sel_start() == s->t.sel_end()) return;
    std::string text = selected_text(s);
    if (!OpenClipboard(h)) return;
    EmptyClipboard();
    // One byte more for the terminating zero that CF_TEXT requires.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (mem) {
        char* p = static_cast<char*>(GlobalLock(mem));
        std::memcpy(p, text.c_str(), text.size() + 1);
        GlobalUnlock(mem);
        // The clipboard owns the block from here on, so it is not freed in this function.
        SetClipboardData(CF_TEXT, mem);
    }
    CloseClipboard();
}

void paste(HWND h) {
    if (read_only(h)) {
        beep();
        return;
    }
    if (!OpenClipboard(h)) return;
    std::string text;
    HANDLE mem = GetClipboardData(CF_TEXT);
    if (mem) {
        const char* p = static_cast<const char*>(GlobalLock(mem));
        // The search for the end stops at the size of the block, since another program's data may
        // come without a terminating zero.
        if (p) text.assign(p, strnlen(p, GlobalSize(mem)));
        GlobalUnlock(mem);
    }
    // Closed before the text goes in, because insert notifies the parent, which may want to open
    // the clipboard itself.
    CloseClipboard();
    if (!multiline(h)) {
        // A single line takes the text up to its first line break.
        size_t cut = text.find_first_of("\r\n");
        // "ab", a line break and "cd" paste as "ab" into a single line.
        if (cut != std::string::npos) text.resize(cut);
    }
    insert(h, text, true, false);
}

void clear_selection(HWND h, bool undoable) {
    EditState* s = state(h);
    if (read_only(h) || s->t.sel_start() == s->t.sel_end()) return;
    // Deleting is replacing with nothing, so it goes through insert and gets the same undo, layout
    // and notifications.
    insert(h, "", undoable, false);
}

void move_caret(HWND h, EditState* s, int pos, bool extend) {
    pos = std::clamp(pos, 0, s->t.length());
    // The caret never stands between the two characters of a line break: in "a\r\nb" position 2
    // becomes 1.
    if (pos > 0 && pos < s->t.length() && s->t.text[pos - 1] == '\r' && s->t.text[pos] == '\n') --pos;
    s->t.caret = pos;
    // With `extend` the anchor stays, and the selection is what lies between it and the caret.
    if (!extend) s->t.anchor = pos;
    s->t.typing_at = -1;
    scroll_to_caret(h, s);
}

int line_start(EditState* s, int li) {
    return s->lines[li].start;
}
int line_end(EditState* s, int li) {
    return s->lines[li].start + s->lines[li].length;
}

void key_down(HWND h, WPARAM vk) {
    EditState* s = state(h);
    bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    bool multi = multiline(h);
    int caret = s->t.caret;
    int li = edit_line_of(s->lines, caret);
    // Finds the position `delta` lines away at the caret's present x. The x is taken without
    // scrolling, and the indent of the target line comes off, so that it works in centred and
    // right-aligned text too. At the first or last line the target is the line itself.
    auto vertical = [&](int delta) {
        int target = std::clamp(li + delta, 0, static_cast<int>(s->lines.size()) - 1);
        POINT p = pos_to_point(h, s, caret);
        int x = p.x - s->format.left + s->x_offset;
        MeasureDC dc(h, s);
        EditMeasure m = measure_of(h, s, dc.dc);
        return edit_pos_from_x(m, s->t.text, s->lines[target], x - line_indent(h, s, m, s->lines[target]));
    };
    switch (vk) {
    case VK_LEFT:
        // Without Shift, an existing selection collapses to its start instead of moving the caret
        // by one. Otherwise a line break counts as one step: in "a\r\nb" Left goes from 3 to 1.
        if (!shift && s->t.anchor != caret)
            move_caret(h, s, s->t.sel_start(), false);
        else if (ctrl)
            move_caret(h, s, edit_word_start(s->t, caret), shift);
        else
            move_caret(h, s,
                       caret - ((caret >= 2 && s->t.text[caret - 1] == '\n' && s->t.text[caret - 2] == '\r')
                                    ? 2
                                    : 1),
                       shift);
        break;
    case VK_RIGHT:
        // Mirrors Left: a selection collapses to its end, and a line break is crossed in one step
        // of two characters.
        if (!shift && s->t.anchor != caret)
            move_caret(h, s, s->t.sel_end(), false);
        else if (ctrl)
            move_caret(h, s, edit_word_end(s->t, caret), shift);
        else
            move_caret(h, s,
                       caret + ((caret + 1 < s->t.length() && s->t.text[caret] == '\r' &&
                                 s->t.text[caret + 1] == '\n')
                                    ? 2
                                    : 1),
                       shift);
        break;
    case VK_UP:
        // A single line has nowhere to go up or down, so these keys act as Left and Right, with
        // Shift and Ctrl keeping their effect.
        if (!multi) return key_down(h, VK_LEFT);
        move_caret(h, s, vertical(-1), shift);
        break;
    case VK_DOWN:
        if (!multi) return key_down(h, VK_RIGHT);
        move_caret(h, s, vertical(1), shift);
        break;
    case VK_PRIOR:
        if (multi) move_caret(h, s, vertical(-visible_lines(s)), shift);
        break;
    case VK_NEXT:
        if (multi) move_caret(h, s, vertical(visible_lines(s)), shift);
        break;
    case VK_HOME:
        move_caret(h, s, ctrl ? 0 : line_start(s, li), shift);
        break;
    case VK_END:
        move_caret(h, s, ctrl ? s->t.length() : line_end(s, li), shift);
        break;
    case VK_DELETE:
        if (read_only(h)) {
            beep();
            break;
        }
        // Shift+Delete is the older key for cutting, as Ctrl+Insert and Shift+Insert below are for
        // copying and pasting.
        if (shift) {
            copy(h, s);
            clear_selection(h, true);
        } else {
            bool had_selection = s->t.sel_start() != s->t.sel_end();
            // False deletes forwards; Backspace in char_typed passes true.
            EditChange c = edit_delete(&s->t, false);
            if (c.changed) {
                s->modified = true;
                changed(h, !had_selection);
            }
        }
        break;
    case VK_INSERT:
        if (ctrl)
            copy(h, s);
        else if (shift)
            paste(h);
        break;
    default:
        break;
    }
}

void char_typed(HWND h, WPARAM ch) {
    EditState* s = state(h);
    BYTE c = static_cast<BYTE>(ch);
    // Ctrl with a letter arrives as a control character, C being 0x03. These come before the
    // read-only test because copying is allowed there; paste and clear_selection do that test
    // themselves.
    switch (c) {
    case 0x03:
        copy(h, s);
        return; // Ctrl+C
    case 0x16:
        paste(h);
        return; // Ctrl+V
    case 0x18:
        copy(h, s);
        clear_selection(h, true);
        return; // Ctrl+X
    case 0x1A:
        // Sent rather than called, so that a procedure in front of the edit's own sees the undo as
        // well.
        SendMessage(h, WM_UNDO, 0, 0);
        return; // Ctrl+Z
    default:
        break;
    }
    if (read_only(h)) {
        // Beeps only for characters that would have changed the text; Escape, for example, passes
        // silently.
        if (c >= 0x20 || c == '\b' || c == '\r' || c == '\t') beep();
        return;
    }
    if (c == '\b') {
        bool had_selection = s->t.sel_start() != s->t.sel_end();
        EditChange r = edit_delete(&s->t, true);
        if (r.changed) {
            s->modified = true;
            changed(h, !had_selection);
        }
        return;
    }
    if (c == '\r' || c == '\n') {
        // Enter puts in both characters of a line break, the pair that caret movement treats as
        // one. A single line ignores it.
        if (multiline(h)) insert(h, "\r\n", true, true);
        return;
    }
    if (c == '\t') {
        if (multiline(h)) insert(h, "\t", true, true);
        return;
    }
    // The control characters left over, such as Escape, are not text.
    if (c < 0x20) return;
    char one = static_cast<char>(c);
    insert(h, std::string_view(&one, 1), true, true);
}

void paint(HWND h, EditState* s, HDC dc) {
    RECT rc;
    GetClientRect(h, &rc);
    bool enabled = IsWindowEnabled(h) != FALSE;
    // Read-only and disabled controls ask for the colours of static text, so a parent can tell the
    // two looks apart by the message.
    UINT colour_msg = (read_only(h) || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    // A procedure in front of the edit's own may supply the brush; the edit answers 0, and then
    // control_color provides it.
    HBRUSH bg =
        reinterpret_cast<HBRUSH>(SendMessage(h, EM_PRIVATE_COLORS, reinterpret_cast<WPARAM>(dc), colour_msg));
    if (!bg) bg = control_color(h, dc, colour_msg);
    // WM_ERASEBKGND does nothing in this control, so the whole background is filled here.
    FillRect(dc, &rc, bg);
    HGDIOBJ old_font = SelectObject(dc, control_font(s->font));
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    // Read back after the brush was obtained and the grey was set, since either may have chosen
    // the colour; the runs outside the selection return to it.
    COLORREF text_colour = GetTextColor(dc);
    EditMeasure m = measure_of(h, s, dc);
    // The selection is hidden without the focus, unless ES_NOHIDESEL asks for it.
    bool show_sel = (s->focus || (style(h) & ES_NOHIDESEL)) && s->t.sel_start() != s->t.sel_end();
    int ss = s->t.sel_start(), se = s->t.sel_end();
    // Only the sides follow the format rectangle; vertically the whole client area stays open, so
    // a line cut off at the bottom still shows in part.
    IntersectClipRect(dc, s->format.left, rc.top, s->format.right, rc.bottom);
    // Lines outside what is being painted are not measured or drawn; each draws within its own row.
    RECT box;
    GetClipBox(dc, &box);
    // One more than the whole lines, for the part of a line at the bottom.
    int vis = visible_lines(s) + 1;
    SetBkMode(dc, TRANSPARENT);
    for (int i = s->first_line; i < static_cast<int>(s->lines.size()) && i < s->first_line + vis; ++i) {
        const EditLine& line = s->lines[i];
        int y = s->format.top + (i - s->first_line) * s->line_height;
        if (y >= box.bottom) break;
        if (y + s->line_height <= box.top) continue;
        int x0 = s->format.left + line_indent(h, s, m, line) - s->x_offset;
        // Three runs: before, inside and after the selection.
        int cuts[4] = {line.start, std::clamp(ss, line.start, line.start + line.length),
                       std::clamp(se, line.start, line.start + line.length), line.start + line.length};
        for (int r = 0; r < 3; ++r) {
            int a = cuts[r], b = cuts[r + 1];
            // Clamping leaves empty runs where the selection does not reach: a line from 10 to 20
            // with 5 to 13 selected has the cuts 10, 10, 13, 20, so nothing comes before the
            // selection.
            if (b <= a) continue;
            bool sel = show_sel && r == 1;
            // Both edges are measured from the start of the line, not from the run, so that
            // neighbouring runs meet exactly and text does not shift as the selection grows.
            int xa = x0 + edit_x_of(m, s->t.text, line, a), xb = x0 + edit_x_of(m, s->t.text, line, b);
            if (sel) {
                RECT sr{xa, y, xb, y + s->line_height};
                fill_solid(dc, sr, GetSysColor(COLOR_HIGHLIGHT));
                SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            } else {
                SetTextColor(dc, text_colour);
            }
            // Draw tab-free pieces at their measured places.
            int k = a;
            // A tab is not drawn: the piece after it starts at its measured place, and the gap
            // shows the background or the highlight filled above.
            while (k < b) {
                int e = k;
                if (m.expand_tabs) {
                    while (e < b && s->t.text[e] != '\t')
                        ++e;
                } else {
                    e = b;
                }
                if (e > k) {
                    int x = x0 + edit_x_of(m, s->t.text, line, k);
                    if (m.password) {
                        // One mask character for each character, so the positions measured with
                        // the mask still match the text.
                        std::string p(static_cast<size_t>(e - k), m.password);
                        TextOut(dc, x, y, p.data(), e - k);
                    } else {
                        TextOut(dc, x, y, s->t.text.data() + k, e - k);
                    }
                }
                // Steps over the tab that ended the piece, or ends the loop at the end of the run.
                k = e < b ? e + 1 : e;
            }
        }
    }
    SelectObject(dc, old_font);
}

void set_text(HWND h, const char* text) {
    EditState* s = state(h);
    // A null pointer empties the text.
    edit_set_text(&s->t, text ? text : "");
    s->modified = false;
    s->first_line = 0;
    s->x_offset = 0;
    // EN_UPDATE and EN_CHANGE are sent for text set by the program as well. The whole control is
    // drawn, since the old text may have had a selection.
    changed(h);
}

LRESULT get_line(EditState* s, int li, char* buf) {
    if (li < 0 || li >= static_cast<int>(s->lines.size()) || !buf) return 0;
    WORD room;
    // The caller puts the buffer's capacity into its first WORD. It has to be read before the text
    // overwrites it, and by memcpy because a char buffer need not be aligned for a WORD.
    std::memcpy(&room, buf, sizeof room);
    const EditLine& l = s->lines[li];
    int n = std::min<int>(l.length, room);
    std::memcpy(buf, s->t.text.data() + l.start, static_cast<size_t>(n));
    // The terminating zero is written only when there is room: a line of 5 characters in a buffer
    // of 5 gets none, so callers must use the returned length.
    if (n < room) buf[n] = 0;
    return n;
}

void scroll_lines(HWND h, EditState* s, int delta) {
    // Scrolling by hand may go on until the last line stands at the top.
    int max_first = std::max(0, static_cast<int>(s->lines.size()) - 1);
    s->first_line = std::clamp(s->first_line + delta, 0, max_first);
    update_scroll_bars(h, s);
    InvalidateRect(h, nullptr, TRUE);
    // The caret stays at its text position and may leave the view; scrolling does not pull it
    // back.
    place_caret(h, s);
}

LRESULT on_nccreate(HWND h, EditState* s, WPARAM wp, LPARAM lp) {
    const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
    DWORD st = static_cast<DWORD>(cs->style);
    // The text object needs its rules before any text arrives, and WM_NCCREATE comes before
    // WM_CREATE, which sets the first text.
    s->t.multiline = (st & ES_MULTILINE) != 0;
    s->t.upper = (st & ES_UPPERCASE) != 0;
    s->t.lower = (st & ES_LOWERCASE) != 0;
    s->t.number = (st & ES_NUMBER) != 0;
    s->t.limit = k_default_limit;
    if (st & ES_PASSWORD) s->password = '*';
    return DefWindowProc(h, WM_NCCREATE, wp, lp);
}

// Each step uses the one before: the font metrics give the format rectangle its height, its width
// gives the line breaks, and their number gives the scroll bar range. The first text is set
// without set_text, so creating a control sends no EN_UPDATE or EN_CHANGE.
LRESULT on_create(HWND h, EditState* s, LPARAM lp) {
    const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
    update_metrics(h, s);
    update_format_rect(h, s);
    edit_set_text(&s->t, cs->lpszName ? cs->lpszName : "");
    sync_window_text(h, s);
    relayout(h, s);
    update_scroll_bars(h, s);
    return 0;
}

LRESULT on_get_dlg_code(HWND h, LPARAM lp) {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    const MSG* m = reinterpret_cast<const MSG*>(lp);
    if (multiline(h) && m && m->message == WM_KEYDOWN) {
        // Only a multi-line control with ES_WANTRETURN takes Enter from the dialog; in others the
        // key goes to the default button.
        if (m->wParam == VK_RETURN && (style(h) & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
    }
    return code;
}

// After a change of the format rectangle or of what the lines are made from.
LRESULT on_layout_changed(HWND h, EditState* s) {
    // Scrolling to the caret reads `lines`, so the new layout has to come first.
    relayout(h, s);
    scroll_to_caret(h, s);
    return 0;
}

LRESULT on_size(HWND h, EditState* s) {
    update_format_rect(h, s);
    return on_layout_changed(h, s);
}

LRESULT on_set_focus(HWND h, EditState* s) {
    s->focus = true;
    // The caret is as tall as a line of the present font; a change of font makes a new one.
    CreateCaret(h, nullptr, 1, s->line_height);
    place_caret(h, s);
    ShowCaret(h);
    InvalidateRect(h, nullptr, TRUE);
    // Sent last, since the parent may destroy the control from inside it.
    notify(h, EN_SETFOCUS);
    return 0;
}

LRESULT on_kill_focus(HWND h, EditState* s) {
    s->focus = false;
    if (s->tracking) {
        // Cleared before the release, which sends WM_CAPTURECHANGED back to this window at once.
        s->tracking = false;
        ReleaseCapture();
    }
    HideCaret(h);
    // The caret is shared with the other windows of the thread, so the control gives it up along
    // with the focus.
    DestroyCaret();
    InvalidateRect(h, nullptr, TRUE);
    notify(h, EN_KILLFOCUS);
    return 0;
}

LRESULT on_button_down(HWND h, WPARAM wp, LPARAM lp) {
    if (GetFocus() != h) SetFocus(h);
    EditState* s = state(h);
    // Taking the focus makes another control lose it, and the parent's answer may destroy this
    // one.
    if (!s) return 0;
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    // With Shift held the selection grows from the old anchor; otherwise the click starts a new,
    // empty one.
    move_caret(h, s, point_to_pos(h, s, pt), (wp & MK_SHIFT) != 0);
    // Taking the focus may have brought a box (the field left checks what it holds) whose loop took the
    // button's release: the selection follows the mouse only while the button is still held.
    if (!(GetKeyState(VK_LBUTTON) & 0x8000)) return 0;
    s->tracking = true;
    SetCapture(h);
    return 0;
}

LRESULT on_mouse_move(HWND h, EditState* s, LPARAM lp) {
    if (s->tracking) {
        POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        // Moving the caret scrolls to it, so dragging past an edge also scrolls the text.
        move_caret(h, s, point_to_pos(h, s, pt), true);
    }
    return 0;
}

LRESULT on_button_up(EditState* s) {
    if (s->tracking) {
        s->tracking = false;
        ReleaseCapture();
    }
    return 0;
}

LRESULT on_capture_changed(EditState* s) {
    // The drag ends when another window takes the capture; otherwise later mouse moves would go on
    // selecting with no button held.
    s->tracking = false;
    return 0;
}

// A double click selects the word under the mouse.
LRESULT on_double_click(HWND h, EditState* s, LPARAM lp) {
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    int pos = point_to_pos(h, s, pt);
    // Looks back from one character further on, so that a double click on the first letter of a
    // word finds that word and not the one before.
    int a = edit_word_start(s->t, pos < s->t.length() ? pos + 1 : pos);
    int b = edit_word_end(s->t, pos);
    s->t.anchor = a;
    // Extends from the anchor just set, so the word is selected with the caret at its end.
    move_caret(h, s, b, true);
    return 0;
}

LRESULT on_mouse_wheel(HWND h, EditState* s, WPARAM wp, LPARAM lp) {
    // Only a multi-line control scrolls; a single line leaves the wheel to its parent.
    if (!multiline(h)) return DefWindowProc(h, WM_MOUSEWHEEL, wp, lp);
    scroll_lines(h, s, wheel_lines(wp, &s->wheel_rest));
    return 0;
}

LRESULT on_scroll(HWND h, EditState* s, UINT msg, WPARAM wp) {
    bool vert = msg == WM_VSCROLL;
    int cur = vert ? s->first_line : s->x_offset;
    int target = cur;
    if (!scroll_target(wp,
                       {cur, vert ? 1 : s->avg_width, vert ? visible_lines(s) : format_width(s),
                        vert ? static_cast<int>(s->lines.size()) : cur},
                       &target))
        return 0;
    if (vert) {
        // Passed on as a difference, because scroll_lines does the clamping and moves the bar and
        // the caret.
        scroll_lines(h, s, target - cur);
        notify(h, EN_VSCROLL);
    } else {
        s->x_offset = std::max(0, target);
        update_scroll_bars(h, s);
        InvalidateRect(h, nullptr, TRUE);
        place_caret(h, s);
        notify(h, EN_HSCROLL);
    }
    return 0;
}

// In a read-only control this only copies, since clear_selection does nothing there.
LRESULT on_cut(HWND h, EditState* s) {
    copy(h, s);
    clear_selection(h, true);
    return 0;
}

LRESULT on_undo(HWND h, EditState* s) {
    // FALSE when there is nothing to undo; no notification is sent then.
    if (!edit_undo(&s->t)) return FALSE;
    s->modified = true;
    changed(h);
    return TRUE;
}

LRESULT on_get_sel(EditState* s, WPARAM wp, LPARAM lp) {
    DWORD a = static_cast<DWORD>(s->t.sel_start()), b = static_cast<DWORD>(s->t.sel_end());
    if (wp) *reinterpret_cast<DWORD*>(wp) = a;
    if (lp) *reinterpret_cast<DWORD*>(lp) = b;
    // Two 16-bit halves cannot hold a position above 65535, so the result is then -1; the values
    // written through the pointers are complete either way.
    return (a > 0xFFFF || b > 0xFFFF) ? -1 : MAKELONG(static_cast<WORD>(a), static_cast<WORD>(b));
}

// Does not scroll: a caller that wants the selection in view sends EM_SCROLLCARET afterwards.
LRESULT on_set_sel(HWND h, EditState* s, WPARAM wp, LPARAM lp) {
    edit_set_selection(&s->t, static_cast<int>(wp), static_cast<int>(lp));
    InvalidateRect(h, nullptr, TRUE);
    place_caret(h, s);
    return 0;
}

LRESULT on_replace_sel(HWND h, EditState* s, WPARAM wp, LPARAM lp) {
    const char* text = reinterpret_cast<LPCSTR>(lp);
    // A replacement that cannot be undone also empties the undo buffer, whose record refers to the
    // text as it was before.
    if (!wp) edit_empty_undo(&s->t);
    insert(h, text ? text : "", wp != 0, false);
    return 0;
}

LRESULT on_limit_text(HWND h, EditState* s, WPARAM wp) {
    // 0 asks for the largest limit, which differs between the two kinds of control. Only the
    // number is stored; text already longer stays whole.
    s->t.limit = wp ? static_cast<size_t>(wp) : (multiline(h) ? 0xFFFFFFFFu : 0x7FFFFFFEu);
    return 0;
}

LRESULT on_set_modify(EditState* s, WPARAM wp) {
    s->modified = wp != 0;
    return 0;
}

LRESULT on_line_index(EditState* s, WPARAM wp) {
    int li = static_cast<int>(wp);
    // -1 asks for the line with the caret; an index past the last line returns -1.
    if (li == -1) li = edit_line_of(s->lines, s->t.caret);
    if (li < 0 || li >= static_cast<int>(s->lines.size())) return -1;
    return s->lines[li].start;
}

LRESULT on_line_length(EditState* s, WPARAM wp) {
    int pos = static_cast<int>(wp);
    if (pos == -1) {
        // The characters of the selection's lines that are not selected.
        int a = edit_line_of(s->lines, s->t.sel_start()), b = edit_line_of(s->lines, s->t.sel_end());
        // With 12 to 15 selected in a line from 10 to 20, 2 characters before and 5 after it are
        // left, so the result is 7.
        return (s->t.sel_start() - s->lines[a].start) + (line_end(s, b) - s->t.sel_end());
    }
    if (pos < 0 || pos > s->t.length()) return 0;
    return s->lines[edit_line_of(s->lines, pos)].length;
}

LRESULT on_line_from_char(EditState* s, WPARAM wp) {
    int pos = static_cast<int>(wp);
    if (pos == -1) pos = s->t.caret;
    return edit_line_of(s->lines, std::clamp(pos, 0, s->t.length()));
}

LRESULT on_get_first_visible_line(HWND h, EditState* s) {
    // A single line has no lines to count, so it returns the first visible character instead,
    // found at the left edge of the text.
    if (multiline(h)) return s->first_line;
    POINT pt{s->format.left, s->format.top};
    return point_to_pos(h, s, pt);
}

LRESULT on_line_scroll(HWND h, EditState* s, WPARAM wp, LPARAM lp) {
    if (!multiline(h)) return FALSE;
    scroll_lines(h, s, static_cast<int>(lp));
    if (wp && auto_h(h)) {
        // Horizontal scrolling is counted in average characters: 3 at a width of 6 move the text
        // by 18 pixels.
        s->x_offset = std::max(0, s->x_offset + static_cast<int>(wp) * s->avg_width);
        InvalidateRect(h, nullptr, TRUE);
    }
    return TRUE;
}

LRESULT on_scroll_by(HWND h, EditState* s, WPARAM wp) {
    if (!multiline(h)) return FALSE;
    int before = s->first_line;
    switch (wp) {
    case SB_LINEUP:
        scroll_lines(h, s, -1);
        break;
    case SB_LINEDOWN:
        scroll_lines(h, s, 1);
        break;
    case SB_PAGEUP:
        scroll_lines(h, s, -visible_lines(s));
        break;
    case SB_PAGEDOWN:
        scroll_lines(h, s, visible_lines(s));
        break;
    default:
        return FALSE;
    }
    return MAKELONG(static_cast<WORD>(s->first_line - before), TRUE);
}

LRESULT on_set_read_only(HWND h, WPARAM wp) {
    DWORD st = style(h);
    // The style bit is the only record of being read-only, and read_only() reads it afresh, so
    // nothing else needs updating.
    SetWindowLong(h, GWL_STYLE, static_cast<LONG>(wp ? (st | ES_READONLY) : (st & ~ES_READONLY)));
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

LRESULT on_set_password_char(HWND h, EditState* s, WPARAM wp) {
    DWORD st = style(h);
    if (multiline(h)) return 0;
    s->password = static_cast<char>(wp);
    // The style follows the character: 0 drops ES_PASSWORD and shows the text. The mask changes
    // the widths, so the lines are measured again.
    SetWindowLong(h, GWL_STYLE, static_cast<LONG>(wp ? (st | ES_PASSWORD) : (st & ~ES_PASSWORD)));
    return on_layout_changed(h, s);
}

LRESULT on_get_password_char(HWND h, EditState* s) {
    return (style(h) & ES_PASSWORD) ? static_cast<BYTE>(s->password ? s->password : '*') : 0;
}

LRESULT on_get_rect(EditState* s, LPARAM lp) {
    if (lp) *reinterpret_cast<RECT*>(lp) = s->format;
    return 0;
}

LRESULT on_set_rect(HWND h, EditState* s, LPARAM lp) {
    if (lp) {
        s->format = *reinterpret_cast<const RECT*>(lp);
        s->custom_format = true;
    } else {
        s->custom_format = false;
        // A null rectangle returns to the one worked out from the client area and the margins.
        update_format_rect(h, s);
    }
    return on_layout_changed(h, s);
}

LRESULT on_set_margins(HWND h, EditState* s, WPARAM wp, LPARAM lp) {
    // Only the sides flagged in wp change. With a rectangle set by the program the margins are
    // stored but do not move the text.
    if (wp & EC_LEFTMARGIN) s->margin_left = LOWORD(lp);
    if (wp & EC_RIGHTMARGIN) s->margin_right = HIWORD(lp);
    update_format_rect(h, s);
    return on_layout_changed(h, s);
}

LRESULT on_pos_from_char(HWND h, EditState* s, WPARAM wp) {
    int pos = static_cast<int>(wp);
    if (pos < 0 || pos > s->t.length()) return -1;
    POINT p = pos_to_point(h, s, pos);
    // Coordinates may be negative for text scrolled out of view, so a caller has to read each half
    // as a signed 16-bit number.
    return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

LRESULT on_char_from_pos(HWND h, EditState* s, LPARAM lp) {
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    int pos = point_to_pos(h, s, pt);
    // The position is in the low word and its line in the high word, each cut to 16 bits.
    return MAKELONG(static_cast<WORD>(pos), static_cast<WORD>(edit_line_of(s->lines, pos)));
}

LRESULT on_set_tab_stops(HWND h, EditState* s, WPARAM wp, LPARAM lp) {
    s->tab_units.clear();
    const int* stops = reinterpret_cast<const int*>(lp);
    // The new stops replace the old ones entirely; a null pointer or a count of 0 returns to the
    // default spacing.
    for (WPARAM i = 0; stops && i < wp; ++i)
        s->tab_units.push_back(stops[i]);
    relayout(h, s);
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

// The EM_ messages (and the private ones of the edit's hooks); anything else goes to DefWindowProc.
LRESULT on_edit_message(HWND h, EditState* s, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case EM_UNDO:
        return on_undo(h, s);
    case EM_CANUNDO:
        return s->t.can_undo ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        edit_empty_undo(&s->t);
        return 0;
    case EM_GETSEL:
        return on_get_sel(s, wp, lp);
    case EM_SETSEL:
        return on_set_sel(h, s, wp, lp);
    case EM_REPLACESEL:
        return on_replace_sel(h, s, wp, lp);
    case EM_SCROLLCARET:
        scroll_to_caret(h, s);
        return TRUE;
    case EM_LIMITTEXT:
        return on_limit_text(h, s, wp);
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(s->t.limit);
    case EM_GETMODIFY:
        return s->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        return on_set_modify(s, wp);
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(s->lines.size());
    case EM_LINEINDEX:
        return on_line_index(s, wp);
    case EM_LINELENGTH:
        return on_line_length(s, wp);
    case EM_LINEFROMCHAR:
        return on_line_from_char(s, wp);
    case EM_GETLINE:
        // A single line ignores the index asked for and returns its only line.
        return get_line(s, multiline(h) ? static_cast<int>(wp) : 0, reinterpret_cast<char*>(lp));
    case EM_GETFIRSTVISIBLELINE:
        return on_get_first_visible_line(h, s);
    case EM_LINESCROLL:
        return on_line_scroll(h, s, wp, lp);
    case EM_SCROLL:
        return on_scroll_by(h, s, wp);
    case EM_SETREADONLY:
        return on_set_read_only(h, wp);
    case EM_SETPASSWORDCHAR:
        return on_set_password_char(h, s, wp);
    case EM_GETPASSWORDCHAR:
        return on_get_password_char(h, s);
    case EM_GETRECT:
        return on_get_rect(s, lp);
    case EM_SETRECT:
    case EM_SETRECTNP:
        return on_set_rect(h, s, lp);
    case EM_SETMARGINS:
        return on_set_margins(h, s, wp, lp);
    case EM_GETMARGINS:
        return MAKELONG(static_cast<WORD>(s->margin_left), static_cast<WORD>(s->margin_right));
    case EM_POSFROMCHAR:
        return on_pos_from_char(h, s, wp);
    case EM_CHARFROMPOS:
        return on_char_from_pos(h, s, lp);
    // The edit's own answers to its two hooks: notifications are allowed, and no brush is offered.
    // A procedure in front changes either by answering first.
    case EM_PRIVATE_NOTIFYGATE:
        return TRUE;
    case EM_PRIVATE_COLORS:
        return 0;
    case EM_SETTABSTOPS:
        return on_set_tab_stops(h, s, wp, lp);
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

LRESULT edit_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    EditState* s = control_state_for<EditState>(h, msg);
    if (!s) return DefWindowProc(h, msg, wp, lp);
    switch (msg) {
    case WM_NCCREATE:
        return on_nccreate(h, s, wp, lp);
    case WM_CREATE:
        return on_create(h, s, lp);
    case WM_GETDLGCODE:
        return on_get_dlg_code(h, lp);
    case WM_SETFONT:
    case WM_GETFONT:
        // The same chain as at creation, from metrics to lines, because the new font changes them
        // all. A caret keeps the height it was created with, so a focused control makes a new one.
        return answer_font_message(msg, wp, lp, s, [&](bool) {
            update_metrics(h, s);
            update_format_rect(h, s);
            relayout(h, s);
            scroll_to_caret(h, s);
            if (s->focus) {
                CreateCaret(h, nullptr, 1, s->line_height);
                place_caret(h, s);
                ShowCaret(h);
            }
        });
    case WM_SIZE:
        return on_size(h, s);
    case WM_SETTEXT:
        set_text(h, reinterpret_cast<LPCSTR>(lp));
        return TRUE;
    case WM_GETTEXT:
        return answer_get_text(s->t.text, wp, lp);
    case WM_GETTEXTLENGTH:
        return s->t.length();
    case WM_ENABLE:
        // The enabled state decides both the background and the text colour, so a change needs a
        // full drawing.
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        // Claims the erasing as done: paint fills the background itself, and filling twice would
        // flicker.
        return 1;
    case WM_PAINT:
        return paint_control(h, s, paint);
    case WM_SETFOCUS:
        return on_set_focus(h, s);
    case WM_KILLFOCUS:
        return on_kill_focus(h, s);
    case WM_LBUTTONDOWN:
        return on_button_down(h, wp, lp);
    case WM_MOUSEMOVE:
        return on_mouse_move(h, s, lp);
    case WM_LBUTTONUP:
        return on_button_up(s);
    case WM_CAPTURECHANGED:
        return on_capture_changed(s);
    case WM_LBUTTONDBLCLK:
        return on_double_click(h, s, lp);
    case WM_KEYDOWN:
        key_down(h, wp);
        return 0;
    case WM_CHAR:
        char_typed(h, wp);
        return 0;
    case WM_MOUSEWHEEL:
        return on_mouse_wheel(h, s, wp, lp);
    case WM_VSCROLL:
    case WM_HSCROLL:
        return on_scroll(h, s, msg, wp);
    case WM_CUT:
        return on_cut(h, s);
    case WM_COPY:
        copy(h, s);
        return 0;
    case WM_PASTE:
        paste(h);
        return 0;
    case WM_CLEAR:
        clear_selection(h, true);
        return 0;
    case WM_UNDO:
        return on_undo(h, s);
    default:
        return on_edit_message(h, s, msg, wp, lp);
    }
}

} // namespace

void register_edit_class() {
    // CS_DBLCLKS is needed for the class to receive WM_LBUTTONDBLCLK, on which selecting a word
    // depends.
    register_control_class(WC_EDIT, edit_proc, CS_DBLCLKS, IDC_IBEAM);
}
