// The process-wide state of running forms, in one place: which form dialog runs, whether forms are built
// for the editor, and the flags the form code shares with the element verbs (the focus asked for while a
// form starts, the masked-edit flag).
//
// `currentForm` points at the dialog of the innermost running form from just before its modal run until
// its CForm is deleted, and is restored to the outer form's dialog (or nullptr) afterwards.
#pragma once

#include "platform/base/types.h"

class CFormDialog;
class FormDialogRunner;

struct FormRunState {
    CFormDialog* currentForm = nullptr;
    // 1 while forms are built for the graphical editor (every control visible and disabled).
    BYTE formEditorMode = 0;
    // 1 while a form's initialisation verb or start scripts run: the focus verbs store the element to
    // focus in pendingFocus (a control id, 0 when none) instead of focusing it.
    BYTE formStarting = 0;
    UINT pendingFocus = 0;
    // 0 after an edit field got the focus, 1 after one lost it.
    BYTE maskedEditLeft = 0;
};

FormRunState& form_run_state();

// The forms' side of the interpreter's run-form step, which the shell puts in place at start-up: a normal
// form runs as a modal dialog.
FormDialogRunner& dialog_form_runner();
