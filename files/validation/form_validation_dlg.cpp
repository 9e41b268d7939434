/*
 * Checks that the event verbs of one form carry the right binding: the form address, element index
 * and event number encoded in each verb's name must match the place in the form that refers to it.
 * Run looks the typed name up in the vocab and hands its address to ValidateForm, which reads the
 * form and calls check_event for each event of each element. The results are first gathered in a
 * FormReport, so any rewriting of verbs is over before output starts. That report then goes either
 * to the list box and the log or to the printer, depending on the mode. The dialog keeps the typed
 * name in the settings and puts the host's status text back when it closes.
 */
#include "files/validation/form_validation_dlg.h"

#include <vector>

#include "core/base/memory.h"
#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "core/util/utilities.h"
#include "core/values/cell_pages.h"
#include "core/vocab/vocab.h"
#include "core/vocab/vocab_item.h"
#include "files/validation/list_printing.h"
#include "files/validation/program_vocab.h"
#include "platform/base/codepage.h"
#include "platform/controls/controls.h"
#include "platform/devices/help.h"
#include "platform/dialog/dialog.h"
#include "platform/framework/message_map.h"
#include "platform/window/window.h"
#include "runtime/print/printer.h"
#include "tools/host/tool_host.h"

namespace {

constexpr DWORD kHelpContext = 1604;
// Typing limit of the combo's edit field; it stays well inside the 64-byte buffers into which the
// name is read.
constexpr int kLongestName = 31;
constexpr LONG kListFull = 55357;
// Event names: messages 410 to 420 for events 0 to 10, then these for 11 to 19.
constexpr LONG kFirstEventName = 410;
constexpr LONG kLaterEventNames[] = {431, 432, 433, 434, 463, 464, 475, 540, 541};
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 128, 0);

// Event 4 loads message 414 and event 13 loads kLaterEventNames[2], message 433. The bound of 19
// matches the nine table entries, so both must change together. Numbers from 20 on share one plain
// word.
std::string event_name(DWORD event) {
    if (event <= 10) return CMessageFile().LoadText(kFirstEventName + LONG(event));
    if (event <= 19) return CMessageFile().LoadText(kLaterEventNames[event - 11]);
    return "Event";
}

// One event of the report, with its marks after any fix.
struct EventLine {
    std::string name;
    DWORD event = 0;
    DWORD verb = 0;
    // The parts read from the verb's name, not the expected values; they stay 0 when there is no
    // verb to read.
    DWORD eventField = 0, formField = 0, elementField = 0;
    // An empty mark means nothing to report. The texts start with a blank because they are
    // appended directly to the number.
    std::string eventMark, formMark, elementMark, verbMark;
    DWORD definitions = 0;
};
struct ElementPart {
    std::string heading; // name, two blanks, kind name and "(" kind ")"
    // The number comes from the element record and is for display only; the binding check uses the
    // element's index in the form instead.
    DWORD number = 0, properties = 0;
    std::vector<EventLine> events;
};
struct FormReport {
    std::string title;
    // The order is fixed by the label tables below: form address, properties, constants, objects,
    // elements.
    DWORD counts[5] = {};
    std::vector<ElementPart> elements;
    int errors = 0;
};

const char* const kCountTexts[5] = {
    "Form unit number = ", "Number of properties = ", "Number of constants = ", "Number of objects = ",
    "Number of elements = "};
// Parallel to kCountTexts; an entry moved in one table must move in the other and in the counts
// that ValidateForm fills in.
const char* const kPrintCountTexts[5] = {
    "Form unit number = ", "Number of properties  = ", "Number of constants  = ", "Number of objects  = ",
    "Number of elements  = "};

// Gives null when the record cannot be read or unpacking yields no item. The packed record is
// freed here; the item belongs to the caller, which holds it in a ScopedVocabItem.
VocabItem* read_item(FileHandle* vocab, DWORD address) {
    DWORD length = 0;
    BYTE* record = ReadPackedItem(vocab, address, &length);
    if (!record) return nullptr;
    VocabItem* item = nullptr;
    vocab_record_unpack(record, length, &item);
    mem_free(record);
    return item;
}

