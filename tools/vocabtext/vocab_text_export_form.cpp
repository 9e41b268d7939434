// The export of a user form: its form block with objects and form properties, one element block for
// each element with the property lines of the element's kind, and one event verb block for each event
// verb of the form (scripts, initialization, termination, element events). The lines are named by texts
// of the message file, the very key words the import reads.
#include <algorithm>
#include <iterator>

#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "tools/vocabtext/vocab_text.h"
#include "tools/vocabtext/vocab_text_internal.h"

namespace {

// The form's properties in the order of their lines, and the message that names its property 9 (the
// element's property 9 is named by the property names' own message).
constexpr DWORD kFormLines[] = {0, 1, 2, 3, 8, 14, 28, 20, 21, 9, 38, 39, 43, 52};
constexpr DWORD kFormNumbers[] = {0, 1, 2, 3, 14, 21, 28, 39};
constexpr DWORD kFormTexts[] = {8, 9, 20, 38, 43, 52};
constexpr LONG kSplashFileMessage = 664;

constexpr DWORD kElementNumbers[] = {0,  1,  2,  3,  5,  6,  13, 15, 16, 17, 19, 21, 22,
                                     23, 27, 28, 29, 30, 31, 32, 34, 35, 40, 41, 42, 50};
constexpr DWORD kElementTexts[] = {8, 9, 11, 20, 36, 43, 47, 48, 49, 51, 52, 53, 54, 55};

constexpr DWORD kScriptKind = 16;

// The property lines of each element kind, by kind (0 to 23), in the order they are written.
struct KindLines {
    const DWORD* numbers;
    size_t count;
};
template <size_t N> constexpr KindLines lines(const DWORD (&numbers)[N]) {
    return {numbers, N};
}
constexpr DWORD kPushbutton[] = {0, 1, 2, 3, 8, 6, 15, 27, 19, 43, 9};
constexpr DWORD kRadioButton[] = {0, 1, 2, 3, 8, 5, 6, 15, 19, 43, 55};
constexpr DWORD kCheckBox[] = {0, 1, 2, 3, 8, 55, 6, 15, 19, 43};
constexpr DWORD kTextField[] = {0, 1, 2, 3, 8, 15, 16, 32, 19};
constexpr DWORD kEditField[] = {0, 1, 2, 3, 8, 6, 15, 16, 34, 17, 19, 32, 13, 28, 36, 43, 55};
constexpr DWORD kMultiLineEdit[] = {0, 1, 2, 3, 8, 6, 15, 16, 34, 17, 19, 32, 13};
constexpr DWORD kListBox[] = {0, 1, 2, 3, 6, 11, 28, 30, 19, 15, 43, 55};
constexpr DWORD kComboBox[] = {0, 1, 2, 3, 6, 19, 28, 15, 43, 55};
constexpr DWORD kFrameBox[] = {0, 1, 2, 3, 8, 6, 19};
constexpr DWORD kPicture[] = {0, 1, 2, 3, 9, 13, 28, 19};
constexpr DWORD kSuperText[] = {0, 1, 2, 3, 8, 15, 16, 32, 19, 20, 21, 22, 23};
constexpr DWORD kMenu[] = {0, 15, 8};
constexpr DWORD kMenuItem[] = {0, 1, 15, 8, 31, 29};
constexpr DWORD kMenuSeparator[] = {0, 1};
constexpr DWORD kTabControl[] = {0, 1, 2, 3, 15, 19, 28, 6};
constexpr DWORD kScript[] = {28, 43};
constexpr DWORD kGrid[] = {0, 1, 2, 3, 6, 19, 15, 40, 41, 42, 30, 43, 47, 48, 49, 28, 16, 20, 21, 22, 23};
constexpr DWORD kProgressBar[] = {0, 1, 2, 3, 19, 43};
constexpr DWORD kSubmenuItem[] = {0, 1, 15, 8, 50, 29};
constexpr DWORD kDateTime[] = {0, 1, 2, 3, 6, 15, 19, 28, 43, 36};
constexpr DWORD kMonthCalendar[] = {0, 1, 2, 3, 6, 15, 19, 28, 43};
constexpr DWORD kRichEdit[] = {0, 1, 2, 3, 8, 6, 15, 16, 34, 17, 19, 32, 13, 28, 36, 43, 52, 55};
constexpr DWORD kListView[] = {0, 1, 2, 3, 6, 28, 30, 41, 19, 15, 43, 52, 53, 54, 55};

constexpr KindLines kKindLines[] = {
    lines(kPushbutton), lines(kRadioButton),   lines(kCheckBox),      lines(kTextField),
    lines(kEditField),  lines(kMultiLineEdit), lines(kListBox),       lines(kComboBox),
    lines(kFrameBox),   {nullptr, 0},          lines(kPicture),       lines(kSuperText),
    lines(kMenu),       lines(kMenuItem),      lines(kMenuSeparator), lines(kTabControl),
    lines(kScript),     lines(kGrid),          lines(kProgressBar),   lines(kSubmenuItem),
    lines(kDateTime),   lines(kMonthCalendar), lines(kRichEdit),      lines(kListView),
};

template <size_t N> bool listed(const DWORD (&list)[N], DWORD number) {
    return std::find(std::begin(list), std::end(list), number) != std::end(list);
}

} // namespace

