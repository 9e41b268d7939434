// The verb reader of vocab texts: compiling statement lines into a verb's code, constants, labels and
// comments, with the distances of DO, ELSE and ENDIF.
//
// A verb is compiled in memory first and checked as a whole; only a verb whose blocks and labels
// are sound is stored, together with the nouns and verbs its words name for the first time. A
// malformed verb stores nothing.
#include <algorithm>
#include <cstring>

#include "core/base/memory.h"
#include "core/base/message_box.h"
#include "core/standards/standard_lookup.h"
#include "core/util/convert.h"
#include "core/values/value_cell.h"
#include "core/vocab/element_kinds.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/verb_blocks.h"
#include "core/vocab/vocab.h"
#include "core/vocab/vocab_internal.h"
#include "forms/creator/item_creator.h"
#include "platform/base/codepage.h"
#include "tools/vocabtext/vocab_text.h"
#include "tools/vocabtext/vocab_text_internal.h"

namespace {

constexpr const char* kTempScriptNoun = "TEMP SCRIPT NOUN";
constexpr const char* kDo = "DO";
constexpr const char* kElse = "ELSE";
constexpr const char* kEndIf = "ENDIF";

enum Mark { MARK_NONE, MARK_LABEL, MARK_JUMP, MARK_COMMENT };

struct Operand {
    DWORD kind;
    DWORD key;
    int pending; // index of the item the word names that is made when the verb is stored, or -1
    DWORD line;
};

// An item that a word names for the first time.
struct PendingItem {
    std::string name;
    DWORD kind;
    DWORD address;
};

std::string line_text(DWORD line) {
    return "line " + std::to_string(line);
}

bool is_statement(const Operand& op) {
    return (op.kind & INSTRUCTION_STATEMENT) != 0;
}
DWORD kind_of(const Operand& op) {
    return op.kind & INSTRUCTION_KIND_MASK;
}

// Checks the block structure of compiled code: every conditional statement is followed by a DO
// line, every DO's distance leads to its ELSE, every ELSE's to its ENDIF, the ENDIF carries the sum,
// blocks nest, and DO, ELSE and ENDIF stand alone in their lines. "" when sound.
std::string check_blocks(const std::vector<Operand>& ops) {
    struct Open {
        uint64_t elseAt;
        uint64_t endIfAt;
    };
    std::vector<Open> open;
    const uint64_t n = ops.size();
    DWORD lastStatement = VOCAB_TEXT_NOT_FOUND;
    for (uint64_t i = 0; i < n; ++i) {
        const Operand& op = ops[i];
        const DWORD kind = kind_of(op);
        if (kind == KindIf || kind == KindElse || kind == KindEndIf) {
            if (!is_statement(op) || (i + 1 < n && !is_statement(ops[i + 1])))
                return "DO, ELSE and ENDIF stand alone in their lines, not so in " + line_text(op.line);
        }
        if (is_statement(op) && kind == KindTest) {
            uint64_t next = i + 1;
            while (next < n && !is_statement(ops[next]))
                ++next;
            if (next >= n || kind_of(ops[next]) != KindIf)
                return "The conditional in " + line_text(op.line) + " is not followed by a DO line";
        }
        if (kind == KindIf) {
            if (lastStatement != KindTest)
                return "The DO in " + line_text(op.line) + " has no conditional before it";
            // A distance that was not found is beyond any code, so it finds no ELSE or ENDIF.
            VerbBlock block;
            const VerbBlockFault fault = verb_block_check(
                i, n, [&](uint64_t at) { return kind_of(ops[at]); }, [&](uint64_t at) { return ops[at].key; },
                &block);
            if (fault == VerbBlockFault::NoElse) return "The DO in " + line_text(op.line) + " has no ELSE";
            if (fault == VerbBlockFault::NoEndIf)
                return "The ELSE in " + line_text(ops[block.elseAt].line) + " has no ENDIF";
            open.push_back({block.elseAt, block.endIfAt});
        } else if (kind == KindElse) {
            if (open.empty() || open.back().elseAt != i)
                return "The ELSE in " + line_text(op.line) + " has no DO";
        } else if (kind == KindEndIf) {
            if (open.empty() || open.back().endIfAt != i)
                return "The ENDIF in " + line_text(op.line) + " has no DO";
            open.pop_back();
        }
        if (is_statement(op)) lastStatement = kind;
    }
    return std::string();
}

} // namespace

