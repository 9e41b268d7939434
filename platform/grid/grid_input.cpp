// The grid's mouse, keys, wheel and scroll bars, and its in-cell editing.
#include <algorithm>

#include "platform/controls/control_base.h"
#include "platform/grid/grid_parts.h"
#include "platform/window/keys.h"

namespace {

constexpr int kOwnEditorId = 0x7FFE;

// Pointer positions are signed: with the mouse captured, the pointer can lie left of or above the
// client area. A low word of 0xFFFB has to read as -5, not 65531, so each half goes through SHORT.
POINT point_of(LPARAM lp) {
    return {static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp))};
}

// The keys an editor hands to its grid: Enter and Esc end the edit, Tab and the up and down arrows move on.
LRESULT editor_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Without this answer a dialog's keyboard handling would take Tab, Enter and Esc for itself
    // and they would not arrive below as WM_KEYDOWN.
    if (msg == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    if (msg == WM_KEYDOWN &&
        (wp == VK_RETURN || wp == VK_ESCAPE || wp == VK_TAB || wp == VK_UP || wp == VK_DOWN)) {
        if (GridControl* grid = grid_control(GetParent(hwnd))) {
            const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
            GridInput::EditorKey(*grid, UINT(wp), shift);
        }
        // The key counts as used even if the parent turns out not to be a grid. EditorKey may have
        // run event handlers, so the editor is not touched again here.
        return 0;
    }
    // These keys also arrive as characters after their key-down, and a single-line edit control
    // would beep at them.
    if (msg == WM_CHAR && (wp == '\r' || wp == '\t' || wp == 27)) return 0;
    return CallWindowProc(edit_control_proc(), hwnd, msg, wp, lp);
}

// Subclasses only a window that still has the plain edit procedure. Repeated calls for one editor
// therefore change nothing, and an editor with a procedure of its own keeps it; editor_proc passes
// messages straight to edit_control_proc, so replacing another procedure would cut it out.
void make_editor(HWND editor) {
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtr(editor, GWLP_WNDPROC)) == edit_control_proc())
        SetWindowLongPtr(editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editor_proc));
}

} // namespace

// The masked editor is made once. A later call replaces the filter but returns the same window, so
// its `id` has no effect. The window is created visible with no size; StartEdit gives it a size
// and EndEdit takes it away again.
HWND GridControl::CreateMaskedEdit(
    int id, std::function<std::string(const std::string&, const std::string&)> filter) {
    maskFilter_ = std::move(filter);
    if (!maskedEditor_) {
        maskedEditor_ =
            CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 0, 0, hwnd_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        make_editor(maskedEditor_);
    }
    return maskedEditor_;
}

bool GridControl::StartEdit() {
    return StartEdit(currentCol_, currentRow_);
}

// Opens an editor over a cell, with `typed` as its starting text or, when that is empty, the
// cell's own text. False means that no edit began: the cell is outside the grid or read-only, the
// handler refused, or the cell has no rectangle.
bool GridControl::StartEdit(int col, int row, const std::string& typed) {
    if (col < 0 || row < 0 || !model_.Valid(col, row)) return false;
    if (editor_) EndEdit();
    const HWND self = hwnd_;
    if (grid_control(self) != this) return false;
    const GridCell cell = Effective(col, row);
    if (cell.readOnly) return false;
    SetCurrent(col, row);
    ScrollToShow(col, row);
    // Made on first use, hidden, then kept for later edits.
    if (!ownEditor_) {
        ownEditor_ =
            CreateWindowEx(0, WC_EDIT, "", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 0, 0, hwnd_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kOwnEditorId)), nullptr, nullptr);
        make_editor(ownEditor_);
    }
    HWND editor = ownEditor_;
    // The handler can refuse the edit, put another window in `editor`, or destroy the grid, which
    // is why the grid is looked up again before its members are used.
    if (!events_->OnEditStart(col, row, &editor) || grid_control(self) != this) return false;
    // A substitute has to be a live child of this grid, since it is placed in the grid's client
    // coordinates; otherwise the grid's own editor is used.
    if (!editor || !IsWindow(editor) || GetParent(editor) != hwnd_) editor = ownEditor_;
    make_editor(editor);
    RECT r;
    if (!CellRect(col, row, &r)) return false;
    // Set only once nothing can refuse the edit any more, so a non-null editor_ means an edit is
    // under way. It must come before SetWindowText, whose EN_UPDATE is ignored by OnEditorCommand
    // unless editor_ already matches.
    editor_ = editor;
    editCol_ = col;
    editRow_ = row;
    SendMessage(editor, WM_SETFONT, reinterpret_cast<WPARAM>(cell.font ? cell.font : font_), FALSE);
    SetWindowText(editor, typed.empty() ? cell.text.c_str() : typed.c_str());
    SetWindowPos(editor, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_SHOWWINDOW);
    SetFocus(editor);
    // The cell's old text is selected whole, so typing replaces it; after a typed character the
    // caret goes behind it, so typing continues.
    if (typed.empty())
        SendMessage(editor, EM_SETSEL, 0, -1);
    else
        SendMessage(editor, EM_SETSEL, typed.size(), typed.size());
    return true;
}

