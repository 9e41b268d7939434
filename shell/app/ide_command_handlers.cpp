// The handlers of the development menu bar. Each applies the guards of its row in the command table
// (ide_command_table.cpp), opens what the row names with the row's preset, and afterwards puts the editor's
// status text back when the row says so. A row whose class is not part of this version ends in a message
// saying so.
#include "shell/app/ide_commands.h"

#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab_item.h"
#include "files/dialogs/create_file_dlg.h"
#include "files/odbc/odbc_viewer_dlg.h"
#include "files/recovery/recovery_copy_dlg.h"
#include "files/totext/file_to_text_dlg.h"
#include "files/validation/batch_validation_dlg.h"
#include "files/validation/form_validation_dlg.h"
#include "files/validation/validation_dlg.h"
#include "files/validation/vocab_backup_dlg.h"
#include "files/viewer/vdf_viewer_dlg.h"
#include "platform/base/codepage.h"
#include "platform/devices/help.h"
#include "platform/framework/winapp.h"
#include "runtime/host/interp_services.h"
#include "shell/app/about_dlg.h"
#include "shell/app/app_windows.h"
#include "shell/app/editors_closed.h"
#include "shell/app/k5_app.h"
#include "shell/app/main_frame.h"
#include "tools/formedit/form_editor_dlg.h"
#include "tools/graphed/graph_editor_dlg.h"
#include "tools/textdlg/export_vocab_dlg.h"
#include "tools/textdlg/import_vocab_dlg.h"
#include "tools/trace/exchange_dlg.h"
#include "tools/trace/trace_dlg.h"
#include "tools/vocabmark/merge_dlg.h"
#include "tools/vocabmark/selective_save_dlg.h"

#include "tools/editor/item_editor.h"
#include "tools/rename/rename_item_dlg.h"

namespace {

// The kind of a vocab item by its name, 0 when the vocab has no such item; its key in `*key`.
DWORD vocab_item_kind(const AnsiText& name, DWORD* key) {
    VocabContext* context = program_vocab_context();
    DWORD kindWord = 0;
    if (name.empty() || !context || !context->SearchItem(to_oem(name), key, &kindWord)) return 0;
    return item_kind(kindWord);
}

// Whether the user form under `key` is a menu form (false when its record cannot be read).
bool is_menu_form(DWORD key) {
    VocabContext* context = program_vocab_context();
    ScopedVocabItem item = context ? context->ReadItem(key) : ScopedVocabItem();
    return item && GetFormIntProperty(&item->form, FORM_STYLE_PROPERTY) == FORM_STYLE_MENU;
}

} // namespace

bool CK5App::RefusedWhileEditing() {
    if (!m_bEditorActive) return false;
    CMessageFile().ShowInformation(MESSAGE_EDITOR_USES_TERMINAL);
    return true;
}

void CK5App::RestoreEditorStatus() {
    if (m_bEditorActive) SetStatusText(static_cast<LPCSTR>(m_strEditorStatus));
}

void CK5App::OpenCommand(UINT id) {
    const IdeCommand* command = find_ide_command(id);
    if (!command) return;
    if ((command->flags & COMMAND_EDITOR_GUARD) && RefusedWhileEditing()) return;
    OpenVocabUtility(*command);
    if (command->flags & COMMAND_RESTORE_STATUS) RestoreEditorStatus();
}

// ---- run commands and editors ----

void CK5App::OnRun() {
    if (RefusedWhileEditing() || m_bFormEditorOpen) return;
    m_strRunRequest.Empty();
    m_bRunContinues = 0;
    OpenCommand(ID_RUN);
    if (!m_strRunRequest.IsEmpty()) RunVerb(AnsiText(static_cast<LPCSTR>(m_strRunRequest)));
}

// The current form of the Alter toolbar when it is a user form, with its key; otherwise the name leaves the
// form combo after a warning, and "" comes back.
std::string CK5App::CurrentUserForm(DWORD* key) {
    CMainFrame* frame = MainFrame();
    if (!frame) return std::string();
    const std::string name = frame->m_wndAlterBar.GetCurrentForm();
    const DWORD kind = vocab_item_kind(AnsiText(name), key);
    if (kind == ITEM_USER_FORM) return name;
    CMessageFile().ShowWarning(kind == 0 ? MESSAGE_ITEM_NOT_IN_VOCAB : MESSAGE_NOT_A_USER_FORM);
    frame->m_wndAlterBar.RemoveForm(name);
    return std::string();
}

