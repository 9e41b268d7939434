// Every page of the Properties sheet, opened by the sheet on a target of each kind that has a page of its
// own, laid out as the developer sees it (tests/support/layout_check.h): every control inside the room the
// sheet gives the page, every caption fitting and clear, every combo box item and list view heading fitting.
#include <string>

#include "tests/support/layout_check.h"
#include "tests/tools/graphed/graph_editor_fixture.h"

namespace {

class PageLayoutTest : public GraphEditorTest {
protected:
    void SetUp() override {
        GraphEditorTest::SetUp();
        desk.ProgramResources(
            {"kind_pictures.rct", "properties_sheet.rct", "stock_pictures.rct", "property_pages.rct"});
    }
    CPropertiesDlg* Sheet() const { return editor->Sheet(); }
    void RightClick(LONG n) {
        const POINT p = n < 0 ? POINT{3, 3} : Centre(ElementRect(n));
        ui_click(editor->m_hWnd, p.x, p.y, MouseButton::Right);
    }
};

TEST_F(PageLayoutTest, EveryPageFitsTheSheetAndItsTexts) {
    // A target of each kind whose pages differ: pushbutton, radio, label, edit field, each kind whose style
    // page lists styles of its own, grid, the form.
    const struct {
        const char* name;
        DWORD kind; // FORM_TARGET_KIND: the form
    } targets[] = {
        {"pushbutton", 0},
        {"radio button", 1},
        {"label", 3},
        {"edit field", 4},
        {"list box", 6},
        {"tab control", 15},
        {"date and time picker", 20},
        {"month calendar", 21},
        {"combo box", 7},
        {"grid", 17},
        {"form", static_cast<DWORD>(FORM_TARGET_KIND)},
    };
    std::vector<LONG> elements;
    // Six to a column, each clear of the others' reach.
    for (const auto& t : targets) {
        const LONG n = static_cast<LONG>(elements.size());
        elements.push_back(t.kind == static_cast<DWORD>(FORM_TARGET_KIND)
                               ? -1
                               : AddElement(t.kind, {{0, 24 + 100 * (n / 6)},
                                                     {1, 24 + 20 * (n % 6)},
                                                     {2, 40},
                                                     {3, 12},
                                                     {7, 0, "THING"},
                                                     {19, 1}}));
    }
    ASSERT_NE(OpenEditor(), nullptr);
    for (size_t i = 0; i < elements.size(); ++i) {
        SCOPED_TRACE(targets[i].name);
        RightClick(elements[i]);
        ASSERT_NE(Sheet(), nullptr);
        const int tabs = static_cast<int>(
            ::SendMessage(::GetDlgItem(Sheet()->m_hWnd, IDC_PROPERTIES_TABS), TCM_GETITEMCOUNT, 0, 0));
        for (int tab = 0; tab < tabs; ++tab) {
            SCOPED_TRACE("tab " + std::to_string(tab));
            Sheet()->SelectTab(tab);
            ui_pump();
            CPropertiesPage* page = Sheet()->Page();
            if (!page) continue;
            HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(page->TemplateId()), RT_DIALOG);
            ASSERT_NE(found, nullptr);
            const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
            const auto items =
                layout_check::placed_controls(page->m_hWnd, bytes, SizeofResource(nullptr, found));
            layout_check::expect_laid_out(items, layout_check::client_on_screen(page->m_hWnd));
        }
        ui_click(::GetDlgItem(Sheet()->m_hWnd, IDCANCEL));
    }
}

} // namespace
