// A form imported from vocab text runs in the real k5 with pictures of every kind, button pictures, tabs, a
// progress bar, a list box, a combo box and a list view filled from a record file; its event verbs call the
// element and list built-ins, and the nouns they fill and the form's picture show that each did its work.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "tests/shell/main/k5_run_fixture.h"
#include "tests/support/keyed_user_file.h"
#include "tests/support/test_paths.h"

namespace {

// Builds the text block of one element for the import. The parent form is fixed as SHOW, so the
// form header in the test must keep that name. What is passed in more has to be whole property
// lines, each with its own CR LF, because it is joined on as it stands and followed only by the
// blank line that closes the block.
std::string element(const std::string& kind, const std::string& name, int x, int y, int cx, int cy,
                    const std::string& more = "") {
    return "element=" + kind + "\r\nelement name=" + name +
           "\r\nparent form=SHOW\r\nHorizontal position=" + std::to_string(x) +
           "\r\nVertical position=" + std::to_string(y) + "\r\nWidth=" + std::to_string(cx) +
           "\r\nHeight=" + std::to_string(cy) + "\r\nVisible=1\r\n" + more + "\r\n";
}

} // namespace

// The test has three stages: the vocab text is imported into a new working folder, k5 runs the
// form under a script, and the vocab is opened again to read the nouns. Values set by the opening
// verb are read back by the verb of the button DONE, so a mismatch at the end may come from either
// of them.
TEST_F(K5RunModeTest, AFormsEventVerbsWorkItsPicturesListsTabsAndListView) {
    TempDir work;
    const std::string fixtures = test_source_dir() + "/tests/platform/fixtures/";
    // The record file of the user file, made empty here and filled by the form's first verb.
    ASSERT_TRUE(create_keyed_record_file(work.path() + "/", "PEOPLE"));
    // CODE is raised before each insert and tested after it. The first record is therefore 1001,
    // 1149 still goes back to MORE, and 1150 is inserted and ends the loop, which makes 150
    // records. JOIN TEXTS leaves its result in TEXT PART ONE, so the record 1150 has the name
    // "name 1150".
    const std::string fill = Line({"COPY", "1000", "CODE"}) + Line({"LABEL", "MORE"}) +
                             Line({"ADD", "CODE", "1"}) + Line({"COPY", "SUM", "CODE"}) +
                             Line({"JOIN TEXTS", "\"name ", "CODE"}) +
                             Line({"COPY", "TEXT PART ONE", "NAME"}) + Line({"INSERT", "CODE", "PEOPLE"}) +
                             Line({"IF", "CODE", "\"<", "1150"}) + "DO\r\n" + Line({"GO TO", "MORE"}) +
                             "ELSE\r\nENDIF\r\n" + Line({"CLOSE FILE", "PEOPLE"});
    // SET ELEMENT PROPERTY takes the property from the noun PROPERTY NUMBER, so each call needs
    // its own COPY directly before it. Both ADD LIST ITEM lines answer into ADDED AT, and only the
    // answer for Beta is left at the end.
    const std::string start =
        Line({"SET PROGRESS RANGE", "BAR", "0", "0", "0"}) + Line({"SET PROGRESS POSITION", "BAR", "40"}) +
        Line({"INSERT TAB", "TABS", "0", "\"Second"}) + Line({"INSERT TAB", "TABS", "1", "\"First"}) +
        Line({"SELECT TAB", "TABS", "2"}) + Line({"ADD LIST ITEM", "LIST", "\"Alpha", "ADDED AT"}) +
        Line({"ADD LIST ITEM", "LIST", "\"Beta", "ADDED AT"}) +
        Line({"INSERT LIST ITEM", "COMBO", "\"Gamma", "0"}) + Line({"SELECT LIST ITEM", "LIST", "2"}) +
        Line({"COPY", "12", "PROPERTY NUMBER"}) +
        Line({"SET ELEMENT PROPERTY", "STOP SIGN", "PROPERTY NUMBER", "3"}) +
        Line({"COPY", "8", "PROPERTY NUMBER"}) +
        Line({"SET ELEMENT PROPERTY", "NAMEFIELD", "PROPERTY NUMBER", "\"Carol"}) +
        Line({"COPY", "18", "PROPERTY NUMBER"}) +
        Line({"SET ELEMENT PROPERTY", "NAMEFIELD", "PROPERTY NUMBER", "1"}) +
        Line({"FILL LIST VIEW", "PEOPLE VIEW", "\"PEOPLE", "0", "0", "\" ", "\"1,2"});
    // Each value read goes into a noun of its own, since the nouns are what the test can look at
    // once k5 has ended. CLOSE FORM comes last, after both pictures, and lets the run come to its
    // end.
    const std::string clicked =
        Line({"FILL LIST VIEW MORE", "PEOPLE VIEW", "100"}) +
        Line({"COUNT LIST VIEW ROWS", "PEOPLE VIEW", "ROWS"}) +
        Line({"GET LIST VIEW TEXT", "PEOPLE VIEW", "150", "0", "LAST ROW"}) +
        Line({"GET CURRENT TAB", "TABS", "TAB"}) + Line({"COUNT LIST ITEMS", "LIST", "ITEMS"}) +
        Line({"GET LIST ITEM TEXT", "COMBO", "1", "COMBO TEXT"}) + Line({"COPY", "8", "PROPERTY NUMBER"}) +
        Line({"GET ELEMENT PROPERTY", "NAMEFIELD", "PROPERTY NUMBER", "NAME TEXT"}) +
        Line({"COPY", "0", "PROPERTY NUMBER"}) +
        Line({"GET ELEMENT PROPERTY", "NAMEFIELD", "PROPERTY NUMBER", "NAME X"}) +
        Line({"SHOW PICTURE", "\"" + fixtures + "pictures/picture.jpg", "0", "0", "0", "\"A JPEG picture"}) +
        Line({"SHOW PICTURE", "\"" + fixtures + "pictures/picture.png", "2", "120", "200",
              "\"A PNG picture"}) +
        "CLOSE FORM\r\n";
    // Names tie the parts together: the event verbs find elements, nouns and the file by the names
    // given here, so renaming one means changing fill, start or clicked too. The five picture
    // windows take the styles 0 to 4, one each, and OK and STOP SIGN give their picture as a
    // number instead of a path. FILL runs ahead of start in the Initialization verb because FILL
    // LIST VIEW needs the records to be there.
    const std::string text =
        "file=PEOPLE\r\nshortname=PEOPLE\r\nbtrieve open mode=0\r\npagesize=1024\r\nmock flag=16\r\n"
        "number of indexes=1\r\nsignificant length of index 1=20\r\nPEOPLE INDEX\r\nCODE\r\nNAME\r\n\r\n" +
        VerbBlock("FILL", fill) +
        "form=SHOW\r\nnumber of objects=0\r\nWidth=330\r\nHeight=220\r\nText=Show\r\n\r\n" +
        element("Picture window", "WINDOW", 5, 5, 60, 40,
                "Style=0\r\nScroll bars=1\r\nFilename=" + fixtures + "bmp/sixteen_info_8.bmp\r\n") +
        element("Picture window", "BMP", 70, 5, 30, 20,
                "Style=1\r\nFilename=" + fixtures + "bmp/sixteen_core_4.bmp\r\n") +
        element("Picture window", "STRETCHED", 105, 5, 30, 20,
                "Style=2\r\nFilename=" + fixtures + "bmp/sixteen_info_24.bmp\r\n") +
        element("Picture window", "PNG", 140, 5, 30, 20,
                "Style=3\r\nFilename=" + fixtures + "pictures/picture.png\r\n") +
        element("Picture window", "JPEG", 175, 5, 30, 20,
                "Style=4\r\nFilename=" + fixtures + "pictures/picture.jpg\r\n") +
        element("Pushbutton", "OK", 215, 5, 30, 25, "Filename=30\r\n") +
        element("Pushbutton", "STOP SIGN", 250, 5, 30, 25, "Filename=1\r\n") +
        element("Pushbutton", "DONE", 285, 5, 40, 14, "Text=Done\r\n") +
        element("Tab control", "TABS", 5, 50, 120, 40) + element("Progress bar", "BAR", 5, 95, 120, 8) +
        element("List box", "LIST", 130, 50, 60, 40) + element("Combo box", "COMBO", 195, 50, 60, 60) +
        element("Edit field", "NAMEFIELD", 260, 50, 60, 12, "Tab stop=1\r\n") +
        element("List control", "PEOPLE VIEW", 5, 110, 320, 100,
                "Style=1\r\nColumns=2\r\nColumn width=60\r\n") +
        "eventverb=Initialization\r\nparent form=SHOW\r\n" + Line({"FILL"}) + start + "\r\n" +
        "eventverb=Button clicked\r\nparent form=SHOW\r\nparent element=DONE\r\n" + clicked + "\r\n";
    // INTERNAL FILE PATH names the same folder, with its closing slash, in which the record file
    // was created above. The macro stops the test if a fatal check fails inside the helper, which
    // would otherwise only return from the helper.
    ASSERT_NO_FATAL_FAILURE(PrepareRun(
        text, work, "OSTRUN = SHOW\r\nWRITE NOUNS = YES\r\nINTERNAL FILE PATH = " + work.path() + "/\r\n"));
    std::string errors;
    // The picture of the running form is also left in the build tree (k5-form-elements.png) for a look.
    const std::string script = "dump " + (work / "tree.txt") +
                               "\nexpect-window text=\"Show\"\n"
                               "screenshot " +
                               (work / "form.png") + "\nscreenshot " + test_data_dir() +
                               "/../k5-form-elements.png\n"
                               "click text=\"Done\" in=\"Show\"\n"
                               "expect-window text=\"A JPEG picture\"\n"
                               "screenshot " +
                               test_data_dir() +
                               "/../k5-picture-jpeg.png\n"
                               "key Escape\n"
                               "expect-window text=\"A PNG picture\"\n"
                               "screenshot " +
                               test_data_dir() +
                               "/../k5-picture-png.png\n"
                               "key Escape\n"
                               "expect-exit 30\n";
    // The status is 0 when the script is met, including its expected exit code 30. On a failure
    // the window tree and the log are printed with the errors, and the checks below still run.
    EXPECT_EQ(run_k5(work, script, &errors), 0)
        << errors << read_file(work / "tree.txt") << read_file(work / "ostrel.log");
    ASSERT_NO_FATAL_FAILURE(ReopenVocab(work));
    // Alpha was added first and Beta second, so the last answer is 2.
    EXPECT_EQ(Noun("ADDED AT"), "2");
    // All 150 records, 1001 to 1150, must be in the list view once FILL LIST VIEW MORE has run.
    EXPECT_EQ(Noun("ROWS"), "150");
    // Row 150 is asked for with column 0, which gives the whole row, each column followed by a
    // semicolon.
    EXPECT_EQ(Noun("LAST ROW"), "1150;name 1150;");
    // The tab chosen by SELECT TAB in the opening verb is still the current one at the click.
    EXPECT_EQ(Noun("TAB"), "2");
    EXPECT_EQ(Noun("ITEMS"), "2");
    // Gamma was inserted with position 0 and is read as item 1.
    EXPECT_EQ(Noun("COMBO TEXT"), "Gamma");
    EXPECT_EQ(Noun("NAME TEXT"), "Carol");
    // Property 0 is the horizontal position, imported as 260; a difference of one is accepted.
    EXPECT_NEAR(std::atoi(Noun("NAME X").c_str()), 260, 1);
    const std::string png = read_file(work / "form.png");
    // A PNG file starts with a signature of eight bytes whose second to fourth are the letters
    // PNG. The size is asserted first because substr throws when its start lies beyond the end, as
    // it would for a missing picture read as an empty text.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}
