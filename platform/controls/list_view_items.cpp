// The list view's items and columns: inserting, deleting, texts and data, the states with their
// notifications, searching and sorting.
#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/controls/list_items.h"
#include "platform/controls/list_view_impl.h"

namespace {

// Keeps the rows and columns in the `ListViewState` that `lv_state` returns, and reports row
// changes to the parent as they happen. State changes pass through `change_one`, which asks,
// stores, repaints and tells; `lv_set_state` adds the focus and single-selection rules on top of
// it, and `lv_select_only` drives both over the whole list. Since a notification lets the parent
// run its own code, the state and the index are looked up again after it before rows are touched.
// Inserting, deleting and sorting also keep `mark` in step, because it is a row index and not tied
// to an item.
constexpr UINT k_state_bits = LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED;

bool single_selection(HWND h) {
    return (window_style(h) & LVS_SINGLESEL) != 0;
}

// Copies at most `room - 1` characters and always ends them with a zero: "abcdefg" into room 5
// gives "abcd" and `copied` 4. With no buffer or no room nothing is written and `copied` is 0.
void copy_text(const std::string& text, LPSTR out, int room, int* copied = nullptr) {
    if (copied) *copied = 0;
    if (!out || room <= 0) return;
    size_t n = std::min(text.size(), static_cast<size_t>(room - 1));
    std::memcpy(out, text.data(), n);
    out[n] = 0;
    if (copied) *copied = static_cast<int>(n);
}

// Grows `texts` just far enough to hold `sub`, so setting sub-item 3 of a new item leaves 0 to 2
// as empty strings. A negative `sub` is ignored.
void set_text(LvItem* it, int sub, LPCSTR text) {
    if (sub < 0) return;
    if (it->texts.size() <= static_cast<size_t>(sub)) it->texts.resize(static_cast<size_t>(sub) + 1);
    // A text the parent would supply on demand is not asked for: the item shows none.
    it->texts[static_cast<size_t>(sub)] = (text && text != reinterpret_cast<LPCSTR>(-1)) ? text : "";
}

// `i` must be a valid row, as the item's data value is read without a check; `item_note` is the
// variant that accepts -1.
NMLISTVIEW change_note(const ListViewState* s, int i, UINT new_state, UINT old_state) {
    NMLISTVIEW nm{};
    nm.iItem = i;
    nm.uNewState = new_state;
    nm.uOldState = old_state;
    nm.uChanged = LVIF_STATE;
    nm.lParam = s->items[static_cast<size_t>(i)].param;
    return nm;
}

// One item's state becomes `want`, asked for and reported; nothing else changes. False when refused or gone.
bool change_one(HWND h, int i, UINT want) {
    ListViewState* s = lv_state(h);
    if (!lv_valid(s, i)) return false;
    UINT old = s->items[static_cast<size_t>(i)].state;
    // An unchanged state counts as success and sends nothing, so callers can pass over many items
    // without flooding the parent.
    if (old == want) return true;
    NMLISTVIEW nm = change_note(s, i, want, old);
    // A nonzero answer from the parent is a veto: the item keeps its old state and no
    // LVN_ITEMCHANGED follows.
    if (notify_parent_nm(h, LVN_ITEMCHANGING, &nm.hdr)) return false;
    s = lv_state(h);
    // The parent may have deleted rows or the control while it was being asked, so the index is
    // checked again before writing through it.
    if (!lv_valid(s, i)) return false;
    s->items[static_cast<size_t>(i)].state = want;
    lv_invalidate(h, i);
    nm = change_note(s, i, want, old);
    notify_parent_nm(h, LVN_ITEMCHANGED, &nm.hdr);
    return lv_state(h) != nullptr;
}

NMLISTVIEW item_note(const ListViewState* s, int i) {
    NMLISTVIEW nm{};
    nm.iItem = i;
    if (lv_valid(s, i)) nm.lParam = s->items[static_cast<size_t>(i)].param;
    return nm;
}

// Walks from the top to the first item that must come after `text`, so an equal text goes behind
// those already there: "b" into "a", "b", "b", "d" lands at 3. The result is right only while the
// list is already in that order. With both sort styles set, descending wins.
int sorted_position(HWND h, const ListViewState* s, const std::string& text) {
    bool down = (window_style(h) & LVS_SORTDESCENDING) != 0;
    int at = 0;
    while (at < lv_count(s)) {
        int c = list_collate(s->items[static_cast<size_t>(at)].text(0), text);
        if (down ? c < 0 : c > 0) break;
        ++at;
    }
    return at;
}

} // namespace

