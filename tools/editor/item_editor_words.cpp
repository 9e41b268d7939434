// Typed words: what a word names, and whether it is accepted as the first word of a line or as an argument
// of the expected kind.
#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "core/standards/standard_lookup.h"
#include "core/vocab/element_kinds.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "forms/creator/item_creator.h"
#include "runtime/terminal/terminal.h"
#include "tools/editor/item_editor.h"
#include "tools/editor/item_editor_internal.h"

namespace {

// Element types the arguments ask for.
constexpr LONG kElementListBox = LONG(ELEMENT_LIST_BOX);
constexpr LONG kElementComboBox = LONG(ELEMENT_COMBO_BOX);
constexpr LONG kElementPicture = LONG(ELEMENT_PICTURE);

// A word that value_classify rates 0 is a name; any other result makes it a literal, which
// LookUpWord does not look up.
bool is_literal(ValueCell* word) {
    return value_classify(word) != 0;
}

// The element type of element `e` of the form.
LONG element_type(const VocabItem* form, DWORD e) {
    // The bounds test precedes the read, so a null form or an index past the last element gives
    // -1.
    return form && e < form->form.elementCount ? LONG(form->form.elements[e].kind) : -1;
}

// Whether code calls the verb of element `e` of the form by the element's name (a script's).
bool called_by_name(const VocabItem* form, DWORD e) {
    return form && e < form->form.elementCount && is_called_by_name(form->form.elements[e]);
}

// Event verbs use the objects of their form, other verbs their own. An event verb without a form
// gets a null array, but the count of 0 keeps the loop in LookUpWord from touching it.
ValueCell* object_names(VocabItem* item, VocabItem* form, DWORD* count) {
    if (item_is_event_verb(item->kind)) {
        *count = form ? form->form.objectCount : 0;
        return form ? form->form.objectNames : nullptr;
    }
    *count = item->verb.objectCount;
    return item->verb.objectNames;
}

} // namespace

// Searches elements of the form (event verbs only), then objects, the vocabulary and the standard
// words. The first match wins, so an object hides a vocabulary item of the same name. File items
// skip the first two steps. When nothing matches, `found` is left as it was.
bool CItemEditor::LookUpWord(FileHandle* vocab, VocabItem* item, VocabItem* form, ValueCell* word,
                             ResolvedWord* found) {
    if (is_literal(word)) return false;
    const std::string text = editor_cell_text(word);
    if (!editor_is_file(item)) {
        if (item_is_event_verb(item->kind)) {
            const LONG element = FindElementByName(word, form);
            if (element >= 0) {
                *found = {DWORD(element), KindElement};
                return true;
            }
        }
        DWORD count = 0;
        ValueCell* names = object_names(item, form, &count);
        // Runs from the last object down, so of two equal names the later wins: with A, B, A the
        // word A gives operand 2. Comparing before the decrement lets the unsigned counter stop at
        // 0.
        for (DWORD o = count; o-- > 0;) {
            if (editor_cell_text(&names[o]) == text) {
                *found = {o, KindArgument};
                return true;
            }
        }
    }
    if (!text.empty() && text.size() <= EDITOR_NAME_MAX) {
        DWORD address = 0, kindWord = 0;
        // The event flag is kept beside the item kind because AcceptFirstWord needs it to refuse
        // an event verb typed by its own name.
        if (SearchItemUnit(vocab, word, &address, &kindWord)) {
            *found = {address, item_kind(kindWord) | (kindWord & ITEM_EVENT_FLAG)};
            return true;
        }
    }
    LONG number = 0, kind = 0;
    // The lookup can replace the text in `word` by the full name, so `text` had to be taken
    // before. After a three-letter abbreviation the cursor goes back 3 places and the full name is
    // written over it.
    if (!text.empty() && standard_find_by_name(word, &number, &kind)) {
        const std::string full = editor_cell_text(word);
        if (full != text && TerminalIsCreated()) {
            // The abbreviation is written out in full where it was typed.
            terminal_cursor_back(int(text.size()));
            TerminalWrite(int(full.size()), reinterpret_cast<const BYTE*>(full.data()));
        }
        *found = {DWORD(number), DWORD(kind)};
        return true;
    }
    return false;
}

