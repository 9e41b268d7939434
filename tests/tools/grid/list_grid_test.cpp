/*
 * Creates a list grid in each of its modes, works it with simulated mouse and keyboard input, and
 * checks which cell edits reach the tool host. A recording host is registered with the runtime
 * services before any grid exists and collects the hex texts handed over. List modes must hand
 * over nothing, while hex mode passes on each edit finished with Enter. The conversion of typed
 * text into hex text is also checked on its own, without a window.
 */
#include "tools/grid/list_grid.h"

#include <gtest/gtest.h>

#include "platform/window/keys.h"
#include "tests/platform/control_host.h"
#include "tests/support/scoped_runtime_services.h"
#include "tools/host/tool_host.h"

namespace {

class HexHost : public ToolHost {
public:
    bool EditUnitViewerCell(const std::string& hexText) override {
        edits.push_back(hexText);
        // Reports the edit as accepted.
        return true;
    }
    std::vector<std::string> edits;
};

} // namespace

TEST(ListGrid, TheModeChoosesTheFontAndTheUnitViewersHexEditing) {
    DialogDesktop desk;
    ControlHost host;
    HexHost hex;
    ScopedServices services;
    services.ToolHost(&hex);
    struct Case {
        int mode;
        LONG weight;
        std::vector<std::string> edits;
    };
    const Case cases[] = {
        {LIST_GRID_LIST, 550, {}},
        {LIST_GRID_LIST_WIDE, 550, {}},
        {LIST_GRID_HEX, 400, {"0A", "FF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The recording host outlives each grid, so edits from the previous mode must not count
        // here.
        hex.edits.clear();
        CListGrid grid;
        // The mode has to be set before CreateGrid, since the font is read straight after
        // creation.
        grid.m_mode = c.mode;
        ASSERT_TRUE(grid.CreateGrid(WS_VISIBLE, RECT{0, 0, 400, 300}, CWnd::FromHandle(host.hwnd()), 3));
        LOGFONT font{};
        GetObject(HFONT(SendMessage(grid.GetSafeHwnd(), WM_GETFONT, 0, 0)), sizeof font, &font);
        EXPECT_EQ(font.lfWeight, c.weight);
        EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
        grid.Grid()->SetNumberCols(3);
        grid.Grid()->SetNumberRows(3);
        // A click remembers the cell; typing "a" and Enter, then "ff" and Enter, edit two cells.
        RECT r{};
        // Column first, then row, as the two checks after the click confirm.
        grid.Grid()->CellRect(1, 2, &r);
        desk.click(grid.GetSafeHwnd(), nullptr, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        EXPECT_EQ(grid.m_currentColumn, 1);
        EXPECT_EQ(grid.m_currentRow, 2);
        desk.type("a");
        desk.key(VK_RETURN);
        desk.type("ff");
        desk.key(VK_RETURN);
        // Esc throws an edit away without handing it over.
        desk.type("1");
        desk.key(VK_ESCAPE);
        // In hex mode "a" arrives as "0A" and "ff" as "FF"; the "1" dropped with Esc leaves no
        // entry.
        EXPECT_EQ(hex.edits, c.edits);
        grid.DestroyWindow();
    }
}

TEST(ListGrid, HexTextsAreUpperCaseAndTwoCharactersAtLeast) {
    EXPECT_EQ(CListGrid::HexCellText("a"), "0A");
    EXPECT_EQ(CListGrid::HexCellText("1f"), "1F");
    // Empty text is not padded to "00", and longer text such as "abc" is not cut to two
    // characters.
    EXPECT_EQ(CListGrid::HexCellText(""), "");
    EXPECT_EQ(CListGrid::HexCellText("abc"), "ABC");
}