// The event verb's key fields against the binding; with `fix`, a wrong field of an event verb is written
// right into the vocab first. Marks and the error count follow the fields as they stand afterwards.
EventLine check_event(FileHandle* vocab, DWORD form, DWORD element, DWORD event, DWORD verb, bool fix,
                      int* errors) {
    EventLine line;
    line.name = event_name(event);
    line.event = event;
    line.verb = verb;
    if (verb == 0) {
        // An element event without a verb: nothing to read.
        line.verbMark = " error 615";
        ++*errors;
        return line;
    }
    ScopedVocabItem item(read_item(vocab, verb));
    // An address without a readable item counts like a missing verb: one error 615. Returning here
    // keeps the zero fields from being compared and adding errors 612 to 614 as well.
    if (!item) {
        line.verbMark = " error 615";
        ++*errors;
        return line;
    }
    // The parts come out as form, element, event, which is not the order in which EventLine
    // declares them.
    event_verb_name_parts(item->name, &line.formField, &line.elementField, &line.eventField);
    const bool wrong = line.formField != form || line.elementField != element || line.eventField != event;
    // Only event verbs are rewritten: another item at that address keeps its name.
    if (fix && wrong && item->kind == ITEM_EVENT_VERB) {
        event_verb_name(item->name, form, element, event);
        DWORD length = 0;
        // The holder gives up the item here and is empty afterwards, so the item must be read
        // again before anything below uses it.
        BYTE* record = PackVocabItem(item.release(), &length);
        if (record) {
            UpdateItemRecord(vocab, verb, record, length);
            mem_free(record);
        }
        // Reading back from the vocab makes the marks show what is stored rather than what was
        // meant to be stored. If the item cannot be read now, the fields keep their earlier values
        // and are marked as wrong.
        item.reset(read_item(vocab, verb));
        if (item) event_verb_name_parts(item->name, &line.formField, &line.elementField, &line.eventField);
    }
    if (item) line.definitions = item->verb.instructionCount;
    // Each differing field counts as one error, so an event can add up to three. A key of form
    // 120, element 2, event 5 found at form 120, element 3, event 5 gets only error 613.
    auto mark = [&](DWORD field, DWORD expected, const char* text, std::string* out) {
        if (field == expected) return;
        *out = text;
        ++*errors;
    };
    mark(line.eventField, event, " error 614", &line.eventMark);
    mark(line.formField, form, " error 612", &line.formMark);
    mark(line.elementField, element, " error 613", &line.elementMark);
    return line;
}

// A mark follows its number directly: a form field of 88 that does not match reads "Event form id
// = 88 error 612".
std::vector<std::string> event_lines(const EventLine& e) {
    return {e.name + "(" + std::to_string(e.event) + ")",
            "Event verb unit number = " + std::to_string(e.verb) + e.verbMark,
            "Event verb type = " + std::to_string(e.eventField) + e.eventMark,
            "Event form id = " + std::to_string(e.formField) + e.formMark,
            "Event element id = " + std::to_string(e.elementField) + e.elementMark,
            "Event verb definition count  = " + std::to_string(e.definitions)};
}

