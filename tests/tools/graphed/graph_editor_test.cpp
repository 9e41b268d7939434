// The graphical form editor, driven with the mouse on the headless desktop: elements dragged and sized with
// the tracker and stored snapped to the grid, the form sized with its window, the Properties sheet opened by
// a right click and its changes applied and saved, and what closing writes and asks.
#include <cstring>
#include <filesystem>

#include "core/values/scoped_cell.h"
#include "core/vocab/form_properties.h"
#include "platform/devices/help.h"
#include "tests/support/other_process.h"
#include "tests/tools/graphed/graph_editor_fixture.h"
#include "tools/graphed/event_verbs.h"
#include "tools/graphed/general_page.h"
#include "tools/rename/rename_item_dlg.h"

namespace {

constexpr DWORD KIND_EDIT_FIELD = 4, KIND_COMBO_BOX = 7;

// A value halfway between two lines goes to the lower one: on a grid of 6, 9 lies between 6 and 12
// and gives 6, while 10 gives 12. The same holds for a grid of 2, where 5 gives 4. The drag and
// margin tests below rest on these numbers.
TEST(SnapToGridTest, RoundsToTheNearestLineWithAnExactHalfDown) {
    const struct {
        int value, grid, snapped;
    } table[] = {{9, 6, 6}, {10, 6, 12}, {45, 6, 42}, {46, 6, 48}, {0, 6, 0},
                 {3, 6, 0}, {4, 6, 6},   {12, 6, 12}, {5, 2, 4},   {188, 6, 186}};
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << row.value << " on " << row.grid);
        EXPECT_EQ(CGraphEditorDlg::SnapToGrid(row.value, row.grid), row.snapped);
    }
}

class GraphEditorDragTest : public GraphEditorTest {
protected:
    // Left, top, width and height are multiples of 6, so on a grid of 6 a changed value comes from
    // the drag and not from snapping what was stored.
    LONG AddField() {
        return AddElement(KIND_EDIT_FIELD,
                          {{0, 24}, {1, 24}, {2, 48}, {3, 12}, {7, 0, "NAME"}, {19, 1}, {15, 1}});
    }
    // The height of 40 is deliberately no multiple of 6: if it were snapped it would become 42, so
    // a stored 40 shows that it was left alone.
    LONG AddCombo() {
        return AddElement(KIND_COMBO_BOX, {{0, 24}, {1, 60}, {2, 60}, {3, 40}, {7, 0, "CHOICE"}, {19, 1}});
    }
};