// ---- words ----

bool CVocabText::IsPlainName(const std::string& word) {
    if (word.empty() || word.size() > STANDARD_NAME_MAX || word[0] == '"') return false;
    return CConvert().TextToInt(word) == 0;
}

LONG CVocabText::StandardKind(const std::string& word, LONG* number) {
    if (!IsPlainName(word)) return -1;
    auto known = m_standards.find(word);
    if (known == m_standards.end()) {
        CStandardLookup lookup;
        const bool found = lookup.SearchByName(word);
        known = m_standards.emplace(word, std::make_pair(found ? lookup.m_kind : -1, lookup.m_number)).first;
    }
    if (number) *number = known->second.second;
    return known->second.first;
}

bool CVocabText::IsTakenWord(DWORD i) {
    if (m_consumed.size() != m_words.size()) {
        m_consumed.assign(m_words.size(), false);
        for (DWORD j = 0; j + 1 < m_words.size(); ++j) {
            if (m_consumed[j]) continue;
            const LONG kind = StandardKind(m_words[j]);
            if (kind == KindLabel || kind == KindJump || kind == KindComment) m_consumed[j + 1] = true;
        }
    }
    return i < m_consumed.size() && m_consumed[i];
}

bool CVocabText::IsMarkerWord(DWORD i) {
    if (i >= m_words.size() || IsTakenWord(i)) return false;
    const LONG kind = StandardKind(m_words[i]);
    return kind == KindLabel || kind == KindJump || kind == KindComment;
}

DWORD CVocabText::FindLabel(const std::string& name, DWORD start) {
    if (m_labels.empty()) {
        // Gather every label definition from the start on; while gathering, the last one of the
        // name counts.
        DWORD result = 0;
        for (DWORD j = start; j + 1 < m_words.size(); ++j) {
            if (IsTakenWord(j) || StandardKind(m_words[j]) != KindLabel) continue;
            m_labels.push_back(m_words[j + 1]);
            if (m_words[j + 1] == name) result = DWORD(m_labels.size() - 1);
        }
        return result;
    }
    for (DWORD l = 0; l < m_labels.size(); ++l)
        if (m_labels[l] == name) return l;
    return 0;
}

// Every word's matches are found in one pass each way. The searches they answer: from word i forward
// to the first ELSE (or ENDIF) at the depth of i, where every conditional passed goes one deeper and
// every ELSE (ENDIF) passed below the start comes one back; from word i back to the first DO at its
// depth, where every ENDIF passed goes one deeper. A depth that only steps by one is a running sum over
// the words, so the match is the nearest word of its kind after (before) i where that sum is what it
// was at i; the pass keeps, for each value of the sum, the nearest such word seen so far. Distances
// count operands: a taken word is one, a marker none.
void CVocabText::MatchBlocks() {
    enum Role : BYTE { OTHER, TEST, ELSE_WORD, ENDIF_WORD, DO_WORD };
    const size_t n = m_words.size();
    std::vector<BYTE> role(n, OTHER);
    std::vector<LONG> operands(n + 1, 0);
    for (DWORD j = 0; j < n; ++j) {
        const bool taken = IsTakenWord(j), marker = !taken && IsMarkerWord(j);
        operands[j + 1] = operands[j] + (marker ? 0 : 1);
        if (taken || marker) continue;
        if (StandardKind(m_words[j]) == KindTest) {
            role[j] = TEST;
        } else if (m_words[j] == kElse) {
            role[j] = ELSE_WORD;
        } else if (m_words[j] == kEndIf) {
            role[j] = ENDIF_WORD;
        } else if (m_words[j] == kDo) {
            role[j] = DO_WORD;
        }
    }
    // The nearest word per value of a running sum; sums lie within -n to n.
    std::vector<DWORD> nearest(2 * n + 3);
    auto slot = [n](LONG sum) { return size_t(sum + LONG(n) + 1); };

    auto forward = [&](BYTE end, std::vector<DWORD>* matches) {
        // depth[k]: conditionals less `end` words among the first k words.
        std::vector<LONG> depth(n + 1, 0);
        for (size_t j = 0; j < n; ++j)
            depth[j + 1] = depth[j] + (role[j] == TEST) - (role[j] == end);
        std::fill(nearest.begin(), nearest.end(), VOCAB_TEXT_NOT_FOUND);
        matches->assign(n, VOCAB_TEXT_NOT_FOUND);
        for (size_t i = n; i-- > 0;) {
            const DWORD j = nearest[slot(depth[i + 1])];
            if (j != VOCAB_TEXT_NOT_FOUND) (*matches)[i] = DWORD(operands[j] - operands[i + 1]);
            if (role[i] == end) nearest[slot(depth[i])] = DWORD(i);
        }
    };
    forward(ELSE_WORD, &m_elseOf);
    forward(ENDIF_WORD, &m_endIfOf);

    // depth: ENDIFs less DOs among the first k words.
    std::fill(nearest.begin(), nearest.end(), VOCAB_TEXT_NOT_FOUND);
    m_doOf.assign(n, VOCAB_TEXT_NOT_FOUND);
    LONG depth = 0;
    for (size_t i = 0; i < n; ++i) {
        const DWORD j = nearest[slot(depth)];
        // The ENDIF's operand from its distance back to the DO: the operands between them, the DO and the
        // ENDIF, back to the IF statement before its arguments.
        if (j != VOCAB_TEXT_NOT_FOUND)
            m_doOf[i] =
                DWORD(verb_endif_operand(0, VERB_IF_ARGUMENTS + 1 + (operands[i] - operands[j + 1]) + 1));
        depth += (role[i] == ENDIF_WORD) - (role[i] == DO_WORD);
        if (role[i] == DO_WORD) nearest[slot(depth)] = DWORD(i);
    }
}

