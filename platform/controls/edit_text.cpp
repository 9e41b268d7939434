/*
 * Applies edits to an EditText and keeps its selection, limit and single undo state consistent.
 * Text coming in passes through the case conversion first, then the digit filter and the limit
 * where they apply, and only then is the old state saved and the text altered. Typing_at links
 * successive typed insertions into one undo step; deleting, undoing or setting the text breaks
 * that link.
 */
#include "platform/controls/edit_text.h"

#include "platform/base/codepage.h"

namespace {

int clamp_pos(const EditText& e, int pos) {
    if (pos < 0 || pos > e.length()) return e.length();
    // Never stand between the two characters of a line break.
    if (pos > 0 && pos < e.length() && e.text[pos - 1] == '\r' && e.text[pos] == '\n') --pos;
    return pos;
}

std::string convert_case(const EditText& e, std::string_view text) {
    std::string s(text);
    if (e.upper) return ansi_upper(s);
    if (e.lower) return ansi_lower(s);
    return s;
}

void save_undo(EditText* e) {
    e->undo_text = e->text;
    e->undo_anchor = e->anchor;
    e->undo_caret = e->caret;
    e->can_undo = true;
}

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

void edit_set_selection(EditText* e, int start, int end) {
    if (start < 0) {
        e->anchor = e->caret;
        return;
    }
    e->anchor = clamp_pos(*e, start);
    e->caret = clamp_pos(*e, end);
    e->typing_at = -1;
}

EditChange edit_set_text(EditText* e, std::string_view text) {
    std::string s = convert_case(*e, text);
    EditChange r;
    r.changed = s != e->text;
    e->text = std::move(s);
    e->anchor = e->caret = 0;
    edit_empty_undo(e);
    return r;
}

EditChange edit_replace_selection(EditText* e, std::string_view text, bool undoable, bool typed) {
    EditChange r;
    std::string s = convert_case(*e, text);
    if (typed && e->number) {
        for (char c : s)
            if (c < '0' || c > '9') {
                r.refused = true;
                return r;
            }
    }
    int start = e->sel_start(), end = e->sel_end();
    size_t remaining = e->text.size() - static_cast<size_t>(end - start);
    if (e->limit && remaining + s.size() > e->limit) {
        // Text set by edit_set_text may already exceed the limit, so the unsigned subtraction is
        // guarded against wrapping.
        size_t room = e->limit > remaining ? e->limit - remaining : 0;
        // Do not split a line break.
        if (room > 0 && room < s.size() && s[room - 1] == '\r' && s[room] == '\n') --room;
        s.resize(room);
        r.truncated = true;
        // With a selection, an insertion cut to nothing still goes on and removes the selected
        // text.
        if (s.empty() && start == end) return r;
    }
    if (s.empty() && start == end) return r;
    // Typing "a" at 5 saves the state and sets typing_at to 6; "b" typed at 6 then saves nothing,
    // so one undo removes both.
    bool continue_typing = typed && e->typing_at == start && start == end && e->can_undo;
    if (undoable && !continue_typing) save_undo(e);
    e->text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), s);
    e->anchor = e->caret = start + static_cast<int>(s.size());
    e->typing_at = typed ? e->caret : -1;
    r.changed = true;
    return r;
}

EditChange edit_delete(EditText* e, bool backward) {
    EditChange r;
    int start = e->sel_start(), end = e->sel_end();
    if (start == end) {
        if (backward) {
            if (start == 0) return r;
            // In "a\r\n" with the caret at 3, start becomes 1 and both characters of the break go.
            start -= (start >= 2 && e->text[start - 2] == '\r' && e->text[start - 1] == '\n') ? 2 : 1;
        } else {
            if (end >= e->length()) return r;
            end += (end + 1 < e->length() && e->text[end] == '\r' && e->text[end + 1] == '\n') ? 2 : 1;
        }
    }
    save_undo(e);
    e->text.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
    e->anchor = e->caret = start;
    e->typing_at = -1;
    r.changed = true;
    return r;
}

bool edit_undo(EditText* e) {
    if (!e->can_undo) return false;
    // Swapping keeps the undone state, and can_undo stays true, so a second call restores it.
    std::swap(e->text, e->undo_text);
    std::swap(e->anchor, e->undo_anchor);
    std::swap(e->caret, e->undo_caret);
    e->typing_at = -1;
    return true;
}

void edit_empty_undo(EditText* e) {
    e->undo_text.clear();
    e->undo_anchor = e->undo_caret = 0;
    e->can_undo = false;
    e->typing_at = -1;
}

// Blanks before pos are skipped first, line breaks included: in "ab  cd", 4 gives 0.
int edit_word_start(const EditText& e, int pos) {
    if (pos > e.length()) pos = e.length();
    while (pos > 0 && blank(e.text[pos - 1]))
        --pos;
    while (pos > 0 && !blank(e.text[pos - 1]))
        --pos;
    return pos;
}

int edit_word_end(const EditText& e, int pos) {
    if (pos < 0) pos = 0;
    while (pos < e.length() && !blank(e.text[pos]))
        ++pos;
    // Trailing spaces and tabs are passed too, so 0 in "ab  cd" gives 4, but a line break stops
    // the scan.
    while (pos < e.length() && (e.text[pos] == ' ' || e.text[pos] == '\t'))
        ++pos;
    return pos;
}
