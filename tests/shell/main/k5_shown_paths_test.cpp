// The real k5 shows every path in the form this system writes it, with '/' between the components: the
// working folder on the Options dialog's first page, the vocab the Create dialog makes and its question
// before replacing it, the backup the Vocab Backup dialog writes and the folder Batch Validation reads.
#include <gtest/gtest.h>

#include <string>

#include "files/dialogs/create_file_dlg.h"
#include "files/validation/batch_validation_dlg.h"
#include "files/validation/vocab_backup_dlg.h"
#include "shell/app/ide_commands.h"
#include "shell/options/general_page.h"
#include "tests/shell/main/k5_process.h"

namespace {

std::string id(int n) {
    return " id=" + std::to_string(n);
}

TEST(K5ShownPaths, EveryDialogShowsItsPathsWithSlashes) {
    TempDir work;
    prepare_program(work);
    work.write("ostrel.des", "");
    const std::string folder = work.path();
    struct Case {
        const char* name;
        UINT command;
        std::string steps; // after the command, up to the path in sight
        std::string shown; // an expect step that sees the path
        std::string close;
    };
    const Case cases[] = {
        {"the working folder on the Options dialog's General page", ID_OPTIONS_COMMAND,
         "expect-window id=222\nclick id=222 at=415,9\n",
         "expect-text" + id(IDC_GENERAL_WORKING_DIR) + " \"Working directory: " + folder + "/\"\n",
         "key Escape\n"},
        {"the vocab the Create dialog makes", ID_CREATE_FILE,
         "expect-window" + id(IDC_CREATE_EMPTY_VOCAB) + "\nclick" + id(IDC_CREATE_EMPTY_VOCAB) + "\n",
         "expect-text" + id(IDC_CREATE_RECORD_NAME) + " \"" + folder + "/olvocab.vdf\"\n", "key Escape\n"},
        {"the Create dialog's question before it replaces the vocab", ID_CREATE_FILE,
         "expect-window" + id(IDC_CREATE_EMPTY_VOCAB) + "\nclick" + id(IDC_CREATE_EMPTY_VOCAB) +
             "\nclick id=1\n",
         "expect-window text=\"" + folder + "/olvocab.vdf exists already. Do you want to replace it?\"\n",
         "answer Cancel\nkey Escape\n"},
        {"the backup of Vocab Backup", ID_VOCAB_BACKUP, "",
         "expect-text" + id(IDC_BACKUP_TARGET) + " \"Backups/OLVOCAB.VDF\"\n", "key Escape\n"},
        {"the folder of Batch Validation", ID_BATCH_VALIDATION,
         "expect-window" + id(IDC_BATCH_ALL) + "\nclick" + id(IDC_BATCH_ALL) + "\n",
         "expect-text" + id(IDC_BATCH_PLACE) + " \"./\"\n", "key Escape\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script = "advance 4000\nmenu id=" + std::to_string(c.command) + "\n" + c.steps +
                                   c.shown + c.close + "quit 0\n";
        std::string errors;
        EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;
    }
}

// A folder the program holds in its Windows form, with a drive letter (as a file dialog answers), is shown in
// that form, its backslashes kept: "C:/..." is neither this system's form nor the program's.
TEST(K5ShownPaths, APathWithADriveLetterKeepsItsBackslashes) {
    TempDir work;
    prepare_program(work);
    work.write("ostrel.des", "");
    std::string folder = "C:" + work.path() + "\\";
    for (char& c : folder)
        if (c == '/') c = '\\';
    std::string value;
    for (char c : folder)
        value += c == '\\' ? std::string("\\\\") : std::string(1, c);
    work.mkdir("registry");
    work.write("registry/user.reg",
               "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Brennik\\Ostrel\\Utilities]\r\n"
               "\"Validation Directory\"=\"" +
                   value + "\"\r\n\r\n");
    const std::string script = "advance 4000\nmenu id=" + std::to_string(ID_BATCH_VALIDATION) +
                               "\nexpect-window" + id(IDC_BATCH_ALL) + "\nclick" + id(IDC_BATCH_ALL) +
                               "\nexpect-text" + id(IDC_BATCH_PLACE) + " \"" + value +
                               "\"\nkey Escape\nquit 0\n";
    std::string errors;
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;
}

} // namespace
