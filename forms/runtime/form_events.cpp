// The form dialog's events: control notifications become event numbers (as the element kinds' rows say,
// element_behaviour.h), the bound event verbs run one at a time (events arriving while one runs wait in the
// queue), and script elements run at the form's start and on mouse clicks on its background.
#include <algorithm>

#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "forms/runtime/element_behaviour.h"
#include "forms/runtime/form_dialog.h"
#include "forms/runtime/form_run_state.h"
#include "forms/runtime/form_values.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/control_base.h"
#include "platform/controls/controls.h"
#include "platform/framework/message_map.h"
#include "runtime/interp/verb_interpreter.h"

// Carries a control's message from OnCommand or OnNotify to a verb: the id gives an element index,
// the row of the element's kind gives an event number, DispatchEvent finds the binding and
// RunBinding runs or queues it. Script elements take a shorter way, through RunScriptElement to
// the same RunVerb. Both ways share m_endCode: a nonzero result is kept there, the queue is
// emptied and OnCancel is called. The handlers must raise m_nesting before they dispatch, since
// RunBinding runs a verb only when it is exactly 1.
int CFormDialog::CommandEvent(DWORD index, WORD code, HWND control) {
    const ElementRecord& e = Form()->elements[index];
    const ElementBehaviour& behaviour = element_behaviour(e.kind);
    return behaviour.commandEvent ? behaviour.commandEvent(*this, e, code, control) : NO_ELEMENT_EVENT;
}

int CFormDialog::NotifyEvent(DWORD index, UINT code) {
    const ElementRecord& e = Form()->elements[index];
    const ElementBehaviour& behaviour = element_behaviour(e.kind);
    return behaviour.notifyEvent ? behaviour.notifyEvent(*this, e, code) : NO_ELEMENT_EVENT;
}

BOOL CFormDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    FormDefinition* form = Form();
    if (!form) return CDialog::OnCommand(wParam, lParam);
    ++m_nesting;
    BOOL handled = FALSE;
    const UINT id = LOWORD(wParam);
    // An id below ELEMENT_ID_BASE belongs to no element and would wrap round in the unsigned
    // subtraction, so it goes to CDialog. A form of 256 elements still raises command events, one
    // of 257 raises none; OnNotify has no such limit.
    if (form->elementCount <= FORM_COMMAND_EVENT_LIMIT && id >= ELEMENT_ID_BASE) {
        const int index = FindElementIndex(form, id - ELEMENT_ID_BASE);
        if (index >= 0) {
            const int event = CommandEvent(DWORD(index), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            if (event != NO_ELEMENT_EVENT) handled = DispatchEvent(DWORD(index), event);
        }
    }
    const BOOL result = handled ? TRUE : CDialog::OnCommand(wParam, lParam);
    --m_nesting;
    return result;
}

BOOL CFormDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    FormDefinition* form = Form();
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!form || !header) return CDialog::OnNotify(wParam, lParam, result);
    ++m_nesting;
    BOOL handled = FALSE;
    const UINT id = LOWORD(wParam);
    if (id >= ELEMENT_ID_BASE) {
        const int index = FindElementIndex(form, id - ELEMENT_ID_BASE);
        if (index >= 0) {
            const int event = NotifyEvent(DWORD(index), header->code);
            if (event != NO_ELEMENT_EVENT) handled = DispatchEvent(DWORD(index), event);
        }
    }
    const BOOL answer = handled ? TRUE : CDialog::OnNotify(wParam, lParam, result);
    --m_nesting;
    return answer;
}

// Takes the first binding for the event; a later one with the same number is not reached. TRUE
// means that a binding exists, even if its verb was queued or dropped, and keeps the message from
// CDialog.
BOOL CFormDialog::DispatchEvent(DWORD index, int event) {
    const ElementRecord& e = Form()->elements[index];
    for (DWORD j = 0; j < e.eventCount; ++j) {
        if (e.events[j].event != DWORD(event)) continue;
        RunBinding(index, j);
        return TRUE;
    }
    return FALSE;
}

void CFormDialog::RunBinding(DWORD index, DWORD binding) {
    // A closing form runs nothing more.
    if (m_endCode != 0) return;
    // Above 1, another handler is still active further up the stack. If (5, 1) and (7, 0) arrive
    // while a verb runs, m_queue holds 5, 1, 7, 0 and the loop below takes 5, 1 first.
    if (m_nesting != 1) {
        m_queue.push_back(index);
        m_queue.push_back(binding);
        return;
    }
    for (;;) {
        const int result = RunVerb(Form()->elements[index].events[binding].verb);
        if (result != 0) {
            // Set before OnCancel, so that events raised during the closing stop at the check
            // above.
            m_endCode = result;
            m_queue.clear();
            OnCancel();
            return;
        }
        if (m_queue.size() < 2) return;
        index = m_queue[0];
        binding = m_queue[1];
        // The pair leaves the queue before its verb runs, so events raised by that verb line up
        // behind those still waiting.
        m_queue.erase(m_queue.begin(), m_queue.begin() + 2);
    }
}

int CFormDialog::RunVerb(DWORD verbKey) {
    // An unbound event, or a dialog that no run of the interpreter holds, runs nothing.
    if (verbKey == 0 || interpreter_state().frames.empty()) return 0;
    return CVerbInterpreter().RunEventVerb(Form(), verbKey);
}

// Runs the element's first binding, whatever its event number. Because m_endCode is tested at each
// call, a script that ends the form also stops the scripts after it in RunMouseScripts.
void CFormDialog::RunScriptElement(DWORD index, DWORD mode) {
    FormDefinition* form = Form();
    if (!form || index >= form->elementCount || m_endCode != 0) return;
    const ElementRecord& e = form->elements[index];
    if (GetElementIntProperty(&e, PROPERTY_STYLE) != mode || e.eventCount == 0) return;
    const int result = RunVerb(e.events[0].verb);
    if (result != 0) {
        m_endCode = result;
        m_queue.clear();
        OnCancel();
    }
}

void CFormDialog::RunMouseScripts(DWORD mode) {
    FormDefinition* form = Form();
    if (!form) return;
    for (DWORD i = 0; i < form->elementCount; ++i)
        if (form->elements[i].kind == ELEMENT_SCRIPT) RunScriptElement(i, mode);
}

void CFormDialog::OnLButtonDown(UINT flags, CPoint point) {
    RunMouseScripts(SCRIPT_ON_LEFT_CLICK);
    CDialog::OnLButtonDown(flags, point);
}

void CFormDialog::OnRButtonDown(UINT flags, CPoint point) {
    RunMouseScripts(SCRIPT_ON_RIGHT_CLICK);
    CDialog::OnRButtonDown(flags, point);
}
