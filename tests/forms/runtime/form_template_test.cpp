/*
 * Checks how CForm turns a form record into the dialog template in m_templateBuffer. The tests
 * fill a FormItem by property number, build a CForm from it, and then compare the raw bytes, read
 * them back through dialog_template_parse, or look at the CForm's own fields. The byte tests pin
 * layout and padding, the parsed ones fonts, item order, styles and texts. The editor mode in
 * form_run_state() is global and changes what CForm builds, so it has to be set before the CForm
 * is constructed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/runtime/form_dialog.h"
#include "forms/runtime/form_run_state.h"
#include "forms/runtime/form_template.h"
#include "forms/runtime/form_values.h"
#include "platform/controls/controls.h"
#include "platform/resources/dialog_template.h"
#include "tests/forms/runtime/form_fixture.h"

namespace {

// The template as the dialog manager reads it.
DialogTemplate parse(const CForm& built) {
    // Many callers pass a temporary CForm that is gone when their statement ends, so the result
    // must hold its own texts and items. A failed parse is recorded without stopping the test,
    // because ASSERT macros cannot be used in a function that returns a value.
    DialogTemplate t;
    EXPECT_EQ(dialog_template_parse(built.m_templateBuffer, built.TemplateSize(), &t), DLGT_OK);
    return t;
}

// A widened text back as its bytes.
std::string narrow(const std::u16string& text) {
    // Cuts each UTF-16 unit down to one char, which is exact for ASCII; the code page test
    // compares wide texts instead.
    return std::string(text.begin(), text.end());
}

// The editor mode outlives a test, so TearDown puts it back to 0; otherwise a test that switched
// it on would change the styles and items expected by the next one.
class FormTemplateTest : public ::testing::Test {
protected:
    void TearDown() override { form_run_state().formEditorMode = 0; }
    void editor(bool on) { form_run_state().formEditorMode = on ? 1 : 0; }
};

} // namespace

// The fixed header takes 4 + 4 + 2 + 8 + 4 = 22 bytes, and "ABC" with its terminator 8 more. That
// makes 30, so two zero bytes bring the template to 32 even though no item follows.
TEST_F(FormTemplateTest, AFormWithoutFontEndsItsCaptionOnAFourByteBoundary) {
    FormItem f;
    f.Set(0, 10).Set(1, 20).Set(2, 200).Set(3, 100).SetText(8, "ABC");
    CForm built(f.form());
    const std::vector<BYTE> expected = {
        0x80, 0x00, 0xC8, 0x90,                             // caption, system menu, modal frame, visible
        0,    0,    0,    0,                                // extended style
        0,    0,                                            // no items
        10,   0,    20,   0,    200, 0, 100, 0, 0, 0, 0, 0, // menu, class
        'A',  0,    'B',  0,    'C', 0, 0,   0, 0, 0,       // padding to the boundary
    };
    // The comparison below reads expected.size() bytes from the buffer, so a differing size has to
    // end the test first.
    ASSERT_EQ(built.TemplateSize(), expected.size());
    EXPECT_EQ(std::vector<BYTE>(built.m_templateBuffer, built.m_templateBuffer + expected.size()), expected);
}

// Header and caption end at 26, the point size at 28 and the face name at 40, already a multiple
// of four, so the item starts there without padding. Its 18 fixed bytes, 4 for the class, 6 for
// "OK" and 2 for the creation data length end at 70, and two more reach 72.
TEST_F(FormTemplateTest, AnItemIsWrittenFieldByFieldAfterTheFont) {
    FormItem f;
    f.Set(21, 10).SetText(20, "arial").SetText(8, "F");
    DWORD b = f.Add(ELEMENT_PUSHBUTTON, 1, 2, 3, 4);
    f.Text(b, 8, "OK").Prop(b, 27, 1);
    CForm built(f.form());
    std::vector<BYTE> expected = {
        0xC0, 0x00, 0xC8, 0x90, 0,   0, 0,   0, 1,   0,                         // DS_SETFONT added; one item
        0,    0,    0,    0,    0,   0, 0,   0, 0,   0, 0, 0, 'F',  0,    0, 0, // caption (alignment 1)
        10,   0,                                                                // point size
        'A',  0,    'R',  0,    'I', 0, 'A', 0, 'L', 0, 0, 0, // ends on the item's boundary (40)
        0x01, 0x40, 0x00, 0x50,                               // BS_DEFPUSHBUTTON | BS_NOTIFY, visible child
        0,    0,    0,    0,    1,   0, 2,   0, 3,   0, 4, 0, 0x00, 0x10, // id 4096
        0xFF, 0xFF, 0x80, 0x00,                                           // the button atom
        'O',  0,    'K',  0,    0,   0, 0,   0,                           // no creation data
        0,    0,                                                          // to the next boundary
    };
    ASSERT_EQ(built.TemplateSize(), expected.size());
    // Comparing byte by byte names the offset of each difference, which can be matched to a field
    // of the layout.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(built.m_templateBuffer[i], expected[i]) << "at " << i;
}

TEST_F(FormTemplateTest, FontSizeAndNameAreMended) {
    struct Case {
        DWORD size;
        std::string name;
        WORD point;
        std::string face;
    };
    // A size of 5 is raised to 8, while 9 and 12 pass unchanged. A blank name becomes LINEPRINTER
    // and other names are put in capitals. Size 0 means no font at all, so even the given name
    // "arial" is left out.
    const Case cases[] = {{5, " ", 8, "LINEPRINTER"},
                          {12, "", 12, "LINEPRINTER"},
                          {9, "arial", 9, "ARIAL"},
                          {0, "arial", 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " '" + c.name + "'");
        FormItem f;
        f.Set(21, c.size).SetText(20, c.name);
        DialogTemplate t = parse(CForm(f.form()));
        // Point size and face are present in a template only with DS_SETFONT; setting the bit
        // without writing them would make a reader take the following bytes for a font.
        EXPECT_EQ((t.style & DS_SETFONT) != 0, c.point != 0);
        EXPECT_EQ(t.point_size, c.point);
        EXPECT_EQ(narrow(t.face), c.face);
    }
}

TEST_F(FormTemplateTest, ItemsFollowTheTabOrder) {
    FormItem f;
    // Elements 0 to 4 get these orders, and an item's id is 4096 plus its element number. Elements
    // 1, 3 and 4 count as unordered and come first, in the order they were added; then comes
    // element 2 with order 1, and element 0 with order 3.
    const DWORD orders[] = {3, 0, 1, 0, 300};
    for (DWORD t : orders)
        f.Prop(f.Add(ELEMENT_CHECK_BOX), 6, t);
    DialogTemplate t = parse(CForm(f.form()));
    std::vector<WORD> ids;
    for (const DialogItemTemplate& i : t.items)
        ids.push_back(i.id);
    EXPECT_EQ(ids, (std::vector<WORD>{4097, 4099, 4100, 4098, 4096}));
    // 300 counts as no order, but its stored value still makes a tab stop.
    EXPECT_TRUE(t.items[2].style & WS_TABSTOP);
    // Element 1 has order 0, which gives it neither a place in the order nor a tab stop.
    EXPECT_FALSE(t.items[0].style & WS_TABSTOP);
}

TEST_F(FormTemplateTest, ScriptsPicturesAndGridsAreLeftToTheDialogAtRunTime) {
    FormItem f;
    f.Add(ELEMENT_SCRIPT);
    f.Add(ELEMENT_PICTURE, 5, 6, 50, 40, false);
    f.Add(ELEMENT_PUSHBUTTON);
    f.Add(ELEMENT_GRID);
    f.Add(ELEMENT_MENU_ITEM); // no place in a dialog
    {
        // At run time only the pushbutton becomes a template item. The picture and the grid are
        // merely counted in the dialog object.
        CForm built(f.form());
        DialogTemplate t = parse(built);
        EXPECT_EQ(t.items.size(), 1u);
        EXPECT_EQ(built.m_dialog->m_paintedPictureIds.GetSize(), 0);
        EXPECT_EQ(built.m_dialog->m_windowedPictureCount, 1);
        EXPECT_EQ(built.m_dialog->m_gridCount, 1);
    }
    // In the editor there is no dialog object to create the picture and the grid, so the template
    // carries items in their place, in element order: picture, pushbutton, grid. The script and
    // the menu item are left out here too.
    editor(true);
    CForm built(f.form());
    EXPECT_EQ(built.m_dialog, nullptr);
    DialogTemplate t = parse(built);
    ASSERT_EQ(t.items.size(), 3u);
    const DialogItemTemplate& p = t.items[0];
    EXPECT_EQ(p.window_class.ordinal, DLG_ATOM_STATIC);
    EXPECT_EQ(narrow(p.title.name), "Picture window");
    // The number combines WS_CHILD, WS_VISIBLE and WS_BORDER; WS_DISABLED comes on top in the
    // editor.
    EXPECT_EQ(p.style, 0x50800000u | WS_DISABLED); // no WS_CHILD of its own: its style holds it
    EXPECT_EQ(narrow(t.items[2].title.name), "Grid");
}

TEST_F(FormTemplateTest, ElementStylesFollowTheirProperties) {
    struct Case {
        const char* what;
        DWORD kind;
        std::vector<std::pair<DWORD, DWORD>> properties;
        bool editorMode;
        DWORD style;
    };
    const DWORD runtime = WS_CHILD | WS_VISIBLE;
    // One property value can give different bits by kind: scroll bars 2 is WS_HSCROLL on a
    // single-line edit but WS_VSCROLL on a multi-line one, and input style 4 gives ES_NUMBER only
    // on the single-line edit. Values without a meaning add nothing, as scroll bars 9 shows. The
    // last two rows set property 19 to 0: this removes WS_VISIBLE at run time, but the editor
    // still shows the element, disabled.
    const Case cases[] = {
        {"edit, input style 4", ELEMENT_EDIT_FIELD, {{34, 4}}, false, runtime | ES_NUMBER | ES_AUTOHSCROLL},
        {"multi-line edit, input style 4",
         ELEMENT_MULTI_LINE_EDIT,
         {{34, 4}},
         false,
         runtime | 0x1004 | ES_AUTOVSCROLL},
        {"edit, scroll bars 2", ELEMENT_EDIT_FIELD, {{13, 2}}, false, runtime | WS_HSCROLL},
        {"multi-line edit, scroll bars 2",
         ELEMENT_MULTI_LINE_EDIT,
         {{13, 2}},
         false,
         runtime | 0x1004 | WS_VSCROLL},
        {"edit, password, right",
         ELEMENT_EDIT_FIELD,
         {{34, 9}, {32, 1}, {13, 9}},
         false,
         runtime | ES_PASSWORD | ES_RIGHT},
        {"text field, border, centred",
         ELEMENT_TEXT_FIELD,
         {{16, 1}, {32, 2}},
         false,
         runtime | 0x80 | WS_BORDER | SS_CENTER},
        {"list box, multi-column", ELEMENT_LIST_BOX, {{28, 2}}, false, runtime | 0xA000C3 | LBS_MULTICOLUMN},
        {"combo box, drop-down list",
         ELEMENT_COMBO_BOX,
         {{28, 1}},
         false,
         runtime | 0x200340 | CBS_DROPDOWNLIST},
        {"month calendar 13", ELEMENT_MONTH_CALENDAR, {{28, 13}}, false, runtime | 2 | 0x1C},
        {"date-time, time", ELEMENT_DATE_TIME, {{28, 2}}, false, runtime | 9},
        {"tab control, both", ELEMENT_TAB_CONTROL, {{28, 3}}, false, runtime | 0x8000 | 0x600},
        {"list view, no header", ELEMENT_LIST_VIEW, {{28, 1}}, false, runtime | 0x800008 | 1 | 0x4000},
        {"rich edit, multi-line",
         ELEMENT_RICH_EDIT,
         {{28, 1}, {16, 5}, {13, 1}},
         false,
         runtime | 0x1004 | WS_BORDER | ES_AUTOVSCROLL},
        {"disabled, group",
         ELEMENT_CHECK_BOX,
         {{15, 0}, {5, 1}},
         false,
         runtime | 0x4003 | WS_DISABLED | WS_GROUP},
        {"hidden (no property 19)", ELEMENT_RADIO_BUTTON, {{19, 0}}, false, WS_CHILD | 0x4009},
        {"hidden, in the editor", ELEMENT_RADIO_BUTTON, {{19, 0}}, true, runtime | 0x4009 | WS_DISABLED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor(c.editorMode);
        FormItem f;
        DWORD e = f.Add(c.kind);
        for (auto [number, value] : c.properties)
            f.Prop(e, number, value);
        DialogTemplate t = parse(CForm(f.form()));
        ASSERT_EQ(t.items.size(), 1u);
        // The whole style is compared, so a stray extra bit fails as surely as a missing one; the
        // message gives the actual style in hexadecimal.
        EXPECT_EQ(t.items[0].style, c.style) << std::hex << t.items[0].style;
    }
}

TEST_F(FormTemplateTest, FormStylesDifferBetweenRunAndEditor) {
    struct Case {
        DWORD selector;
        DWORD runtime, editor;
    };
    // In these rows the editor's style has the sizing border 0x00040000 whatever the selector,
    // while at run time only selector 5 has it. Selector 20 also loses its 0x08 bit in the editor.
    const Case cases[] = {{1, 0x80000000, 0x80040000},
                          {4, 0x80C80000, 0x80CC0000},
                          {5, 0x80CC0000, 0x80CC0000},
                          {20, 0x80C80088, 0x80CC0080},
                          {7, 0x80C80080, 0x80CC0080}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        for (bool inEditor : {false, true}) {
            editor(inEditor);
            FormItem f;
            f.Set(28, c.selector);
            EXPECT_EQ(parse(CForm(f.form())).style, (inEditor ? c.editor : c.runtime) | WS_VISIBLE);
        }
    }
}

// The bytes have to go through the OEM to ANSI conversion first: widened as they stand, 0x81 would
// become U+0081 instead of U+00FC.
TEST_F(FormTemplateTest, OemTextsBecomeAnsiBeforeWidening) {
    FormItem f;
    f.SetText(8, "\x81");                         // u with diaeresis in the OEM code page
    f.Text(f.Add(ELEMENT_TEXT_FIELD), 8, "\x84"); // a with diaeresis
    DialogTemplate t = parse(CForm(f.form()));
    EXPECT_EQ(t.caption, u"\u00FC");
    EXPECT_EQ(t.items[0].title.name, u"\u00E4");
}

TEST_F(FormTemplateTest, BackgroundColourIsTheFormsOwn) {
    struct Case {
        std::string text;
        COLORREF colour;
    };
    // The text lists red, green and blue, while a COLORREF keeps blue in its highest used byte, so
    // "0,0,255" becomes 0xFF0000. A text without three numbers, such as "0", gives COLORREF(-1),
    // meaning no colour of its own.
    const Case cases[] = {
        {"0,0,255", 0xFF0000}, {"", COLORREF(-1)}, {" ", COLORREF(-1)}, {"0", COLORREF(-1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FormItem f;
        f.SetText(52, c.text);
        CForm built(f.form());
        EXPECT_EQ(built.m_formColour, c.colour);
        // The dialog carries its own copy of the colour, so both have to agree.
        EXPECT_EQ(built.m_dialog->m_formColour, c.colour);
    }
}
