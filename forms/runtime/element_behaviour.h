// What forms make of an element of each kind: one row a kind (element_behaviour.cpp), beside the kind's row
// of facts in core/vocab/element_kinds.h. A row gives the control the form template makes of the element
// (for a running form and for the graphical editor's window), what a running form's dialog draws itself,
// how it sets the control up, the events the control's notifications raise, and how the element verbs put
// the element's text into the control, take it out and set its colours. A field left empty (nullptr) means
// the kind has nothing of that.
#pragma once

#include <string>

#include "core/vocab/element_kinds.h"
#include "core/vocab/vocab_item.h"
#include "platform/base/types.h"

class CFormDialog;

// The control of an element in a dialog template: its class (an atom, or a name when the atom is 0), the
// kind's style bits and the title it gets when the element has no text (property 8).
struct ElementControlClass {
    WORD atom;
    const char* name;
    DWORD style;
    const char* defaultTitle;
};

// What an event handler of a row returns for a notification that raises no event.
constexpr int NO_ELEMENT_EVENT = -1;

struct ElementBehaviour {
    DWORD kind = 0;
    // The template: the element's control (none for the kinds of menu forms and the script, which a dialog
    // makes nothing of), and whether a running form leaves the control out because its dialog draws the
    // element itself (the picture, the grid).
    ElementControlClass (*control)(const ElementRecord& element, bool editorMode) = nullptr;
    bool drawnByDialog = false;
    // A running form: enters the element, whose control id is `id`, in the lists of what the dialog draws or
    // colours itself, while the template is built; and sets its control up once the dialog's controls
    // exist.
    void (*enlist)(CFormDialog& dialog, const ElementRecord& element, UINT id) = nullptr;
    void (*setUp)(CFormDialog& dialog, const ElementRecord& element, HWND control) = nullptr;
    // The event that a command notification (WM_COMMAND) or a common control's notification (WM_NOTIFY) of
    // the element's control raises, or NO_ELEMENT_EVENT.
    int (*commandEvent)(CFormDialog& dialog, const ElementRecord& element, WORD code, HWND control) = nullptr;
    int (*notifyEvent)(CFormDialog& dialog, const ElementRecord& element, UINT code) = nullptr;
    // The element verbs: how the text property goes into the control and comes out of it (none: as the
    // window's text), and what a selector of the colour verb colours.
    void (*putText)(CFormDialog& dialog, const ElementRecord& element, HWND control,
                    const std::string& ansiText) = nullptr;
    std::string (*takeText)(const ElementRecord& element, HWND control) = nullptr;
    void (*setColour)(HWND control, int selector, COLORREF colour) = nullptr;
};

// The row of a kind; a kind word that names no kind (24 and above) gets a row with nothing in it.
const ElementBehaviour& element_behaviour(DWORD kind);

// Focuses an element's control as the focus property and a running form's first focus do: the text of an edit
// field or a rich edit field is selected, and an edit field scrolled to its caret.
void focus_element_control(HWND control, DWORD kind);