const DWORD* vocab_text_element_lines(DWORD kind, size_t* count) {
    if (kind >= std::size(kKindLines)) {
        *count = 0;
        return nullptr;
    }
    *count = kKindLines[kind].count;
    return kKindLines[kind].numbers;
}

std::string CVocabText::FormPropertyLine(DWORD number) {
    const FormDefinition* form = m_currentForm ? &m_currentForm->form : nullptr;
    CMessageFile messages;
    const std::string name =
        number == 9 ? messages.LoadText(kSplashFileMessage) : messages.PropertyName(LONG(number));
    if (form && listed(kFormNumbers, number))
        return name + "=" + CConvert().IntToText(int(GetFormIntProperty(form, number))) + m_lineEnd;
    if (form && listed(kFormTexts, number))
        return name + "=" + GetFormAnsiProperty(form, number).Bytes() + m_lineEnd;
    Box("Unknown form property # " + CConvert().IntToText(int(number)), BOX_OK);
    return "unknown property=?" + m_lineEnd;
}

std::string CVocabText::ElementPropertyLine(DWORD number) {
    const FormDefinition* form = m_currentForm ? &m_currentForm->form : nullptr;
    CConvert convert;
    if (form && m_currentElement >= 0 && DWORD(m_currentElement) < form->elementCount) {
        const ElementRecord* element = &form->elements[m_currentElement];
        const std::string name = CMessageFile().PropertyName(LONG(number));
        if (listed(kElementNumbers, number))
            return name + "=" + convert.IntToText(int(GetElementIntProperty(element, number))) + m_lineEnd;
        if (listed(kElementTexts, number))
            return name + "=" + CVocab::GetElementAnsiProperty(element, number).Bytes() + m_lineEnd;
    }
    Box("Unknown element property # " + convert.IntToText(int(number)), BOX_OK);
    return "unknown property=" + convert.IntToText(int(number)) + m_lineEnd;
}

std::string CVocabText::ElementHeadLine(const std::string& key) {
    const FormDefinition* form = m_currentForm ? &m_currentForm->form : nullptr;
    std::string value = "unknown property";
    if (form && m_currentElement >= 0 && DWORD(m_currentElement) < form->elementCount) {
        const ElementRecord* element = &form->elements[m_currentElement];
        if (key == "element")
            value = CMessageFile().ElementName(LONG(element->kind));
        else if (key == "element name" || key == "parent element")
            value = CVocab::GetElementAnsiProperty(element, PROPERTY_NAME).Bytes();
    }
    return key + "=" + value + m_lineEnd;
}