// The report in the list and the log (mode 1).
void list_and_log(const FormReport& report, HWND list, const std::string& logPath) {
    // Two versions are built side by side because the spacing differs: the log gets empty lines
    // where the list gets lines of one blank, and only the log has the closing line.
    std::vector<std::string> log = {"", "", report.title, ""};
    std::vector<std::string> shown = {report.title, " "};
    for (int i = 0; i < 5; ++i) {
        const std::string line = kCountTexts[i] + std::to_string(report.counts[i]);
        log.push_back(line);
        shown.push_back(line);
    }
    log.push_back("");
    shown.push_back(" ");
    for (const ElementPart& element : report.elements) {
        const std::vector<std::string> lines = {
            element.heading, "Element number = " + std::to_string(element.number),
            "Number of properties = " + std::to_string(element.properties),
            "Number of events = " + std::to_string(element.events.size())};
        log.push_back("");
        shown.push_back(" ");
        log.insert(log.end(), lines.begin(), lines.end());
        shown.insert(shown.end(), lines.begin(), lines.end());
        shown.push_back(" ");
        for (const EventLine& event : element.events) {
            const std::vector<std::string> eventText = event_lines(event);
            log.push_back("");
            log.insert(log.end(), eventText.begin(), eventText.end());
            shown.insert(shown.end(), eventText.begin(), eventText.end());
            shown.push_back(" ");
        }
    }
    const std::string errors = "Errors encountered: " + std::to_string(report.errors);
    log.insert(log.end(), {"", errors, "", "End of form validation", ""});
    shown.insert(shown.end(), {" ", errors});
    std::string text;
    for (const std::string& line : log)
        text += line + "\r\n";
    // The whole report goes to the log in one call, after the entry that ValidateForm wrote at the
    // start of the run.
    CUtilities().AppendToLog(logPath, text);
    for (const std::string& line : shown)
        ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

// The report through the print engine (mode 0).
void print_report(const FormReport& report) {
    CPrinter& printer = app_printer();
    // Kept so that the printer can return to its own text colour after each red or green piece.
    const COLORREF normal = printer.current.colour;
    printer.PrintTitle(report.title);
    printer.SelectListFont();
    for (int i = 0; i < 5; ++i)
        print_columns({{100, kPrintCountTexts[i]}, {20, std::to_string(report.counts[i])}});
    print_empty_line();
    printer.PrintBoldLine("Elements:");
    printer.SelectListFont();
    for (const ElementPart& element : report.elements) {
        printer.SetColour(kRed, STYLE_CURRENT);
        // The heading is cut at its first pair of blanks: "Name  Button(3)" prints "Name" in red
        // and "Button(3)" in the normal colour. Without such a pair the whole heading is printed
        // in red and the second column stays empty.
        const size_t split = element.heading.find("  ");
        printer.PrintText("100", element.heading.substr(0, split), 0);
        printer.SetColour(normal, STYLE_CURRENT);
        print_columns({{50, split == std::string::npos ? std::string() : element.heading.substr(split + 2)}});
        print_columns({{10, ""}, {90, "Element number  = "}, {20, std::to_string(element.number)}});
        print_columns({{10, ""}, {90, "Number of properties  = "}, {20, std::to_string(element.properties)}});
        print_columns({{10, ""}, {90, "Number of events  = "}, {20, std::to_string(element.events.size())}});
        for (const EventLine& e : element.events) {
            printer.PrintText("20", "", 0);
            printer.SetColour(kGreen, STYLE_CURRENT);
            printer.PrintText("80", e.name + "(" + std::to_string(e.event) + ")", 0);
            printer.SetColour(normal, STYLE_CURRENT);
            print_empty_line();
            // The marks are references into the event. The empty string of the last row is a
            // temporary that lives as long as the array only because the rows are initialised as
            // aggregates with braces; a constructor would end that.
            const struct {
                const char* text;
                DWORD value;
                const std::string& mark;
            } rows[] = {{"Event verb unit number  = ", e.verb, e.verbMark},
                        {"Event verb type  = ", e.eventField, e.eventMark},
                        {"Event form id  = ", e.formField, e.formMark},
                        {"Event element id  = ", e.elementField, e.elementMark},
                        {"Event verb definition count  = ", e.definitions, std::string()}};
            for (const auto& row : rows) {
                printer.PrintText("30", "", 0);
                printer.PrintText("70", row.text, 0);
                // The mark is only tested here, its text is not printed: on paper a wrong value
                // shows as a red number.
                if (!row.mark.empty()) printer.SetColour(kRed, STYLE_CURRENT);
                printer.PrintText("40", std::to_string(row.value), 0);
                printer.SetColour(normal, STYLE_CURRENT);
                print_empty_line();
            }
            if (e.definitions) print_empty_line();
        }
        print_empty_line();
    }
    print_columns({{100, "Errors encountered: " + std::to_string(report.errors)}});
}

} // namespace

BEGIN_MESSAGE_MAP(CFormValidationDlg, CDialog)
ON_BN_CLICKED(IDC_FORM_VALIDATION_LOG, OnLogfile)
ON_CBN_DROPDOWN(IDC_FORM_VALIDATION_NAME, OnDropDown)
ON_WM_CLOSE()
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CFormValidationDlg::CFormValidationDlg(CWnd* parent) : CDialog(IDD_FORM_VALIDATION, parent) {
    m_strLogPath = application_log_path();
}

