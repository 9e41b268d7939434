// The grid of a form in the real k5: the form's initialisation verb fills it through the grid verbs, a
// heading click, a double click and an in-cell edit run their event verbs in order, the screen shows the
// colours the verbs gave, and a button prints the grid to the PDF printer.
#include <gtest/gtest.h>

#include "tests/shell/main/k5_run_fixture.h"
#include "tests/shell/main/screen_picture.h"
#include "tests/support/print_harness.h"

namespace {

// An event verb block of the grid TABLE of form SHOP.
std::string GridEvent(const std::string& event, const std::string& lines) {
    return "eventverb=" + event + "\r\nparent form=SHOP\r\nparent element=TABLE\r\n" + lines + "\r\n";
}

// Appends a text (a noun or a "quoted literal) to the noun LOG.
std::string Log(const std::string& what) {
    return Line({"JOIN TEXTS", "LOG", what}) + Line({"COPY", "TEXT PART ONE", "LOG"});
}

// A BMP file of 8 x 8 magenta pixels.
std::string magenta_bmp() {
    std::string bmp = "BM";
    auto le32 = [&bmp](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp += char((v >> (8 * i)) & 0xFF);
    };
    auto le16 = [&bmp](uint16_t v) {
        bmp += char(v & 0xFF);
        bmp += char(v >> 8);
    };
    const uint32_t pixels = 8 * 8 * 3;
    le32(54 + pixels);
    le32(0);
    le32(54);
    le32(40);
    le32(8);
    le32(8);
    le16(1);
    le16(24);
    for (int i = 0; i < 6; ++i)
        le32(0);
    for (uint32_t i = 0; i < 8 * 8; ++i)
        bmp += std::string("\xFF\x00\xFF", 3); // blue, green, red
    return bmp;
}

} // namespace

