// Inside the list view: its state and the functions its files share (list_view.cpp the window procedure and
// the messages, list_view_items.cpp the items, columns and states, list_view_paint.cpp the layout, scrolling
// and drawing, list_view_input.cpp the mouse and the keys). Invariants: at most one item holds LVIS_FOCUSED;
// with LVS_SINGLESEL at most one holds LVIS_SELECTED; `top` is a valid first row whenever there are rows. Any
// function that notifies the parent may find the control destroyed afterwards: callers look the state up
// again (`lv_state`) and stop when it is gone.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/control_base.h"
#include "platform/controls/list_view.h"

struct LvColumn {
    std::string text;
    int fmt = LVCFMT_LEFT;
    int width = 0;
    int sub = 0; // the sub-item the column shows
};

struct LvItem {
    std::vector<std::string> texts; // by sub-item; missing ones are empty
    UINT state = 0;
    LPARAM param = 0;
    int image = 0;
    int indent = 0;
    const std::string& text(int sub) const;
};

struct ListViewState {
    std::vector<LvColumn> columns;
    std::vector<LvItem> items;
    COLORREF back = 0, text_back = 0, text = 0;
    HFONT font = nullptr;
    int row_h = 16, header_h = 18;
    int top = 0;      // the first row shown
    int x_offset = 0; // pixels scrolled to the left
    int mark = -1;    // the selection mark: where a shift-extended selection starts
    bool focus = false;
    // Mouse tracking: a left click on the items, or a column divider being dragged.
    bool clicking = false;
    int sizing_column = -1;
    int sizing_from_x = 0, sizing_from_width = 0;
    bool updating_scroll = false; // showing a scroll bar resizes the client area, which updates them again
    // Typing to find an item.
    std::string typed;
    DWORD typed_at = 0;
};

ListViewState* lv_state(HWND h);
int lv_count(const ListViewState* s);
bool lv_valid(const ListViewState* s, int i);

// Items, columns and states (list_view_items.cpp).
int lv_insert_item(HWND h, const LVITEMA* item);
bool lv_delete_item(HWND h, int i);
bool lv_delete_all(HWND h);
bool lv_set_item(HWND h, const LVITEMA* item);
bool lv_get_item(ListViewState* s, LVITEMA* item);
int lv_get_text(ListViewState* s, int i, LVITEMA* item);
// Changes item i's state bits in `mask` to `state`, asking the parent first and telling it after; the focus
// moves off any other item and a single-selection list drops its other selection first. False when the change
// was refused or the control is gone.
bool lv_set_state(HWND h, int i, UINT state, UINT mask);
// Selects exactly the items from `first` to `last` (either order; -1 none) and focuses `focus`.
void lv_select_only(HWND h, int first, int last, int focus);
int lv_next_item(ListViewState* s, int start, UINT flags);
int lv_find_item(ListViewState* s, int start, const LVFINDINFOA* info);
int lv_focused(const ListViewState* s);
bool lv_sort(HWND h, PFNLVCOMPARE compare, LPARAM data);
int lv_insert_column(HWND h, int at, const LVCOLUMNA* col);
bool lv_set_column(HWND h, int c, const LVCOLUMNA* col);
bool lv_get_column(ListViewState* s, int c, LVCOLUMNA* col);
bool lv_set_column_width(HWND h, int c, int width);

// Layout, scrolling and drawing (list_view_paint.cpp).
void lv_update_metrics(HWND h, ListViewState* s);
bool lv_has_header(HWND h);
int lv_header_height(HWND h, const ListViewState* s);
int lv_rows_per_page(HWND h, const ListViewState* s);
int lv_total_width(const ListViewState* s);
// The column (left to right) that starts at `x`'s cell, its left edge and its width; -1 outside the columns.
int lv_column_at(const ListViewState* s, int x, int* left = nullptr);
int lv_column_left(const ListViewState* s, int c);
// The row under a client point, -1 on none; `label` tells whether it is on the first column's label.
int lv_row_at(HWND h, const ListViewState* s, POINT pt);
RECT lv_row_rect(HWND h, const ListViewState* s, int i);
RECT lv_cell_rect(HWND h, const ListViewState* s, int i, int c);
RECT lv_label_rect(HWND h, ListViewState* s, int i);
int lv_text_width(HWND h, const ListViewState* s, const std::string& text);
// Scroll bars and `top` after any change of items, columns or size.
void lv_update_scroll(HWND h, ListViewState* s);
void lv_scroll_rows(HWND h, ListViewState* s, int rows);
void lv_scroll_x(HWND h, ListViewState* s, int pixels);
bool lv_ensure_visible(HWND h, ListViewState* s, int i, bool partial_ok);
// Repaints the whole control, or item i's row; a list without a background of its own repaints what its
// parent shows under it first.
void lv_invalidate(HWND h, int i = -1);
void lv_paint(HWND h, ListViewState* s, HDC dc);

// Mouse and keys (list_view_input.cpp).
void lv_button_down(HWND h, UINT msg, WPARAM wp, LPARAM lp);
void lv_button_up(HWND h, UINT msg, WPARAM wp, LPARAM lp);
void lv_mouse_move(HWND h, WPARAM wp, LPARAM lp);
// Whether a client point is on a column divider of the heading row (the sizing cursor shows there).
bool lv_over_divider(HWND h, POINT client_pt);
void lv_key_down(HWND h, WPARAM vk, LPARAM lp);
void lv_char(HWND h, WPARAM ch);
