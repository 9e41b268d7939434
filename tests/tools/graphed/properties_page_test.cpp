// The page protocol every page of the Properties sheet keeps: a page reads its properties into an initial and
// a current copy when it opens, and when its window is destroyed writes exactly the values that differ, each
// write raising the property-change flag; and the choice of page by tab and target kind.
#include "tests/tools/graphed/properties_fixture.h"
#include "tools/graphed/no_style_page.h"

namespace {

// A page over the general page's template that edits the horizontal position (edit 338) and the text (edit
// 346) of its target, read from the controls when it closes.
class CProbePage : public CPropertiesPage {
public:
    explicit CProbePage(PropertiesTarget& target) : CPropertiesPage(IDD_GENERAL_PAGE, target) {}
    EditedInt x;
    EditedText text;

protected:
    void ReadProperties() override {
        x.Read(ReadInt(0));
        text.Read(ReadText(8));
        SetItemText(338, std::to_string(x.current));
        SetItemText(346, text.current);
    }
    void WriteProperties() override {
        x.current = ItemNumber(338);
        text.current = ItemText(346);
        WriteInt(0, x);
        WriteText(8, text);
    }
};

// A form whose store keeps the item it replaces alive beside the fresh one, so that the two are always
// apart in memory: a page still pointing into the replaced item would write there, where the test sees it.
// Its record already holds the whole item, so the store unpacks the record afresh.
class RetainingForm : public HeldForm {
public:
    bool StoreFormItem() override {
        DWORD length = 0;
        BYTE* record = ReadPackedItem(vocab_handle(), position, &length);
        if (!record) return false;
        replaced = std::move(item);
        item.reset(UnpackVocabItem(record, length));
        ++stores;
        return true;
    }

