/*
 * Adapts the two dialogs to the UserFileDialogs interface, copying a view request into the data
 * view's members before it runs.
 */
#include "files/host/files_dialogs.h"

#include "files/dialogs/file_header_dlg.h"
#include "files/odbc/view_data_dlg.h"
#include "tools/host/user_file_dialogs.h"

namespace {

class FilesDialogs : public UserFileDialogs {
public:
    // The leading :: picks the free function; without it the method would call itself without end.
    void EditFileHeader(CWnd* owner, const std::string& oemCaption, VocabItem* item) override {
        ::EditFileHeader(owner, oemCaption, item);
    }
    void ViewUserFile(const UserFileView& view) override {
        CViewDataDlg dialog(nullptr);
        dialog.m_nMode = VIEW_DATA_MODE_RECORD_FILE;
        dialog.m_strFileName = view.fileName;
        dialog.m_strFrom = view.from;
        dialog.m_strTo = view.to;
        dialog.m_nIndexNumber = view.indexNumber;
        dialog.m_bExternal = view.external ? 1 : 0;
        dialog.DoModal();
    }
};

} // namespace

UserFileDialogs& files_dialogs() {
    // One object serves every caller, built on the first call.
    static FilesDialogs dialogs;
    return dialogs;
}
