// Trace, forget and the element trace of a form.
#include "tools/trace/item_trace.h"

#include <cstdio>

#include "core/messages/message_file.h"
#include "core/vocab/element_kinds.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "tools/vocabmark/vocab_walk.h"

namespace {

constexpr DWORD kElementNameProperty = PROPERTY_NAME;
constexpr DWORD kJumpKind = 0, kLabelKind = 16, kCommentKind = 17;

// Calls `visit` with each event verb position a form binds: initialization, termination, then each
// element's in element and event order, with the element index (EVENT_OF_FORM for the form's own).
template <typename Visit> void for_each_form_verb(const VocabItem* form, Visit visit) {
    const FormDefinition& definition = form->form;
    // An address of 0 stands for an event without a verb and is skipped, so `visit` can read the
    // address it gets.
    if (definition.initEvent.verb) visit(EVENT_OF_FORM, definition.initEvent.verb);
    if (definition.terminationEvent.verb) visit(EVENT_OF_FORM, definition.terminationEvent.verb);
    for (DWORD e = 0; e < definition.elementCount; ++e)
        for (DWORD v = 0; v < definition.elements[e].eventCount; ++v)
            if (definition.elements[e].events[v].verb) visit(e, definition.elements[e].events[v].verb);
}

std::string name_text(const VocabItem* item) {
    const char* name = reinterpret_cast<const char*>(item->name);
    // The length is bounded because a name that fills the whole field has no terminating zero.
    return std::string(name, strnlen(name, ITEM_NAME_SIZE));
}

} // namespace

std::string ElementListName(const VocabItem* form, DWORD index) {
    // The index may come from an event verb's name rather than from this form, so it is checked
    // against the element count first. Index 3 without a name, or past the end, gives "#3".
    if (index < form->form.elementCount) {
        const std::string name =
            CVocab::GetElementStringProperty(&form->form.elements[index], kElementNameProperty);
        if (!name.empty()) return to_ansi(OemText(name)).Bytes();
    }
    return "#" + std::to_string(index);
}

CItemTrace::CItemTrace(FileHandle* vocab) : vocab_(vocab) {}

// Compares m_word with the item by the traced kind, so m_word must be set before. An item that is
// neither a verb nor a file, such as a form, gives 0.
DWORD CItemTrace::CountUses(const VocabItem* item) const {
    const DWORD traced = item_kind(m_word.kind);
    DWORD uses = 0;
    if (item_kind(item->kind) == ITEM_USER_VERB) {
        const VerbItemPart& verb = item->verb;
        // Constants are compared by value in the constant table, so a constant counts once for
        // each equal cell, however many instructions refer to it.
        if (traced == WORD_KIND_CONSTANT) {
            for (DWORD i = 0; i < verb.constantCount; ++i)
                if (SameConstant(&verb.constants[i], const_cast<ValueCell*>(m_word.value.get()))) ++uses;
            return uses;
        }
        // For these three kinds the operand says nothing about identity, so each instruction of
        // the kind counts as a use.
        const bool anyKey = traced == kJumpKind || traced == kLabelKind || traced == kCommentKind;
        for (DWORD i = 0; i < verb.instructionCount; ++i)
            if (item_kind(verb.instructions[i].kind) == traced &&
                (anyKey || verb.instructions[i].operand == m_word.key))
                ++uses;
    } else if (item_kind(item->kind) == ITEM_USER_FILE && traced != WORD_KIND_CONSTANT) {
        for (DWORD i = 0; i < item->file.operandCount; ++i)
            if (item_kind(item->file.operands[i].kind) == traced &&
                (traced == kCommentKind || item->file.operands[i].operand == m_word.key))
                ++uses;
    }
    return uses;
}

std::string CItemTrace::EventVerbText(const VocabItem* verb, const VocabItem* form) const {
    DWORD formAddress = 0, element = 0, event = 0;
    event_verb_name_parts(verb->name, &formAddress, &element, &event);
    std::string text = CMessageFile().EventAnsiName(LONG(event)).Bytes() + " ";
    // Without the form the element cannot be named, so the text then ends after the event name.
    if (element != EVENT_OF_FORM && form) text += "(" + ElementListName(form, element) + ") ";
    if (m_listFormName && form) text += "(" + to_ansi(OemText(name_text(form))).Bytes() + ")";
    return text;
}

DWORD CItemTrace::ListUses(const VocabItem* item, const VocabItem* form) {
    const DWORD uses = CountUses(item);
    if (uses == 0) return 0;
    char count[16];
    // Pads the number to five places, so that the counts align in the list: 12 becomes three
    // spaces and "12".
    std::snprintf(count, sizeof count, "% 5i", int(uses));
    const std::string description = item_is_event_verb(item->kind)
                                        ? EventVerbText(item, form)
                                        : to_ansi(OemText(name_text(item))).Bytes();
    m_lines.push_back(std::string(count) + "\t" + description);
    return uses;
}

// The form stays loaded during the walk, since the walk reads its definition and each line needs
// it for the names of element and form.
void CItemTrace::ScanForm(DWORD address) {
    ScopedVocabItem form(ReadVocabItem(vocab_, address));
    if (!form) return;
    for_each_form_verb(form.get(), [&](DWORD, DWORD verb) {
        ScopedVocabItem item(ReadVocabItem(vocab_, verb));
        if (item) ListUses(item.get(), form.get());
    });
}