DWORD CVocabText::BlockMatch(const std::vector<DWORD>& matches, DWORD i) {
    if (m_elseOf.size() != m_words.size()) MatchBlocks();
    return i < matches.size() ? matches[i] : VOCAB_TEXT_NOT_FOUND;
}

DWORD CVocabText::FindMatchingElse(DWORD i) {
    return BlockMatch(m_elseOf, i);
}

DWORD CVocabText::FindMatchingEndif(DWORD i) {
    return BlockMatch(m_endIfOf, i);
}

DWORD CVocabText::FindMatchingDo(DWORD i) {
    return BlockMatch(m_doOf, i);
}

// ---- compiling ----

struct CVocabText::Compiler {
    CVocabText& text;
    FileHandle* vocab;
    const VocabItem* form; // the parent form of an event verb, else nullptr
    std::string formName;  // its name for boxes (ANSI)
    std::vector<Operand> operands;
    std::vector<ValueCell*> constants;
    std::vector<std::string> labelNames;
    std::vector<DWORD> labelTargets;
    std::vector<std::string> comments;
    std::vector<PendingItem> pending;
    std::string error;

    Compiler(CVocabText& t, FileHandle* v, const VocabItem* f) : text(t), vocab(v), form(f) {}
    ~Compiler() {
        for (ValueCell* cell : constants)
            value_delete(cell);
    }

    // The operand of an item made on storing; the first word decides what it becomes.
    Operand Pending(const std::string& name, DWORD kind, DWORD line) {
        for (size_t p = 0; p < pending.size(); ++p)
            if (pending[p].name == name) return {pending[p].kind, 0, int(p), line};
        pending.push_back({name, kind, 0});
        return {kind, 0, int(pending.size() - 1), line};
    }
    bool FindPending(const std::string& name, Operand* op, DWORD line) {
        for (size_t p = 0; p < pending.size(); ++p) {
            if (pending[p].name != name) continue;
            *op = {pending[p].kind, 0, int(p), line};
            return true;
        }
        return false;
    }

    bool Literal(const std::string& word, Operand* op, DWORD line) {
        ValueCell* cell = value_new();
        value_set_text(cell, word.data(), DWORD(word.size()));
        const int look = value_classify(cell);
        if (look == 0) {
            value_delete(cell);
            return false;
        }
        if (look == 1)
            value_text_to_bcd(cell);
        else
            value_parse_literal(cell);
        constants.push_back(cell);
        *op = {KindLiteral, DWORD(constants.size() - 1), -1, line};
        return true;
    }

    // An element of the parent form by name: its index, or -1.
    int Element(const std::string& word) const {
        if (!form) return -1;
        const FormDefinition& f = form->form;
        for (DWORD e = 0; e < f.elementCount; ++e) {
            const ElementRecord& element = f.elements[e];
            if (CVocab::IndexOfKey(element.propertyNumbers, element.propertyCount, PROPERTY_NAME) < 0)
                continue;
            if (CVocab::GetElementStringProperty(&element, PROPERTY_NAME) == word) return int(e);
        }
        return -1;
    }