// Closes the editor, reports the text and stores it if the handler accepts and the edit is not
// cancelled. True means that an edit was ended, not that its text was stored.
bool GridControl::EndEdit(bool cancel) {
    // ending_ turns away a nested call made while the handler below is still running.
    if (!editor_ || ending_) return false;
    ending_ = true;
    // Copied to locals because the handler may destroy the grid or change these fields.
    const HWND self = hwnd_, editor = editor_;
    const int col = editCol_, row = editRow_;
    const std::string text = window_text(editor);
    // Cleared before the focus moves: SetFocus makes the editor send EN_KILLFOCUS, and
    // OnEditorCommand then finds no edit to end a second time.
    editor_ = nullptr;
    if (GetFocus() == editor) SetFocus(hwnd_);
    if (editor == maskedEditor_)
        SetWindowPos(editor, nullptr, 0, 0, 0, 0, SWP_NOZORDER);
    else
        ShowWindow(editor, SW_HIDE);
    const bool accepted = events_->OnEditFinish(col, row, editor, text, cancel);
    // The grid is gone, so even ending_ must not be written.
    if (grid_control(self) != this) return true;
    ending_ = false;
    // The handler may have removed the row or column, so the position is checked again.
    if (accepted && !cancel && model_.Valid(col, row)) {
        // Starts from the present cell so that its other properties survive the change of text.
        GridCell cell;
        model_.GetCell(col, row, &cell);
        cell.SetText(text);
        SetCell(col, row, cell);
        RedrawCell(col, row);
    }
    return true;
}

void GridControl::OnEditorCommand(WORD code, HWND editor) {
    if (!editor_ || editor != editor_) return;
    if (code == EN_KILLFOCUS) {
        EndEdit();
        return;
    }
    if (code != EN_UPDATE || editor != maskedEditor_ || !maskFilter_) return;
    const GridCell cell = Effective(editCol_, editRow_);
    if (cell.mask.empty()) return;
    const std::string text = window_text(editor);
    const std::string kept = maskFilter_(cell.mask, text);
    // SetWindowText sends EN_UPDATE again, which re-enters this method; the nesting stops here
    // once the text equals its filtered form. The filter must therefore leave its own output
    // unchanged.
    if (kept == text) return;
    SetWindowText(editor, kept.c_str());
    SendMessage(editor, EM_SETSEL, kept.size(), kept.size());
}

// Enter stores and Esc cancels, both without moving on. The other keys store the text, then ask
// the handler before opening the next cell.
void GridInput::EditorKey(GridControl& grid, UINT vk, bool shift) {
    const HWND self = grid.hwnd_;
    const int col = grid.editCol_, row = grid.editRow_;
    if (vk == VK_ESCAPE || vk == VK_RETURN) {
        grid.EndEdit(vk == VK_ESCAPE);
        return;
    }
    int newCol = col, newRow = row;
    if (vk == VK_TAB) newCol += shift ? -1 : 1;
    if (vk == VK_UP) --newRow;
    if (vk == VK_DOWN) ++newRow;
    grid.EndEdit();
    if (grid_control(self) != &grid) return;
    // Moves do not wrap: with 5 columns, Tab in column 4 gives 5, so the edit ends and no other
    // starts.
    if (newCol < 0 || newRow < 0 || newCol >= grid.model_.Columns() || newRow >= grid.model_.Rows()) return;
    // The handler may redirect newCol and newRow; StartEdit checks whatever it leaves there.
    if (!grid.events_->OnEditContinue(col, row, &newCol, &newRow) || grid_control(self) != &grid) return;
    grid.StartEdit(newCol, newRow);
}

