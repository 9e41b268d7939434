// The dialogs of the vocab utilities' commands: Run, the vocab lists, the recap window, the log and settings
// viewer and the unpacked item viewer. The command handlers (ide_command_handlers.cpp) apply the rows' guards
// first.
#include "platform/framework/cdialog.h"
#include "shell/app/ide_commands.h"
#include "shell/app/k5_app.h"
#include "shell/app/main_frame.h"
#include "tools/utilities/recap_dlg.h"
#include "tools/utilities/view_file_dlg.h"
#include "tools/utilities/view_unpacked_item_dlg.h"
#include "tools/utilities/vocab_list_dlg.h"
#include "tools/utilities/vocab_run_dlg.h"

namespace {

void run_modal_list(CK5App& app, int listType) {
    CVocabListDlg dialog(false, app.MainFrame());
    dialog.m_listType = listType;
    dialog.DoModal();
}

// The modeless list, made on first use; its list and state stay between showings. Each showing starts on
// its List button: the dialog is told to move its focus there, so that the focus it remembered when it was
// hidden or left is not the one it gives back as it is shown and activated.
void show_modeless_list(CK5App& app) {
    if (!app.m_bListOpen || !app.m_pListWnd) {
        app.m_pListWnd = new CVocabListDlg(true);
        app.m_bListOpen = 1;
    }
    auto* list = static_cast<CDialog*>(app.m_pListWnd);
    if (CWnd* button = list->GetDlgItem(IDC_LIST_LIST)) list->GotoDlgCtrl(button);
    list->ShowWindow(SW_SHOW);
    list->BringWindowToTop();
}

// Destroys the recap window still referenced; it deletes its own object.
void destroy_recap(CK5App& app) {
    if (!app.m_pRecapWnd) return;
    if (app.m_pRecapWnd->m_hWnd)
        app.m_pRecapWnd->DestroyWindow();
    else
        delete app.m_pRecapWnd;
    app.m_pRecapWnd = nullptr;
    app.m_bRecapOpen = 0;
}

void open_recap(CK5App& app) {
    if (app.m_bModalRecap) {
        CRecapDlg dialog(true);
        dialog.DoModal();
        return;
    }
    destroy_recap(app);
    CRecapDlg* recap = new CRecapDlg(false);
    app.m_pRecapWnd = recap;
    if (!recap->Create(IDD_RECAP, nullptr)) {
        delete recap;
        app.m_pRecapWnd = nullptr;
        return;
    }
    recap->ShowWindow(SW_SHOW);
    recap->BringWindowToTop();
    app.m_bRecapOpen = 1;
}

} // namespace

void CK5App::CloseRecapWindow() {
    destroy_recap(*this);
}

void CK5App::OpenVocabUtility(const IdeCommand& command) {
    switch (command.id) {
    case ID_RUN: {
        CVocabRunDlg dialog(MainFrame());
        if (dialog.DoModal() == IDOK) m_strRunRequest = dialog.m_runName.c_str();
        break;
    }
    case ID_LIST_ITEMS:
        // The START window's list type asks for a modal list; without one the modeless list shows.
        if (m_nRequestedListType != -1)
            run_modal_list(*this, m_nRequestedListType);
        else
            show_modeless_list(*this);
        break;
    case ID_LIST_VERBS:
    case ID_LIST_FORMS:
        run_modal_list(*this, command.preset);
        break;
    case ID_RECAP:
        open_recap(*this);
        break;
    case ID_VIEW_LOG:
    case ID_VIEW_DESCRIPTION_FILE: {
        CViewFileDlg dialog(MainFrame());
        dialog.m_mode = command.preset;
        dialog.DoModal();
        break;
    }
    case ID_VIEW_UNPACKED_ITEM: {
        CViewUnpackedItemDlg dialog(MainFrame());
        dialog.DoModal();
        break;
    }
    default:
        OpenListDialog(command);
        break;
    }
}
