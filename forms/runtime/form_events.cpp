// The form dialog's events: control notifications become event numbers, the bound event verbs run one at a
// time (events arriving while one runs wait in the queue), masked edit fields are filtered and formatted,
// and script elements run at the form's start and on mouse clicks on its background.
#include <algorithm>

#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "forms/runtime/form_dialog.h"
#include "forms/runtime/form_run_state.h"
#include "forms/runtime/form_values.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/control_base.h"
#include "platform/controls/controls.h"
#include "platform/controls/tab_control.h"
#include "platform/framework/message_map.h"
#include "runtime/interp/verb_interpreter.h"
#include "runtime/verbs/value_mask.h"

namespace {

constexpr int kNoEvent = -1;
constexpr DWORD kMaskedInputStyle = 5;

enum FormEvent : int {
    EVENT_CLICK = 2,
    EVENT_DOUBLE_CLICK = 3,
    EVENT_DROP_DOWN = 6,
    EVENT_CHECKED = 7,
    EVENT_UNCHECKED = 8,
    EVENT_RADIO_SELECTED = 9,
    EVENT_BUTTON_CLICKED = 10,
    EVENT_FOCUS_LOST = 11,
    EVENT_FOCUS_GOT = 12,
    EVENT_LIST_SELECTION = 13,
    EVENT_LIST_DOUBLE_CLICK = 14,
    EVENT_COMBO_SELECTION = 15,
    EVENT_COMBO_CLOSED = 16,
    EVENT_TAB_CHANGED = 18,
};

int button_event(WORD code, int clicked) {
    if (code == BN_SETFOCUS) return EVENT_FOCUS_GOT;
    if (code == BN_KILLFOCUS) return EVENT_FOCUS_LOST;
    return code == BN_CLICKED ? clicked : kNoEvent;
}

} // namespace

int CFormDialog::CommandEvent(DWORD index, WORD code, HWND control) {
    const ElementRecord& e = Form()->elements[index];
    switch (e.kind) {
    case ELEMENT_PUSHBUTTON:
        return button_event(code, EVENT_BUTTON_CLICKED);
    case ELEMENT_RADIO_BUTTON: {
        const bool clicked = code == BN_CLICKED;
        if (clicked && ::SendMessage(control, BM_GETCHECK, 0, 0) == 0) return kNoEvent;
        return button_event(code, EVENT_RADIO_SELECTED);
    }
    case ELEMENT_CHECK_BOX: {
        if (code != BN_CLICKED) return button_event(code, kNoEvent);
        const LRESULT check = ::SendMessage(control, BM_GETCHECK, 0, 0);
        return check == BST_CHECKED ? EVENT_CHECKED : check == BST_UNCHECKED ? EVENT_UNCHECKED : kNoEvent;
    }
    case ELEMENT_EDIT_FIELD:
    case ELEMENT_MULTI_LINE_EDIT:
    case ELEMENT_RICH_EDIT:
        FormatEditField(e, code, control);
        return code == EN_SETFOCUS ? EVENT_FOCUS_GOT : code == EN_KILLFOCUS ? EVENT_FOCUS_LOST : kNoEvent;
    case ELEMENT_LIST_BOX:
        switch (code) {
        case LBN_SELCHANGE:
            return EVENT_LIST_SELECTION;
        case LBN_DBLCLK:
            return EVENT_LIST_DOUBLE_CLICK;
        case LBN_SETFOCUS:
            return EVENT_FOCUS_GOT;
        case LBN_KILLFOCUS:
            return EVENT_FOCUS_LOST;
        default:
            return kNoEvent;
        }
    case ELEMENT_COMBO_BOX:
        switch (code) {
        case CBN_SELCHANGE:
            return EVENT_COMBO_SELECTION;
        case CBN_SETFOCUS:
            return EVENT_FOCUS_GOT;
        case CBN_KILLFOCUS:
            return EVENT_FOCUS_LOST;
        case CBN_DROPDOWN:
            return EVENT_DROP_DOWN;
        case CBN_CLOSEUP:
            return EVENT_COMBO_CLOSED;
        default:
            return kNoEvent;
        }
    default:
        return kNoEvent;
    }
}

