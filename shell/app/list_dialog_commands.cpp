// The dialogs of the list commands (elements, references, standards), the file viewer and the test
// dialog. The command handlers (ide_command_handlers.cpp) apply the rows' guards first.
#include "shell/app/ide_commands.h"
#include "shell/app/k5_app.h"
#include "shell/app/main_frame.h"
#include "tools/lists/file_viewer_dlg.h"
#include "tools/lists/list_elements_dlg.h"
#include "tools/lists/list_references_dlg.h"
#include "tools/lists/list_standards_dlg.h"
#include "tools/lists/test_dlg.h"

void CK5App::OpenListDialog(const IdeCommand& command) {
    switch (command.id) {
    case ID_LIST_ELEMENTS: {
        CListElementsDlg dialog(MainFrame());
        dialog.DoModal();
        break;
    }
    case ID_LIST_REFERENCES: {
        CListReferencesDlg dialog(MainFrame());
        dialog.DoModal();
        break;
    }
    case ID_LIST_STANDARDS: {
        CListStandardsDlg dialog(MainFrame());
        dialog.DoModal();
        break;
    }
    case ID_FILE_VIEWER: {
        CFileViewerDlg dialog;
        dialog.DoModal();
        break;
    }
    case ID_TEST_COMMAND: {
        CTestDlg dialog(MainFrame());
        dialog.DoModal();
        break;
    }
    default:
        break;
    }
}