BOOL CFormValidationDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_pictures.Put(
        this,
        {{IDCANCEL, PICTURE_EXIT}, {IDC_FORM_VALIDATION_LOG, PICTURE_VALIDATE_FORM}, {IDOK, PICTURE_PRINT}});
    SetWindowText("Form Validation");
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), TRUE);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_FORM_VALIDATION_SPARE), SW_HIDE);
    SetDlgItemText(IDC_FORM_VALIDATION_PROMPT, "Form to validate:");
    SetDlgItemText(IDC_FORM_VALIDATION_FIX, "Fix errors 612, 613 and 614");
    ::CheckDlgButton(m_hWnd, IDC_FORM_VALIDATION_FIX, BST_UNCHECKED);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_FORM_VALIDATION_ERRORS), SW_HIDE);
    SetDlgItemText(IDC_FORM_VALIDATION_NOTE,
                   "Event verbs are not validated with this utility.  Use the regular validation for them.");
    // With nothing remembered, m_strForm keeps the value it already has.
    const std::string remembered =
        CUtilities().GetKeyValue(FORM_VALIDATION_KEY, "", tool_host().SettingsPath());
    if (!remembered.empty()) m_strForm = remembered;
    SendDlgItemMessage(IDC_FORM_VALIDATION_NAME, CB_LIMITTEXT, kLongestName, 0);
    SetDlgItemText(IDC_FORM_VALIDATION_NAME, m_strForm.c_str());
    // Must be taken before the prompt replaces it; SaveAndClose puts it back.
    m_strSavedStatus = tool_host().StatusText();
    tool_host().SetStatusText("Enter the name of the form to validate.");
    return TRUE;
}

// The list is emptied and read afresh each time it drops down, so it follows changes in the vocab.
void CFormValidationDlg::OnDropDown() {
    const HWND combo = ::GetDlgItem(m_hWnd, IDC_FORM_VALIDATION_NAME);
    ::SendMessage(combo, CB_RESETCONTENT, 0, 0);
    FileHandle* vocab = vocab_handle();
    if (!vocab) return;
    // The forms follow one another in the index of kind and name, from the first of kind 24.
    ValueCell* name = value_new();
    // The key starts with the kind as a single byte. That byte alone, with no name after it,
    // serves as the starting point for the forms.
    const char first = char(ITEM_USER_FORM);
    value_set_text(name, &first, 1);
    DWORD command = VocabListFirstCommand(), address = 0, kindWord = 0;
    while (VocabListNext(vocab, name, &command, 1, &address, &kindWord) &&
           item_kind(kindWord) == ITEM_USER_FORM) {
        // The first byte is the kind, so a cell of length 9 holds a name of 8 characters. The test
        // on the length keeps an empty cell from giving a length below zero.
        const std::string text(name->buffer + 1, name->length > 0 ? name->length - 1 : 0);
        const LRESULT added = ::SendMessage(combo, CB_ADDSTRING, 0,
                                            reinterpret_cast<LPARAM>(to_ansi(OemText(text)).Bytes().c_str()));
        // The combo box answers with a negative value when it cannot take the string. Names
        // already added stay, and leaving by break still reaches the deletion of the cell.
        if (added < 0) {
            CMessageFile().ShowWarning(kListFull);
            break;
        }
    }
    value_delete(name);
}

// The OK button carries the print picture. The base class's OnOK is not called, so the dialog
// stays open for another run.
void CFormValidationDlg::OnOK() {
    Run(FORM_VALIDATION_PRINT);
}

void CFormValidationDlg::OnLogfile() {
    Run(FORM_VALIDATION_LOG);
}

void CFormValidationDlg::Run(int mode) {
    char text[64] = {};
    GetDlgItemText(IDC_FORM_VALIDATION_NAME, text, sizeof text);
    FileHandle* vocab = vocab_handle();
    CVocab search;
    if (!vocab || !search.SearchItem(vocab, AnsiText(text))) {
        owned_message_box(m_hWnd, "Form to validate not found", nullptr, MB_OK);
        return;
    }
    // The search finds items of other kinds too, so the kind is checked before the address is used
    // as a form's.
    if (item_kind(search.m_words[4]) != ITEM_USER_FORM) {
        owned_message_box(m_hWnd, "This item is not a form", nullptr, MB_OK);
        return;
    }
    ValidateForm(vocab, search.m_words[1], mode);
}