// Returns a reference to a shared empty string for a sub-item that was not set, so rows with fewer
// texts than columns need no special case.
const std::string& LvItem::text(int sub) const {
    static const std::string none;
    return sub >= 0 && static_cast<size_t>(sub) < texts.size() ? texts[static_cast<size_t>(sub)] : none;
}

int lv_focused(const ListViewState* s) {
    for (int i = 0; i < lv_count(s); ++i)
        if (s->items[static_cast<size_t>(i)].state & LVIS_FOCUSED) return i;
    return -1;
}

bool lv_set_state(HWND h, int i, UINT state, UINT mask) {
    ListViewState* s = lv_state(h);
    if (!lv_valid(s, i)) return false;
    // Bits outside the four kept states are dropped from the mask, so they neither get stored nor
    // count as a change.
    mask &= k_state_bits;
    // Bits outside the mask survive. With focused and cut set, a mask of selected and focused and
    // a state of selected give selected and cut.
    UINT want = (s->items[static_cast<size_t>(i)].state & ~mask) | (state & mask);
    // The focus moves: the item that had it loses it first.
    if (want & LVIS_FOCUSED) {
        int f = lv_focused(s);
        // A refusal here abandons the whole change, since going on would leave two items focused.
        if (f >= 0 && f != i && !change_one(h, f, s->items[static_cast<size_t>(f)].state & ~LVIS_FOCUSED))
            return false;
    }
    // A single-selection list lets go of its other selection first.
    if ((want & LVIS_SELECTED) && single_selection(h)) {
        for (int j = 0; (s = lv_state(h)) && j < lv_count(s); ++j) {
            UINT st = s->items[static_cast<size_t>(j)].state;
            // A refusal also ends the change, but items already deselected in this loop stay so;
            // nothing is rolled back.
            if (j != i && (st & LVIS_SELECTED) && !change_one(h, j, st & ~LVIS_SELECTED)) return false;
        }
    }
    s = lv_state(h);
    if (!lv_valid(s, i)) return false;
    // The new state is worked out afresh because the notifications above may have altered this
    // item in the meantime.
    return change_one(h, i, (s->items[static_cast<size_t>(i)].state & ~mask) | (state & mask));
}

void lv_select_only(HWND h, int first, int last, int focus) {
    // After the swap a -1 at either end is in `first`, which makes `inside` false for every row
    // and so clears the selection. A range given as 7 and 3 becomes 3 to 7.
    if (first > last) std::swap(first, last);
    auto inside = [&](int j) { return first >= 0 && j >= first && j <= last; };
    // Every other item goes straight to its final state (one notification each), the focused one last.
    ListViewState* s = lv_state(h);
    for (int j = 0; s && j < lv_count(s); ++j) {
        if (j == focus) continue;
        UINT st = s->items[static_cast<size_t>(j)].state;
        UINT want = (st & ~(LVIS_SELECTED | LVIS_FOCUSED)) | (inside(j) ? LVIS_SELECTED : 0);
        // An item that refuses is skipped and the loop goes on; it stops early only when the
        // control is gone.
        if (!change_one(h, j, want) && !lv_state(h)) return;
        s = lv_state(h);
    }
    // By now the other items have been told to drop the focus. With `focus` at -1 the list is left
    // without a focused item, apart from one whose parent refused the change.
    if (focus >= 0)
        lv_set_state(h, focus, (inside(focus) ? LVIS_SELECTED : 0) | LVIS_FOCUSED,
                     LVIS_SELECTED | LVIS_FOCUSED);
}