void CK5App::OnRunForm() {
    if (m_bGraphEditorOpen) {
        CMessageFile().ShowInformation(0, CLOSE_GRAPHICAL_EDITOR_TEXT);
        return;
    }
    if (RefusedWhileEditing()) return;
    if (m_bFormEditorOpen) {
        CMessageFile().ShowInformation(0, CLOSE_FORM_EDITOR_TEXT);
        return;
    }
    DWORD key = 0;
    const std::string name = CurrentUserForm(&key);
    if (name.empty()) return;
    MainFrame()->m_wndAlterBar.AddRecentForm(name);
    m_bRunContinues = 0;
    RunVerb(AnsiText(name));
}

void CK5App::OnEditForm() {
    if (m_bFormEditorOpen) {
        CMessageFile().ShowInformation(MESSAGE_ALREADY_OPEN);
        return;
    }
    if (RefusedWhileEditing() || m_bDosInUse) return;
    if (m_pFormEditor) {
        if (m_pFormEditor->m_hWnd)
            m_pFormEditor->DestroyWindow();
        else
            delete m_pFormEditor;
        m_pFormEditor = nullptr;
    }
    auto* editor = new CFormEditorDlg();
    editor->ShowWindow(SW_SHOW);
    editor->BringWindowToTop();
    editor->RestoreSelections();
    m_bFormEditorOpen = 1;
}

void CK5App::OnGraphicalFormEditor() {
    if (m_bGraphEditorOpen) {
        CMessageFile().ShowInformation(MESSAGE_ALREADY_OPEN);
        return;
    }
    if (RefusedWhileEditing()) return;
    DWORD key = 0;
    const std::string name = CurrentUserForm(&key);
    if (name.empty()) return;
    MainFrame()->m_wndAlterBar.AddRecentForm(name);
    // One form is edited in one editor at a time: the other's write-back would undo this one's changes.
    if (m_bFormEditorOpen && m_pFormEditor && static_cast<CFormEditorDlg*>(m_pFormEditor)->HoldsForm(name)) {
        CMessageFile().ShowInformation(0, FORM_HELD_BY_FORM_EDITOR_TEXT);
        return;
    }
    // A menu form has no dialog to draw: the editor's window is not made and the open flag stays 0.
    if (is_menu_form(key)) {
        CMessageFile().ShowWarning(MESSAGE_MENU_FORM_NOT_GRAPHED);
        return;
    }
    // The editor makes its window over the form's editor template and tells the host when it closes and
    // when it is deleted. An editor whose window could not be made is not kept.
    auto* editor = new CGraphEditorDlg();
    m_strGraphEditorForm = name.c_str();
    VocabContext* context = program_vocab_context();
    ScopedVocabItem item = context ? context->ReadItem(key) : ScopedVocabItem();
    if (!editor->Open(item.release(), key)) {
        if (editor->m_hWnd)
            editor->DestroyWindow();
        else
            delete editor;
        return;
    }
    m_pGraphEditor = editor;
    m_bGraphEditorOpen = 1;
}

// The item editor on the Alter toolbar's current item, with the form editors put aside while it runs.
void CK5App::OnAlterItem() {
    if (RefusedWhileEditing()) return;
    const std::string name = MainFrame() ? MainFrame()->m_wndAlterBar.GetCurrentItem() : std::string();
    EditorsClosed editors;
    // The START window stays out of the editor's way, and comes back after it.
    CWnd* start =
        m_pStartWnd && m_pStartWnd->m_hWnd && m_pStartWnd->IsWindowVisible() ? m_pStartWnd : nullptr;
    if (start) start->ShowWindow(SW_HIDE);
    CItemEditor().EditItem(AnsiText(name));
    if (start && start->m_hWnd) start->ShowWindow(SW_SHOW);
    editors.Reopen();
}
void CK5App::OnGoToStart() {
    if (RefusedWhileEditing()) return;
    if (auto open = app_windows().openStartWindow) open(*this);
}

// ---- lists ----

// The modeless list, or with a type the START window asked for a modal list of that type, once.
void CK5App::OnListItems() {
    if (m_nRequestedListType == -1) {
        if (!m_bListOpen) m_bListModal = 0;
        OpenCommand(ID_LIST_ITEMS);
        return;
    }
    m_bListModal = 1;
    OpenCommand(ID_LIST_ITEMS);
    m_nRequestedListType = -1;
}

