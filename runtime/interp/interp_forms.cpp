// Running forms: a normal form's dialog through the forms' runner, menu forms into the program menu
// table, event verbs in the form's frame and a menu form's termination verb by name.
#include <algorithm>
#include <string>
#include <vector>

#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "core/vocab/element_kinds.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "core/vocab/vocab_item.h"
#include "platform/base/codepage.h"
#include "platform/devices/sound.h"
#include "runtime/interp/verb_interpreter.h"
#include "runtime/services/runtime_services.h"

namespace {

constexpr long MESSAGE_MENU_ENTRY_HAS_NO_VERB = 51104;
constexpr char kTemplateRefused[] = "The form could not be created.  Error in the form template";

// A text property with a single blank taken as empty.
std::string text_or_empty(const FormDefinition* form, DWORD number) {
    std::string text = GetFormStringProperty(form, number);
    return text == " " ? std::string() : text;
}

// A menu element's slot or position: 0 counts as 1, then one less.
LONG menu_place(const ElementRecord& element, DWORD number) {
    DWORD value = GetElementIntProperty(&element, number);
    return LONG(value == 0 ? 1 : value) - 1;
}

// Without a picture name nothing is shown, and the other properties are not read. Both texts go
// from the OEM to the ANSI code page before the host gets them.
void show_menu_form_splash(const FormDefinition* form) {
    MenuFormSplash splash;
    splash.pictureFile = oem_to_ansi(text_or_empty(form, PROPERTY_FILE_NAME));
    if (splash.pictureFile.empty()) return;
    // 65535 has to be tested before the limit of 2000, which would otherwise turn it into 0
    // instead of -1. 2000 itself is still accepted, 2001 becomes 0.
    auto place = [&](DWORD number) {
        const DWORD v = GetFormIntProperty(form, number);
        return v == 65535 ? -1 : v > 2000 ? 0 : LONG(v);
    };
    // An extent has no -1 case: 65535 is simply over the limit and gives 100.
    auto extent = [&](DWORD number) {
        const DWORD v = GetFormIntProperty(form, number);
        return v > 2000 ? 100 : LONG(v);
    };
    // Properties 0 to 3 are left, top, width and height, while a RECT holds edges: 10, 20, 300 and
    // 65535 give the rectangle 10, 20, 310, 120.
    const LONG x = place(0), y = place(1);
    splash.rect = RECT{x, y, x + extent(2), y + extent(3)};
    // The value is unsigned, so one check bounds it: 3600 is kept, 3601 becomes 0.
    const DWORD seconds = GetFormIntProperty(form, PROPERTY_SPLASH_DELAY);
    splash.seconds = seconds > 3600 ? 0 : seconds;
    splash.secondText = oem_to_ansi(text_or_empty(form, PROPERTY_WAVE_FILE));
    interpreter_host().ShowMenuFormSplash(splash);
}

} // namespace

FormDialogRunner* form_dialog_runner() {
    return runtime_services().formDialogs;
}

// The return value is 0 on every path; a dialog's outcome goes into lastRunResult. The menu path,
// and a run without a dialog runner, write nothing there themselves.
int CVerbInterpreter::RunForm(FormDefinition* form) {
    InterpreterState& s = interpreter_state();
    if (GetFormIntProperty(form, FORM_STYLE_PROPERTY) == FORM_STYLE_MENU) {
        BuildMenuForm(form);
        // The host is asked only after BuildMenuForm returns, so an init verb has already run when
        // the splash appears.
        if (interpreter_host().TakeFirstMenuForm()) show_menu_form_splash(form);
        return 0;
    }
    FormDialogRunner* runner = form_dialog_runner();
    if (!runner) return 0;
    int endCode = 0;
    const INT_PTR modal = runner->RunFormDialog(form, &endCode);
    // A refused template ends here, before the termination verb, and lastRunResult is set so that
    // no earlier statement's result remains in it.
    if (modal == -1) {
        message_box_service().Show(std::string(), kTemplateRefused, BOX_ICON_ERROR | BOX_OK);
        s.lastRunResult = RUN_DONE;
        return 0;
    }
    // What the statement that ran the form goes on with: the verb that closed the form, else the
    // termination verb.
    int result = endCode;
    // RUN_ENDED skips the termination verb. After any other code the verb runs, but its result
    // counts only when the dialog ended with RUN_DONE; otherwise the dialog's own code stands.
    if (endCode != RUN_ENDED && form->terminationEvent.verb != 0) {
        const int termination = RunEventVerb(form, form->terminationEvent.verb);
        if (result == RUN_DONE) result = termination;
    }
    s.lastRunResult = result;
    return 0;
}

