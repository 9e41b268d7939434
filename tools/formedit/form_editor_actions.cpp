/*
 * Hands each request of the form editor to another tool, through an object made for that one call.
 */
#include "tools/formedit/form_editor_actions.h"

#include "tools/editor/item_editor.h"
#include "tools/trace/trace_dlg.h"
#include "tools/utilities/recap_dlg.h"

void EditEventVerb(FileHandle* vocab, DWORD verb, VocabItem* parentForm) {
    CItemEditor().Run(vocab, verb, parentForm);
}

bool RemoveFormElement(const std::string& formName, const std::string& elementName) {
    CTraceDlg dialog;
    dialog.m_nMode = TRACE_MODE_ELEMENT;
    dialog.m_formName = formName;
    dialog.m_elementName = elementName;
    dialog.DoModal();
    // The dialog object outlives its window, so the outcome is still readable here; the result of
    // DoModal itself is not used.
    return dialog.m_bRemoved != 0;
}

void PrintFormRecap(FileHandle* vocab, DWORD formPosition) {
    CRecapDlg(true).PrintFormRecap(vocab, formPosition);
}

void PrintElementRecap(FileHandle* vocab, DWORD formPosition, DWORD elementIndex) {
    CRecapDlg(true).PrintElementRecap(vocab, formPosition, elementIndex);
}