// Resolves the word, offers to create it when unknown, then tests whether its kind may open a
// line: in a file item only a noun or a comment, in a verb whatever the switch below does not
// exclude. A refusal can leave `found` filled, so it counts only with WORD_ACCEPTED.
WordOutcome CItemEditor::AcceptFirstWord(FileHandle* vocab, VocabItem* item, VocabItem* form, ValueCell* word,
                                         ResolvedWord* found) {
    // Literals are turned away before the lookup. LookUpWord reports them as not found, and the
    // user would be asked to create an item named after a number or a text.
    if (is_literal(word)) {
        ShowMessage(EDITOR_MESSAGE_WRONG_KIND);
        return WORD_REFUSED;
    }
    const bool file = editor_is_file(item);
    if (!LookUpWord(vocab, item, form, word, found)) {
        const std::string name = editor_cell_text(word);
        if (AskCreateUnknown(name) != BOX_RESULT_YES) return WORD_REFUSED;
        if (name.empty() || name.size() > EDITOR_NAME_MAX) return WORD_REFUSED;
        if (!file) {
            // The new verb is found when the word is confirmed again.
            CItemCreator().CreateUserVerb(vocab, name);
            CMessageFile().ShowInformation(EDITOR_MESSAGE_VERB_CREATED);
            return WORD_REFUSED;
        }
        const DWORD address = CItemCreator().CreateUserNoun(vocab, name);
        if (address == 0) return WORD_REFUSED;
        *found = {address, KindNoun};
    }
    const DWORD kind = found->kind & INSTRUCTION_KIND_MASK;
    // A script element stands for the verb of its first event. The result changes from the
    // element's index to that verb and is returned at once, since the switch below refuses
    // KindElement.
    if (kind == KindElement && called_by_name(form, found->operand)) {
        const ElementRecord& element = form->form.elements[found->operand];
        if (element.eventCount == 0 || element.events[0].verb == 0) {
            ShowMessage(EDITOR_MESSAGE_SCRIPT_WITHOUT_EVENT);
            return WORD_REFUSED;
        }
        *found = {element.events[0].verb, INSTRUCTION_PASS_ARGUMENTS | KindVerb};
        return WORD_ACCEPTED;
    }
    if (file) {
        const bool comment = kind == KindComment;
        if (kind != KindStandardNoun && kind != KindNoun && !comment) {
            ShowMessage(EDITOR_MESSAGE_WRONG_KIND);
            return WORD_REFUSED;
        }
        return WORD_ACCEPTED;
    }
    switch (kind) {
    case KindStandardNoun:
    case KindNoun:
    case KindFile:
    case KindArgument:
    case KindCommand:
    case KindElement:
        ShowMessage(EDITOR_MESSAGE_WRONG_KIND);
        return WORD_REFUSED;
    default:
        break;
    }
    if ((found->kind & ITEM_EVENT_FLAG) && kind == KindVerb && !(found->kind & INSTRUCTION_PASS_ARGUMENTS)) {
        // An event verb is called only through its script element.
        ShowMessage(EDITOR_MESSAGE_WRONG_KIND);
        return WORD_REFUSED;
    }
    return WORD_ACCEPTED;
}