int lv_insert_item(HWND h, const LVITEMA* item) {
    ListViewState* s = lv_state(h);
    if (!s || !item || item->iSubItem != 0) return -1;
    LvItem it;
    if (item->mask & LVIF_TEXT) set_text(&it, 0, item->pszText);
    if (item->mask & LVIF_PARAM) it.param = item->lParam;
    if (item->mask & LVIF_IMAGE) it.image = item->iImage;
    if (item->mask & LVIF_INDENT) it.indent = item->iIndent;
    UINT state = (item->mask & LVIF_STATE) ? (item->state & item->stateMask & k_state_bits) : 0;
    // An index past the end appends: 99 in a list of four becomes 4. The sort styles then override
    // the requested place.
    int at = std::clamp(item->iItem, 0, lv_count(s));
    if (window_style(h) & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) at = sorted_position(h, s, it.text(0));
    s->items.insert(s->items.begin() + at, std::move(it));
    // The mark follows its item: with the mark at 3, an insertion at 3 or above it moves the mark
    // to 4.
    if (s->mark >= at) ++s->mark;
    lv_update_scroll(h, s);
    lv_invalidate(h);
    NMLISTVIEW nm = item_note(s, at);
    notify_parent_nm(h, LVN_INSERTITEM, &nm.hdr);
    // An item that comes in selected or focused takes those states the way a user's choice would.
    if (state && lv_state(h)) lv_set_state(h, at, state, k_state_bits);
    return at;
}

bool lv_delete_item(HWND h, int i) {
    ListViewState* s = lv_state(h);
    if (!lv_valid(s, i)) return false;
    NMLISTVIEW nm = item_note(s, i);
    // The parent is told while the item is still in the list, so it can read its texts and data
    // before they go.
    notify_parent_nm(h, LVN_DELETEITEM, &nm.hdr);
    s = lv_state(h);
    if (!lv_valid(s, i)) return false;
    s->items.erase(s->items.begin() + i);
    // Deleting the marked item clears the mark, and deleting one above it shifts it: mark 5
    // becomes 4 when row 3 goes. The focus is not handed to a neighbour.
    if (s->mark == i)
        s->mark = -1;
    else if (s->mark > i)
        --s->mark;
    lv_update_scroll(h, s);
    lv_invalidate(h);
    return true;
}

bool lv_delete_all(HWND h) {
    ListViewState* s = lv_state(h);
    if (!s) return false;
    NMLISTVIEW all = item_note(s, -1);
    // Unless the parent declines them, each item's deletion is reported too.
    bool each = notify_parent_nm(h, LVN_DELETEALLITEMS, &all.hdr) == 0;
    // The items stay in place until the last report, so the indices sent are the real ones; the
    // count is read again each round in case the parent changes the list.
    for (int i = 0; each && (s = lv_state(h)) && i < lv_count(s); ++i) {
        NMLISTVIEW nm = item_note(s, i);
        notify_parent_nm(h, LVN_DELETEITEM, &nm.hdr);
    }
    s = lv_state(h);
    if (!s) return false;
    s->items.clear();
    s->mark = -1;
    s->top = 0;
    lv_update_scroll(h, s);
    lv_invalidate(h);
    return true;
}

bool lv_set_item(HWND h, const LVITEMA* item) {
    ListViewState* s = lv_state(h);
    if (!s || !item || !lv_valid(s, item->iItem)) return false;
    int i = item->iItem;
    LvItem& it = s->items[static_cast<size_t>(i)];
    if (item->mask & LVIF_TEXT) set_text(&it, item->iSubItem, item->pszText);
    // Data value, image and indent belong to the whole item, so they are taken only when sub-item
    // 0 is addressed.
    if (item->iSubItem == 0) {
        if (item->mask & LVIF_PARAM) it.param = item->lParam;
        if (item->mask & LVIF_IMAGE) it.image = item->iImage;
        if (item->mask & LVIF_INDENT) it.indent = item->iIndent;
    }
    lv_invalidate(h, i);
    // The state comes last because it notifies the parent, after which `it` may no longer refer to
    // a live item. The result then tells whether the state change went through, though the other
    // fields are already stored.
    if (item->iSubItem == 0 && (item->mask & LVIF_STATE))
        return lv_set_state(h, i, item->state, item->stateMask);
    return true;
}