void CFormValidationDlg::ValidateForm(FileHandle* vocab, DWORD formAddress, int mode) {
    BeginWaitCursor();
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_FORM_VALIDATION_ERRORS), SW_HIDE);
    // Both buttons stay off for the whole run, so a second one cannot be started from them.
    // Nothing below returns early, which would leave them disabled.
    for (int id : {IDOK, IDC_FORM_VALIDATION_LOG})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
    m_nFix = ::IsDlgButtonChecked(m_hWnd, IDC_FORM_VALIDATION_FIX) == BST_CHECKED ? 1 : 0;
    m_nErrors = 0;
    const HWND list = ::GetDlgItem(m_hWnd, IDC_FORM_VALIDATION_LIST);
    // Only a print that does not start makes this false. The form is then not read, and control
    // still reaches the restoring steps at the end.
    bool ready = true;
    if (mode == FORM_VALIDATION_LOG) {
        ::SendMessage(list, LB_RESETCONTENT, 0, 0);
        CUtilities().WriteLogEntry(m_strLogPath, "Form Validation");
    } else {
        ready = start_list_print("Ostrel Validate Form");
    }
    ScopedVocabItem form(ready ? read_item(vocab, formAddress) : nullptr);
    if (form && item_kind(form->kind) == ITEM_USER_FORM) {
        const FormDefinition& f = form->form;
        FormReport report;
        // The length is bounded by the field's size, so a name that fills it without a closing
        // zero is not read past its end.
        const std::string formName(reinterpret_cast<const char*>(form->name),
                                   strnlen(reinterpret_cast<const char*>(form->name), ITEM_NAME_SIZE));
        report.title = "Validation of the form " + to_ansi(OemText(formName)).Bytes();
        const DWORD counts[5] = {formAddress, f.propertyCount, f.cellCount, f.objectCount, f.elementCount};
        std::copy(std::begin(counts), std::end(counts), report.counts);
        CMessageFile messages;
        for (DWORD j = 0; j < f.elementCount; ++j) {
            const ElementRecord& e = f.elements[j];
            ElementPart part;
            part.heading = CVocab::GetElementAnsiProperty(&e, PROPERTY_NAME).Bytes() + "  " +
                           messages.ElementName(LONG(e.kind)) + "(" + std::to_string(e.kind) + ")";
            part.number = e.number;
            part.properties = e.propertyCount;
            // The index j, not e.number, is the element id expected in the verb's name. With the
            // fix on, each wrong verb is written as the loop reaches it.
            for (DWORD k = 0; k < e.eventCount; ++k)
                part.events.push_back(check_event(vocab, formAddress, j, e.events[k].event, e.events[k].verb,
                                                  m_nFix != 0, &m_nErrors));
            report.elements.push_back(std::move(part));
        }
        // Counts what is still wrong after any fixes: two verbs with error 613 that were rewritten
        // and one event without a verb give 1.
        report.errors = m_nErrors;
        const std::string errors = "Errors encountered: " + std::to_string(m_nErrors);
        SetDlgItemText(IDC_FORM_VALIDATION_ERRORS, errors.c_str());
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_FORM_VALIDATION_ERRORS), SW_SHOW);
        if (mode == FORM_VALIDATION_LOG) {
            list_and_log(report, list, m_strLogPath);
        } else {
            print_report(report);
        }
    }
    // Pairs with start_list_print: a print that was started is finished even when the form could
    // not be read and nothing was printed.
    if (ready && mode == FORM_VALIDATION_PRINT) finish_list_print();
    for (int id : {IDOK, IDC_FORM_VALIDATION_LOG})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), TRUE);
    ::CheckDlgButton(m_hWnd, IDC_FORM_VALIDATION_FIX, BST_UNCHECKED);
    EndWaitCursor();
}

// Does not close the window itself. It reads the name from the control, so it must run while the
// dialog still exists, before the base class's OnCancel.
void CFormValidationDlg::SaveAndClose() {
    char text[64] = {};
    GetDlgItemText(IDC_FORM_VALIDATION_NAME, text, sizeof text);
    m_strForm = text;
    CUtilities().SetKeyValue(FORM_VALIDATION_KEY, m_strForm, "", tool_host().SettingsPath());
    tool_host().SetStatusText(m_strSavedStatus);
}

void CFormValidationDlg::OnCancel() {
    SaveAndClose();
    CDialog::OnCancel();
}

// Goes through OnCancel so that closing the window saves the name and restores the status text as
// the exit button does.
void CFormValidationDlg::OnClose() {
    OnCancel();
}

BOOL CFormValidationDlg::OnHelpInfo(HELPINFO* info) {
    if (info && info->iContextType == HELPINFO_WINDOW)
        ::HtmlHelp(m_hWnd, "ostmenu.chm", HH_HELP_CONTEXT, kHelpContext);
    return CDialog::OnHelpInfo(info);
}
