// The list elements dialog: the three orders of a form's elements, the grid's rows, widths and kind colours,
// the list mode kept in the settings file, the printout, and the forms it refuses.
#include "tools/lists/list_elements_dlg.h"

#include "core/util/utilities.h"
#include "core/vocab/vocab.h"
#include "tests/support/layout_check.h"
#include "tests/tools/lists/list_dialog_session.h"
#include "tools/lists/vocab_lookup.h"

namespace {

using Texts = std::vector<std::string>;

class ListElementsTest : public ListDialogTest {
protected:
    void SetUp() override {
        ListDialogTest::SetUp();
        // Elements a, b, c, d with tab orders 0, 2, 2, 1; "abc" with 300 (shown as 0) and "ABD" with 3.
        std::string text = "form=TABS\r\nnumber of objects=0\r\n\r\n";
        const struct {
            const char* word;
            const char* name;
            int tab;
        } elements[] = {{"Pushbutton", "a", 0}, {"Edit field", "b", 2},    {"Pushbutton", "c", 2},
                        {"Edit field", "d", 1}, {"Check box", "abc", 300}, {"Radio button", "ABD", 3}};
        for (const auto& e : elements)
            text += std::string("element=") + e.word + "\r\nelement name=" + e.name +
                    "\r\nparent form=TABS\r\nTab stop=" + std::to_string(e.tab) + "\r\n\r\n";
        ASSERT_FALSE(Import(text)) << result_;
        boxes_.boxes.clear();
    }