bool lv_get_item(ListViewState* s, LVITEMA* item) {
    if (!item || !lv_valid(s, item->iItem)) return false;
    const LvItem& it = s->items[static_cast<size_t>(item->iItem)];
    if (item->mask & LVIF_TEXT) copy_text(it.text(item->iSubItem), item->pszText, item->cchTextMax);
    // Only the bits named in `stateMask` are reported; the rest read as zero.
    if (item->mask & LVIF_STATE) item->state = it.state & item->stateMask;
    if (item->mask & LVIF_PARAM) item->lParam = it.param;
    if (item->mask & LVIF_IMAGE) item->iImage = it.image;
    if (item->mask & LVIF_INDENT) item->iIndent = it.indent;
    return true;
}

// The result is the number of characters copied, not the full length, so a caller with a short
// buffer sees the truncated count.
int lv_get_text(ListViewState* s, int i, LVITEMA* item) {
    if (!item || !lv_valid(s, i)) return 0;
    int n = 0;
    copy_text(s->items[static_cast<size_t>(i)].text(item->iSubItem), item->pszText, item->cchTextMax, &n);
    return n;
}

int lv_next_item(ListViewState* s, int start, UINT flags) {
    UINT want = flags & k_state_bits;
    // The LVNI_ state flags have the same values as the LVIS_ bits. With none of them given `want`
    // is 0 and the very next row fits.
    auto fits = [&](int i) { return (s->items[static_cast<size_t>(i)].state & want) == want; };
    if (flags & (LVNI_TOLEFT | LVNI_TORIGHT)) return -1; // one column of items: nothing beside
    if (flags & LVNI_ABOVE) {
        // `start` itself is excluded in both directions, so passing the last result back in steps
        // through the matches; -1 starts a downward search at row 0.
        for (int i = std::min(start, lv_count(s)) - 1; i >= 0; --i)
            if (fits(i)) return i;
        return -1;
    }
    for (int i = std::max(start + 1, 0); i < lv_count(s); ++i)
        if (fits(i)) return i;
    return -1;
}

int lv_find_item(ListViewState* s, int start, const LVFINDINFOA* info) {
    int n = lv_count(s);
    if (!info || n == 0) return -1;
    bool by_text = (info->flags & (LVFI_STRING | LVFI_PARTIAL)) != 0;
    if (by_text && !info->psz) return -1;
    // The search starts after `start` (from the first item when it is -1) and may wrap round to it.
    int from = start < 0 ? 0 : start + 1;
    // With 5 items and start 2, wrapping tries 3, 4, 0, 1 and leaves out 2; without it only 3 and
    // 4 are tried.
    int tries = (info->flags & LVFI_WRAP) && start >= 0 ? n - 1 : n - from;
    for (int k = 0; k < tries; ++k) {
        int i = (from + k) % n;
        const LvItem& it = s->items[static_cast<size_t>(i)];
        // A text search takes precedence over the data value, and compares the first column's
        // text; LVFI_PARTIAL accepts a matching beginning.
        bool hit = by_text ? list_text_matches(it.text(0), info->psz, !(info->flags & LVFI_PARTIAL))
                           : (info->flags & LVFI_PARAM) && it.param == info->lParam;
        if (hit) return i;
    }
    return -1;
}

bool lv_sort(HWND h, PFNLVCOMPARE compare, LPARAM data) {
    ListViewState* s = lv_state(h);
    if (!s || !compare) return false;
    // The comparison may send messages to the list: it sorts positions over a copy of the data values.
    std::vector<LPARAM> params;
    for (const LvItem& it : s->items)
        params.push_back(it.param);
    std::vector<size_t> order(params.size());
    std::iota(order.begin(), order.end(), 0);
    // `order` lists old positions in their new sequence: values 30, 10, 20 sorted upwards give 1,
    // 2, 0. Being stable, it keeps items the comparison calls equal in their former order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return compare(params[a], params[b], data) < 0; });
    s = lv_state(h);
    // If the comparison changed the number of items, the positions no longer fit and the list is
    // left as it was.
    if (!s || s->items.size() != order.size()) return false;
    std::vector<LvItem> sorted;
    sorted.reserve(order.size());
    for (size_t k : order)
        sorted.push_back(std::move(s->items[k]));
    s->items = std::move(sorted);
    // Selection and focus travel inside the items, but the mark is a bare index and would now
    // point at another item.
    s->mark = -1;
    lv_invalidate(h);
    return true;
}

