// The commands of the development menu bar: for each command, the class of the dialog or window it opens, the
// dialog's template, the mode it is preset with, what it refuses and what it does afterwards. The handlers of
// CK5App (ide_command_handlers.cpp) read this one table; the START window and the runtime's built-ins call
// the same handlers. Invariant: every command of the development menu bar that CK5App handles has exactly one
// row.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

// Command ids of the development menu bar.
constexpr UINT ID_LIST_ITEMS = 32768;
constexpr UINT ID_RUN = 32769;
constexpr UINT ID_HELP_REFERENCE = 32771;
constexpr UINT ID_HELP_MENUS = 32772;
constexpr UINT ID_HELP_VARIABLES = 32773;
constexpr UINT ID_EDIT_NOUN_VALUES = 32774;
constexpr UINT ID_GO_TO_START = 32775;
constexpr UINT ID_EDIT_FORM = 32779;
constexpr UINT ID_HELP_TUTORIAL = 32780;
constexpr UINT ID_LIST_ELEMENTS = 32781;
constexpr UINT ID_LIST_STANDARDS = 32782;
constexpr UINT ID_LIST_REFERENCES = 32783;
constexpr UINT ID_TRACE = 32784;
constexpr UINT ID_FORGET = 32785;
constexpr UINT ID_TEST_COMMAND = 32786;
constexpr UINT ID_VIEW_LOG = 32787;
constexpr UINT ID_VIEW_DESCRIPTION_FILE = 32788;
constexpr UINT ID_RECAP = 32790;
constexpr UINT ID_RENAME_ITEM = 32791;
constexpr UINT ID_OPTIONS_COMMAND = 32792;
constexpr UINT ID_GRAPHICAL_FORM_EDITOR = 32793;
constexpr UINT ID_RUN_FORM = 32794;
constexpr UINT ID_MERGE = 32795;
constexpr UINT ID_ALTER_ITEM = 32796;
constexpr UINT ID_EXCHANGE = 32797;
constexpr UINT ID_SELECTIVE_SAVE = 32798;
constexpr UINT ID_REMOVE_NAMES = 32799;
constexpr UINT ID_CREATE_MOCK_FILE = 32804;
constexpr UINT ID_CREATE_EXTERNAL_MOCK_FILE = 32805;
constexpr UINT ID_TOGGLE_ALTER_BAR = 32814;
constexpr UINT ID_DEBUGGER_SETTINGS = 32815;
constexpr UINT ID_ODBC_VIEWER = 32816;
constexpr UINT ID_FILE_VIEWER = 32817;
constexpr UINT ID_SERVER_WINDOW = 32818;
constexpr UINT ID_VOCAB_VALIDATION = 32819;
constexpr UINT ID_FILE_VALIDATION = 32820;
constexpr UINT ID_BATCH_VALIDATION = 32821;
constexpr UINT ID_FORM_VALIDATION = 32822;
constexpr UINT ID_VOCAB_BACKUP = 32823;
constexpr UINT ID_VOCAB_RESTORE = 32824;
constexpr UINT ID_CREATE_FILE = 32825;
constexpr UINT ID_LIST_VERBS = 32827;
constexpr UINT ID_LIST_FORMS = 32828;
constexpr UINT ID_VIEW_UNPACKED_ITEM = 32831;
constexpr UINT ID_EXPORT_VOCAB = 32832;
constexpr UINT ID_IMPORT_VOCAB = 32833;
constexpr UINT ID_VDF_VIEWER = 32834;
constexpr UINT ID_FILE_TO_TEXT = 32838;
constexpr UINT ID_RECOVERY_COPY = 32839;
constexpr UINT ID_APP_ABOUT_COMMAND = 57664;
constexpr UINT ID_APP_EXIT_COMMAND = 57665;
constexpr UINT ID_HELP_INDEX_COMMAND = 57666;
constexpr UINT ID_HELP_USING_COMMAND = 57668;
constexpr UINT ID_CONTEXT_HELP_COMMAND = 57669;
constexpr UINT ID_HELP_COMMAND = 57670;
constexpr UINT ID_HELP_FINDER_COMMAND = 57671;

// Messages of the handlers.
constexpr long MESSAGE_EDITOR_USES_TERMINAL = 51109;
constexpr long MESSAGE_ALREADY_OPEN = 51112;
constexpr long MESSAGE_ITEM_NOT_IN_VOCAB = 55201;
constexpr long MESSAGE_NOT_A_USER_FORM = 55202;
constexpr long MESSAGE_MENU_FORM_NOT_GRAPHED = 55203;
constexpr long MESSAGE_GRAPHED_STATUS = 55204;
constexpr const char* CLOSE_GRAPHICAL_EDITOR_TEXT =
    "Before running a form you must first close the graphical editor";
constexpr const char* CLOSE_FORM_EDITOR_TEXT = "Before running a form you must first close the form editor";

// Vocab list types of the list dialog.
constexpr int LIST_TYPE_FORMS = 0;
constexpr int LIST_TYPE_VERBS = 1;
constexpr int LIST_TYPE_FILES = 2;
constexpr int LIST_TYPE_NOUNS = 3;
constexpr int LIST_TYPE_UNDEFINED = 4;

// A row's flags.
constexpr unsigned COMMAND_EDITOR_GUARD = 1; // refused with information 51109 while the text-mode editor runs
constexpr unsigned COMMAND_RESTORE_STATUS =
    2; // afterwards the editor's status text goes back to the status line
// The row's mode when its dialog takes none.
constexpr int NO_PRESET = -1;

struct IdeCommand {
    UINT id;
    const char* owner; // the class of the dialog or window it opens, "" when it opens none
    UINT dialog;       // that dialog's template, 0 for none
    int preset;        // the mode (or list type) it is preset with, NO_PRESET for none
    unsigned flags;
};

// Every row, in the order of the menus.
const std::vector<IdeCommand>& ide_commands();
// The row of a command, or nullptr.
const IdeCommand* find_ide_command(UINT id);
// The help file of the reference command for a language (1 and 8 have their own).
std::string reference_help_file(int language);