int CFormDialog::NotifyEvent(DWORD index, UINT code) {
    const ElementRecord& e = Form()->elements[index];
    switch (e.kind) {
    case ELEMENT_TAB_CONTROL: {
        // A click that changes the tab tells both the change and the click: it raises the event once.
        HWND tab = ::GetDlgItem(m_hWnd, int(e.number + ELEMENT_ID_BASE));
        if (code == TCN_SELCHANGE) {
            m_tabClickChanged = tab && ::GetCapture() == tab;
            return EVENT_TAB_CHANGED;
        }
        if (code != NM_CLICK) return kNoEvent;
        const bool changed = m_tabClickChanged;
        m_tabClickChanged = false;
        return changed ? kNoEvent : EVENT_TAB_CHANGED;
    }
    case ELEMENT_GRID:
    case ELEMENT_LIST_VIEW:
        switch (code) {
        case NM_KILLFOCUS:
            return EVENT_FOCUS_LOST;
        case NM_SETFOCUS:
            return EVENT_FOCUS_GOT;
        case NM_DBLCLK:
            return EVENT_DOUBLE_CLICK;
        case NM_CLICK:
            return EVENT_CLICK;
        default:
            return kNoEvent;
        }
    case ELEMENT_DATE_TIME:
        return code == NM_KILLFOCUS ? EVENT_FOCUS_LOST : code == NM_SETFOCUS ? EVENT_FOCUS_GOT : kNoEvent;
    default:
        return kNoEvent;
    }
}

void CFormDialog::FormatEditField(const ElementRecord& e, WORD code, HWND control) {
    FormRunState& run = form_run_state();
    if (code == EN_SETFOCUS) {
        run.maskedEditLeft = 0;
        return;
    }
    if (code != EN_KILLFOCUS && code != EN_UPDATE) return;
    if (code == EN_KILLFOCUS) run.maskedEditLeft = 1;
    if (GetElementIntProperty(&e, PROPERTY_INPUT_STYLE) != kMaskedInputStyle) return;
    const std::string mask = CVocab::GetElementStringProperty(&e, PROPERTY_FORMAT);
    const std::string text = window_text(control);
    if (mask.empty() || text.empty()) return;
    if (code == EN_KILLFOCUS) {
        const std::string shown = FormatNumberWithMask(mask, text);
        if (shown != text) ::SetWindowText(control, shown.c_str());
        return;
    }
    if (run.maskedEditLeft != 0) return;
    const std::string filtered = ApplyEditMask(mask, text);
    if (filtered == text) return;
    ::SendMessage(control, EM_SETSEL, 0, LPARAM(text.size()));
    if (e.kind != ELEMENT_RICH_EDIT) ::SendMessage(control, EM_SCROLLCARET, 0, 0);
    ::SendMessage(control, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(filtered.c_str()));
}

BOOL CFormDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    FormDefinition* form = Form();
    if (!form) return CDialog::OnCommand(wParam, lParam);
    ++m_nesting;
    BOOL handled = FALSE;
    const UINT id = LOWORD(wParam);
    if (form->elementCount <= FORM_COMMAND_EVENT_LIMIT && id >= ELEMENT_ID_BASE) {
        const int index = FindElementIndex(form, id - ELEMENT_ID_BASE);
        if (index >= 0) {
            const int event = CommandEvent(DWORD(index), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            if (event != kNoEvent) handled = DispatchEvent(DWORD(index), event);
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
            if (event != kNoEvent) handled = DispatchEvent(DWORD(index), event);
        }
    }
    const BOOL answer = handled ? TRUE : CDialog::OnNotify(wParam, lParam, result);
    --m_nesting;
    return answer;
}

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
    if (m_nesting != 1) {
        m_queue.push_back(index);
        m_queue.push_back(binding);
        return;
    }
    for (;;) {
        const int result = RunVerb(Form()->elements[index].events[binding].verb);
        if (result != 0) {
            m_endCode = result;
            m_queue.clear();
            OnCancel();
            return;
        }
        if (m_queue.size() < 2) return;
        index = m_queue[0];
        binding = m_queue[1];
        m_queue.erase(m_queue.begin(), m_queue.begin() + 2);
    }
}

int CFormDialog::RunVerb(DWORD verbKey) {
    // An unbound event, or a dialog that no run of the interpreter holds, runs nothing.
    if (verbKey == 0 || interpreter_state().frames.empty()) return 0;
    return CVerbInterpreter().RunEventVerb(Form(), verbKey);
}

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