// Works in two stages. Labels, comments and literal constants are stored in the item itself and
// return without a lookup; other words go through LookUpWord, and the kind found is compared with
// `expected`.
WordOutcome CItemEditor::AcceptArgument(FileHandle* vocab, VocabItem* item, VocabItem* form, ValueCell* word,
                                        DWORD expected, ResolvedWord* found) {
    const bool literal = is_literal(word);
    // Within 2 to 20 a literal passes only for the four expectations excluded here; outside that
    // range this test does not stop it.
    if (literal && expected >= 2 && expected <= 20 && expected != EXPECT_VALUE &&
        expected != EXPECT_COMMENT && expected != EXPECT_RELATION && expected != EXPECT_LABEL_DEFINITION) {
        ShowMessage(EDITOR_MESSAGE_WRONG_KIND);
        return WORD_REFUSED;
    }
    switch (expected) {
    case EXPECT_LABEL_REFERENCE: {
        LONG label = FindLabel(item, word);
        // A negative index means the label is unknown, EDITOR_NONE that it is known but has no
        // target yet. Both need the user's consent, but only the first adds an entry, so jumps to
        // one label share its index.
        if (label < 0 || item->verb.labelTargets[label] == EDITOR_NONE) {
            if (AskYesNo(EDITOR_MESSAGE_LABEL_UNDECLARED) != BOX_RESULT_YES) return WORD_REFUSED;
            if (label < 0) label = LONG(AddLabel(item, word));
        }
        *found = {DWORD(label), KindJump};
        return WORD_ACCEPTED;
    }
    case EXPECT_COMMENT:
        *found = {AddComment(item, word), KindComment};
        return WORD_ACCEPTED;
    case EXPECT_LABEL_DEFINITION: {
        LONG label = FindLabel(item, word);
        // Only a label that already has a target counts as a duplicate. One known merely from a
        // jump keeps its index, so the operand of that jump stays valid.
        if (label >= 0 && item->verb.labelTargets[label] != EDITOR_NONE) {
            ShowMessage(EDITOR_MESSAGE_LABEL_DEFINED);
            return WORD_REFUSED;
        }
        if (label < 0) label = LONG(AddLabel(item, word));
        *found = {DWORD(label), KindLabel};
        return WORD_ACCEPTED;
    }
    case EXPECT_VALUE:
    case EXPECT_RELATION:
        // Only literals are settled here; a name leaves the switch and is looked up below. The
        // conversion works on a local cell instead of `word`.
        if (literal) {
            ValueCell constant;
            value_init(&constant);
            value_copy(word, &constant);
            // A number is kept in BCD form, a text without its quotes, as the vocab text import keeps them.
            if (value_classify(&constant) == 1)
                value_text_to_bcd(&constant);
            else
                value_parse_literal(&constant);
            *found = {AddConstant(item, &constant), KindLiteral};
            value_free_buffer(&constant);
            return WORD_ACCEPTED;
        }
        break;
    default:
        break;
    }
    const bool resolved = LookUpWord(vocab, item, form, word, found);
    const DWORD kind = found->kind & INSTRUCTION_KIND_MASK;
    switch (expected) {
    case EXPECT_FILE:
        if (!resolved) {
            if (AskCreateUnknown(editor_cell_text(word)) != BOX_RESULT_YES) return WORD_REFUSED;
            const DWORD address = CItemCreator().CreateUserFile(vocab, editor_cell_text(word));
            if (address == 0) return WORD_REFUSED;
            *found = {address, KindFile};
            return WORD_ACCEPTED;
        }
        if (kind != KindFile) break;
        return WORD_ACCEPTED;
    case EXPECT_ELEMENT:
    case EXPECT_LIST_BOX:
    case EXPECT_LIST_OR_COMBO:
    case EXPECT_COMBO_BOX:
    case EXPECT_PICTURE: {
        if (!resolved) {
            ShowMessage(EDITOR_MESSAGE_NAME_UNKNOWN);
            return WORD_REFUSED;
        }
        if (kind != KindElement) break;
        const LONG type = element_type(form, found->operand);
        // A combo box, for example, fits EXPECT_ELEMENT, EXPECT_COMBO_BOX and
        // EXPECT_LIST_OR_COMBO, but is refused for a list box or a picture.
        const bool fits =
            expected == EXPECT_ELEMENT || (expected == EXPECT_LIST_BOX && type == kElementListBox) ||
            (expected == EXPECT_COMBO_BOX && type == kElementComboBox) ||
            (expected == EXPECT_PICTURE && type == kElementPicture) ||
            (expected == EXPECT_LIST_OR_COMBO && (type == kElementListBox || type == kElementComboBox));
        if (!fits) break;
        return WORD_ACCEPTED;
    }
    case EXPECT_FORM:
        if (!resolved) {
            ShowMessage(EDITOR_MESSAGE_NAME_UNKNOWN);
            return WORD_REFUSED;
        }
        if (kind != KindForm) break;
        return WORD_ACCEPTED;
    default:
        // Values, receiving nouns and relational operators: a standard noun, user noun or object.
        if (!resolved) {
            const std::string name = editor_cell_text(word);
            if (AskCreateUnknown(name) != BOX_RESULT_YES) return WORD_REFUSED;
            if (name.empty() || name.size() > EDITOR_NAME_MAX) return WORD_REFUSED;
            const DWORD address = CItemCreator().CreateUserNoun(vocab, name);
            if (address == 0) return WORD_REFUSED;
            *found = {address, KindNoun};
            return WORD_ACCEPTED;
        }
        if (kind != KindStandardNoun && kind != KindNoun && kind != KindArgument) break;
        return WORD_ACCEPTED;
    }
    // Reached by `break` when the word was resolved but is of the wrong kind; unresolved words
    // have returned before.
    ShowMessage(EDITOR_MESSAGE_WRONG_KIND);
    return WORD_REFUSED;
}