namespace {

// Where a scroll bar's line, page, top and bottom steps take the position.
int step_of(UINT code, int pos, int page, int last) {
    switch (code) {
    case SB_LINEUP:
        return pos - 1;
    case SB_LINEDOWN:
        return pos + 1;
    case SB_PAGEUP:
        return pos - page;
    case SB_PAGEDOWN:
        return pos + page;
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return last;
    default:
        return pos;
    }
}

} // namespace

// Works from the saved window handle and compares addresses only, so it can be asked after a
// handler may have destroyed the grid.
bool GridMouse::Alive() const {
    return grid_control(self) == &grid;
}

void GridMouse::Press(POINT p, bool doubleClick, WPARAM keys) {
    // A click elsewhere ends the edit under way first, as the editor loses the focus.
    if (GetFocus() != self) SetFocus(self);
    if (!Alive()) return;
    // Covers an edit whose editor did not hold the focus; with no edit under way it does nothing.
    grid.EndEdit();
    if (!Alive()) return;
    int col, row;
    if (!grid.CellAt(p, &col, &row)) return;
    RECT r{};
    grid.CellRect(col, row, &r);
    if (row < 0) {
        SetCapture(self);
        grid.events_->OnTopHeadingClick(col, row, true, r, p, false);
        return;
    }
    if (col < 0) {
        SetCapture(self);
        grid.events_->OnSideHeadingClick(col, row, true, r, p, false);
        return;
    }
    // No capture is taken, so the button-up that follows ends early in Release.
    if (doubleClick) {
        grid.events_->OnCellDoubleClick(col, row, r, p, false);
        return;
    }
    Select(col, row, keys, true);
    SetCapture(self);
    grid.events_->OnCellTypeNotify(0, col, row, 1, 0);
    if (Alive()) grid.events_->OnCellClick(col, row, true, r, p, true);
}

void GridMouse::Select(int col, int row, WPARAM keys, bool press) {
    const int anchorCol = grid.CurrentColumn(), anchorRow = grid.CurrentRow();
    if (grid.MultiSelect() != 0) {
        if (keys & MK_SHIFT) {
            // The current cell stays put and serves as the anchor, so a further shift-click spans
            // from the same cell.
            grid.ClearSelection();
            grid.SelectRange(anchorCol, anchorRow, col, row);
            return;
        }
        if (press && !(keys & MK_CONTROL)) grid.ClearSelection();
        grid.SelectRange(col, row, col, row);
    }
    grid.SetCurrent(col, row);
}

void GridMouse::Release(POINT p) {
    // Only a press that took the capture gets a matching release. The event names the cell under
    // the pointer now, which may differ from the one pressed, and none is sent outside the cells.
    if (GetCapture() != self) return;
    ReleaseCapture();
    int col, row;
    if (!grid.CellAt(p, &col, &row)) return;
    RECT r{};
    grid.CellRect(col, row, &r);
    if (row < 0)
        grid.events_->OnTopHeadingClick(col, row, false, r, p, false);
    else if (col < 0)
        grid.events_->OnSideHeadingClick(col, row, false, r, p, false);
    else
        grid.events_->OnCellClick(col, row, false, r, p, true);
}

void GridInput::Scroll(GridControl& grid, bool vertical, WPARAM wp) {
    const UINT code = LOWORD(wp);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(grid.hwnd_, vertical ? SB_VERT : SB_HORZ, &si);
    if (code == SB_ENDSCROLL) {
        if (!grid.hint_.empty()) {
            grid.hint_.clear();
            grid.RedrawAll();
        }
        return;
    }
    int pos = vertical ? grid.topRow_ : grid.leftCol_;
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
        // The bar's own tracking position holds more than the message's 16 bits.
        pos = si.nTrackPos != 0 ? si.nTrackPos : int(HIWORD(wp));
        if (code == SB_THUMBTRACK && vertical) {
            grid.hint_ = grid.events_->OnHint(grid.leftCol_, pos);
            grid.RedrawAll();
        }
    } else {
        pos = step_of(code, pos, vertical ? grid.VisibleRows() : grid.VisibleColumns(), si.nMax);
    }
    if (vertical) {
        grid.SetTopRow(pos);
    } else {
        pos = std::clamp(pos, 0, std::max(0, grid.model_.Columns() - 1));
        if (pos != grid.leftCol_) {
            // The editor is placed only when the edit starts, so the edit ends before the columns
            // move under it.
            if (grid.editor_) grid.EndEdit();
            grid.leftCol_ = pos;
            grid.UpdateScrollBars();
            grid.RedrawAll();
        }
    }
}