int lv_insert_column(HWND h, int at, const LVCOLUMNA* col) {
    ListViewState* s = lv_state(h);
    if (!s || !col || at < 0) return -1;
    at = std::min(at, static_cast<int>(s->columns.size()));
    LvColumn c;
    if ((col->mask & LVCF_TEXT) && col->pszText) c.text = col->pszText;
    // Only the alignment bits are kept, since the drawing code compares `fmt` with the plain
    // LVCFMT_ values.
    if (col->mask & LVCF_FMT) c.fmt = col->fmt & LVCFMT_JUSTIFYMASK;
    c.width = (col->mask & LVCF_WIDTH) ? std::max(0, col->cx) : lv_text_width(h, s, c.text) + 12;
    // Without an explicit sub-item the column shows the one matching its position at insertion;
    // later insertions do not renumber it.
    c.sub = (col->mask & LVCF_SUBITEM) ? col->iSubItem : at;
    s->columns.insert(s->columns.begin() + at, c);
    lv_update_scroll(h, s);
    lv_invalidate(h);
    return at;
}

bool lv_set_column(HWND h, int c, const LVCOLUMNA* col) {
    ListViewState* s = lv_state(h);
    if (!s || !col || c < 0 || c >= static_cast<int>(s->columns.size())) return false;
    LvColumn& k = s->columns[static_cast<size_t>(c)];
    if ((col->mask & LVCF_TEXT) && col->pszText) k.text = col->pszText;
    if (col->mask & LVCF_FMT) k.fmt = col->fmt & LVCFMT_JUSTIFYMASK;
    if (col->mask & LVCF_SUBITEM) k.sub = col->iSubItem;
    // The width goes last through `lv_set_column_width`, which also handles the automatic sizes,
    // the scroll bars and the repaint.
    if (col->mask & LVCF_WIDTH) return lv_set_column_width(h, c, col->cx);
    lv_invalidate(h);
    return true;
}

bool lv_get_column(ListViewState* s, int c, LVCOLUMNA* col) {
    if (!s || !col || c < 0 || c >= static_cast<int>(s->columns.size())) return false;
    const LvColumn& k = s->columns[static_cast<size_t>(c)];
    if (col->mask & LVCF_TEXT) copy_text(k.text, col->pszText, col->cchTextMax);
    if (col->mask & LVCF_FMT) col->fmt = k.fmt;
    if (col->mask & LVCF_WIDTH) col->cx = k.width;
    if (col->mask & LVCF_SUBITEM) col->iSubItem = k.sub;
    return true;
}

bool lv_set_column_width(HWND h, int c, int width) {
    ListViewState* s = lv_state(h);
    if (!s || c < 0 || c >= static_cast<int>(s->columns.size())) return false;
    LvColumn& k = s->columns[static_cast<size_t>(c)];
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        int widest = width == LVSCW_AUTOSIZE_USEHEADER ? lv_text_width(h, s, k.text) : 0;
        for (const LvItem& it : s->items)
            widest = std::max(widest, lv_text_width(h, s, it.text(k.sub)));
        // The 12 pixels cover the 6-pixel margins that drawing leaves on both sides of a heading,
        // so the widest text fits without an ellipsis.
        int fit = widest + 12;
        // The last column sized by its heading fills what is left of the width.
        if (width == LVSCW_AUTOSIZE_USEHEADER && c + 1 == static_cast<int>(s->columns.size())) {
            RECT rc;
            GetClientRect(h, &rc);
            // In a client area 300 wide with the column starting at 220, a fit of 62 is raised to
            // 80.
            fit = std::max(fit, static_cast<int>(rc.right) - lv_column_left(s, c));
        }
        width = fit;
    }
    k.width = std::max(0, width);
    lv_update_scroll(h, s);
    lv_invalidate(h);
    return true;
}