    Operand ElementOperand(const std::string& word, DWORD index, DWORD line) {
        const ElementRecord& element = form->form.elements[index];
        if (!is_called_by_name(element)) return {KindElement, index, -1, line};
        if (element.eventCount > 0 && element.events[0].verb != 0)
            return {ITEM_EVENT_VERB, element.events[0].verb, -1, line};
        // The script's event verb comes later: the call stands on a noun for now.
        text.Box("The event verb for the script " + to_ansi(OemText(word)).Bytes() + " in the form " +
                     formName + " has not yet been created.",
                 BOX_OK);
        Operand op;
        if (FindPending(kTempScriptNoun, &op, line)) return {ITEM_USER_NOUN, 0, op.pending, line};
        CVocab accessor;
        if (accessor.SearchItem(vocab, kTempScriptNoun))
            return {ITEM_USER_NOUN, accessor.m_words[1], -1, line};
        op = Pending(kTempScriptNoun, ITEM_USER_NOUN, line);
        op.kind = ITEM_USER_NOUN;
        return op;
    }

    void Fail(const std::string& why) {
        if (error.empty()) error = why;
    }

    void Compile() {
        std::vector<std::string>& words = text.m_words;
        std::vector<bool>& first = text.m_firstWords;
        Mark mark = MARK_NONE;
        DWORD line = 0;
        for (DWORD i = 0; i < words.size() && error.empty(); ++i) {
            const std::string& word = words[i];
            if (first[i]) ++line;
            Operand op{0, 0, -1, line};
            bool statement = first[i];
            if (mark != MARK_NONE) {
                const Mark taken = mark;
                mark = MARK_NONE;
                if (first[i]) {
                    Fail(line_text(line - 1) + (taken == MARK_COMMENT ? " ends without its comment text"
                                                                      : " ends without its label name"));
                    break;
                }
                statement = true;
                first[i] = true;
                if (taken == MARK_LABEL) {
                    const DWORD l = text.FindLabel(word, i - 1);
                    if (std::count(text.m_labels.begin(), text.m_labels.end(), word) > 1) {
                        Fail("The label " + to_ansi(OemText(word)).Bytes() + " is defined twice");
                        break;
                    }
                    if (labelNames.size() < l + 1) {
                        labelNames.resize(l + 1);
                        labelTargets.resize(l + 1, VOCAB_TEXT_NOT_FOUND);
                    }
                    labelNames[l] = word;
                    labelTargets[l] = DWORD(operands.size());
                    op = {KindLabel, l, -1, line};
                } else if (taken == MARK_JUMP) {
                    const DWORD l = text.FindLabel(word, i);
                    if (l >= text.m_labels.size() || text.m_labels[l] != word) {
                        Fail("The label " + to_ansi(OemText(word)).Bytes() + " is not defined");
                        break;
                    }
                    op = {KindJump, l, -1, line};
                } else {
                    comments.push_back(word);
                    op = {KindComment, DWORD(comments.size() - 1), -1, line};
                }
            } else if (Literal(word, &op, line)) {
            } else if (const auto object =
                           std::find(text.m_objectNames.begin(), text.m_objectNames.end(), word);
                       object != text.m_objectNames.end()) {
                op = {KindArgument, DWORD(object - text.m_objectNames.begin()), -1, line};
            } else if (FindPending(word, &op, line)) {
            } else if (CVocab accessor;
                       word.size() <= VOCAB_TEXT_NAME_MAX && accessor.SearchItem(vocab, word)) {
                op = {item_kind(accessor.m_words[4]), accessor.m_words[1], -1, line};
            } else if (LONG number = 0, kind = text.StandardKind(word, &number); kind >= 0) {
                if (kind == KindLabel || kind == KindJump || kind == KindComment) {
                    mark = kind == KindLabel ? MARK_LABEL : kind == KindJump ? MARK_JUMP : MARK_COMMENT;
                    continue;
                }
                op = {DWORD(kind), DWORD(number), -1, line};
            } else if (word == kDo) {
                op = {KindIf, text.FindMatchingElse(i), -1, line};
            } else if (word == kElse) {
                op = {KindElse, text.FindMatchingEndif(i), -1, line};
            } else if (word == kEndIf) {
                op = {KindEndIf, text.FindMatchingDo(i), -1, line};
            } else if (const int element = Element(word); element >= 0) {
                op = ElementOperand(word, DWORD(element), line);
            } else {
                // A word that names nothing yet: a new noun, or a new verb when it starts its line.
                const std::string problem = vocab_text_name_problem("word", word);
                if (!problem.empty()) {
                    Fail(problem.substr(0, problem.size() - 1) + " (" + line_text(line) + ")");
                    break;
                }
                op = Pending(word, statement ? ITEM_USER_VERB : ITEM_USER_NOUN, line);
            }
            if (statement) op.kind |= INSTRUCTION_STATEMENT;
            operands.push_back(op);
        }
        if (error.empty() && mark != MARK_NONE)
            Fail(line_text(line) +
                 (mark == MARK_COMMENT ? " ends without its comment text" : " ends without its label name"));
        if (error.empty()) Fail(check_blocks(operands));
    }

