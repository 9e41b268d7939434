// The export of a user form: its form block with objects and form properties, one element block for
// each element with the property lines of the element's kind, and one event verb block for each event
// verb of the form (scripts, initialization, termination, element events). The lines are named by texts
// of the message file, the very key words the import reads.
#include <algorithm>
#include <iterator>

#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/vocab/element_kinds.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "tools/vocabtext/vocab_text.h"
#include "tools/vocabtext/vocab_text_internal.h"

namespace {

// The form's properties in the order of their lines, and the message that names its property 9 (the
// element's property 9 is named by the property names' own message). Which properties a form's and an
// element's block write, and which of them are texts, the property table says (data/form_properties.txt).
constexpr DWORD kFormLines[] = {PROPERTY_X,         PROPERTY_Y,
                                PROPERTY_WIDTH,     PROPERTY_HEIGHT,
                                PROPERTY_TEXT,      PROPERTY_HELP_ID,
                                PROPERTY_STYLE,     PROPERTY_FONT_NAME,
                                PROPERTY_FONT_SIZE, PROPERTY_FILE_NAME,
                                PROPERTY_WAVE_FILE, PROPERTY_SPLASH_DELAY,
                                PROPERTY_TAG,       PROPERTY_BACKGROUND_COLOUR};
constexpr LONG kSplashFileMessage = 664;

// The property's row when the export writes it in a form's block (`ofForms`) or an element's, else nullptr.
const FormPropertyRow* written_row(DWORD number, bool ofForms) {
    if (number >= FORM_PROPERTY_COUNT) return nullptr;
    const FormPropertyRow& row = FORM_PROPERTY_ROWS[number];
    return row.known && (ofForms ? row.ofForms : row.ofElements) ? &row : nullptr;
}

} // namespace

const DWORD* vocab_text_element_lines(DWORD kind, size_t* count) {
    const ElementKindInfo* info = element_kind_info(kind);
    if (!info || info->textLines.empty()) {
        *count = 0;
        return nullptr;
    }
    *count = info->textLines.size();
    return info->textLines.data();
}

std::string CVocabText::FormPropertyLine(DWORD number) {
    const FormDefinition* form = m_currentForm ? &m_currentForm->form : nullptr;
    CMessageFile messages;
    const std::string name = number == PROPERTY_FILE_NAME ? messages.LoadText(kSplashFileMessage)
                                                          : messages.PropertyName(LONG(number));
    const FormPropertyRow* row = written_row(number, true);
    if (form && row && !row->text)
        return name + "=" + CConvert().IntToText(int(GetFormIntProperty(form, number))) + m_lineEnd;
    if (form && row && row->text) return name + "=" + GetFormAnsiProperty(form, number).Bytes() + m_lineEnd;
    Box("Unknown form property # " + CConvert().IntToText(int(number)), BOX_OK);
    return "unknown property=?" + m_lineEnd;
}

std::string CVocabText::ElementPropertyLine(DWORD number) {
    const FormDefinition* form = m_currentForm ? &m_currentForm->form : nullptr;
    CConvert convert;
    if (form && m_currentElement >= 0 && DWORD(m_currentElement) < form->elementCount) {
        const ElementRecord* element = &form->elements[m_currentElement];
        const std::string name = CMessageFile().PropertyName(LONG(number));
        const FormPropertyRow* row = written_row(number, false);
        if (row && !row->text)
            return name + "=" + convert.IntToText(int(GetElementIntProperty(element, number))) + m_lineEnd;
        if (row && row->text)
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
        if (!is_called_by_name(element) || element.eventCount == 0 || element.events[0].verb == 0) continue;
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
        if (is_called_by_name(element)) continue;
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
