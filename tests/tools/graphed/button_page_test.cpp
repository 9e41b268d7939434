// The pushbutton page: what it shows for the stored default flag, text and picture reference, and exactly
// what it writes back for what the developer does.
#include <functional>

#include "tests/tools/graphed/element_pages_fixture.h"
#include "tools/graphed/button_page.h"

namespace {

using ButtonPageTest = ElementPagesTest;
using PropertyList = ElementPagesTest::PropertyList;

constexpr int kStyleTab = 1;

// Each row stores a picture reference, opens the page and checks the look chosen for it. An empty
// reference gives the text look and a path gives the file look. A number gives the built-in look
// even when no list entry matches: "99" opens that look with nothing selected. "3d.bmp" also
// counts as built-in, by its leading 3.
TEST_F(ButtonPageTest, TheLookFollowsThePictureReference) {
    struct Case {
        const char* reference;
        int checked;
        int shown; // the one control of the three that is visible
        std::string picture;
    };
    const Case cases[] = {
        {"", IDC_BUTTON_TEXT_MODE, IDC_BUTTON_TEXT, ""},
        {"12", IDC_BUTTON_BUILTIN_MODE, IDC_BUTTON_PICTURES, "12 New"},
        {"99", IDC_BUTTON_BUILTIN_MODE, IDC_BUTTON_PICTURES, ""},
        {"3d.bmp", IDC_BUTTON_BUILTIN_MODE, IDC_BUTTON_PICTURES, "3 Stop"},
        {"C:\\PICS\\GO.BMP", IDC_BUTTON_FILE_MODE, IDC_BUTTON_FILE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        const LONG button = AddElement(0, {{8, 0, "OK"}, {9, 0, c.reference}, {27, 0}});
        Open(kStyleTab, button);
        EXPECT_TRUE(Checked(c.checked));
        // Going through all three controls proves that the other two are hidden, not just that the
        // expected one is visible.
        for (int id : {IDC_BUTTON_TEXT, IDC_BUTTON_FILE, IDC_BUTTON_PICTURES})
            EXPECT_EQ(Shown(id), id == c.shown) << id;
        EXPECT_EQ(Shown(IDC_BUTTON_BROWSE), c.shown == IDC_BUTTON_FILE);
        EXPECT_EQ(SelectedText(IDC_BUTTON_PICTURES), c.picture);
        const std::vector<std::string> pictures = Choices(IDC_BUTTON_PICTURES);
        // This has to be an ASSERT, because front() and back() below are undefined on an empty
        // list.
        ASSERT_EQ(pictures.size(), static_cast<size_t>(BUTTON_PICTURE_COUNT));
        EXPECT_EQ(pictures.front(), "0 NULL");
        EXPECT_EQ(pictures.back(), "35 Exit 3");
        // The file field holds the raw reference in the built-in look too, so "12" is found there
        // although the field is hidden.
        EXPECT_EQ(Text(c.shown == IDC_BUTTON_TEXT ? IDC_BUTTON_TEXT : IDC_BUTTON_FILE),
                  c.shown == IDC_BUTTON_TEXT ? "OK" : c.reference);
        ClosePage();
    }
}

TEST_F(ButtonPageTest, WritesExactlyWhatTheDeveloperChanged) {
    struct Case {
        const char* name;
        const char* reference;
        std::function<void(ButtonPageTest&)> act;
        // What Close() must return: property number and new text for each changed property, and
        // empty when nothing is to be written.
        PropertyList written;
        bool flagged;
    };
    // List positions double as picture numbers, so picking entry 25 writes "25". Entry 0 is the
    // exception and writes an empty reference. "3d.bmp" is rewritten as "3" even if nobody touches
    // the page, whereas "12" is already in that form and stays unwritten.
    const Case cases[] = {
        {"nothing done", "", [](ButtonPageTest&) {}, {}, false},
        {"built-in picture kept", "12", [](ButtonPageTest&) {}, {}, false},
        {"a file name that reads as picture 3", "3d.bmp", [](ButtonPageTest&) {}, {{9, "3"}}, true},
        {"default chosen", "", [](ButtonPageTest& t) { t.Pick(IDC_BUTTON_DEFAULT, 1); }, {{27, "1"}}, true},
        {"text typed", "", [](ButtonPageTest& t) { t.Type(IDC_BUTTON_TEXT, "Go"); }, {{8, "Go"}}, true},
        // Both properties are written: the text as it was, and the picture emptied.
        {"picture button made a text button",
         "12",
         [](ButtonPageTest& t) { t.Click(IDC_BUTTON_TEXT_MODE); },
         {{9, ""}},
         true},
        {"item 0 chosen", "12", [](ButtonPageTest& t) { t.Pick(IDC_BUTTON_PICTURES, 0); }, {{9, ""}}, true},
        {"another picture chosen",
         "12",
         [](ButtonPageTest& t) { t.Pick(IDC_BUTTON_PICTURES, 25); },
         {{9, "25"}},
         true},
        {"a text button given a picture",
         "",
         [](ButtonPageTest& t) {
             // The button starts in the text look, where the picture list is hidden, so the look
             // is switched before picking.
             t.Click(IDC_BUTTON_BUILTIN_MODE);
             t.Pick(IDC_BUTTON_PICTURES, 4);
         },
         {{9, "4"}},
         true},
        {"a path typed",
         "",
         [](ButtonPageTest& t) {
             t.Click(IDC_BUTTON_FILE_MODE);
             t.Type(IDC_BUTTON_FILE, "C:\\PICS\\GO.BMP");
         },
         {{9, "C:\\PICS\\GO.BMP"}},
         true},
        {"file look chosen and left alone",
         "12",
         [](ButtonPageTest& t) { t.Click(IDC_BUTTON_FILE_MODE); },
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LONG button = AddElement(0, {{8, 0, "OK"}, {9, 0, c.reference}, {27, 0}});
        Open(kStyleTab, button);
        c.act(*this);
        EXPECT_EQ(Close(), c.written);
        // Rows that expect false follow rows that expect true, so the flag must start cleared for
        // each page.
        EXPECT_EQ(host.changed, c.flagged);
    }
}

TEST_F(ButtonPageTest, TextOutsideAsciiIsStoredInTheOemCodePageOnce) {
    const LONG button = AddElement(0, {{8, 0, "OK"}, {9, 0, ""}});
    Open(kStyleTab, button);
    // The literal is split because a hex escape takes in every hex digit after it, and the "e"
    // would become part of \xDF.
    Type(IDC_BUTTON_TEXT, "Gr\xFC\xDF"
                          "e");
    EXPECT_EQ(Close(), (PropertyList{{8, "Gr\xFC\xDF"
                                         "e"}}));
    // Close() reports the text as typed, while the element holds it converted. Converting twice
    // would break this comparison, and reopening below checks the way back.
    EXPECT_EQ(CVocab::GetElementStringProperty(ElementAt(button), 8), ansi_to_oem("Gr\xFC\xDF"
                                                                                  "e"));
    Open(kStyleTab, button);
    EXPECT_EQ(Text(IDC_BUTTON_TEXT), "Gr\xFC\xDF"
                                     "e");
}

TEST_F(ButtonPageTest, BrowseOffersBitmapsAndCancelKeepsThePath) {
    const LONG button = AddElement(0, {{9, 0, "GO.BMP"}});
    Open(kStyleTab, button);
    std::string title;
    // The script is set up before the click because the dialog is modal: Click() does not return
    // until something closes it.
    desk.script([&] {
        HWND dialog = ::GetActiveWindow();
        char text[128] = {};
        ::GetWindowText(dialog, text, sizeof text);
        title = text;
        ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    Click(IDC_BUTTON_BROWSE);
    EXPECT_EQ(title, BUTTON_PICTURE_DIALOG_TITLE);
    EXPECT_EQ(Text(IDC_BUTTON_FILE), "GO.BMP");
    EXPECT_EQ(Close(), PropertyList{});
}

TEST_F(ButtonPageTest, IsPhotographedInEachLook) {
    for (const char* reference : {"", "12", "GO.BMP"}) {
        const LONG button = AddElement(0, {{8, 0, "OK"}, {9, 0, reference}});
        Open(kStyleTab, button);
        // An empty reference would leave the picture name without an ending, so that look is saved
        // as "button_page_text".
        Photograph(std::string("button_page_") + (*reference ? reference : "text"));
    }
}

} // namespace