void CK5App::OnListVerbs() {
    m_bListModal = 1;
    OpenCommand(ID_LIST_VERBS);
}

void CK5App::OnListForms() {
    m_bListModal = 1;
    OpenCommand(ID_LIST_FORMS);
}
void CK5App::OnListElements() {
    OpenCommand(ID_LIST_ELEMENTS);
}
void CK5App::OnListStandards() {
    OpenCommand(ID_LIST_STANDARDS);
}
void CK5App::OnListReferences() {
    OpenCommand(ID_LIST_REFERENCES);
}

// ---- vocab utilities ----

void CK5App::OnRecap() {
    if (m_bRecapOpen) {
        CMessageFile().ShowInformation(MESSAGE_ALREADY_OPEN);
        return;
    }
    OpenCommand(ID_RECAP);
    // The modal recap clears the START window's request when it closes; none opened here.
    m_bModalRecap = 0;
}

void CK5App::OnTrace() {
    OpenCommand(ID_TRACE);
    CTraceDlg dialog(MainFrame());
    dialog.m_nMode = TRACE_MODE_TRACE;
    dialog.DoModal();
}
void CK5App::OnForget() {
    // Forget deletes items: not while an editor holds them.
    if (RefusedWhileEditing()) return;
    OpenCommand(ID_FORGET);
    CTraceDlg dialog(MainFrame());
    dialog.m_nMode = TRACE_MODE_FORGET;
    dialog.DoModal();
}
void CK5App::OnRenameItem() {
    CRenameItemDlg dialog(MainFrame());
    dialog.m_nMode = find_ide_command(ID_RENAME_ITEM)->preset;
    dialog.DoModal();
    RestoreEditorStatus();
}
void CK5App::OnExchange() {
    // The exchange rewrites items: not while an editor holds them.
    if (RefusedWhileEditing()) return;
    OpenCommand(ID_EXCHANGE);
    CExchangeDlg dialog(MainFrame());
    dialog.DoModal();
}
void CK5App::OnSelectiveSave() {
    // Selective save deletes items: not while an editor holds them.
    if (RefusedWhileEditing()) return;
    OpenCommand(ID_SELECTIVE_SAVE);
    CSelectiveSaveDlg dialog(MainFrame());
    dialog.DoModal();
}
void CK5App::OnMerge() {
    // The merge writes into the current vocab: not while an editor holds its items.
    if (RefusedWhileEditing()) return;
    OpenCommand(ID_MERGE);
    CMergeDlg dialog(MainFrame());
    dialog.DoModal();
}
void CK5App::OnRemoveNames() {
    if (RefusedWhileEditing()) return;
    OpenCommand(ID_REMOVE_NAMES);
    CRemoveNamesDlg dialog(MainFrame());
    dialog.DoModal();
}
void CK5App::OnTest() {
    OpenCommand(ID_TEST_COMMAND);
}
void CK5App::OnViewLog() {
    OpenCommand(ID_VIEW_LOG);
}
void CK5App::OnViewDescriptionFile() {
    OpenCommand(ID_VIEW_DESCRIPTION_FILE);
}
void CK5App::OnFileViewer() {
    OpenCommand(ID_FILE_VIEWER);
}
void CK5App::OnViewUnpackedItem() {
    OpenCommand(ID_VIEW_UNPACKED_ITEM);
}
void CK5App::OnExportVocab() {
    OpenCommand(ID_EXPORT_VOCAB);
    CExportVocabDlg dialog(MainFrame());
    dialog.DoModal();
}
void CK5App::OnImportVocab() {
    OpenCommand(ID_IMPORT_VOCAB);
    CImportVocabDlg dialog(MainFrame());
    dialog.DoModal();
}

// ---- file maintenance ----

