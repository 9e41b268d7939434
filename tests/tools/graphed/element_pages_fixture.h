// The style, events, objects and scripts pages of the Properties sheet, opened as the sheet opens them on a
// form held as the graphical editor holds it (PropertiesTest), with what a test of these pages needs besides:
// the properties of the target taken when the page opens, so that closing it gives exactly what it wrote,
// button clicks, the texts of lists, and a photograph of the page after a check of its layout.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/driver.h"
#include "tests/tools/graphed/properties_fixture.h"

class ElementPagesTest : public PropertiesTest {
protected:
    void SetUp() override {
        PropertiesTest::SetUp();
        // The pushbutton page's browse picture (299) is the text import's.
        desk.ProgramResources(
            {"properties_sheet.rct", "stock_pictures.rct", "property_pages.rct", "vocab_text.rct"});
    }

    // A page still open is closed as a tab change closes it before the fixture goes.
    void TearDown() override {
        ClosePage();
        PropertiesTest::TearDown();
    }

    PropertyList Properties(LONG n) { return n < 0 ? FormProperties() : ElementProperties(n); }

public:
    using PropertyList = PropertiesTest::PropertyList;

    // The developer's actions and what the page shows, which the tables of cases take as functions.
    // Opens the page of the tab on element n (the form for n < 0), the property-change flag cleared.
    CPropertiesPage* Open(int tab, LONG n) {
        ClosePage();
        shown_ = n;
        before_ = Properties(n);
        tool_host().SetPropertiesChanged(false);
        CPropertiesPage* opened = OpenPage(tab, n);
        EXPECT_NE(opened, nullptr);
        if (opened) opened->ShowWindow(SW_SHOW);
        return opened;
    }
    // Closes the page (it writes back): the properties it wrote.
    PropertyList Close() {
        ClosePage();
        return Written(before_, Properties(shown_));
    }
    void Click(int id) { ::SendMessage(Item(id), BM_CLICK, 0, 0); }
    // The desktop, whose scripted steps answer the dialogs a page opens.
    DialogDesktop& Desk() { return desk; }
    void Type(int id, const std::string& text) { PropertiesTest::Type(id, text); }
    void Pick(int id, int position) { PropertiesTest::Pick(id, position); }
    // The page's notification of a control, as the control sends it.
    void Notify(int id, UINT code) {
        ::SendMessage(page->m_hWnd, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(Item(id)));
    }
    std::string SelectedText(int id) const {
        const int row = Selected(id);
        const std::vector<std::string> rows = Choices(id);
        return row >= 0 && static_cast<size_t>(row) < rows.size() ? rows[row] : "";
    }
    bool Enabled(int id) const { return ::IsWindowEnabled(Item(id)) != 0; }
    bool Checked(int id) const { return ::IsDlgButtonChecked(page->m_hWnd, id) == BST_CHECKED; }
    std::string Message(LONG number) const { return oem_to_ansi(CMessageFile().LoadText(number)); }

protected:
    // The page photographed beside the test program, after a check that every visible control lies inside it
    // and that no two visible controls overlap (a group box holds its own).
    void Photograph(const std::string& name) {
        HWND window = page->m_hWnd;
        RECT client{};
        ::GetClientRect(window, &client);
        struct Placed {
            int id;
            RECT r;
            bool group;
        };
        std::vector<Placed> placed;
        for (HWND c = ::GetWindow(window, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            if (!::IsWindowVisible(c)) continue;
            RECT r{};
            ::GetWindowRect(c, &r);
            ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
            char cls[32] = {};
            ::GetClassName(c, cls, sizeof cls);
            const int id = ::GetDlgCtrlID(c);
            const bool group =
                std::string(cls) == "Button" && (::GetWindowLong(c, GWL_STYLE) & 0xF) == BS_GROUPBOX;
            placed.push_back({id, r, group});
            EXPECT_GE(r.left, 0) << name << " " << id;
            EXPECT_GE(r.top, 0) << name << " " << id;
            EXPECT_LE(r.right, client.right) << name << " " << id;
            EXPECT_LE(r.bottom, client.bottom) << name << " " << id;
        }
        for (size_t i = 0; i < placed.size(); ++i)
            for (size_t j = i + 1; j < placed.size(); ++j) {
                RECT both{};
                if (!::IntersectRect(&both, &placed[i].r, &placed[j].r)) continue;
                const Placed& outer = placed[i].group ? placed[i] : placed[j];
                const Placed& inner = placed[i].group ? placed[j] : placed[i];
                const bool inside = outer.group && inner.r.left >= outer.r.left &&
                                    inner.r.right <= outer.r.right && inner.r.top >= outer.r.top &&
                                    inner.r.bottom <= outer.r.bottom;
                EXPECT_TRUE(inside) << name << ": " << placed[i].id << " and " << placed[j].id << " overlap";
            }
        const std::filesystem::path shots =
            std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
        std::filesystem::create_directories(shots);
        ::UpdateWindow(window);
        EXPECT_TRUE(ui_screenshot((shots / (name + ".png")).string().c_str(), window));
    }

    PropertyList before_;
    LONG shown_ = -1;
};
