// The Properties sheet over the graphical editor: opened by a right click on an element or on the form,
// its tabs, the page kept in place when the sheet moves, the page's changes written on a tab change and on
// closing, applied to the element's window and saved with the form; and the sheet's and the editor's pages
// photographed (screenshots/graphed_*.png beside the test program).
#include <filesystem>
#include <map>

#include "devtools/datafiles/data_builders.h"
#include "platform/base/codepage.h"
#include "platform/controls/tab_control.h"
#include "platform/framework/gdi_wrappers.h"
#include "tests/support/message_catalogue.h"
#include "tests/support/picture_pixels.h"
#include "tests/tools/graphed/graph_editor_fixture.h"
#include "tools/graphed/alignment_page.h"
#include "tools/graphed/edit_field_page.h"
#include "tools/graphed/general_page.h"
#include "tools/graphed/objects_page.h"
#include "tools/graphed/style_page.h"

namespace {

constexpr DWORD KIND_RADIO_BUTTON = 1, KIND_EDIT_FIELD = 4, KIND_LIST_BOX = 6;

class PropertiesSheetTest : public GraphEditorTest {
protected:
    void SetUp() override {
        GraphEditorTest::SetUp();
        field = AddElement(KIND_EDIT_FIELD,
                           {{0, 24}, {1, 24}, {2, 48}, {3, 12}, {7, 0, "NAME"}, {19, 1}, {15, 1}});
        radio =
            AddElement(KIND_RADIO_BUTTON,
                       {{0, 24}, {1, 60}, {2, 60}, {3, 12}, {7, 0, "PICK"}, {8, 0, "Pick"}, {19, 1}, {5, 0}});
    }
    // A right click on the element (or on the form's background for -1).
    void RightClick(LONG n) {
        const POINT p = n < 0 ? POINT{3, 3} : Centre(ElementRect(n));
        ui_click(editor->m_hWnd, p.x, p.y, MouseButton::Right);
    }
    CPropertiesDlg* Sheet() const { return editor->Sheet(); }
    HWND SheetItem(int id) const { return ::GetDlgItem(Sheet()->m_hWnd, id); }
    HWND PageItem(int id) const { return ::GetDlgItem(Sheet()->Page()->m_hWnd, id); }
    int TabCount() const {
        return static_cast<int>(::SendMessage(SheetItem(IDC_PROPERTIES_TABS), TCM_GETITEMCOUNT, 0, 0));
    }
    void CloseSheet() { ui_click(SheetItem(IDCANCEL)); }
    static std::string WindowText(HWND h) {
        char text[256] = {};
        ::GetWindowText(h, text, sizeof text);
        return text;
    }