void GridInput::Key(GridControl& grid, UINT vk) {
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0, ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    int col = grid.currentCol_, row = grid.currentRow_;
    const int rows = grid.model_.Rows(), cols = grid.model_.Columns();
    switch (vk) {
    case VK_LEFT:
        --col;
        break;
    case VK_RIGHT:
    case VK_TAB:
        ++col;
        break;
    case VK_UP:
        --row;
        break;
    case VK_DOWN:
        ++row;
        break;
    case VK_PRIOR:
        row -= grid.VisibleRows();
        break;
    case VK_NEXT:
        row += grid.VisibleRows();
        break;
    case VK_HOME:
        col = 0;
        if (ctrl) row = 0;
        break;
    case VK_END:
        col = cols - 1;
        if (ctrl) row = rows - 1;
        break;
    case VK_RETURN:
    case VK_F2:
        grid.StartEdit();
        return;
    default:
        return;
    }
    // std::clamp needs its upper bound not to lie below its lower one, which an empty grid would
    // break.
    if (rows == 0 || cols == 0) return;
    col = std::clamp(col, 0, cols - 1);
    row = std::clamp(row, 0, rows - 1);
    // The view moves by as much as the row really did: with 100 rows, 10 visible and row 95
    // current, page down stops at 99 and the top row moves by 4.
    if (vk == VK_NEXT || vk == VK_PRIOR) grid.SetTopRow(grid.topRow_ + (row - grid.currentRow_));
    if (shift && grid.multiSelect_ != 0) {
        grid.ClearSelection();
        grid.SelectRange(grid.currentCol_, grid.currentRow_, col, row);
    }
    grid.GotoCell(col, row);
}

std::optional<LRESULT> GridInput::Answer(GridControl& grid, UINT msg, WPARAM wp, LPARAM lp) {
    GridMouse mouse{grid, grid.hwnd_};
    switch (msg) {
    case WM_LBUTTONDOWN:
        mouse.Press(point_of(lp), false, wp);
        return 0;
    case WM_LBUTTONDBLCLK:
        mouse.Press(point_of(lp), true, wp);
        return 0;
    case WM_LBUTTONUP:
        mouse.Release(point_of(lp));
        return 0;
    case WM_MOUSEMOVE: {
        int col, row;
        if (GetCapture() == grid.hwnd_ && grid.multiSelect_ != 0 && (wp & MK_LBUTTON) &&
            grid.CellAt(point_of(lp), &col, &row) && col >= 0 && row >= 0 &&
            (col != grid.currentCol_ || row != grid.currentRow_) && !grid.selection_.empty()) {
            // Press put this range in last. It is rebuilt from the current cell, so dragging up or
            // left still gives ordered corners: from column 2, row 3 to column 0, row 5 it becomes
            // columns 0 to 2, rows 3 to 5.
            GridRange& last = grid.selection_.back();
            last = {std::min(grid.currentCol_, col), std::min(grid.currentRow_, row),
                    std::max(grid.currentCol_, col), std::max(grid.currentRow_, row)};
            grid.RedrawAll();
        }
        return 0;
    }
    case WM_MOUSEWHEEL:
        grid.SetTopRow(grid.topRow_ + wheel_lines(wp, &grid.wheelRest_));
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        Scroll(grid, msg == WM_VSCROLL, wp);
        return 0;
    case WM_KEYDOWN:
        Key(grid, UINT(wp));
        return 0;
    case WM_CHAR:
        // Control characters such as Enter, Esc and Backspace do not start an edit.
        if (wp >= 32 && wp != 127)
            grid.StartEdit(grid.currentCol_, grid.currentRow_, std::string(1, char(wp)));
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        grid.RedrawCell(grid.currentCol_, grid.currentRow_);
        return 0;
    default:
        // Tells the caller that the message was not handled here.
        return std::nullopt;
    }
}
