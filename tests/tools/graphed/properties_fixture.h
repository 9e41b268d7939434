// The Properties sheet and its pages on the headless desktop over a fresh vocab: a form item held as the
// graphical editor holds it (unpacked, with its record position), elements added to it with chosen
// properties, a host that keeps the property-change flag, and helpers that open a page on a target, work its
// controls as the developer does and close it (which writes back).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/base/memory.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "forms/creator/item_creator.h"
#include "platform/base/codepage.h"
#include "platform/testing/driver.h"
#include "tests/core/vocab/open_vocab_fixture.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/scoped_runtime_services.h"
#include "tools/graphed/properties_pages.h"
#include "tools/host/tool_host.h"

// A stored property of a test element: a number, or a text (ANSI) when `text` is set.
struct TestProperty {
    DWORD number;
    LONG value = 0;
    const char* text = nullptr;
};

// The form as the editor holds it: the unpacked item, its record position and the sheet's target.
class HeldForm : public PropertiesTarget {
public:
    VocabItem* FormItem() const override { return item.get(); }
    FormDefinition* Form() const override { return item ? &item->form : nullptr; }
    DWORD FormPosition() const override { return position; }
    LONG PropertiesControl() const override { return control; }
    bool StoreFormItem() override {
        DWORD length = 0;
        BYTE* record = PackVocabItem(item.release(), &length);
        if (!record) return false;
        const bool stored = UpdateItemRecord(vocab_handle(), position, record, length) == 1;
        item.reset(UnpackVocabItem(record, length));
        ++stores;
        return stored;
    }
    void SheetClosed() override { ++closes; }

    ScopedVocabItem item;
    DWORD position = 0;
    LONG control = 0;
    int stores = 0;
    int closes = 0;
};

// The shell as the sheet and the graphical editor see it: the property-change flag (with a count of its
// raises), the editor's settings, and what the editor tells the shell when it closes and goes.
class PropertiesHost : public ToolHost {
public:
    bool PropertiesChanged() const override { return changed; }
    void SetPropertiesChanged(bool on) override {
        changed = on;
        if (on) ++raises;
    }
    // The shell's status line lets waiting messages through, as this one does.
    void SetStatusText(const std::string& oemText) override {
        ToolHost::SetStatusText(oemText);
        ui_pump();
    }
    GraphedSettings GraphEditorSettings() const override { return settings; }
    void GraphEditorClosed() override { ++editorCloses; }
    void GraphEditorDeleted() override { ++editorDeletes; }

    bool changed = false;
    int raises = 0;
    GraphedSettings settings;
    int editorCloses = 0;
    int editorDeletes = 0;
};

class PropertiesTest : public OpenVocabTest {
protected:
    void SetUp() override {
        OpenVocabTest::SetUp();
        desk.ProgramResources({"kind_pictures.rct", "properties_sheet.rct", "stock_pictures.rct"});
        runtimeServices_.ToolHost(&host);
        form.position = CItemCreator().CreateUserForm(vocab(), "ORDER");
        form.item.reset(Read(form.position));
    }
    void TearDown() override {
        page.reset();
        form.item.reset();
        OpenVocabTest::TearDown();
    }

    // Appends an element of that kind with those properties; its element number.
    LONG AddElement(DWORD kind, const std::vector<TestProperty>& properties) {
        FormDefinition& f = form.item->form;
        const DWORD n = f.elementCount;
        ElementRecord element{};
        element.number = n;
        element.kind = kind;
        element.events = static_cast<FormEventEntry*>(mem_alloc(1));
        for (const TestProperty& p : properties) {
            if (p.text)
                CVocab::SetElementStringProperty(&element, p.number, p.text);
            else
                CVocab::SetElementIntProperty(&element, p.number, static_cast<DWORD>(p.value));
        }
        f.elements = static_cast<ElementRecord*>(
            mem_resize(f.elements, sizeof(ElementRecord) * (n + 1), sizeof(ElementRecord) * n));
        f.elements[n] = element;
        f.elementCount = n + 1;
        return static_cast<LONG>(n);
    }
    ElementRecord* ElementAt(LONG n) { return &form.item->form.elements[n]; }
    // Takes every element out of the form (a table's next row starts on an empty form).
    void ClearElements() {
        FormDefinition& f = form.item->form;
        for (DWORD i = 0; i < f.elementCount; ++i)
            FreeElementRecord(&f.elements[i]);
        f.elementCount = 0;
    }