    ScopedVocabItem replaced;
};

using PropertiesPageTest = PropertiesTest;

TEST_F(PropertiesPageTest, APageWritesExactlyWhatChangedWhenItsWindowIsDestroyed) {
    const struct {
        const char* name;
        std::vector<TestProperty> stored;
        const char* typedX;    // nullptr: left as shown
        const char* typedText; // nullptr: left as shown
        PropertyList written;
    } table[] = {
        {"unchanged", {{0, 12}, {8, 0, "Name"}}, nullptr, nullptr, {}},
        {"retyped the same", {{0, 12}, {8, 0, "Name"}}, "12", "Name", {}},
        {"a new position", {{0, 12}, {8, 0, "Name"}}, "30", nullptr, {{0, "30"}}},
        {"a new text", {{0, 12}, {8, 0, "Name"}}, nullptr, "Caf\xE9", {{8, "Caf\xE9"}}},
        {"an absent text is appended", {{0, 12}}, nullptr, "New", {{8, "New"}}},
        {"an absent number read as 0 stays absent", {{8, 0, "T"}}, "0", nullptr, {}},
        {"a negative number is stored as its 32 bits", {{0, 12}}, "-5", nullptr, {{0, "4294967291"}}},
        {"the low 16 bits are shown and compared", {{0, 65536 + 7}}, "7", nullptr, {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const LONG n = AddElement(3, row.stored);
        form.control = ELEMENT_CONTROL_BASE + n;
        host.changed = false;
        host.raises = 0;
        const PropertyList before = ElementProperties(n);
        page = make_page_object<CProbePage>(form);
        ASSERT_TRUE(page->CreatePage(nullptr));
        if (row.typedX) ::SetWindowText(Item(338), row.typedX);
        if (row.typedText) ::SetWindowText(Item(346), row.typedText);
        ClosePage();
        EXPECT_EQ(Written(before, ElementProperties(n)), row.written);
        EXPECT_EQ(host.changed, !row.written.empty());
        EXPECT_EQ(host.raises, static_cast<int>(row.written.size()));
    }
}

TEST_F(PropertiesPageTest, AnOpenPageDeletedByItsOwnerWritesItsChangesOnce) {
    const LONG n = AddElement(3, {{0, 12}, {8, 0, "Name"}});
    form.control = ELEMENT_CONTROL_BASE + n;
    const PropertyList before = ElementProperties(n);
    host.raises = 0;
    page = make_page_object<CProbePage>(form);
    ASSERT_TRUE(page->CreatePage(nullptr));
    const HWND window = page->m_hWnd;
    ::SetWindowText(Item(338), "44");
    page.reset();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(Written(before, ElementProperties(n)), (PropertyList{{0, "44"}}));
    EXPECT_EQ(host.raises, 1);
}

TEST_F(PropertiesPageTest, AnOpenPageDeletedAsItsOwnClassClosesWithoutWriting) {
    // Its own part is gone before the page's window goes, so nothing can be read from it any more.
    const LONG n = AddElement(3, {{0, 12}});
    form.control = ELEMENT_CONTROL_BASE + n;
    const PropertyList before = ElementProperties(n);
    host.changed = false;
    auto probe = std::make_unique<CProbePage>(form);
    ASSERT_TRUE(probe->CreatePage(nullptr));
    const HWND window = probe->m_hWnd;
    ::SetWindowText(::GetDlgItem(window, 338), "44");
    probe.reset();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(ElementProperties(n), before);
    EXPECT_FALSE(host.changed);
}

TEST_F(PropertiesPageTest, AFormTargetWritesTheFormsProperties) {
    form.control = 0;
    const PropertyList before = FormProperties();
    page = make_page_object<CProbePage>(form);
    ASSERT_TRUE(page->CreatePage(nullptr));
    ::SetWindowText(Item(338), "40");
    ::SetWindowText(Item(346), "Orders");
    ClosePage();
    EXPECT_EQ(Written(before, FormProperties()), (PropertyList{{0, "40"}, {8, "Orders"}}));
}

TEST_F(PropertiesPageTest, AControlIdOutsideTheElementArrayReadsNothingAndWritesNothing) {
    AddElement(3, {{0, 12}});
    form.control = ELEMENT_CONTROL_BASE + 5;
    const PropertyList before = ElementProperties(0);
    page = make_page_object<CProbePage>(form);
    auto* raw = static_cast<CProbePage*>(page.get());
    ASSERT_TRUE(page->CreatePage(nullptr));
    EXPECT_EQ(raw->x.initial, 0);
    ::SetWindowText(Item(338), "30");
    ClosePage();
    EXPECT_EQ(ElementProperties(0), before);
    EXPECT_FALSE(host.changed);
}

TEST_F(PropertiesPageTest, APageReadsThroughTheTargetAfterTheFormItemWasStoredAfresh) {
    const LONG n = AddElement(3, {{0, 12}});
    ASSERT_TRUE(form.StoreFormItem());
    RetainingForm target;
    target.position = form.position;
    target.control = ELEMENT_CONTROL_BASE + n;
    target.item.reset(Read(form.position));
    page = make_page_object<CProbePage>(target);
    ASSERT_TRUE(page->CreatePage(nullptr));
    ASSERT_TRUE(target.StoreFormItem());
    ::SetWindowText(Item(338), "36");
    ClosePage();
    EXPECT_EQ(GetElementIntProperty(&target.item->form.elements[n], 0), 36u);
    EXPECT_EQ(GetElementIntProperty(&target.replaced->form.elements[n], 0), 12u);
}

TEST_F(PropertiesPageTest, TheStylePageOfAKindWithoutStyleSettingsShowsItsMessageAndWritesNothing) {
    const struct {
        DWORD kind;
        LONG message;
    } table[] = {{2, MESSAGE_NO_STYLE_SETTINGS},  {8, MESSAGE_NO_STYLE_SETTINGS},
                 {18, MESSAGE_NO_STYLE_SETTINGS}, {5, MESSAGE_NO_STYLE_PAGE},
                 {9, MESSAGE_NO_STYLE_PAGE},      {10, MESSAGE_NO_STYLE_PAGE},
                 {22, MESSAGE_NO_STYLE_PAGE},     {23, MESSAGE_NO_STYLE_PAGE}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.kind);
        const LONG n = AddElement(row.kind, {{0, 12}, {8, 0, "Text"}});
        const PropertyList before = ElementProperties(n);
        host.changed = false;
        ASSERT_NE(OpenPage(1, n), nullptr);
        EXPECT_EQ(page->TemplateId(), IDD_NO_STYLE_PAGE);
        EXPECT_EQ(Text(IDC_PAGE_NOTE), CMessageFile().LoadText(row.message));
        EXPECT_FALSE(Shown(IDOK));
        EXPECT_FALSE(Shown(IDCANCEL));
        ClosePage();
        EXPECT_EQ(ElementProperties(n), before);
        EXPECT_FALSE(host.changed);
    }
}

TEST_F(PropertiesPageTest, EachTabAndKindGetsItsPage) {
    // 0: no page for that tab and kind.
    const struct {
        int tab;
        LONG kind;
        UINT page;
    } table[] = {
        {0, 3, IDD_GENERAL_PAGE},
        {0, FORM_TARGET_KIND, IDD_GENERAL_PAGE},
        {1, 1, IDD_STYLE_PAGE},
        {1, 6, IDD_STYLE_PAGE},
        {1, 7, IDD_STYLE_PAGE},
        {1, 15, IDD_STYLE_PAGE},
        {1, 20, IDD_STYLE_PAGE},
        {1, 21, IDD_STYLE_PAGE},
        {1, 3, IDD_ALIGNMENT_PAGE},
        {1, 2, IDD_NO_STYLE_PAGE},
        {1, 14, IDD_NO_STYLE_PAGE},
        {5, 3, 0},
        {-1, 3, 0},
        {3, 3, 0},
        {4, 6, 0},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << row.tab << "/" << row.kind);
        std::string message = "stale";
        auto made = make_properties_page(row.tab, row.kind, form, &message);
        EXPECT_EQ(made ? made->TemplateId() : 0u, row.page);
        if (!made || made->TemplateId() != IDD_NO_STYLE_PAGE) {
            EXPECT_EQ(message, "");
        }
    }
}

} // namespace