    // Makes the items the words name for the first time and puts their addresses into the code.
    bool MakePending() {
        for (PendingItem& item : pending) {
            if (item.kind == ITEM_USER_NOUN) {
                if (text.ImportNoun(vocab, item.name) != IMPORT_NOUN_FAILED && text.m_lastKey != 0) {
                    item.address = text.m_lastKey;
                    continue;
                }
                item.kind = ITEM_USER_VERB;
            }
            item.address = CItemCreator().CreateUserVerb(vocab, item.name);
            if (item.address == 0) return false;
        }
        for (Operand& op : operands) {
            if (op.pending < 0) continue;
            const PendingItem& item = pending[size_t(op.pending)];
            op.kind = (op.kind & ~INSTRUCTION_KIND_MASK) | item.kind;
            op.key = item.address;
        }
        return true;
    }

    // Puts the code into the verb part of the item, replacing what it held.
    void Store(VerbItemPart* v) {
        item_array_free(v->instructions);
        v->instructionCount = DWORD(operands.size());
        v->instructions = item_array<VerbInstruction>(v->instructionCount);
        for (size_t i = 0; i < operands.size(); ++i)
            v->instructions[i] = {operands[i].kind, operands[i].key};

        cell_array_free(v->constants, v->constantCount);
        v->constantCount = DWORD(constants.size());
        v->constants = cell_array_new(v->constantCount);
        for (size_t i = 0; i < constants.size(); ++i)
            value_copy(constants[i], &v->constants[i]);

        item_array_free(v->labelTargets);
        cell_array_free(v->labelNames, v->labelCount);
        v->labelCount = DWORD(labelNames.size());
        v->labelTargets = item_array<DWORD>(v->labelCount);
        v->labelNames = cell_array_new(v->labelCount);
        for (size_t i = 0; i < labelNames.size(); ++i) {
            v->labelTargets[i] = labelTargets[i];
            value_set_text(&v->labelNames[i], labelNames[i].data(), DWORD(labelNames[i].size()));
        }

        cell_array_free(v->comments, v->commentCount);
        v->commentCount = DWORD(comments.size());
        v->comments = cell_array_new(v->commentCount);
        for (size_t i = 0; i < comments.size(); ++i)
            value_set_text(&v->comments[i], comments[i].data(), DWORD(comments[i].size()));
    }
};

