// The list box, combo box and list view built-ins on a running form, each called through its row of the
// built-in verb table while the form's modal loop waits.
#include <gtest/gtest.h>

#include "platform/controls/list_view.h"
#include "tests/forms/elements/element_calls.h"
#include "tests/forms/runtime/form_run_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

ElementRecord* element(DWORD number) {
    return running_element(number);
}
std::vector<std::string> call(DWORD row, DWORD e, std::vector<std::string> values) {
    return call_element_row(row, e, values);
}
std::string last(DWORD row, DWORD e, std::vector<std::string> values) {
    return call_element_row_result(row, e, values);
}

constexpr DWORD ROW_COUNT = 238, ROW_GET_DATA = 239, ROW_SET_DATA = 240, ROW_GET_TEXT = 241,
                ROW_GET_SELECTION = 242, ROW_SELECT = 243, ROW_ADD = 244, ROW_DELETE = 245, ROW_INSERT = 246,
                ROW_CLEAR = 247, ROW_FIND = 248;
constexpr DWORD ROW_LV_PUT = 339, ROW_LV_DELETE = 340, ROW_LV_CLEAR = 341, ROW_LV_COUNT = 342,
                ROW_LV_COLUMN = 343, ROW_LV_SELECT = 344, ROW_LV_SELECTION = 345, ROW_LV_FIND = 346,
                ROW_LV_TEXT = 347, ROW_LV_SET_DATA = 348, ROW_LV_GET_DATA = 349, ROW_LV_INSERT = 354,
                ROW_LV_SHOW = 355;

// One answer taken while the form runs, compared after it has closed.
struct Check {
    std::string what, got, expected;
};

} // namespace