void CK5App::OnVocabValidation() {
    OpenCommand(ID_VOCAB_VALIDATION);
    CValidationDlg dialog(MainFrame());
    dialog.m_nMode = VALIDATION_MODE_VOCAB;
    dialog.DoModal();
}
void CK5App::OnFileValidation() {
    OpenCommand(ID_FILE_VALIDATION);
    CValidationDlg dialog(MainFrame());
    dialog.m_nMode = VALIDATION_MODE_FILE;
    dialog.DoModal();
}
void CK5App::OnBatchValidation() {
    OpenCommand(ID_BATCH_VALIDATION);
    CBatchValidationDlg dialog(MainFrame());
    dialog.DoModal();
}
void CK5App::OnFormValidation() {
    OpenCommand(ID_FORM_VALIDATION);
    CFormValidationDlg dialog(MainFrame());
    dialog.DoModal();
}
// The Create dialog with its row's choice, on the internal file path when `internalPath` is 1.
void CK5App::OpenCreateFileDialog(UINT id, BYTE internalPath) {
    OpenCommand(id);
    if (const IdeCommand* command = find_ide_command(id))
        RunCreateFileDialog(MainFrame(), command->preset, internalPath);
}
void CK5App::OnCreateFile() {
    OpenCreateFileDialog(ID_CREATE_FILE, m_bInternalPath);
}
void CK5App::OnCreateMockFile() {
    OpenCreateFileDialog(ID_CREATE_MOCK_FILE, m_bInternalPath);
}
void CK5App::OnCreateExternalMockFile() {
    OpenCreateFileDialog(ID_CREATE_EXTERNAL_MOCK_FILE, 0);
}
void CK5App::OnVocabBackup() {
    OpenCommand(ID_VOCAB_BACKUP);
    CVocabBackupDlg dialog(MainFrame());
    dialog.m_nMode = BACKUP_MODE_BACKUP;
    dialog.DoModal();
}
void CK5App::OnVocabRestore() {
    OpenCommand(ID_VOCAB_RESTORE);
    CVocabBackupDlg dialog(MainFrame());
    dialog.m_nMode = BACKUP_MODE_RESTORE;
    dialog.DoModal();
}
void CK5App::OnFileToText() {
    OpenCommand(ID_FILE_TO_TEXT);
    CFileToTextDlg dialog(MainFrame());
    dialog.DoModal();
}
void CK5App::OnRecoveryCopy() {
    OpenCommand(ID_RECOVERY_COPY);
    CRecoveryCopyDlg dialog(MainFrame());
    dialog.DoModal();
}
void CK5App::OnOdbcViewer() {
    OpenCommand(ID_ODBC_VIEWER);
    COdbcViewerDlg dialog(MainFrame());
    dialog.DoModal();
}

void CK5App::OnVdfViewer() {
    CloseModelessWindow();
    OpenCommand(ID_VDF_VIEWER);
    if (!m_pVdfViewer) m_pVdfViewer = std::make_unique<CVdfViewerDlg>(MainFrame());
    m_pVdfViewer->DoModal();
    // A dialog ended by the program's end (a quit in its loop) still holds its file: it is closed here, while
    // the record engine is there, not when the application object goes at the very end.
    m_pVdfViewer->CloseFile();
}

// ---- help and About ----

namespace {

// Says which help file a help command did not find.
void warn_missing_help_file(const std::string& file) {
    CMessageFile().ShowWarning(0, "The help file " + file + " cannot be found.");
}

} // namespace

void CK5App::ShowHelpFile(const std::string& file) {
    if (!::HtmlHelp(nullptr, file.c_str(), HH_DISPLAY_TOPIC, 0) && ::GetLastError() == ERROR_FILE_NOT_FOUND)
        warn_missing_help_file(file);
    RestoreEditorStatus();
}

// The framework's help on using help: the program's help file, asked for its help on help.
void CK5App::OnHelpUsing() {
    const std::string file = m_pszHelpFilePath ? m_pszHelpFilePath : "";
    HWND owner = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    if (!::WinHelp(owner, file.c_str(), HELP_HELPONHELP, 0) && ::GetLastError() == ERROR_FILE_NOT_FOUND)
        warn_missing_help_file(file);
}

void CK5App::OnHelpReference() {
    ShowHelpFile(reference_help_file(m_nLanguage));
}
void CK5App::OnHelpMenus() {
    ShowHelpFile("ostmenu.chm");
}
void CK5App::OnHelpVariables() {
    ShowHelpFile("ostvar.chm");
}
void CK5App::OnHelpTutorial() {
    ShowHelpFile("osttut.chm");
}

void CK5App::OnHelpIndexCommand() {
    plain_message_box("Help Index");
    WinHelp(0, HELP_INDEX);
}

void CK5App::OnContextHelpCommand() {
    plain_message_box("Context Help");
    if (CMainFrame* frame = MainFrame()) frame->OnContextHelp();
}

void CK5App::OnAppAbout() {
    CAboutDlg dialog(MainFrame());
    dialog.DoModal();
}
