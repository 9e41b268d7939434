// The graphical form editor on the headless desktop over a form stored in a fresh vocab: the form's
// elements are added and stored first, then the editor opens on the stored record as the shell opens it.
// Helpers find an element's window, convert between the editor's pixels and dialog units, and read the
// record the vocab holds afterwards.
#pragma once

#include "core/util/convert.h"
#include "platform/testing/driver.h"
#include "tests/tools/graphed/properties_fixture.h"
#include "tools/graphed/graph_editor_dlg.h"
#include "tools/graphed/properties_dlg.h"

class GraphEditorTest : public PropertiesTest {
protected:
    void SetUp() override {
        PropertiesTest::SetUp();
        CVocab::SetFormIntProperty(&form.item->form, 2, 240);
        CVocab::SetFormIntProperty(&form.item->form, 3, 150);
    }
    void TearDown() override {
        if (editor && host.editorDeletes == 0) {
            boxes_.answers = {IDCANCEL};
            editor->OnCancel();
        }
        editor = nullptr;
        PropertiesTest::TearDown();
    }

    // Stores the form with its elements and opens the editor on the stored record.
    CGraphEditorDlg* OpenEditor() {
        EXPECT_TRUE(form.StoreFormItem());
        editor = new CGraphEditorDlg();
        if (!editor->Open(Read(form.position), form.position)) {
            delete editor;
            editor = nullptr;
        }
        return editor;
    }
    HWND ElementWindow(LONG n) const { return ::GetDlgItem(editor->m_hWnd, ELEMENT_CONTROL_BASE + n); }
    // The element's window rectangle in the editor's client coordinates.
    RECT ElementRect(LONG n) const {
        RECT r{};
        ::GetWindowRect(ElementWindow(n), &r);
        ::MapWindowPoints(nullptr, editor->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    static POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    // The first pixel that the editor counts as `units` dialog units, across or down.
    int PixelX(int units) { return FirstPixel(units, true); }
    int PixelY(int units) { return FirstPixel(units, false); }
    int FirstPixel(int units, bool across) {
        CConvert convert;
        for (int p = 0; p < 4000; ++p)
            if ((across ? convert.PixelsToDialogUnitsX(editor, p)
                        : convert.PixelsToDialogUnitsY(editor, p)) == units)
                return p;
        ADD_FAILURE() << "no pixel for " << units;
        return 0;
    }
    int UnitsX(int pixels) { return CConvert().PixelsToDialogUnitsX(editor, pixels); }
    int UnitsY(int pixels) { return CConvert().PixelsToDialogUnitsY(editor, pixels); }

    // The form as the vocab holds it now.
    ScopedVocabItem Stored() { return ScopedVocabItem(Read(form.position)); }
    static LONG StoredInt(const VocabItem* item, LONG n, DWORD number) {
        const ElementRecord* e = &item->form.elements[n];
        const int at = CVocab::IndexOfKey(e->propertyNumbers, e->propertyCount, number);
        return at < 0 ? -1 : static_cast<LONG>(e->propertyValues[at].number);
    }

    CGraphEditorDlg* editor = nullptr;
};
