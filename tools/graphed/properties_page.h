// CPropertiesPage: the base of every page of the Properties sheet. A page is a modeless dialog over its own
// template, made with the sheet's tab control as its owner and placed by the sheet. Its life follows one
// protocol:
//   - initialisation hides the template's OK and Cancel and calls ReadProperties, where the page reads each
//     property it edits into an EditedValue (both copies) and shows it;
//   - while open, the page's notifications update the current copies;
//   - when its window is destroyed (a tab change or the sheet closing) the page calls WriteProperties once,
//     after the framework's destroy handling, where it writes each value that differs from its initial copy
//     with WriteInt / WriteText; every write sets the property-change flag the editor reads. Unchanged values
//     are not written and no property is ever removed.
// Targets are reached through the PropertiesTarget each time (never kept), so a page survives a store that
// replaces the form item. Owners hold a page in a PropertiesPagePtr, which closes an open page's window
// before deleting it, so its changes are written while the whole page still exists.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/framework/cdialog.h"
#include "tools/graphed/edited_value.h"
#include "tools/graphed/properties_target.h"

struct ElementRecord;

class CPropertiesPage : public CDialog {
public:
    CPropertiesPage(UINT templateId, PropertiesTarget& target);
    // A page still open here has lost its own part already, so its changes can no longer be read: its
    // window is destroyed without writing back. Owners close the page first (PropertiesPagePtr does).
    ~CPropertiesPage() override;

    UINT TemplateId() const { return m_templateId; }
    // Makes the page window, owned by the sheet's tab control (hidden until the sheet shows it); FALSE when
    // the template cannot be made.
    BOOL CreatePage(CWnd* tabControl);

    // Enter and Escape inside a page neither hide nor end it: the sheet owns its life.
    void OnOK() override {}
    void OnCancel() override {}

protected:
    BOOL OnInitDialog() override;
    void OnDestroy();

    // Reads the edited properties into their EditedValues and shows them (OK and Cancel are hidden already).
    virtual void ReadProperties() = 0;
    // Writes back what changed, with WriteInt and WriteText; reads the controls it needs first.
    virtual void WriteProperties() = 0;

    // ---- the target ----
    PropertiesTarget& Target() const { return m_target; }
    bool IsFormTarget() const { return m_target.PropertiesControl() == 0; }
    // The element number n (control id - 4096); -1 for the form.
    LONG ElementNumber() const;
    // The element record at position n, or nullptr for the form and for a number outside the element array.
    ElementRecord* Element() const;
    // The element's kind (by element number), FORM_TARGET_KIND for the form, -1 for a missing element.
    LONG TargetKind() const;

    // ---- properties of the target (the element, or the form for a form target) ----
    // The low 16 bits of a numeric property, 0 when absent.
    LONG ReadInt(DWORD number) const;
    // A text property in the ANSI code page, "" when absent.
    std::string ReadText(DWORD number) const;
    // Writes the current value when it differs from the initial one and sets the property-change flag;
    // numbers are stored as the full 32-bit value, texts in the OEM code page.
    void WriteInt(DWORD number, const EditedInt& value);
    void WriteText(DWORD number, const EditedText& value);

    // ---- controls ----
    void ShowItem(int id, bool show);
    void SetItemText(int id, const std::string& text);
    void SetItemMessage(int id, LONG message);
    std::string ItemText(int id) const;
    // The item's text as the C library's atoi reads it (leading blanks and a sign, then digits; 0 for none).
    LONG ItemNumber(int id) const;
    // Drop-down lists: adds an item with its data value; selects by position (-1 none); the selected item's
    // data or position, or `otherwise` when nothing is selected.
    void AddChoice(int id, LONG value, const std::string& text);
    void SelectChoice(int id, int position);
    LONG ChosenPosition(int id, LONG otherwise) const;
    LONG ChosenValue(int id, LONG otherwise) const;

    DECLARE_MESSAGE_MAP()

private:
    UINT m_templateId;
    PropertiesTarget& m_target;
    bool m_written = false;
};

// Deletes a page, destroying its window first (which writes its changes back) when it is still open.
struct PropertiesPageCloser {
    void operator()(CPropertiesPage* page) const;
};
using PropertiesPagePtr = std::unique_ptr<CPropertiesPage, PropertiesPageCloser>;

// A new page of that class (its window not yet made), owned as pages are.
template <class Page, class... Args> PropertiesPagePtr make_page_object(Args&&... args) {
    return PropertiesPagePtr(new Page(std::forward<Args>(args)...));
}
