// The form editor and the graphical editor, closed (by their own cancel) around an action that takes the
// screen (the item editor, a run from the START window) and opened again afterwards, through the menu's
// commands, when they were open.
#pragma once

#include "shell/app/k5_app.h"

struct EditorsClosed {
    EditorsClosed() {
        CK5App* app = K5App();
        if (!app) return;
        formWasOpen = app->m_bFormEditorOpen && app->m_pFormEditor;
        graphWasOpen = app->m_bGraphEditorOpen && app->m_pGraphEditor;
        if (formWasOpen) app->m_pFormEditor->OnCancel();
        if (graphWasOpen) app->m_pGraphEditor->OnCancel();
    }
    void Reopen() const {
        CK5App* app = K5App();
        if (!app) return;
        if (formWasOpen) app->OnEditForm();
        if (graphWasOpen) app->OnGraphicalFormEditor();
    }
    bool formWasOpen = false;
    bool graphWasOpen = false;
};