// Each row stores a form with one element, opens the editor, selects the element with a click and
// then drags its middle or an edge. The result is read from the form the editor holds in memory,
// before anything is saved.
TEST_F(GraphEditorDragTest, DraggedAndSizedElementsAreStoredSnappedToTheGrid) {
    enum Move { LEFT_EDGE_TO, WIDTH_TO, HEIGHT_TO };
    const struct {
        const char* name;
        bool snapPosition, snapSize;
        bool combo;
        Move move;
        // For LEFT_EDGE_TO this is the new left edge within the form; for the other two moves it
        // is the new width or height, counted from the element's own left or top edge.
        int target; // dialog units
        DWORD property;
        LONG stored;
    } table[] = {
        {"left edge at 9", true, true, false, LEFT_EDGE_TO, 9, 0, 6},
        {"left edge at 10", true, true, false, LEFT_EDGE_TO, 10, 0, 12},
        {"width 45", true, true, false, WIDTH_TO, 45, 2, 42},
        {"width 46", true, true, false, WIDTH_TO, 46, 2, 48},
        {"positions not snapping: left edge at 9", false, true, false, LEFT_EDGE_TO, 9, 0, 9},
        {"positions not snapping: width 45", false, true, false, WIDTH_TO, 45, 2, 45},
        {"positions snapping, sizes not: width 45", true, false, false, WIDTH_TO, 45, 2, 45},
        {"a combo box keeps its height", true, true, true, HEIGHT_TO, 30, 3, 40},
        {"a combo box's width is stored", true, true, true, WIDTH_TO, 46, 2, 48},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Set before the editor opens, so that it works with this row's settings from the start.
        host.settings.snapPosition = row.snapPosition;
        host.settings.snapSize = row.snapSize;
        // Without this the element of the row before would lie at the same place and could take
        // the click.
        ClearElements();
        const LONG n = row.combo ? AddCombo() : AddField();
        ASSERT_NE(OpenEditor(), nullptr);
        const RECT r = ElementRect(n);
        const POINT centre = Centre(r);
        // The first click selects, a press on the selected element moves it (inside) or sizes it (handles).
        ui_click(editor->m_hWnd, centre.x, centre.y);
        EXPECT_EQ(editor->TrackedControl(), ELEMENT_CONTROL_BASE + n);
        // Selecting must not count as a change, or closing after a mere click would write the
        // form.
        EXPECT_FALSE(editor->Modified());
        if (row.move == LEFT_EDGE_TO) {
            // A press inside moves the whole element by the distance dragged, so the pointer has
            // to travel as far as the left edge should: from the pixel of 24 units to that of 9,
            // for example.
            const int dx = PixelX(row.target) - r.left;
            ui_drag(editor->m_hWnd, centre, {centre.x + dx, centre.y});
        } else if (row.move == WIDTH_TO) {
            // The edge is worked out in dialog units and turned into pixels last: a left edge at
            // 24 and a width of 45 put it at 69, and the first pixel counted as 69 is the aim.
            const int right = PixelX(UnitsX(r.left) + row.target);
            // The press lands two pixels inside the edge, on the handle. The release keeps the
            // same two pixels, so the edge itself ends at the wanted pixel.
            ui_drag(editor->m_hWnd, {r.right - 2, centre.y}, {right - 2, centre.y});
        } else {
            // For the combo box the top at 60 and a height of 30 aim at 90, yet the stored height
            // has to stay 40.
            const int bottom = PixelY(UnitsY(r.top) + row.target);
            ui_drag(editor->m_hWnd, {centre.x, r.bottom - 2}, {centre.x, bottom - 2});
        }
        EXPECT_TRUE(editor->Modified());
        // Finishing a drag ends the selection, so another drag would need a selecting click first.
        EXPECT_EQ(editor->TrackedControl(), -1);
        EXPECT_EQ(static_cast<LONG>(GetElementIntProperty(&editor->Form()->elements[n], row.property)),
                  row.stored);
        // The window stands where the stored rectangle puts it.
        const RECT moved = ElementRect(n);
        // The editor must move the window to the snapped place and not leave it where the mouse
        // let go: after a drag to 9 it stands at the pixel for 6.
        CConvert convert;
        if (row.property == 0) {
            EXPECT_EQ(moved.left, convert.DialogUnitsToPixelsX(editor, row.stored));
        }
        // The form was changed, so closing may ask whether to save; Cancel drops the change. The
        // pointer is then cleared because closing deletes the editor, and the fixture must not
        // close it a second time.
        boxes_.answers = {IDCANCEL};
        editor->OnCancel();
        editor = nullptr;
    }
}

TEST_F(GraphEditorDragTest, SizingTheWindowSizesTheFormAndMovesTheFarMargins) {
    ASSERT_NE(OpenEditor(), nullptr);
    // The margins lie 12 units inside the form of 240 by 150: 240 - 12 = 228 and 150 - 12 = 138,
    // both on lines of the grid of 6.
    const RECT before = editor->MarginPositions();
    EXPECT_EQ(before.left, 12);
    EXPECT_EQ(before.right, 228);
    EXPECT_EQ(before.bottom, 138);
    RECT window{}, client{};
    editor->GetWindowRect(&window);
    editor->GetClientRect(&client);
    // SetWindowPos takes the outer size while the form's size is that of the client area, so the
    // border and caption are measured and added. Without them the form would come out smaller than
    // 300 by 200.
    const int frameX = (window.right - window.left) - client.right,
              frameY = (window.bottom - window.top) - client.bottom;
    editor->SetWindowPos(nullptr, 0, 0, PixelX(300) + frameX, PixelY(200) + frameY,
                         SWP_NOMOVE | SWP_NOZORDER);
    // The form's own size is not snapped: 200 is no multiple of 6 and is kept as it is.
    EXPECT_EQ(GetFormIntProperty(editor->Form(), 2), 300u);
    EXPECT_EQ(GetFormIntProperty(editor->Form(), 3), 200u);
    const RECT after = editor->MarginPositions();
    EXPECT_EQ(after.right, 288);
    // The margin is snapped, unlike the form: 200 - 12 = 188 lies between 186 and 192 and goes to
    // the nearer line, 186.
    EXPECT_EQ(after.bottom, 186);
    EXPECT_TRUE(editor->Modified());
}