// The same verbs serve list boxes and combo boxes, so one sequence runs on all three elements.
// Only the answers about the selection differ, for the list box that allows several.
TEST_F(FormRunTest, ListAndComboBoxVerbsFillReadAndSelect) {
    FormItem f;
    f.Set(2, 300).Set(3, 200);
    const DWORD single = f.Add(ELEMENT_LIST_BOX, 5, 5, 80, 60);
    const DWORD multiple = f.Add(ELEMENT_LIST_BOX, 90, 5, 80, 60);
    // Property 28 set to 1 makes this list box accept several selected entries.
    f.Prop(multiple, 28, 1);
    const DWORD combo = f.Add(ELEMENT_COMBO_BOX, 180, 5, 80, 60);
    std::vector<Check> checks;
    desk.script([&] {
        for (DWORD list : {single, multiple, combo}) {
            const std::string k = std::to_string(list) + ": ";
            checks.push_back({k + "empty count", last(ROW_COUNT, list, {""}), "0"});
            // Adding answers the position of the new entry, counted from 1.
            checks.push_back({k + "add", last(ROW_ADD, list, {"Alpha", ""}), "1"});
            checks.push_back({k + "add again", last(ROW_ADD, list, {"Gamma", ""}), "2"});
            // Beta goes in at position 2 and moves Gamma to 3. With the entry appended next the
            // order is Alpha, Beta, Gamma, Caf\x82, which the following checks rely on.
            call(ROW_INSERT, list, {"Beta", "2"});
            call(ROW_INSERT, list, {"Caf\x82", "0"}); // appends
            checks.push_back({k + "count", last(ROW_COUNT, list, {""}), "4"});
            checks.push_back({k + "text 2", last(ROW_GET_TEXT, list, {"2", ""}), "Beta"});
            checks.push_back({k + "text 4 in OEM", last(ROW_GET_TEXT, list, {"4", ""}), "Caf\x82"});
            // The result cell starts as "x", so an empty answer proves that the verb wrote it.
            // Positions 0 and 9 lie on either side of the four entries.
            checks.push_back({k + "text 0", last(ROW_GET_TEXT, list, {"0", "x"}), ""});
            checks.push_back({k + "text 9", last(ROW_GET_TEXT, list, {"9", "x"}), ""});
            // The search ignores case and needs only the start of the text; 0 stands for no match.
            checks.push_back({k + "find by prefix", last(ROW_FIND, list, {"gam", ""}), "3"});
            checks.push_back({k + "find nothing", last(ROW_FIND, list, {"zeta", ""}), "0"});
            call(ROW_SET_DATA, list, {"3", "77"});
            checks.push_back({k + "data", last(ROW_GET_DATA, list, {"3", ""}), "77"});
            call(ROW_DELETE, list, {"1"});
            checks.push_back({k + "after delete", last(ROW_GET_TEXT, list, {"1", ""}), "Beta"});
            call(ROW_SELECT, list, {"1"});
            // The second selection adds to the first in the multiple list box and replaces it in
            // the other two.
            call(ROW_SELECT, list, {"3"});
            checks.push_back(
                {k + "selection", last(ROW_GET_SELECTION, list, {""}), list == multiple ? "1;3;" : "3"});
            // Position 0 takes the selection away. The multiple list box then answers an empty
            // text, the others 0.
            call(ROW_SELECT, list, {"0"});
            checks.push_back(
                {k + "no selection", last(ROW_GET_SELECTION, list, {""}), list == multiple ? "" : "0"});
        }
        // A multiple selection answers every selected position.
        call(ROW_CLEAR, multiple, {});
        for (int i = 0; i < 600; ++i)
            call(ROW_ADD, multiple, {"item", ""});
        // The far entry is selected first, yet the answer lists 2 before 600: it follows the order
        // in the list, not the order of selecting.
        call(ROW_SELECT, multiple, {"600"});
        call(ROW_SELECT, multiple, {"2"});
        checks.push_back({"600 items", last(ROW_COUNT, multiple, {""}), "600"});
        checks.push_back({"far selection", last(ROW_GET_SELECTION, multiple, {""}), "2;600;"});
        call(ROW_CLEAR, combo, {});
        checks.push_back({"cleared", last(ROW_COUNT, combo, {""}), "0"});
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    RunFormVerb(f);
    EXPECT_FALSE(desk.steps_left());
    for (const Check& c : checks)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST_F(FormRunTest, ListViewVerbsWriteReadSelectAndFindRows) {
    FormItem f;
    f.Set(2, 300).Set(3, 200);
    const DWORD view = f.Add(ELEMENT_LIST_VIEW, 5, 5, 200, 150);
    // Property 41 gives the view three columns, which is why column 4 is out of range below and a
    // whole row has three texts.
    f.Prop(view, 28, 1).Prop(view, 41, 3).Prop(view, 30, 40);
    std::vector<Check> checks;
    desk.script([&] {
        call(ROW_LV_PUT, view, {"a1", "0", "1"}); // row 0 appends
        call(ROW_LV_PUT, view, {"b1", "0", "1"});
        call(ROW_LV_PUT, view, {"b2", "2", "2"});
        call(ROW_LV_PUT, view, {"b3", "2", "3"});
        call(ROW_LV_PUT, view, {"no", "2", "4"});  // beyond the columns: nothing
        // After this the rows start with a1, b1 and c1, and only the second row has texts in all
        // three columns.
        call(ROW_LV_PUT, view, {"c1", "-3", "0"}); // column below 1 counts as 1; a negative row appends
        checks.push_back({"count", last(ROW_LV_COUNT, view, {""}), "3"});
        checks.push_back({"cell", last(ROW_LV_TEXT, view, {"2", "2", ""}), "b2"});
        checks.push_back({"whole row", last(ROW_LV_TEXT, view, {"2", "0", ""}), "b1;b2;b3;"});
        checks.push_back({"row 0", last(ROW_LV_TEXT, view, {"0", "1", "x"}), ""});
        checks.push_back({"column 4", last(ROW_LV_TEXT, view, {"1", "4", "x"}), ""});
        checks.push_back({"appended", last(ROW_LV_TEXT, view, {"3", "1", ""}), "c1"});
        // The number names the row after which the new one goes, so 1 puts it second. The negative
        // number below puts its row before all others, leaving first, a1, inserted, b1, c1.
        call(ROW_LV_INSERT, view, {"1", "inserted"});
        checks.push_back({"inserted second", last(ROW_LV_TEXT, view, {"2", "1", ""}), "inserted"});
        call(ROW_LV_INSERT, view, {"-4", "first"});
        checks.push_back({"inserted first", last(ROW_LV_TEXT, view, {"1", "1", ""}), "first"});
        checks.push_back({"find", last(ROW_LV_FIND, view, {"ins", ""}), "3"});
        // An empty text would be the start of every row; the verb answers 0 for it instead of the
        // first row.
        checks.push_back({"find empty", last(ROW_LV_FIND, view, {"", "x"}), "0"});
        call(ROW_LV_SELECT, view, {"2"});
        // Selecting a row replaces the earlier selection here, unlike in the multiple list box; -1
        // takes all rows and 0 none. With nothing selected the answer is 0, not an empty text.
        call(ROW_LV_SELECT, view, {"4"});
        checks.push_back({"one selected", last(ROW_LV_SELECTION, view, {""}), "4;"});
        call(ROW_LV_SELECT, view, {"-1"});
        checks.push_back({"all selected", last(ROW_LV_SELECTION, view, {""}), "1;2;3;4;5;"});
        call(ROW_LV_SELECT, view, {"0"});
        checks.push_back({"none selected", last(ROW_LV_SELECTION, view, {""}), "0"});
        call(ROW_LV_SET_DATA, view, {"2", "1234"});
        checks.push_back({"data", last(ROW_LV_GET_DATA, view, {"2", ""}), "1234"});
        call(ROW_LV_COLUMN, view, {"2", "Name", "1", "60"});
        char heading[16] = {};
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_FMT;
        column.pszText = heading;
        column.cchTextMax = sizeof heading;
        // Column 2 of the verb is index 1 of the control.
        SendMessage(form_control(view), LVM_GETCOLUMN, 1, reinterpret_cast<LPARAM>(&column));
        checks.push_back({"heading", heading, "Name"});
        // The mask leaves only the alignment bits of the format, where 1 is right-aligned.
        checks.push_back({"alignment", std::to_string(column.fmt & LVCFMT_JUSTIFYMASK), "1"});
        call(ROW_LV_SHOW, view, {"5"});
        // Row 9 does not exist and its deletion is ignored; only the next one counts, leaving four
        // of the five rows.
        call(ROW_LV_DELETE, view, {"9"});
        call(ROW_LV_DELETE, view, {"1"});
        checks.push_back({"deleted", last(ROW_LV_COUNT, view, {""}), "4"});
        call(ROW_LV_CLEAR, view, {});
        checks.push_back({"cleared", last(ROW_LV_COUNT, view, {""}), "0"});
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    RunFormVerb(f);
    EXPECT_FALSE(desk.steps_left());
    for (const Check& c : checks)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST_F(FormRunTest, ListVerbsWithoutARunningFormDoNothing) {
    // The element is built by hand because running_element goes through the current form, and none
    // is running here. Both verbs must leave the marker text in the result cell.
    ElementRecord e{0, ELEMENT_LIST_BOX, 0, 0, nullptr, nullptr, nullptr};
    Cell result("unchanged");
    std::vector<void*> operands{&e, result.cell};
    BuiltinVerbTable[ROW_COUNT].handler->call(operands.data());
    BuiltinVerbTable[ROW_LV_COUNT].handler->call(operands.data());
    EXPECT_EQ(shown(result), "unchanged");
}

TEST_F(FormRunTest, ListFillListsFilesOrPrintersAndWantsANumber) {
    TempDir dir;
    dir.write("one.txt", "1");
    dir.write("two.txt", "2");
    dir.write("other.dat", "3");
    FormItem f;
    f.Set(2, 300).Set(3, 200);
    const DWORD files = f.Add(ELEMENT_LIST_BOX, 5, 5, 80, 60);
    const DWORD printers = f.Add(ELEMENT_LIST_BOX, 90, 5, 80, 60);
    const DWORD combo = f.Add(ELEMENT_COMBO_BOX, 180, 5, 80, 60);
    std::vector<std::string> listed;
    std::string printerCount, comboCount, textCount;
    desk.script([&] {
        Cell what, pattern((dir / "*.txt").c_str()), attributes("");
        // The kind of list must be a number cell: 1 lists the files that match the pattern, 2 the
        // printers.
        CConvert().SetIntValue(what.cell, 1);
        std::vector<void*> operands{element(files), what.cell, pattern.cell, attributes.cell};
        BuiltinVerbTable[258].handler->call(operands.data());
        // Both names come in this order, and other.dat is left out by the pattern.
        for (int i = 1; i <= 2; ++i)
            listed.push_back(last(ROW_GET_TEXT, files, {std::to_string(i), ""}));
        // The operands hold the address of this cell, so changing its value is enough for the next
        // calls; only the element is exchanged.
        CConvert().SetIntValue(what.cell, 2);
        operands[0] = element(printers);
        BuiltinVerbTable[258].handler->call(operands.data());
        printerCount = last(ROW_COUNT, printers, {""});
        // A combo box is not filled by this verb: its count stays 0, and no message is shown for
        // it.
        operands[0] = element(combo);
        BuiltinVerbTable[258].handler->call(operands.data());
        comboCount = last(ROW_COUNT, combo, {""});
        // A number given as text is refused with a message.
        Cell text("1");
        operands = {element(files), text.cell, pattern.cell, attributes.cell};
        BuiltinVerbTable[258].handler->call(operands.data());
        // The two file names are still there, so the refusal comes before the list is touched. It
        // also accounts for the only message box of the run.
        textCount = last(ROW_COUNT, files, {""});
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    RunFormVerb(f);
    EXPECT_FALSE(desk.steps_left());
    EXPECT_EQ(listed, (std::vector<std::string>{"one.txt", "two.txt"}));
    EXPECT_NE(printerCount, "0"); // at least the PDF file printer
    EXPECT_EQ(comboCount, "0");
    EXPECT_EQ(textCount, "2");
    EXPECT_EQ(boxes.boxes.size(), 1u);
}