TEST_F(K5RunModeTest, AFormsGridIsFilledByVerbsRaisesItsEventsAndPrints) {
    const std::string init =
        Line({"COPY", "\"", "LOG"}) + Line({"SET GRID COLOUR", "TABLE", "0", "255", "255", "160"}) +
        Line({"SET GRID COLOUR", "TABLE", "3", "160", "200", "255"}) + Line({"SET GRID ROWS", "TABLE", "4"}) +
        Line({"PUT GRID TEXT", "TABLE", "0", "1", "\"Fruit"}) +
        Line({"PUT GRID TEXT", "TABLE", "0", "2", "\"Count"}) +
        Line({"PUT GRID TEXT", "TABLE", "1", "1", "\"Apples"}) +
        Line({"PUT GRID TEXT", "TABLE", "1", "2", "12"}) +
        Line({"PUT GRID TEXT", "TABLE", "2", "1", "\"Pears"}) +
        Line({"PUT GRID TEXT", "TABLE", "2", "2", "7"}) +
        Line({"PUT GRID TEXT WRAPPED", "TABLE", "3", "1", "\"a wrapped text"}) +
        Line({"PUT GRID TEXT CUT", "TABLE", "4", "1", "\"a text too long for its cell"}) +
        Line({"JOIN GRID CELLS", "TABLE", "3", "1", "3", "2"}) +
        Line({"SET GRID COLOUR", "TABLE", "2", "255", "0", "0"}) + Line({"SET GRID BORDER", "TABLE", "15"}) +
        Line({"PUT GRID TEXT", "TABLE", "4", "2", "\"framed"}) +
        Line({"PUT GRID PICTURE", "TABLE", "4", "2", "\"dot.bmp"});
    const std::string text =
        "form=SHOP\r\nnumber of objects=0\r\nWidth=240\r\nHeight=150\r\nText=Shop\r\n\r\n"
        "element=Grid\r\nelement name=TABLE\r\nparent form=SHOP\r\nHorizontal position=5\r\n"
        "Vertical position=5\r\nWidth=220\r\nHeight=110\r\nRows=2\r\nColumns=2\r\nRow height=12\r\n"
        "Column width=60\r\nTab stop=1\r\n\r\n"
        "element=Pushbutton\r\nelement name=PRINT\r\nparent form=SHOP\r\nHorizontal position=5\r\n"
        "Vertical position=125\r\nWidth=50\r\nHeight=14\r\nText=Print\r\nTab stop=2\r\n\r\n"
        "eventverb=Initialization\r\nparent form=SHOP\r\n" +
        init + "\r\n" +
        GridEvent("Click", Line({"GET GRID CURRENT CELL", "TABLE", "ROW", "COLUMN"}) + Log("\"C") +
                               Log("ROW") + Log("COLUMN")) +
        GridEvent("Double click", Log("\"D") + Line({"SET GRID EDIT ON CLICK", "TABLE", "1"})) +
        GridEvent("Got focus", Log("\"G")) +
        GridEvent("Lost focus",
                  Line({"GET GRID TEXT", "TABLE", "2", "2", "CELL"}) + Log("\"L") + Log("CELL")) +
        "eventverb=Button clicked\r\nparent form=SHOP\r\nparent element=PRINT\r\n" +
        Line({"START PRINTING", "\"shop", "1", "RESULT"}) + Line({"PRINT GRID", "\"TABLE", "0", "0", "0.5"}) +
        Line({"END PRINTING", "RESULT"}) + "CLOSE FORM\r\n\r\n";
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(PrepareRun(text, work, "OSTRUN = SHOP\r\nWRITE NOUNS = YES\r\n"));
    work.write("dot.bmp", magenta_bmp());
    // The PDF printer is the only printer, and writes into the working folder.
    ScopedEnv noServer{"CUPS_SERVER", work / "no-print-server.sock"};
    ScopedEnv registry{"OSTREL_REGISTRY_DIR", work / "registry"};
    set_pdf_folder(work / "printed");
    // Rows and columns of 12 and 60 dialog units: the heading of the second column is clicked, the first data
    // cell double-clicked (its verb makes a click start the in-cell edit), then the cell of row 2, column 2
    // edited until the first heading is clicked (which only ends the edit), and that heading clicked again.
    const std::string script = "expect-window text=\"Shop\"\n"
                               "screenshot " +
                               (work / "grid.png") +
                               "\n"
                               "click id=1234 in=\"Shop\" at=170,8\n"
                               "double-click id=1234 in=\"Shop\" at=60,30\n"
                               "click id=1234 in=\"Shop\" at=170,48\n"
                               "type \"xy\"\n"
                               "click id=1234 in=\"Shop\" at=60,8\n"
                               "click id=1234 in=\"Shop\" at=60,8\n"
                               "click id=4097 in=\"Shop\"\n"
                               "expect-exit 30\n";
    std::string errors;
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;
    ASSERT_NO_FATAL_FAILURE(ReopenVocab(work));
    EXPECT_EQ(Noun("LOG"), "C02DGLxyC01");
    // The screen: the heading colour in the top heading, the cell colour in a data cell.
    const Picture shot(work / "grid.png");
    ASSERT_GT(shot.width, 0);
    EXPECT_GT(shot.count(0xA0C8FF, 0, 0, shot.width, shot.height), 200);
    EXPECT_GT(shot.count(0xFFFFA0, 0, 0, shot.width, shot.height), 2000);
    // The framed cell's red lines and its magenta picture.
    EXPECT_GT(shot.count(0xFF0000, 0, 0, shot.width, shot.height), 100);
    EXPECT_EQ(shot.count(0xFF00FF, 0, 0, shot.width, shot.height), 64);
    const std::string page = pdf_text(work / "printed/shop.pdf", work / "shop.txt");
    // The edited cell prints what was typed.
    for (const char* word : {"Fruit", "Count", "Apples", "12", "Pears", "xy"})
        EXPECT_NE(page.find(word), std::string::npos) << word << " in\n" << page;
}