    static Texts Names(const std::vector<ElementRow>& rows) {
        Texts names;
        for (const ElementRow& row : rows)
            names.push_back(row.name);
        return names;
    }
    static GridCell Cell(CListElementsDlg& dialog, int col, int row) {
        return dialog.m_grid.Grid()->Effective(col, row);
    }
    static Texts Column(CListElementsDlg& dialog, int col) {
        Texts texts;
        for (int r = 0; r < dialog.m_grid.Grid()->GetNumberRows(); ++r)
            texts.push_back(Cell(dialog, col, r).text);
        return texts;
    }
};

TEST_F(ListElementsTest, TheThreeOrders) {
    ScopedVocabItem form = read_found_item(find_vocab_item("TABS"));
    ASSERT_TRUE(form);
    const struct {
        int mode;
        Texts names;
    } cases[] = {
        {ELEMENT_ORDER_CREATION, {"a", "b", "c", "d", "abc", "ABD"}},
        {ELEMENT_ORDER_ALPHABETICAL, {"a", "abc", "ABD", "b", "c", "d"}},
        {ELEMENT_ORDER_TAB_STOPS, {"a", "abc", "d", "b", "c", "ABD"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(Names(element_rows(form->form, c.mode)), c.names);
    }
    const std::vector<ElementRow> rows = element_rows(form->form, ELEMENT_ORDER_CREATION);
    EXPECT_EQ(rows[4].tabOrder, 0);
    EXPECT_EQ(rows[5].tabOrder, 3);
    EXPECT_EQ(rows[0].kindName, Message(644));
    EXPECT_EQ(rows[1].kindName, Message(648));
}

TEST_F(ListElementsTest, KindColoursComeFromTheRegistry) {
    CUtilities utilities;
    const ElementColours defaults = ElementColours::FromRegistry();
    const struct {
        LONG kind;
        COLORREF colour;
    } kinds[] = {{0, 65280}, {3, 16776960}, {4, 16711680}, {16, 255}, {1, 0}, {24, 0}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        EXPECT_EQ(defaults.ForKind(k.kind), k.colour);
    }
    // A value of its own is used; a value of another type is black.
    utilities.SetRegistryInt("Editor", "Element Script Color", 12345);
    utilities.SetRegistryString("Editor", "Element Button Color", "g");
    const ElementColours read = ElementColours::FromRegistry();
    EXPECT_EQ(read.ForKind(16), 12345u);
    EXPECT_EQ(read.ForKind(0), 0u);
    EXPECT_EQ(read.ForKind(4), 16711680u);
}

TEST_F(ListElementsTest, ASessionShowsTheOrdersAndPrints) {
    lists_.currentForm = "ORDERS";
    CListElementsDlg dialog;
    EXPECT_EQ(dialog.m_listMode, ELEMENT_ORDER_ALPHABETICAL);
    Run(dialog, Message(MESSAGE_ELEMENTS_TITLE) + "ORDERS",
        {[&](HWND d) {
             GridControl* grid = dialog.m_grid.Grid();
             ASSERT_NE(grid, nullptr);
             // Two elements: nine rows, the tab order column 64 wide, the kinds in their colours.
             EXPECT_EQ(grid->GetNumberRows(), ELEMENT_GRID_ROWS);
             int width = 0;
             ASSERT_TRUE(grid->GetColumnWidth(2, &width));
             EXPECT_EQ(width, 64);
             EXPECT_EQ(Column(dialog, 0), (Texts{"OK", "QTY", "", "", "", "", "", "", ""}));
             EXPECT_EQ(Cell(dialog, -1, 1).text, "2");
             EXPECT_EQ(Cell(dialog, 1, 0).text, Message(644));
             EXPECT_EQ(Cell(dialog, 1, 0).textColour, 65280u);
             EXPECT_EQ(Cell(dialog, 1, 1).textColour, 16711680u);
             EXPECT_EQ(Cell(dialog, 0, -1).text, Message(55603));
             EXPECT_EQ(Text(d, IDC_ELEMENTS_COUNT), Message(MESSAGE_ELEMENTS_COUNT) + "2");
             EXPECT_EQ(IsDlgButtonChecked(d, IDC_ELEMENTS_ALPHABETICAL), BST_CHECKED);
             // Print: the title, the rows of the grid (two elements, seven empty), the count and the date.
             Post(d, IDC_ELEMENTS_PRINT);
         },
         PrintDialogOk(), [](HWND) {}});
    ASSERT_TRUE(print_.printed("Ostrel List Elements"));
    const Texts lines = PrintedLines("Ostrel List Elements");
    ASSERT_EQ(lines.size(), 5u) << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find(Message(MESSAGE_ELEMENTS_TITLE) + "ORDERS"), std::string::npos);
    EXPECT_NE(lines[1].find("OK"), std::string::npos);
    EXPECT_NE(lines[1].find(Message(644)), std::string::npos);
    EXPECT_NE(lines[2].find("QTY"), std::string::npos);
    EXPECT_NE(lines[3].find(Message(MESSAGE_ELEMENTS_COUNT) + "2"), std::string::npos);
    EXPECT_NE(lines[4].find(CUtilities().TodayText()), std::string::npos);
    EXPECT_TRUE(boxes_.boxes.empty()) << testing::PrintToString(BoxTexts());
}

TEST_F(ListElementsTest, TheRadiosReorderAndAreKept) {
    lists_.currentForm = "TABS";
    CListElementsDlg dialog;
    Run(dialog, Message(MESSAGE_ELEMENTS_TITLE) + "TABS", [&](HWND d) {
        const struct {
            int radio;
            const char* key;
            Texts names;
        } cases[] = {
            {IDC_ELEMENTS_TAB_STOPS, "2", {"a", "abc", "d", "b", "c", "ABD", "", "", ""}},
            {IDC_ELEMENTS_CREATION, "0", {"a", "b", "c", "d", "abc", "ABD", "", "", ""}},
            {IDC_ELEMENTS_ALPHABETICAL, "1", {"a", "abc", "ABD", "b", "c", "d", "", "", ""}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key);
            CheckRadioButton(d, IDC_ELEMENTS_ALPHABETICAL, IDC_ELEMENTS_CREATION, c.radio);
            Click(d, c.radio);
            EXPECT_EQ(Key(KEY_ELEMENT_LIST_MODE), c.key);
            EXPECT_EQ(Column(dialog, 0), c.names);
            EXPECT_EQ(IsDlgButtonChecked(d, c.radio), BST_CHECKED);
        }
        // Tab order 300 shows 0.
        EXPECT_EQ(Cell(dialog, 2, 1).text, "0");
        CheckRadioButton(d, IDC_ELEMENTS_ALPHABETICAL, IDC_ELEMENTS_CREATION, IDC_ELEMENTS_TAB_STOPS);
        Click(d, IDC_ELEMENTS_TAB_STOPS);
    });
    // The mode chosen last is read by the next dialog, cancelled or not.
    EXPECT_EQ(CListElementsDlg().m_listMode, ELEMENT_ORDER_TAB_STOPS);
}

// The dialog as it opens, on a form of few elements and on one of more than the nine rows: its OK stays
// hidden, and it passes the layout check, the grid's headings fitting their columns (the tab order column
// is narrower when the grid scrolls).
TEST_F(ListElementsTest, TheDialogAndItsGridAreLaidOutWithinTheirRoom) {
    std::string text = "form=MANY\r\nnumber of objects=0\r\n\r\n";
    for (int i = 0; i < 12; ++i)
        text += "element=Pushbutton\r\nelement name=B" + std::to_string(i) + "\r\nparent form=MANY\r\n\r\n";
    ASSERT_FALSE(Import(text)) << result_;
    for (const char* form : {"TABS", "MANY"}) {
        SCOPED_TRACE(form);
        lists_.currentForm = form;
        CListElementsDlg dialog;
        Run(dialog, Message(MESSAGE_ELEMENTS_TITLE) + form, [&](HWND d) {
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDOK)));
            layout_check::expect_dialog_laid_out(d, IDD_LIST_ELEMENTS);
            layout_check::expect_grid_fits(dialog.m_grid.Grid());
        });
    }
}

TEST_F(ListElementsTest, AFormThatIsMissingOrNoFormLeavesTheRecentList) {
    const struct {
        const char* name;
        LONG message;
    } cases[] = {{"NOSUCH", MESSAGE_ELEMENTS_NO_FORM},
                 {"CUSTOMERS", MESSAGE_ELEMENTS_NOT_A_FORM},
                 {"", MESSAGE_ELEMENTS_NO_FORM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.boxes.clear();
        lists_.removedForms.clear();
        lists_.currentForm = c.name;
        CListElementsDlg dialog;
        Run(dialog, "List Elements", [&](HWND) { EXPECT_EQ(dialog.m_grid.Grid(), nullptr); });
        EXPECT_EQ(BoxTexts(), Texts{Message(c.message)});
        EXPECT_EQ(lists_.removedForms, Texts{c.name});
    }
}

} // namespace