int CVocabText::ImportVerb(FileHandle* vocab, std::string block, DWORD eventVerb, DWORD form) {
    const bool plain = eventVerb == 0;
    std::string name, shownName;
    std::vector<std::string> names, prompts;
    int objectCount = 0;
    VocabItem* parent = nullptr;
    std::string formName;
    m_labels.clear();

    if (plain) {
        name = GetOemParameter(block, "verb");
        block = m_remainder;
        shownName = to_ansi(OemText(name)).Bytes();
        const std::string problem = vocab_text_name_problem("verb", name);
        if (!problem.empty()) {
            m_result = problem + "  This verb will not be created";
            return IMPORT_FAILED;
        }
        if (m_stepThrough) Box("Creating verb " + shownName, BOX_OK);
        objectCount = CConvert().TextToInt(GetParameter(block, "number of objects"));
        block = m_remainder;
        if (objectCount < 0 || objectCount > VOCAB_TEXT_COUNT_MAX) {
            m_result = "The number of objects of the verb " + shownName +
                       " is out of range.  This verb will not be created";
            return IMPORT_FAILED;
        }
        for (int i = 1; i <= objectCount; ++i) {
            names.push_back(GetOemParameter(block, "name of object " + std::to_string(i)));
            block = m_remainder;
            prompts.push_back(GetOemParameter(block, "prompt for object " + std::to_string(i)));
            block = m_remainder;
        }
    } else {
        parent = vocab_text_read_item(vocab, form);
        if (!parent || item_kind(parent->kind) != ITEM_USER_FORM) {
            FreeVocabItem(parent);
            m_result = "The form of the event verb cannot be read.  This event verb will not be created";
            return IMPORT_FAILED;
        }
        formName = CVocab().GetDisplayName(vocab, form);
        shownName = "of the form " + formName;
    }

    SplitLines(block);
    for (std::string& word : m_words)
        word = to_oem(AnsiText(word)).Bytes();
    if (m_words.empty()) {
        FreeVocabItem(parent);
        m_result = "A verb must have at least one line.  This verb will not be created";
        return IMPORT_FAILED;
    }

    // The verb the code goes into, and the objects its words may name.
    DWORD target = eventVerb;
    m_objectNames.clear();
    if (plain) {
        CVocab accessor;
        if (accessor.SearchItem(vocab, name)) {
            const DWORD kindWord = accessor.m_words[4];
            if (item_kind(kindWord) != ITEM_USER_VERB || item_is_event_verb(kindWord)) {
                m_result = "The name " + shownName +
                           " belongs to an item that is not a verb.  This verb will not be created";
                return IMPORT_FAILED;
            }
            target = accessor.m_words[1];
            VocabItem* existing = vocab_text_read_item(vocab, target);
            const bool hasCode = !existing || existing->verb.instructionCount > 0;
            if (existing && objectCount == 0)
                for (DWORD o = 0; o < existing->verb.objectCount; ++o)
                    m_objectNames.push_back(value_bytes(&existing->verb.objectNames[o]));
            FreeVocabItem(existing);
            if (hasCode) {
                m_result = "The verb " + shownName + " already exists in the vocab";
                return IMPORT_EXISTS;
            }
        }
        if (objectCount > 0) m_objectNames = names;
    } else {
        for (DWORD o = 0; o < parent->form.objectCount; ++o)
            m_objectNames.push_back(value_bytes(&parent->form.objectNames[o]));
    }

    Compiler compiler(*this, vocab, parent);
    compiler.formName = formName;
    // A verb that is new is made when it is stored; until then its name names it.
    if (plain && target == 0) compiler.Pending(name, ITEM_USER_VERB, 0);
    compiler.Compile();
    FreeVocabItem(parent);
    if (!compiler.error.empty()) {
        m_result = compiler.error + ".  This verb will not be created";
        return IMPORT_FAILED;
    }

    if (!compiler.MakePending()) {
        m_result = "The items the verb " + shownName + " names could not be created";
        return IMPORT_FAILED;
    }
    if (plain && target == 0) target = compiler.pending[0].address;

    VocabItem* item = vocab_text_read_item(vocab, target);
    if (!item || item_kind(item->kind) != ITEM_USER_VERB) {
        FreeVocabItem(item);
        m_result = "The verb " + shownName + " cannot be read back from the vocab";
        return IMPORT_FAILED;
    }
    compiler.Store(&item->verb);
    if (plain && objectCount > 0) {
        VerbItemPart& v = item->verb;
        cell_array_free(v.objectNames, v.objectCount);
        cell_array_free(v.objectPrompts, v.objectCount);
        v.objectCount = DWORD(objectCount);
        v.objectNames = cell_array_new(v.objectCount);
        v.objectPrompts = cell_array_new(v.objectCount);
        for (DWORD o = 0; o < v.objectCount; ++o) {
            value_set_text(&v.objectNames[o], names[o].data(), DWORD(names[o].size()));
            value_set_text(&v.objectPrompts[o], prompts[o].data(), DWORD(prompts[o].size()));
        }
    }
    if (!vocab_text_store_item(vocab, target, item)) {
        m_result = "The verb " + shownName + " could not be stored in the vocab";
        return IMPORT_FAILED;
    }
    m_result = "Verb creation OK";
    return IMPORT_DONE;
}
