// Running a verb or form as a program from the shell: the main window made ready for the run, the item handed
// to the interpreter, and what follows when it returns (the development environment back, the program ended,
// or a program menu bar left up whose commands come back here).
#include "platform/base/codepage.h"
#include "runtime/host/interp_services.h"
#include "runtime/interp/verb_interpreter.h"
#include "shell/app/k5_app.h"
#include "shell/app/startup.h"

namespace {

// Whether the vocab still holds an item of the name a run was given (ANSI).
bool vocab_holds(const AnsiText& name) {
    VocabContext* context = program_vocab_context();
    DWORD key = 0, kindWord = 0;
    return context && context->SearchItem(to_oem(name), &key, &kindWord);
}

} // namespace

int program_exit_code(bool found, int runResult) {
    if (!found) return EXIT_NO_SUCH_PROGRAM;
    switch (runResult) {
    case RUN_DONE:
    case RUN_FORM_CLOSED:
    case RUN_ENDED:
        return EXIT_RUN_ENDED;
    case RUN_INTERRUPTED:
    case RUN_STOPPED:
        return EXIT_TERMINATED_BY_OPERATOR;
    default:
        return EXIT_RUN_ITEM_MISSING;
    }
}

// The terminal window that the run used goes out of sight with the run.
void CK5App::RestoreDevelopment() {
    HideDosWindow();
    RemoveAllMenus();
    BuildMainMenu();
    RestoreFrameBars();
    SetMainTitle(static_cast<LPCSTR>(m_strDevelopmentTitle));
    SetStatusText(IDLE_STATUS_TEXT);
    m_bProgramRunning = 0;
}

BOOL CK5App::RunVerb(const AnsiText& name) {
    m_bSplashActive = 1;
    m_bFirstMenuForm = 1;
    RemoveAllMenus();
    RedrawMenuBar();
    HideFrameBars();
    SetStatusText("");
    m_bProgramRunning = 1;
    m_strRunItem = name.c_str();
    ClearListViewBindings();

    int result = RUN_NOT_RUN;
    const bool found = CVerbInterpreter().RunItemByName(name, &result);

    // A program menu bar is up: the program lives on through its commands.
    if (m_bRunContinues) return TRUE;
    RemoveAllMenus();
    if (m_nStartMode == START_MODE_RUN) CStartup().ExitProgram(program_exit_code(found, result));
    RestoreDevelopment();
    return TRUE;
}

BOOL CK5App::RunConsoleProgram(const AnsiText& name) {
    ShowDosWindowForRun();
    int result = RUN_NOT_RUN;
    const bool found = CVerbInterpreter().RunItemByName(name, &result);
    CStartup().ExitProgram(program_exit_code(found, result));
}

void CK5App::OnUserMenuCommand(UINT command) {
    m_nChosenEntry = static_cast<int>(command - PROGRAM_MENU_FIRST_COMMAND);
    m_bChosenEntryEnds = 0;
    for (DWORD ending : m_endingCommands)
        if (ending == command) m_bChosenEntryEnds = 1;
    OnUserMenuCommandDone();
}

BOOL CK5App::OnUserMenuCommandDone() {
    const AnsiText item(static_cast<LPCSTR>(m_strRunItem));
    if (!m_bChosenEntryEnds) {
        // The menu form, reached again, runs the chosen entry's verb and builds the same bar again.
        RemoveAllMenus();
        RedrawMenuBar();
        SetMainTitle(static_cast<LPCSTR>(m_strRunningTitle));
        ClearListViewBindings();
        // Another program may have removed or renamed the menu form meanwhile: with no bar to come back to,
        // the program ends as a run whose item cannot be found.
        if (CVerbInterpreter().RunItemByName(item)) return TRUE;
        if (m_nStartMode == START_MODE_RUN) CStartup().ExitProgram(EXIT_NO_SUCH_PROGRAM);
    } else {
        CloseSplash();
        RemoveAllMenus();
        int result = RUN_NOT_RUN;
        const bool ran = CVerbInterpreter().RunMenuFormTerminationVerb(item, &result);
        // A menu form without a termination verb (or a verb that ran one) ends as its program does: normally;
        // a program whose item is gone has nothing left to run.
        if (m_nStartMode == START_MODE_RUN)
            CStartup().ExitProgram(!ran && !vocab_holds(item) ? EXIT_NO_SUCH_PROGRAM
                                   : result == RUN_NOT_RUN    ? EXIT_RUN_ENDED
                                                              : program_exit_code(true, result));
    }
    RestoreDevelopment();
    m_bRunContinues = 0;
    m_bFormEditorOpen = 0;
    m_nChosenEntry = -1;
    return TRUE;
}