// Works in two ways: with a menu entry chosen it runs that entry's verb and returns, otherwise it
// builds the program menu from the form's elements and runs the init verb.
void CVerbInterpreter::BuildMenuForm(FormDefinition* form) {
    InterpreterHost& host = interpreter_host();
    const int chosen = host.ChosenMenuEntry();
    if (chosen >= 0) {
        // The chosen entry is an index into the form's elements, not into the sorted rows. An
        // index past the end gets the same warning as an element without events.
        const ElementRecord* element = DWORD(chosen) < form->elementCount ? &form->elements[chosen] : nullptr;
        if (element && element->eventCount > 0)
            RunEventVerb(form, element->events[0].verb);
        else
            CMessageFile().ShowWarning(MESSAGE_MENU_ENTRY_HAS_NO_VERB);
        host.BuildUserMenuBar();
        // The choice is cleared only after the verb has run; while it stays set, another call
        // would take this branch again instead of building a menu.
        host.ClearChosenMenuEntry();
        return;
    }

    const std::string sound = text_or_empty(form, PROPERTY_WAVE_FILE);
    if (!sound.empty()) PlaySoundA(oem_to_ansi(sound).c_str(), nullptr, SND_FILENAME | SND_ASYNC);

    struct Entry {
        ProgramMenuRow row;
        DWORD element;
    };
    std::vector<Entry> entries;
    std::vector<DWORD> ending;
    // Rows are collected in element order, which the submenu slot below relies on; sorting has to
    // wait until the loop is done.
    for (DWORD k = 0; k < form->elementCount; ++k) {
        const ElementRecord& e = form->elements[k];
        ProgramMenuRow row;
        row.slot = DWORD(menu_place(e, PROPERTY_X));
        row.position = menu_place(e, PROPERTY_Y);
        switch (e.kind) {
        case ELEMENT_MENU:
            row.kind = PROGRAM_MENU_POPUP;
            // Puts the menu's own row before its entries, whose places start at 0: properties 0
            // and 1 both give 0, 2 gives 1.
            row.position = -1;
            row.text = oem_to_ansi(CVocab::GetElementStringProperty(&e, PROPERTY_TEXT));
            row.submenuSlot =
                !entries.empty() && entries.back().row.submenuSlot ? entries.back().row.submenuSlot : 1;
            row.enabled = GetElementIntProperty(&e, PROPERTY_ENABLED);
            break;
        case ELEMENT_MENU_ITEM:
            row.kind = PROGRAM_MENU_ITEM;
            row.text = oem_to_ansi(CVocab::GetElementStringProperty(&e, PROPERTY_TEXT));
            // The command carries the element index k, so it still identifies its element after
            // the rows are sorted: element 4 gets PROGRAM_MENU_FIRST_COMMAND + 4.
            row.command = PROGRAM_MENU_FIRST_COMMAND + k;
            row.enabled = GetElementIntProperty(&e, PROPERTY_ENABLED);
            row.checked = GetElementIntProperty(&e, PROPERTY_CHECKED);
            // Commands of items with the exit property set to 1 go to the host as a separate list
            // beside the rows.
            if (GetElementIntProperty(&e, PROPERTY_EXIT) == 1) ending.push_back(row.command);
            break;
        case ELEMENT_MENU_SEPARATOR:
            row.kind = PROGRAM_MENU_SEPARATOR;
            row.text = "separator";
            break;
        case ELEMENT_SUBMENU_ITEM:
            row.kind = PROGRAM_MENU_SUBMENU;
            row.text = oem_to_ansi(CVocab::GetElementStringProperty(&e, PROPERTY_TEXT));
            row.submenuSlot = GetElementIntProperty(&e, PROPERTY_SUBMENU_LEVEL) - 1;
            row.enabled = GetElementIntProperty(&e, PROPERTY_ENABLED);
            row.checked = GetElementIntProperty(&e, PROPERTY_CHECKED);
            break;
        default:
            // Other kinds have no place on a menu bar.
            continue;
        }
        entries.push_back({row, k});
    }
    // By menu, then by position (a menu's own row first), then in element order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.row.slot != b.row.slot) return a.row.slot < b.row.slot;
        return a.row.position < b.row.position;
    });
    std::vector<ProgramMenuRow> rows;
    for (const Entry& e : entries)
        rows.push_back(e.row);
    host.SetProgramMenu(rows, ending, GetFormStringProperty(form, PROPERTY_TEXT));
    host.BuildUserMenuBar();
    host.SetRunContinues();
    // Runs last, when the host already has the menu and its bar has been built.
    if (form->initEvent.verb != 0) RunEventVerb(form, form->initEvent.verb);
}

// Returns false when there is no vocabulary, the name is not found or it names something other
// than a user form. True does not mean that a verb ran: for an unreadable item, a form of another
// style or one without a termination verb, the result stays RUN_NOT_RUN.
bool CVerbInterpreter::RunMenuFormTerminationVerb(const AnsiText& name, int* result) {
    if (result) *result = RUN_NOT_RUN;
    VocabContext* context = program_vocab_context();
    DWORD key = 0, kindWord = 0;
    if (!context || !context->SearchItem(to_oem(name), &key, &kindWord)) return false;
    if ((kindWord & ITEM_KIND_MASK) != ITEM_USER_FORM) return false;
    ScopedVocabItem item = context->ReadItem(key);
    if (!item) return true;
    const FormDefinition& form = item->form;
    if (GetFormIntProperty(&form, FORM_STYLE_PROPERTY) != FORM_STYLE_MENU || form.terminationEvent.verb == 0)
        return true;
    // The termination verb runs as a program of its own: a statement calling it, no arguments passed on.
    RunItem(context, form.terminationEvent.verb, KindVerb);
    // RunItem's outcome is read from the interpreter state, so it has to be taken right after the
    // run.
    if (result) *result = interpreter_state().lastRunResult;
    return true;
}