// Settings outside the range are pulled to its nearest end, including 0 and negative ones: 0, 1
// and -3 give 2, and 40 gives 18. The setting is made before each opening.
TEST_F(GraphEditorDragTest, TheGridSizeIsKeptBetweenTwoAndEighteen) {
    for (const auto& [setting, grid] : {std::pair{0, 2}, std::pair{1, 2}, std::pair{6, 6}, std::pair{18, 18},
                                        std::pair{40, 18}, std::pair{-3, 2}}) {
        SCOPED_TRACE(setting);
        host.settings.gridSize = setting;
        ASSERT_NE(OpenEditor(), nullptr);
        EXPECT_EQ(editor->Grid(), grid);
        editor->OnCancel();
        editor = nullptr;
    }
}

// The four rows separate three things: whether the form changed, whether the question is set to
// come, and how it is answered. Cancel at the question gives up the change but still closes the
// editor.
TEST_F(GraphEditorDragTest, ClosingWritesOnlyAChangedFormAndAsksFirstWhenSetTo) {
    const struct {
        const char* name;
        bool change, prompt;
        int answer;
        bool asked, written;
    } table[] = {
        {"unchanged", false, true, IDOK, false, false},
        {"changed, Cancel", true, true, IDCANCEL, true, false},
        {"changed, OK", true, true, IDOK, true, true},
        {"changed, no question", true, false, IDOK, false, true},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        host.settings.promptBeforeSave = row.prompt;
        ASSERT_NE(OpenEditor(), nullptr);
        // Opening through the fixture stores the form first, so the bytes must be read after it;
        // read earlier, they could differ without the editor having written anything.
        const std::vector<BYTE> before = Record(form.position);
        if (row.change) {
            RECT window{};
            editor->GetWindowRect(&window);
            // Making the window 30 pixels wider is the change: it alters the form's width from 240
            // and leaves its height.
            editor->SetWindowPos(nullptr, 0, 0, window.right - window.left + 30, window.bottom - window.top,
                                 SWP_NOMOVE | SWP_NOZORDER);
        }
        // Cleared so that the count below covers this close alone and box 0 is its question.
        boxes_.boxes.clear();
        boxes_.answers = {row.answer};
        const int closes = host.editorCloses;
        editor->OnCancel();
        editor = nullptr;
        EXPECT_EQ(host.editorCloses, closes + 1);
        ASSERT_EQ(boxes_.boxes.size(), row.asked ? 1u : 0u);
        if (row.asked) {
            EXPECT_EQ(boxes_.boxes[0].text, CMessageFile().LoadText(MESSAGE_GRAPHED_SAVE_QUESTION));
            EXPECT_EQ(boxes_.boxes[0].title, CMessageFile().LoadText(MESSAGE_GRAPHED_SAVE_CAPTION));
        }
        // The raw record is compared, so a write of any part of the item shows, not just one of
        // the width.
        EXPECT_EQ(Record(form.position) != before, row.written);
        if (row.written) {
            EXPECT_NE(GetFormIntProperty(&Stored()->form, 2), 240u);
        }
    }
}