void CItemTrace::Scan(const std::string& from, const std::string& to) {
    m_lines.clear();
    for (DWORD kind : {ITEM_USER_VERB, ITEM_USER_FILE, ITEM_USER_FORM})
        ListVocabRange(vocab_, kind, from, to, [&](const ListedItem& listed) {
            // A form is not searched itself; uses inside it are found in its event verbs, and each
            // verb with uses gets its own line.
            if (kind == ITEM_USER_FORM) {
                ScanForm(listed.address);
                return;
            }
            ScopedVocabItem item(ReadVocabItem(vocab_, listed.address));
            if (item) ListUses(item.get(), nullptr);
        });
}

void CItemTrace::Forget(const std::string& oemName) {
    if (item_kind(m_word.kind) == ITEM_USER_FORM) {
        // For a form, m_word.key is the address of its record. The event verbs go first, because
        // the form's record is what leads to them.
        ScopedVocabItem form(ReadVocabItem(vocab_, m_word.key));
        if (form) DeleteFormEventVerbs(vocab_, form.get());
    }
    DeleteItemNamed(vocab_, oemName);
}

// Closes the gap that a removed element leaves in the numbering. With `removed` 2, operand 3
// becomes 2 and 5 becomes 4, while 1 stays. The item is changed in memory only, and the number
// returned tells the caller whether to write it.
DWORD CItemTrace::RenumberElementOperands(VocabItem* item, DWORD removed) {
    if (item_kind(item->kind) != ITEM_USER_VERB) return 0;
    DWORD changed = 0;
    for (DWORD i = 0; i < item->verb.instructionCount; ++i) {
        VerbInstruction& in = item->verb.instructions[i];
        if (item_kind(in.kind) == WORD_KIND_ELEMENT && in.operand >= removed) {
            --in.operand;
            ++changed;
        }
    }
    return changed;
}

// Both passes take the same path up to the walk over the form's verbs. There `apply` decides
// between listing uses and rewriting records, so a removal looks the form and element up afresh.
int CItemTrace::TraceInForm(const std::string& oemForm, const std::string& oemElement, bool apply) {
    m_lines.clear();
    m_form.reset();
    CVocab accessor;
    if (!accessor.SearchItem(vocab_, oemForm)) return 55127;
    if (item_kind(accessor.m_words[4]) != ITEM_USER_FORM || item_is_event_verb(accessor.m_words[4]))
        return TRACE_NOT_A_FORM;
    // Must be saved before FindElement, which reuses the accessor: m_words[1] is the form's
    // address now and the element's index after that call.
    m_formAddress = accessor.m_words[1];
    if (accessor.FindElement(vocab_, oemForm, oemElement) != 1) return 55129;
    m_elementIndex = accessor.m_words[1];
    m_word.kind = WORD_KIND_ELEMENT;
    m_word.key = m_elementIndex;
    value_set_text(m_word.value.get(), oemElement);
    m_form.reset(ReadVocabItem(vocab_, m_formAddress));
    // The index came from the lookup, so it is checked against the record just read before it is
    // used on the array.
    if (!m_form || m_elementIndex >= m_form->form.elementCount) return 55129;
    const ElementRecord& element = m_form->form.elements[m_elementIndex];
    // An element called by name is used through its script, so the trace looks for calls of its
    // first event verb instead of element operands. A removal keeps the element kind.
    if (!apply && is_called_by_name(element) && element.eventCount > 0) {
        m_word.kind = WORD_KIND_SCRIPT_CALL;
        m_word.key = element.events[0].verb;
    }

    for_each_form_verb(m_form.get(), [&](DWORD index, DWORD address) {
        // The element's own verbs go with it, so a trace leaves them out and a removal deletes
        // them.
        if (index == m_elementIndex) {
            if (apply) DeleteItemNamed(vocab_, RecordNameAt(vocab_, address));
            return;
        }
        ScopedVocabItem verb(ReadVocabItem(vocab_, address));
        if (!verb) return;
        if (!apply) {
            ListUses(verb.get(), m_form.get());
            return;
        }
        // Must run for each remaining verb, also those of the form itself and of elements before
        // the removed one, since their code may refer to elements behind it.
        bool rewrite = RenumberElementOperands(verb.get(), m_elementIndex) > 0;
        // An event verb's name contains its element's index, so verbs of later elements need a new
        // key: with element 1 removed, those of element 2 move to 1, those of element 3 to 2. The
        // walk goes in element order, so the lower index has been vacated before it is taken
        // again.
        if (index != EVENT_OF_FORM && index > m_elementIndex) {
            DWORD form = 0, element = 0, event = 0;
            event_verb_name_parts(verb->name, &form, &element, &event);
            event_verb_name(verb->name, form, element - 1, event);
            rewrite = true;
        }
        if (rewrite) WriteVocabItem(vocab_, address, verb.release());
    });
    // Read again only after the walk, which runs over the definition held by the old m_form.
    m_form.reset(ReadVocabItem(vocab_, m_formAddress));
    return m_form ? 0 : 55127;
}