    LONG field = 0, radio = 0;
};

TEST_F(PropertiesSheetTest, ARightClickOpensOneSheetOnTheElementOrTheForm) {
    ASSERT_NE(OpenEditor(), nullptr);
    RightClick(field);
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_TRUE(editor->SheetOpen());
    EXPECT_EQ(editor->PropertiesControl(), ELEMENT_CONTROL_BASE + field);
    EXPECT_EQ(TabCount(), 3);
    EXPECT_EQ(WindowText(Sheet()->m_hWnd), "NAME");
    EXPECT_EQ(WindowText(SheetItem(IDC_PROPERTIES_NAME)),
              CMessageFile().ElementName(KIND_EDIT_FIELD) + " - NAME");
    EXPECT_EQ(WindowText(SheetItem(IDC_PROPERTIES_NUMBER)), "# 0");
    ASSERT_NE(Sheet()->Page(), nullptr);
    EXPECT_EQ(Sheet()->Page()->TemplateId(), IDD_GENERAL_PAGE);
    EXPECT_FALSE(::IsWindowVisible(SheetItem(IDOK)));
    // A second right click while the sheet is open opens no second sheet and keeps its target.
    CPropertiesDlg* first = Sheet();
    RightClick(radio);
    EXPECT_EQ(Sheet(), first);
    EXPECT_EQ(editor->PropertiesControl(), ELEMENT_CONTROL_BASE + field);
    CloseSheet();
    EXPECT_FALSE(editor->SheetOpen());
    // On the form's background the sheet edits the form: five tabs.
    RightClick(-1);
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_EQ(editor->PropertiesControl(), 0);
    EXPECT_EQ(TabCount(), 5);
    EXPECT_EQ(WindowText(SheetItem(IDC_PROPERTIES_NAME)),
              CMessageFile().LoadText(MESSAGE_FORM_KIND) + " - ORDER");
    EXPECT_EQ(WindowText(SheetItem(IDC_PROPERTIES_NUMBER)), "# " + std::to_string(form.position));
    CloseSheet();
    EXPECT_FALSE(editor->Modified());
}

TEST_F(PropertiesSheetTest, TheSheetShowsThePictureOfItsTargetsKind) {
    // Every kind has a picture of 20 x 20 among the program's resources, and the kinds that have their own
    // picture do not share it with the form or with the picture of the kinds without one.
    const std::vector<LONG> kinds = {-1, 0,  1,  2,  3,  4,  5,  6,  7,
                                     8,  9,  10, 11, 12, 13, 14, 15, 16,
                                     17, 18, 19, 20, 21, 22, 23, 24, FORM_TARGET_KIND};
    const std::vector<COLORREF> others = [] {
        CBitmap picture;
        return picture.LoadBitmap(ElementBitmapId(24)) ? picture_pixels(picture) : std::vector<COLORREF>{};
    }();
    for (LONG kind : kinds) {
        SCOPED_TRACE(kind);
        CBitmap picture;
        ASSERT_TRUE(picture.LoadBitmap(static_cast<UINT>(ElementBitmapId(kind))));
        const std::vector<COLORREF> pixels = picture_pixels(picture);
        ASSERT_GE(pixels.size(), 2u);
        EXPECT_EQ(pixels[0], 20u);
        EXPECT_EQ(pixels[1], 20u);
        if (ElementBitmapId(kind) != ElementBitmapId(24)) {
            EXPECT_NE(pixels, others);
        }
    }
    // The sheet draws its target's picture at (18, 15), 20 x 20: for an element and for the form.
    ASSERT_NE(OpenEditor(), nullptr);
    const struct {
        LONG element; // -1: the form
        LONG kind;
    } targets[] = {{field, KIND_EDIT_FIELD}, {radio, KIND_RADIO_BUTTON}, {-1, FORM_TARGET_KIND}};
    for (const auto& row : targets) {
        SCOPED_TRACE(row.element);
        RightClick(row.element);
        ASSERT_NE(Sheet(), nullptr);
        ui_pump();
        CBitmap picture;
        ASSERT_TRUE(picture.LoadBitmap(static_cast<UINT>(ElementBitmapId(row.kind))));
        EXPECT_EQ(shown_pixels(Sheet()->m_hWnd, 18, 15, 20, 20), picture_pixels(picture));
        CloseSheet();
    }
}

TEST_F(PropertiesSheetTest, ATabChangeWritesThePageBeforeTheNextOneReads) {
    ASSERT_NE(OpenEditor(), nullptr);
    RightClick(radio);
    ::SetWindowText(PageItem(IDC_GENERAL_X), "36");
    Sheet()->SelectTab(1);
    EXPECT_EQ(Sheet()->Page()->TemplateId(), IDD_STYLE_PAGE);
    EXPECT_EQ(GetElementIntProperty(&editor->Form()->elements[radio], 0), 36u);
    Sheet()->SelectTab(0);
    EXPECT_EQ(WindowText(PageItem(IDC_GENERAL_X)), "36");
    // Tabs without a page for the kind show none.
    Sheet()->SelectTab(2);
    EXPECT_EQ(Sheet()->Page(), nullptr);
    CloseSheet();
}

TEST_F(PropertiesSheetTest, ThePageStaysInPlaceWhenTheSheetMoves) {
    ASSERT_NE(OpenEditor(), nullptr);
    RightClick(field);
    Sheet()->SetWindowPos(nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    POINT origin{0, 0};
    ::ClientToScreen(Sheet()->m_hWnd, &origin);
    RECT page{};
    ::GetWindowRect(Sheet()->Page()->m_hWnd, &page);
    EXPECT_EQ(page.left, origin.x + 18);
    EXPECT_EQ(page.top, origin.y + 70);
    CloseSheet();
}

TEST_F(PropertiesSheetTest, ChangesAreAppliedToTheElementWhenTheSheetClosesAndSavedWithTheForm) {
    const struct {
        const char* name;
        bool closeBox;         // the caption's close box instead of Cancel
        bool clickOther;       // a right click on another element while the sheet is open
        bool closeEditorFirst; // the editor closes with the sheet still open
    } table[] = {
        {"Cancel", false, false, false},
        {"the close box", true, false, false},
        {"another element clicked meanwhile", false, true, false},
        {"the editor closed with the sheet open", false, false, true},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(OpenEditor(), nullptr);
        RightClick(radio);
        ::SetWindowText(PageItem(IDC_GENERAL_X), "36");
        ::SetWindowText(PageItem(IDC_GENERAL_TEXT), "Choose");
        if (row.clickOther) RightClick(field);
        host.raises = 0;
        if (!row.closeEditorFirst) {
            if (row.closeBox)
                Sheet()->SendMessage(WM_CLOSE);
            else
                CloseSheet();
            // Written once, applied to the element the sheet edited, and the form is modified.
            EXPECT_EQ(host.raises, 2);
            EXPECT_FALSE(editor->SheetOpen());
            EXPECT_TRUE(editor->Modified());
            EXPECT_EQ(ElementRect(radio).left, CConvert().DialogUnitsToPixelsX(editor, 36));
            EXPECT_EQ(WindowText(ElementWindow(radio)), "Choose");
            EXPECT_EQ(GetElementIntProperty(&editor->Form()->elements[field], 0), 24u);
        }
        boxes_.answers = {IDOK};
        editor->OnCancel();
        editor = nullptr;
        ScopedVocabItem stored = Stored();
        EXPECT_EQ(StoredInt(stored.get(), radio, 0), 36);
        EXPECT_EQ(CVocab::GetElementStringProperty(&stored->form.elements[radio], 8), "Choose");
        EXPECT_EQ(StoredInt(stored.get(), field, 0), 24);
        // The next row starts from the stored form as it was.
        CVocab::SetElementIntProperty(&form.item->form.elements[radio], 0, 24);
        CVocab::SetElementStringProperty(&form.item->form.elements[radio], 8, "Pick");
    }
}

TEST_F(PropertiesSheetTest, TheFormsChangesMoveAndTitleTheEditor) {
    ASSERT_NE(OpenEditor(), nullptr);
    RightClick(-1);
    ::SetWindowText(PageItem(IDC_GENERAL_TEXT), "All orders");
    ::SetWindowText(PageItem(IDC_GENERAL_X), "20");
    ::SetWindowText(PageItem(IDC_GENERAL_Y), "10");
    CloseSheet();
    EXPECT_EQ(WindowText(editor->m_hWnd), "All orders");
    RECT window{};
    editor->GetWindowRect(&window);
    EXPECT_EQ(window.left, CConvert().DialogUnitsToPixelsX(editor, 20));
    EXPECT_EQ(window.top, CConvert().DialogUnitsToPixelsY(editor, 10));
    EXPECT_TRUE(editor->Modified());
}

TEST_F(PropertiesSheetTest, TheEditorAndThePagesArePhotographed) {
    const std::filesystem::path shots =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
    std::filesystem::create_directories(shots);
    const LONG list =
        AddElement(KIND_LIST_BOX, {{0, 120}, {1, 24}, {2, 80}, {3, 60}, {7, 0, "ITEMS"}, {19, 1}, {28, 2}});
    const LONG text =
        AddElement(3, {{0, 120}, {1, 100}, {2, 80}, {3, 12}, {7, 0, "LABEL"}, {8, 0, "Label"}, {19, 1}});
    const LONG frame =
        AddElement(8, {{0, 24}, {1, 90}, {2, 80}, {3, 40}, {7, 0, "BOX"}, {8, 0, "Box"}, {19, 1}});
    ASSERT_NE(OpenEditor(), nullptr);
    // The editor with its grid, margins and the tracker on the list box (there is no main window here to
    // centre it over).
    editor->SetWindowPos(nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const POINT p = Centre(ElementRect(list));
    ui_click(editor->m_hWnd, p.x, p.y);
    ui_pump();
    EXPECT_TRUE(ui_screenshot((shots / "graphed_editor.png").string().c_str(), editor->m_hWnd));
    const struct {
        const char* file;
        LONG element;
        int tab;
        UINT page;
    } pages[] = {
        {"graphed_general.png", field, 0, IDD_GENERAL_PAGE},
        {"graphed_general_form.png", -1, 0, IDD_GENERAL_PAGE},
        {"graphed_style.png", list, 1, IDD_STYLE_PAGE},
        {"graphed_alignment.png", text, 1, IDD_ALIGNMENT_PAGE},
        {"graphed_no_style.png", frame, 1, IDD_NO_STYLE_PAGE},
    };
    for (const auto& row : pages) {
        SCOPED_TRACE(row.file);
        RightClick(row.element);
        ASSERT_NE(Sheet(), nullptr);
        Sheet()->SelectTab(row.tab);
        ASSERT_NE(Sheet()->Page(), nullptr);
        EXPECT_EQ(Sheet()->Page()->TemplateId(), row.page);
        // Every control the page shows lies inside it.
        RECT client{};
        ::GetClientRect(Sheet()->Page()->m_hWnd, &client);
        for (HWND c = ::GetWindow(Sheet()->Page()->m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            if (!::IsWindowVisible(c)) continue;
            RECT r{};
            ::GetWindowRect(c, &r);
            ::MapWindowPoints(nullptr, Sheet()->Page()->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
                << ::GetDlgCtrlID(c);
        }
        ui_pump();
        EXPECT_TRUE(ui_screenshot((shots / row.file).string().c_str(), Sheet()->m_hWnd));
        CloseSheet();
    }
}

// The message file of a language whose texts are not plain ASCII (stored in the OEM code page, as every
// message is): the editor's status line takes them as stored, and every text the editor, the sheet and its
// pages show in a window or a box is converted to ANSI exactly once.
TEST_F(PropertiesSheetTest, MessageTextsOutsideAsciiAreConvertedOnce) {
    const std::map<LONG, std::string> oem = {
        {MESSAGE_GRAPHED_EDITING, "Bearbeitung l\x84uft: "},
        {MESSAGE_GRAPHED_SAVE_QUESTION, "Das Formular wurde ge\x84ndert. Sichern?"},
        {MESSAGE_GRAPHED_SAVE_CAPTION, "Grafischer Formular-Editor f\x81r Formulare"},
        {MESSAGE_TAB_GENERAL, "Allgemein \x84"},
        {MESSAGE_FORM_KIND, "Formular \x94"},
        {56001, "Horizontale Position \x81"},
        {56022, "Einzeilig \x84"},
        {56074, "Keine Stileinstellungen f\x81r dieses Element"},
        {56113, "Links \x94"},
        {326, "Gegenst\x84nd "},
    };
    // Every message of the catalogue in language 0, and the texts above as language 1.
    std::vector<datafiles::RecordBytes> records;
    for (const auto& [number, text] : message_catalogue())
        records.push_back(datafiles::message_record(number, text));
    for (const auto& [number, text] : oem)
        records.push_back(datafiles::message_record(100000 + number, text));
    CMessageFile().Close();
    std::string error;
    ASSERT_TRUE(datafiles::build_message_file(path("OLMSG.VDF"), records, &error)) << error;
    g_app_settings.messageDir = dir_;
    g_app_settings.language = 1;
    ASSERT_EQ(CMessageFile().Open(), 1);
    desk.ProgramResources(
        {"kind_pictures.rct", "properties_sheet.rct", "stock_pictures.rct", "property_pages.rct"});
    const LONG box = AddElement(2, {{0, 24}, {1, 84}, {2, 60}, {3, 12}, {7, 0, "BOX"}});
    const LONG label = AddElement(3, {{0, 24}, {1, 104}, {2, 60}, {3, 12}, {7, 0, "LABEL"}});
    const auto shown = [&](LONG number) { return oem_to_ansi(oem.at(number)); };
    const auto first_choice = [&](int id) {
        char text[256] = {};
        ::SendMessage(PageItem(id), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
        return std::string(text);
    };

    ASSERT_NE(OpenEditor(), nullptr);
    EXPECT_EQ(host.StatusText(),
              oem.at(MESSAGE_GRAPHED_EDITING) + "ORDER (" + std::to_string(form.position) + ")");
    RightClick(-1);
    char label0[256] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = label0;
    item.cchTextMax = sizeof label0;
    ::SendMessage(SheetItem(IDC_PROPERTIES_TABS), TCM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(std::string(label0), shown(MESSAGE_TAB_GENERAL));
    EXPECT_EQ(WindowText(SheetItem(IDC_PROPERTIES_NAME)), shown(MESSAGE_FORM_KIND) + " - ORDER");
    EXPECT_EQ(WindowText(PageItem(337)), shown(56001));
    // A new object is named by message 326 and stored in the OEM code page, as the message file holds it.
    Sheet()->SelectTab(3);
    ::SetWindowText(PageItem(IDC_OBJECTS_PAGE_COUNT), "1");
    Sheet()->Page()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OBJECTS_PAGE_COUNT, EN_KILLFOCUS),
                                 reinterpret_cast<LPARAM>(PageItem(IDC_OBJECTS_PAGE_COUNT)));
    ASSERT_EQ(editor->Form()->objectCount, 1u);
    const ValueCell& name = editor->Form()->objectNames[0];
    EXPECT_EQ(std::string(name.buffer, name.length), oem.at(326) + "1");
    CloseSheet();
    RightClick(field);
    Sheet()->SelectTab(1);
    EXPECT_EQ(first_choice(IDC_EDIT_FIELD_LINE_STYLE), shown(56022));
    CloseSheet();
    RightClick(box);
    Sheet()->SelectTab(1);
    EXPECT_EQ(WindowText(PageItem(178)), shown(56074));
    CloseSheet();
    RightClick(label);
    Sheet()->SelectTab(1);
    EXPECT_EQ(first_choice(IDC_ALIGNMENT_LIST), shown(56113));
    CloseSheet();

    RECT window{};
    editor->GetWindowRect(&window);
    editor->SetWindowPos(nullptr, 0, 0, window.right - window.left + 30, window.bottom - window.top,
                         SWP_NOMOVE | SWP_NOZORDER);
    host.settings.promptBeforeSave = true;
    boxes_.boxes.clear();
    boxes_.answers = {IDCANCEL};
    editor->OnCancel();
    editor = nullptr;
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, shown(MESSAGE_GRAPHED_SAVE_QUESTION));
    EXPECT_EQ(boxes_.boxes[0].title, shown(MESSAGE_GRAPHED_SAVE_CAPTION));
}

} // namespace