// Another program renames or changes the form while the editor holds it: storing it (here as the editor
// closes) asks first. Yes writes the editor's form over it (a renamed form keeps its new name); Cancel writes
// nothing and the editor goes on with its form.
TEST_F(GraphEditorDragTest, StoringOverAnotherProgramsChangeWaitsForTheUsersWord) {
    const struct {
        const char* name;
        bool rename;
        int answer;
        // The name the item must be found under afterwards. Whatever the answer, a renamed form is
        // found as "RENAMED".
        const char* at;
        bool mine; // the record holds the editor's width afterwards
    } table[] = {
        {"renamed, Yes", true, BOX_RESULT_YES, "RENAMED", true},
        {"renamed, Cancel", true, BOX_RESULT_CANCEL, "RENAMED", false},
        {"changed, Yes", false, BOX_RESULT_YES, "ORDER", true},
        {"changed, Cancel", false, BOX_RESULT_CANCEL, "ORDER", false},
    };
    // With the save question off, the box about the other program's change is the single one
    // expected, and the answer given below goes to it.
    host.settings.promptBeforeSave = false;
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(OpenEditor(), nullptr);
        RECT window{};
        editor->GetWindowRect(&window);
        // The wider window makes the editor's form differ from the stored 240, so closing has
        // something to store, and the width tells later whose form the record holds.
        editor->SetWindowPos(nullptr, 0, 0, window.right - window.left + 30, window.bottom - window.top,
                             SWP_NOMOVE | SWP_NOZORDER);
        const DWORD position = form.position;
        const std::string path = vocab_path_;
        // The change is made through a vocab opened by the other process itself, after the editor
        // has read its record. The codes tell the failures apart: 2 for opening, 3 for reading, 4
        // for the update, and 0 for success.
        in_another_process([&] {
            set_vocab_open_flag(false);
            CVocab other;
            if (!other.Open(path, 0)) return 2;
            DWORD length = 0;
            BYTE* record = ReadPackedItem(other.m_handle, position, &length);
            if (!record) return 3;
            VocabItem* item = UnpackVocabItem(record, length);
            if (row.rename) {
                // The whole field is zeroed first because memcpy brings no terminating zero: the
                // zero bytes after the seven letters end the name.
                std::memset(item->name, 0, ITEM_NAME_SIZE);
                std::memcpy(item->name, "RENAMED", 7);
            } else {
                CVocab::SetFormStringProperty(&item->form, 8, "Theirs");
            }
            record = PackVocabItem(item, &length);
            const int done = UpdateItemRecord(other.m_handle, position, record, length);
            mem_free(record);
            CloseVocab(other.m_handle);
            return done == 1 ? 0 : 4;
        });
        boxes_.boxes.clear();
        boxes_.answers = {row.answer};
        const int deletes = host.editorDeletes;
        editor->OnCancel();
        ASSERT_EQ(boxes_.boxes.size(), 1u);
        // The question differs with the kind of change, so the user is told whether the form was
        // renamed or altered. The text is searched for within the box, which may say more.
        EXPECT_NE(boxes_.boxes[0].text.find(CMessageFile().LoadText(row.rename ? 55406 : 55405)),
                  std::string::npos)
            << boxes_.boxes[0].text;
        CVocab accessor;
        ASSERT_TRUE(accessor.SearchItem(vocab(), std::string(row.at)));
        // The new name has to lead to the same record: storing over the change must not have put
        // the form elsewhere.
        EXPECT_EQ(accessor.m_words[1], position);
        EXPECT_EQ(GetFormIntProperty(&Stored()->form, 2) != 240u, row.mine);
        // With Yes the editor's form replaces the other program's whole form, so the "Theirs"
        // caption goes; with Cancel it stays.
        if (!row.rename) {
            EXPECT_EQ(GetFormStringProperty(&Stored()->form, 8) == "Theirs", !row.mine);
        }
        if (row.answer == BOX_RESULT_CANCEL) {
            // The editor goes on with the user's form: it is still open, and closing it again with Yes
            // writes what was edited.
            ASSERT_EQ(host.editorDeletes, deletes);
            ASSERT_TRUE(::IsWindow(editor->m_hWnd));
            // The other program's change is still in the record, so the second close needs an
            // answer as well; this time Yes lets it write the wider form.
            boxes_.answers = {BOX_RESULT_YES};
            editor->OnCancel();
            EXPECT_NE(GetFormIntProperty(&Stored()->form, 2), 240u);
        }
        // Counted from before the first close: the editor is deleted once, either by that close
        // or, after Cancel, by the second one.
        EXPECT_EQ(host.editorDeletes, deletes + 1);
        editor = nullptr;
        // The next row stores the form as the test holds it, under its own name, before the editor opens.
    }
}

