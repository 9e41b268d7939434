// The development menu bar's command table.
#include "shell/app/ide_commands.h"

namespace {

// Keeps the menu commands as data, one row per command id, and looks rows up by id for the
// handlers of CK5App. OpenCommand finds a row, refuses on its editor flag, hands the row on to be
// opened and then acts on its restore flag. A flag here takes effect only for handlers that go
// through OpenCommand: OnEditForm and OnRunForm make the editor check themselves, so changing
// their rows would not change them.
constexpr unsigned EDITOR = COMMAND_EDITOR_GUARD;
// The flags are separate bits, 1 and 2, so a row could carry both as 3; at present each row has
// one or none.
constexpr unsigned RESTORE = COMMAND_RESTORE_STATUS;

} // namespace

const std::vector<IdeCommand>& ide_commands() {
    // Built on the first call and kept until the program ends, so pointers to its rows stay valid.
    // The two mock file rows share preset 2; their handlers differ in the internal path they pass.
    static const std::vector<IdeCommand> commands = {
        // Run commands and editors.
        {ID_RUN, "CVocabRunDlg", 103, NO_PRESET, EDITOR},
        {ID_RUN_FORM, "", 0, NO_PRESET, EDITOR},
        {ID_EDIT_FORM, "CFormEditorDlg", 114, NO_PRESET, EDITOR},
        {ID_GRAPHICAL_FORM_EDITOR, "CGraphEditorDlg", 0, NO_PRESET, EDITOR},
        {ID_ALTER_ITEM, "CItemEditor", 0, NO_PRESET, EDITOR},
        {ID_GO_TO_START, "CStartDlg", 273, NO_PRESET, EDITOR},
        {ID_APP_EXIT_COMMAND, "", 0, NO_PRESET, 0},
        // Lists.
        {ID_LIST_ITEMS, "CVocabListDlg", 101, NO_PRESET, RESTORE},
        {ID_LIST_VERBS, "CVocabListDlg", 101, LIST_TYPE_VERBS, RESTORE},
        {ID_LIST_FORMS, "CVocabListDlg", 101, LIST_TYPE_FORMS, RESTORE},
        {ID_LIST_ELEMENTS, "CListElementsDlg", 165, NO_PRESET, RESTORE},
        {ID_LIST_STANDARDS, "CListStandardsDlg", 178, NO_PRESET, RESTORE},
        {ID_LIST_REFERENCES, "CListReferencesDlg", 146, NO_PRESET, RESTORE},
        // Vocab utilities.
        {ID_RECAP, "CRecapDlg", 148, NO_PRESET, 0},
        {ID_TRACE, "CTraceDlg", 131, 0, 0},
        {ID_FORGET, "CTraceDlg", 131, 1, 0},
        {ID_RENAME_ITEM, "CRenameItemDlg", 116, 0, 0},
        {ID_EXCHANGE, "CExchangeDlg", 189, NO_PRESET, 0},
        {ID_SELECTIVE_SAVE, "CSelectiveSaveDlg", 187, NO_PRESET, 0},
        {ID_MERGE, "CMergeDlg", 185, NO_PRESET, 0},
        {ID_REMOVE_NAMES, "CRemoveNamesDlg", 191, NO_PRESET, 0},
        {ID_OPTIONS_COMMAND, "COptionsDlg", 149, NO_PRESET, 0},
        {ID_TEST_COMMAND, "CTestDlg", 132, NO_PRESET, 0},
        {ID_VIEW_LOG, "CViewFileDlg", 133, 0, 0},
        {ID_VIEW_DESCRIPTION_FILE, "CViewFileDlg", 133, 1, 0},
        {ID_FILE_VIEWER, "CFileViewerDlg", 224, NO_PRESET, 0},
        {ID_VIEW_UNPACKED_ITEM, "CViewUnpackedItemDlg", 321, NO_PRESET, 0},
        {ID_EXPORT_VOCAB, "CExportVocabDlg", 322, NO_PRESET, 0},
        {ID_IMPORT_VOCAB, "CImportVocabDlg", 323, NO_PRESET, 0},
        {ID_EDIT_NOUN_VALUES, "CEditNounDlg", 181, NO_PRESET, 0},
        {ID_DEBUGGER_SETTINGS, "CDebuggerDlg", 204, NO_PRESET, 0},
        {ID_SERVER_WINDOW, "CServerWindowDlg", 251, NO_PRESET, 0},
        {ID_TOGGLE_ALTER_BAR, "CAlterToolBar", 0, NO_PRESET, 0},
        // File maintenance.
        {ID_VOCAB_VALIDATION, "CValidationDlg", 657, 0, 0},
        {ID_FILE_VALIDATION, "CValidationDlg", 657, 1, 0},
        {ID_BATCH_VALIDATION, "CBatchValidationDlg", 658, NO_PRESET, 0},
        {ID_FORM_VALIDATION, "CFormValidationDlg", 174, NO_PRESET, 0},
        {ID_CREATE_FILE, "CCreateFileDlg", 287, 0, 0},
        {ID_CREATE_MOCK_FILE, "CCreateFileDlg", 287, 2, 0},
        {ID_CREATE_EXTERNAL_MOCK_FILE, "CCreateFileDlg", 287, 2, 0},
        {ID_VOCAB_BACKUP, "CVocabBackupDlg", 684, 0, 0},
        {ID_VOCAB_RESTORE, "CVocabBackupDlg", 684, 1, 0},
        {ID_FILE_TO_TEXT, "CFileToTextDlg", 326, NO_PRESET, 0},
        {ID_RECOVERY_COPY, "CRecoveryCopyDlg", 327, NO_PRESET, 0},
        {ID_ODBC_VIEWER, "COdbcViewerDlg", 220, NO_PRESET, 0},
        {ID_VDF_VIEWER, "CVdfViewerDlg", 324, NO_PRESET, 0},
        // Help and About.
        {ID_HELP_REFERENCE, "", 0, NO_PRESET, RESTORE},
        {ID_HELP_MENUS, "", 0, NO_PRESET, RESTORE},
        {ID_HELP_VARIABLES, "", 0, NO_PRESET, RESTORE},
        {ID_HELP_TUTORIAL, "", 0, NO_PRESET, RESTORE},
        {ID_HELP_COMMAND, "", 0, NO_PRESET, 0},
        {ID_HELP_INDEX_COMMAND, "", 0, NO_PRESET, 0},
        {ID_HELP_FINDER_COMMAND, "", 0, NO_PRESET, 0},
        {ID_CONTEXT_HELP_COMMAND, "", 0, NO_PRESET, 0},
        {ID_APP_ABOUT_COMMAND, "CAboutDlg", 100, NO_PRESET, 0},
    };
    return commands;
}

const IdeCommand* find_ide_command(UINT id) {
    // The loop variable must be a reference, because the address of the row itself is returned.
    // The first match wins, so a second row with the same id would never be found.
    for (const IdeCommand& command : ide_commands())
        if (command.id == id) return &command;
    // ID_HELP_USING_COMMAND, for one, has no row and ends here. OpenCommand then does nothing,
    // while OnRenameItem relies on its row being present.
    return nullptr;
}

std::string reference_help_file(int language) {
    // Languages 1 and 8 share ostrefd.chm; any other value, 0 included, gets ostref.chm.
    // OnHelpReference passes the bare name to ShowHelpFile.
    return language == 1 || language == 8 ? "ostrefd.chm" : "ostref.chm";
}
