#include "tools/formedit/form_editor_actions.h"

#include "core/messages/message_file.h"
#include "tools/utilities/recap_dlg.h"

namespace {

void report_not_available() {
    CMessageFile().ShowInformation(0, FORM_EDITOR_ACTION_NOT_AVAILABLE);
}

} // namespace

void EditEventVerb(FileHandle* vocab, DWORD verb, VocabItem* parentForm) {
    (void)vocab;
    (void)verb;
    (void)parentForm;
    report_not_available();
}

bool RemoveFormElement(const std::string& formName, const std::string& elementName) {
    (void)formName;
    (void)elementName;
    report_not_available();
    return false;
}

void PrintFormRecap(FileHandle* vocab, DWORD formPosition) {
    CRecapDlg(true).PrintFormRecap(vocab, formPosition);
}

void PrintElementRecap(FileHandle* vocab, DWORD formPosition, DWORD elementIndex) {
    CRecapDlg(true).PrintElementRecap(vocab, formPosition, elementIndex);
}
