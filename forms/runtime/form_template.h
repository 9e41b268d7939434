// CForm: turns a form definition into a dialog template in memory. In run mode it also makes the form's
// dialog (CFormDialog), hands it the lists of elements the dialog draws or creates itself (pictures, the
// grid, coloured texts) and initialises it with the template for a modal run; in editor mode the template is
// for the graphical editor's window and every element but scripts gets a control.
//
// The template lives in m_templateBuffer as long as the CForm; the write position never passes the capacity,
// and bytes skipped for alignment are zero. The dialog (run mode only) belongs to the CForm.
#pragma once

#include <memory>

#include "core/vocab/vocab_item.h"
#include "platform/framework/cwnd.h"

class CFormDialog;

class CForm : public CWnd {
    DECLARE_DYNCREATE(CForm)
public:
    CForm();
    // Builds the template for the mode in force (form_run_state().formEditorMode).
    explicit CForm(FormDefinition* form);
    ~CForm() override;

    // Room for n more bytes at the write position.
    void ReserveTemplate(size_t n);
    // Copies n bytes at the write position and moves it to the next multiple of `alignment` after them.
    void AppendTemplateData(const void* source, size_t n, size_t alignment);

    size_t TemplateSize() const { return m_writePosition; }
    LPCDLGTEMPLATE Template() const { return reinterpret_cast<LPCDLGTEMPLATE>(m_templateBuffer); }

    std::unique_ptr<CFormDialog> m_dialog; // run mode only
    BYTE* m_templateBuffer = nullptr;
    FormDefinition* m_form = nullptr;
    // The form's background colour from property 52, or -1 for the system's dialog colour.
    COLORREF m_formColour = static_cast<COLORREF>(-1);

private:
    void Build(bool editorMode);
    void WriteHeader(DWORD style, WORD itemCount, bool editorMode);
    void WriteElement(const ElementRecord& element, bool editorMode);
    void AppendWord(WORD value, size_t alignment) { AppendTemplateData(&value, sizeof value, alignment); }
    void AppendDword(DWORD value) { AppendTemplateData(&value, sizeof value, 1); }
    // Each byte of the text as one 16-bit unit, then a 16-bit zero.
    void AppendWidened(const std::string& text, size_t alignment);

    size_t m_capacity = 0;
    size_t m_writePosition = 0;
    std::string m_fontName; // empty when the form has no font
    WORD m_fontSize = 0;
};

// The window style of a form for its style selector (form property 28).
DWORD form_window_style(DWORD selector, bool editorMode);
// The order in which the elements become items: by tab order (property 6; above 255 counts as 0), ties and
// elements without one in element order.
std::vector<DWORD> form_tab_order(const FormDefinition* form);