    // Opens the page of that tab for the element (or the form, for -1) as the sheet does, over a stand-in
    // owner window; the page's window is made, initialised and shown.
    CPropertiesPage* OpenPage(int tab, LONG element) {
        form.control = element < 0 ? 0 : ELEMENT_CONTROL_BASE + element;
        const LONG kind = element < 0 ? FORM_TARGET_KIND : static_cast<LONG>(ElementAt(element)->kind);
        page = make_properties_page(tab, kind, form, &pageMessage);
        if (page && !page->CreatePage(nullptr)) page.reset();
        if (page) page->ShowWindow(SW_SHOW);
        return page.get();
    }
    // Closes the page as a tab change does: its window is destroyed, which writes back.
    void ClosePage() {
        if (page && page->GetSafeHwnd()) page->DestroyWindow();
        page.reset();
    }

    HWND Item(int id) const { return ::GetDlgItem(page->m_hWnd, id); }
    std::string Text(int id) const {
        char text[512] = {};
        ::GetWindowText(Item(id), text, sizeof text);
        return text;
    }
    bool Shown(int id) const { return ::IsWindowVisible(Item(id)) != 0; }
    // Types a text into an edit and leaves it, as the developer does.
    void Type(int id, const std::string& text) {
        ::SetWindowText(Item(id), text.c_str());
        ::SendMessage(page->m_hWnd, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS),
                      reinterpret_cast<LPARAM>(Item(id)));
    }
    void Check(int id, bool on) {
        ::SendMessage(Item(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
        ::SendMessage(page->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      reinterpret_cast<LPARAM>(Item(id)));
    }
    // Picks the item of a drop-down list at that position and says so to the page.
    void Pick(int id, int position) {
        ::SendMessage(Item(id), CB_SETCURSEL, static_cast<WPARAM>(position), 0);
        ::SendMessage(page->m_hWnd, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(Item(id)));
    }
    int Selected(int id) const { return static_cast<int>(::SendMessage(Item(id), CB_GETCURSEL, 0, 0)); }
    std::vector<std::string> Choices(int id) const {
        std::vector<std::string> rows;
        const LRESULT count = ::SendMessage(Item(id), CB_GETCOUNT, 0, 0);
        for (LRESULT r = 0; r < count; ++r) {
            char text[512] = {};
            ::SendMessage(Item(id), CB_GETLBTEXT, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(text));
            rows.push_back(text);
        }
        return rows;
    }

    // Every property of an element or of the form as (number, value) pairs, in stored order; texts as their
    // ANSI text, numbers as the full stored value.
    using PropertyList = std::vector<std::pair<DWORD, std::string>>;
    PropertyList ElementProperties(LONG n) {
        const ElementRecord* e = ElementAt(n);
        PropertyList list;
        for (DWORD i = 0; i < e->propertyCount; ++i) {
            const DWORD number = e->propertyNumbers[i];
            list.emplace_back(number, IsTextProperty(number)
                                          ? CVocab::GetElementAnsiProperty(e, number).Bytes()
                                          : std::to_string(e->propertyValues[i].number));
        }
        return list;
    }
    PropertyList FormProperties() {
        const FormDefinition& f = form.item->form;
        PropertyList list;
        for (DWORD i = 0; i < f.propertyCount; ++i) {
            const DWORD number = f.propertyNumbers[i];
            list.emplace_back(number, IsTextProperty(number) ? GetFormAnsiProperty(&f, number).Bytes()
                                                             : std::to_string(f.propertyValues[i].number));
        }
        return list;
    }
    // The properties that differ between two lists (changed or added), in the order of the later list.
    static PropertyList Written(const PropertyList& before, const PropertyList& after) {
        PropertyList written;
        for (const auto& entry : after) {
            bool same = false;
            for (const auto& old : before)
                same = same || old == entry;
            if (!same) written.push_back(entry);
        }
        return written;
    }

    DialogDesktop desk;
    PropertiesHost host;
    HeldForm form;
    PropertiesPagePtr page;
    std::string pageMessage;
    ScopedServices runtimeServices_;
};
