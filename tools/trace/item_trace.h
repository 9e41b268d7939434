// The searches of the trace dialog: where a word is used (trace), deleting an unused item (forget), and
// the uses of a form's element inside the form's own event verbs, with the element's removal.
#pragma once

#include <string>
#include <vector>

#include "core/vocab/vocab_item.h"
#include "tools/trace/traced_word.h"

struct FileHandle;

// The kinds of the element operands that mode 3 traces.
constexpr DWORD WORD_KIND_ELEMENT = 26;
constexpr DWORD WORD_KIND_SCRIPT_CALL = 395;

// Results of TraceInForm besides 0 (done): the message numbers of the refusals, and this for a name that
// is no form.
constexpr int TRACE_NOT_A_FORM = -1;

class CItemTrace {
public:
    explicit CItemTrace(FileHandle* vocab);

    // Scans the verbs, files and forms (each form's own verbs) whose names lie from `from` to `to` (OEM;
    // empty for no bound) for uses of m_word; each item with uses becomes a line of m_lines.
    void Scan(const std::string& from, const std::string& to);

    // Counts the uses of m_word in one verb, event verb or file; with uses, adds its line (the count in
    // "% 5i", a tab, the description). `form` is the form an event verb belongs to, or nullptr.
    DWORD ListUses(const VocabItem* item, const VocabItem* form);

    // Deletes the vocab item of that OEM name, a form with its own event verbs. Call only when the
    // scan found no uses.
    void Forget(const std::string& oemName);

    // Mode 3: the uses of the element in its form's own event verbs (apply false), or its removal (apply
    // true): the element's event verbs are deleted, the verbs of the elements behind it re-keyed, and
    // element operands behind it renumbered. 0, or the refusal's message number (TRACE_NOT_A_FORM).
    // After apply, m_form holds the form as rewritten records leave it, still with the element; the
    // caller writes it without the element (PackFormItemWithoutElement).
    int TraceInForm(const std::string& oemForm, const std::string& oemElement, bool apply);
    // Lowers every element operand at or above `removed` by one in a verb: the number changed.
    static DWORD RenumberElementOperands(VocabItem* item, DWORD removed);

    // The description of an event verb: event name, "(element) ", and with m_listFormName "(form)" (ANSI).
    std::string EventVerbText(const VocabItem* verb, const VocabItem* form) const;

    TracedWord m_word;
    bool m_listFormName = true;
    std::vector<std::string> m_lines;
    // Mode 3: the form, its position and the element's index.
    ScopedVocabItem m_form;
    DWORD m_formAddress = 0;
    DWORD m_elementIndex = 0;

private:
    DWORD CountUses(const VocabItem* item) const;
    void ScanForm(DWORD address);
    FileHandle* vocab_;
};

// The text of an element for lists: its name (property 7), or "#" and its index when it has none (ANSI).
std::string ElementListName(const VocabItem* form, DWORD index);