// Another program renames and changes the form at once, which leaves the editor's record holding another
// item: storing the form as the editor closes (with or without the save question) says so and asks the name
// of a copy. A name saves the editor's form as that copy and the editor closes; without one, or with a name
// in use, the editor stays open with its form and the record as the other program left it, and the next close
// asks again.
TEST_F(GraphEditorDragTest, AFormWhoseRecordNowHoldsAnotherItemIsSavedAsACopyOrKept) {
    desk.ProgramResources(
        {"kind_pictures.rct", "properties_sheet.rct", "stock_pictures.rct", "item_editor.rct"});
    const struct {
        const char* name;
        bool question;        // the save question comes first
        const char* copyName; // the name given for the copy ("" cancels the dialog)
        // Whether the first close ends the editor. Where it does not, the test closes it again
        // with a name that works.
        bool closed;
    } table[] = {
        {"a copy named", false, "ORDER COPY", true},
        {"no name", false, "", false},
        {"a name in use", false, "THEIRS", false},
        {"after the save question, a copy named", true, "ORDER COPY", true},
        {"after the save question, no name", true, "", false},
    };
    // The name dialog runs inside OnCancel and does not return until it is answered, so the answer
    // has to be queued before the close. An empty name presses Cancel instead of OK.
    auto answer_name = [this](const char* name) {
        desk.script([name] {
            HWND d = GetActiveWindow();
            // The dialog has one name field for upper case and one for mixed case; the text must
            // go into the one that is showing.
            const bool upper = ::IsWindowVisible(::GetDlgItem(d, IDC_RENAME_NEW_UPPER));
            ::SetDlgItemText(d, upper ? IDC_RENAME_NEW_UPPER : IDC_RENAME_NEW_MIXED, name);
            ::SendMessage(::GetDlgItem(d, *name ? IDOK : IDCANCEL), BM_CLICK, 0, 0);
        });
    };
    // Looks the item up by name and gives its form's width, or 0 when there is no such item or it
    // cannot be read. No form in this test has a width of 0, so 0 can stand for "not there".
    auto width_of = [this](const char* name) -> DWORD {
        CVocab accessor;
        if (!accessor.SearchItem(vocab(), std::string(name))) return 0;
        ScopedVocabItem item(Read(accessor.m_words[1]));
        return item ? GetFormIntProperty(&item->form, 2) : 0;
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        host.settings.promptBeforeSave = row.question;
        ASSERT_NE(OpenEditor(), nullptr);
        RECT window{};
        editor->GetWindowRect(&window);
        editor->SetWindowPos(nullptr, 0, 0, window.right - window.left + 30, window.bottom - window.top,
                             SWP_NOMOVE | SWP_NOZORDER);
        const DWORD position = form.position;
        const std::string path = vocab_path_;
        // Here both the name and the caption change, unlike in the test above, where one of them
        // does. The editor then no longer takes the record for its own form, and offers a copy
        // instead of writing over it.
        in_another_process([&] {
            set_vocab_open_flag(false);
            CVocab other;
            if (!other.Open(path, 0)) return 2;
            DWORD length = 0;
            BYTE* record = ReadPackedItem(other.m_handle, position, &length);
            if (!record) return 3;
            VocabItem* item = UnpackVocabItem(record, length);
            std::memset(item->name, 0, ITEM_NAME_SIZE);
            std::memcpy(item->name, "THEIRS", 6);
            CVocab::SetFormStringProperty(&item->form, 8, "Theirs");
            record = PackVocabItem(item, &length);
            const int done = UpdateItemRecord(other.m_handle, position, record, length);
            mem_free(record);
            CloseVocab(other.m_handle);
            return done == 1 ? 0 : 4;
        });
        boxes_.boxes.clear();
        // The number of boxes differs by row, as the save question comes first in some, so two
        // answers are ready. For the same reason the message is searched for among the boxes below
        // and not expected at a fixed place.
        boxes_.answers = {IDOK, IDOK};
        answer_name(row.copyName);
        const int deletes = host.editorDeletes;
        editor->OnCancel();
        // No step left over means that the name dialog did come up and took its answer.
        EXPECT_FALSE(desk.steps_left());
        bool told = false;
        for (const auto& box : boxes_.boxes)
            told = told || box.text == CMessageFile().LoadText(55404);
        EXPECT_TRUE(told);
        // The record at the old position still has the other program's caption, and the item found
        // by its new name still has the width of 240, so nothing of the editor's form got into it.
        EXPECT_EQ(GetFormStringProperty(&Stored()->form, 8), "Theirs");
        EXPECT_EQ(width_of("THEIRS"), 240u);
        if (!row.closed) {
            // Nothing was lost: the editor is open with its form, and the next close asks again.
            ASSERT_EQ(host.editorDeletes, deletes);
            ASSERT_TRUE(::IsWindow(editor->m_hWnd));
            // The form must still count as changed, or the next close would drop it without a
            // word.
            EXPECT_TRUE(editor->Modified());
            EXPECT_EQ(width_of("ORDER COPY"), 0u);
            boxes_.boxes.clear();
            boxes_.answers = {IDOK, IDOK};
            // Rows that stayed open are given a free name now, so every row ends with the copy
            // stored and the checks below hold for all of them.
            answer_name("ORDER COPY");
            editor->OnCancel();
            EXPECT_FALSE(desk.steps_left());
        }
        EXPECT_EQ(host.editorDeletes, deletes + 1);
        editor = nullptr;
        const DWORD copied = width_of("ORDER COPY");
        // Two values are ruled out: 0 would mean that no copy exists, and 240 that it was made
        // from the old form and not from the widened one.
        EXPECT_NE(copied, 0u);
        EXPECT_NE(copied, 240u);
        ScopedCell key;
        value_set_text(key.get(), "ORDER COPY");
        // The copy has to go before the next row, or "ORDER COPY" would be a name in use, which
        // the third row shows is refused.
        DeleteItemByKey(vocab(), key.get());
        // The next row stores the form as the test holds it, under its own name, before the editor opens.
    }
}