std::string CVocabText::EventVerbText(FileHandle* vocab, VocabItem* form, DWORD position) {
    ScopedVocabItem verb(vocab_text_read_item(vocab, position));
    std::string text;
    if (verb && item_kind(verb->kind) == ITEM_USER_VERB) text = SourceLines(vocab, verb.get(), form, true);
    return text + m_lineEnd;
}

std::string CVocabText::ElementBlocks(const std::string& formName) {
    const FormDefinition& f = m_currentForm->form;
    std::string text;
    for (DWORD e = 0; e < f.elementCount; ++e) {
        m_currentElement = LONG(e);
        text += ElementHeadLine("element");
        text += ElementHeadLine("element name");
        text += "parent form=" + formName + m_lineEnd;
        size_t count = 0;
        const DWORD* numbers = vocab_text_element_lines(f.elements[e].kind, &count);
        for (size_t i = 0; i < count; ++i)
            text += ElementPropertyLine(numbers[i]);
        text += m_lineEnd;
    }
    return text;
}

void CVocabText::ExportEventVerbs(FileHandle* vocab, const std::string& formName) {
    VocabItem* form = m_currentForm.get();
    const FormDefinition& f = form->form;
    const std::string parentForm = "parent form=" + formName + m_lineEnd;
    CMessageFile messages;
    // One block: its head lines, then the verb's lines and the second empty line. An event verb without a
    // line has no block: the import makes nothing of a block without lines, so a text that held one would
    // not be the text the imported form exports.
    const auto block = [&](const std::string& head, DWORD verb) {
        const std::string lines = EventVerbText(vocab, form, verb);
        if (lines == m_lineEnd) return;
        m_eventGroup += head;
        m_eventGroup += lines + m_lineEnd;
    };
    // A script is one block, named by its first entry.
    for (DWORD e = 0; e < f.elementCount; ++e) {
        const ElementRecord& element = f.elements[e];
        if (element.kind != kScriptKind || element.eventCount == 0 || element.events[0].verb == 0) continue;
        m_currentElement = LONG(e);
        block("eventverb=" + messages.EventName(LONG(element.events[0].event)) + m_lineEnd +
                  ElementHeadLine("parent element") + parentForm,
              element.events[0].verb);
    }
    if (f.initEvent.verb != 0) block("eventverb=Initialization" + m_lineEnd + parentForm, f.initEvent.verb);
    if (f.terminationEvent.verb != 0)
        block("eventverb=Termination" + m_lineEnd + parentForm, f.terminationEvent.verb);
    for (DWORD e = 0; e < f.elementCount; ++e) {
        const ElementRecord& element = f.elements[e];
        if (element.kind == kScriptKind) continue;
        m_currentElement = LONG(e);
        for (DWORD n = 0; n < element.eventCount; ++n) {
            if (element.events[n].verb == 0) continue;
            block("eventverb=" + messages.EventName(LONG(element.events[n].event)) + m_lineEnd +
                      ElementHeadLine("parent element") + parentForm,
                  element.events[n].verb);
        }
    }
}

bool CVocabText::ExportForm(FileHandle* vocab, const std::string& name, DWORD position) {
    std::string shownName;
    bool found = true;
    m_currentForm = ItemToExport(vocab, "form", ITEM_USER_FORM, name, position, &shownName, &found);
    if (!m_currentForm) return found;
    const FormDefinition& f = m_currentForm->form;
    std::string text = "form=" + shownName + m_lineEnd;
    text += vocab_text_object_lines(f.objectNames, f.objectPrompts, f.objectCount);
    for (DWORD number : kFormLines)
        text += FormPropertyLine(number);
    text += m_lineEnd;
    text += ElementBlocks(shownName);
    m_formGroup += text;
    ExportEventVerbs(vocab, shownName);
    m_currentForm.reset();
    return true;
}