// An event verb made for an element is bound and the form stored; when another program changed the form
// meanwhile and the user saves a copy instead, the verb given back for editing is the copy's own.
TEST_F(GraphEditorDragTest, AnEventVerbMadeAsTheFormIsSavedAsACopyIsTheCopysVerb) {
    desk.ProgramResources(
        {"kind_pictures.rct", "properties_sheet.rct", "stock_pictures.rct", "item_editor.rct"});
    host.settings.promptBeforeSave = false;
    const LONG field = AddField();
    ASSERT_NE(OpenEditor(), nullptr);
    const DWORD position = form.position;
    const std::string path = vocab_path_;
    // The name is left alone and the caption changes, so the record still counts as the editor's
    // form and the user gets the question with a choice, not the message of the test above.
    in_another_process([&] {
        set_vocab_open_flag(false);
        CVocab other;
        if (!other.Open(path, 0)) return 2;
        DWORD length = 0;
        BYTE* record = ReadPackedItem(other.m_handle, position, &length);
        if (!record) return 3;
        VocabItem* item = UnpackVocabItem(record, length);
        CVocab::SetFormStringProperty(&item->form, 8, "Theirs");
        record = PackVocabItem(item, &length);
        const int done = UpdateItemRecord(other.m_handle, position, record, length);
        mem_free(record);
        CloseVocab(other.m_handle);
        return done == 1 ? 0 : 4;
    });
    boxes_.boxes.clear();
    // Yes would write over the other program's form; No leads to the dialog for the name of a
    // copy, which the step queued below answers.
    boxes_.answers = {BOX_RESULT_NO};
    desk.script([] {
        HWND d = GetActiveWindow();
        const bool upper = ::IsWindowVisible(::GetDlgItem(d, IDC_RENAME_NEW_UPPER));
        ::SetDlgItemText(d, upper ? IDC_RENAME_NEW_UPPER : IDC_RENAME_NEW_MIXED, "ORDER COPY");
        ::SendMessage(::GetDlgItem(d, IDOK), BM_CLICK, 0, 0);
    });
    // Binding stores the form on the way, so the question and the name dialog come up inside this
    // call. What it returns is the position of the verb's item, which is read further down.
    const DWORD verb = BindEventVerb(*editor, field, 10);
    EXPECT_FALSE(desk.steps_left());
    CVocab accessor;
    ASSERT_TRUE(accessor.SearchItem(vocab(), std::string("ORDER COPY")));
    const DWORD copy = accessor.m_words[1];
    ScopedVocabItem stored(Read(copy));
    ASSERT_NE(stored, nullptr);
    // Elements keep their index in the copy, so the field is found at the same place, with the new
    // verb as its one event.
    ASSERT_EQ(stored->form.elements[field].eventCount, 1u);
    EXPECT_EQ(stored->form.elements[field].events[0].verb, verb);
    ScopedVocabItem bound(Read(verb));
    ASSERT_NE(bound, nullptr);
    // A verb's name carries the address of its form along with the element and the event. It has
    // to be the copy's address: with the old one the verb would belong to the form that the other
    // program changed.
    DWORD formAddress = 0, element = 0, event = 0;
    event_verb_name_parts(bound->name, &formAddress, &element, &event);
    EXPECT_EQ(formAddress, copy);
}

TEST_F(GraphEditorDragTest, TheStatusLineNamesTheClickedElement) {
    const LONG named = AddField();
    const LONG unnamed = AddElement(KIND_EDIT_FIELD, {{0, 24}, {1, 100}, {2, 48}, {3, 12}, {19, 1}});
    // Set before the editor opens, because the editor puts an element's name after the text it
    // found there: "Before - NAME".
    tool_host().SetStatusText("Before");
    ASSERT_NE(OpenEditor(), nullptr);
    const std::string editing = tool_host().StatusText();
    EXPECT_EQ(editing, CMessageFile().LoadText(MESSAGE_GRAPHED_EDITING) + "ORDER (" +
                           std::to_string(form.position) + ")");
    const POINT a = Centre(ElementRect(named)), b = Centre(ElementRect(unnamed));
    ui_click(editor->m_hWnd, a.x, a.y);
    EXPECT_EQ(tool_host().StatusText(), "Before - NAME");
    ui_click(editor->m_hWnd, b.x, b.y);
    // The second element was stored without property 7, so the line must say so and not show an
    // empty name or that of the element clicked before.
    EXPECT_EQ(tool_host().StatusText(), "Before - no name");
    EXPECT_EQ(editor->TrackedControl(), ELEMENT_CONTROL_BASE + unnamed);
    // Both elements start 24 units in, so this point is bare form. A click there ends the
    // selection and brings the old text back.
    ui_click(editor->m_hWnd, 2, 2);
    EXPECT_EQ(tool_host().StatusText(), "Before");
    EXPECT_EQ(editor->TrackedControl(), -1);
    EXPECT_FALSE(editor->Modified());
}

// The refusal comes from Open on the stored record: the fixture then deletes the editor and
// returns null, and one box tells the user why.
TEST_F(GraphEditorDragTest, AMenuFormIsRefused) {
    CVocab::SetFormIntProperty(&form.item->form, FORM_STYLE_PROPERTY, FORM_STYLE_MENU);
    EXPECT_EQ(OpenEditor(), nullptr);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, CMessageFile().LoadText(MESSAGE_GRAPHED_MENU_FORM));
}

} // namespace

namespace {

TEST_F(GraphEditorDragTest, HelpOnTheEditorOpensItsTopicOfTheMenuHelp) {
    ASSERT_NE(OpenEditor(), nullptr);
    // Requests made by earlier steps are dropped, so the first one found below is the one this
    // message caused.
    help_requests_clear();
    HELPINFO info{};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    info.hItemHandle = editor->m_hWnd;
    editor->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    const auto requests = help_requests();
    // Must stop the test when the list is empty, as the lines below read its first entry.
    ASSERT_FALSE(requests.empty());
    EXPECT_TRUE(requests[0].html);
    EXPECT_EQ(requests[0].file, "ostmenu.chm");
    EXPECT_EQ(requests[0].command, HH_HELP_CONTEXT);
    EXPECT_EQ(requests[0].context, HELP_CONTEXT_GRAPHED);
}

} // namespace

namespace {

// Picture windows and grids stand in the editor as framed static controls, moved like any other element;
// script elements have no window there.
TEST_F(GraphEditorDragTest, PicturesAndGridsAreElementsLikeAnyOtherAndScriptsAreNotShown) {
    const LONG picture = AddElement(10, {{0, 24}, {1, 24}, {2, 48}, {3, 30}, {7, 0, "PIC"}, {19, 1}});
    // The picture ends at 24 + 30 = 54 and the grid starts at 72, so neither covers the other and
    // each click reaches the element it is meant for.
    const LONG grid = AddElement(17, {{0, 24}, {1, 72}, {2, 90}, {3, 40}, {7, 0, "GRID"}, {19, 1}});
    const LONG script = AddElement(16, {{7, 0, "SCRIPT"}});
    ASSERT_NE(OpenEditor(), nullptr);
    EXPECT_EQ(ElementWindow(script), nullptr);
    for (const LONG n : {picture, grid}) {
        SCOPED_TRACE(n);
        ASSERT_NE(ElementWindow(n), nullptr);
        EXPECT_EQ(::GetParent(ElementWindow(n)), editor->m_hWnd);
        const RECT r = ElementRect(n);
        const POINT centre = Centre(r);
        ui_click(editor->m_hWnd, centre.x, centre.y);
        EXPECT_EQ(editor->TrackedControl(), ELEMENT_CONTROL_BASE + n);
        // The target of 60 is a multiple of 6, so snapping leaves it as it is and the stored value
        // equals the one aimed at.
        ui_drag(editor->m_hWnd, centre, {centre.x + PixelX(60) - r.left, centre.y});
        EXPECT_EQ(GetElementIntProperty(&editor->Form()->elements[n], 0), 60u);
    }
}

} // namespace
