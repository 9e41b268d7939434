// The merge engine: copies the marked items of a source vocab into the current vocab in three passes
// (items, then the event verbs of merged forms, then the references of everything written), settling
// name clashes by the duplicate handling mode and, where the developer decides, by the duplicates dialog.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/values/pointer_set.h"
#include "core/vocab/merge_journal.h"
#include "platform/base/types.h"

struct FileHandle;

// Duplicate handling modes of the merge dialog.
constexpr int MERGE_AUTOMATIC_RENAMING = 0;
constexpr int MERGE_MANUAL_HANDLING = 1;
constexpr int MERGE_AUTOMATIC_SUBSTITUTION = 2;

// Choices of the duplicates dialog.
constexpr int DUPLICATE_RENAME_AUTOMATICALLY = 0;
constexpr int DUPLICATE_SKIP = 1;
constexpr int DUPLICATE_OVERWRITE = 2;
constexpr int DUPLICATE_RENAME_TO = 3;

// The duplicates dialog as the merge sees it: shown with the clash's text, whether the two items are alike
// (same kind and object count, so that Skip and Overwrite may be chosen) and the working name (OEM), which
// the developer may change; gives the choice.
class MergeDuplicatesPrompt {
public:
    virtual ~MergeDuplicatesPrompt() = default;
    virtual int Ask(const std::string& duplicateText, bool same, std::string* workingName) = 0;
};

// Automatic renaming: "!" in front; a name of 31 characters loses its last one.
std::string AutoRenamedName(const std::string& name);

class CVocabMerge {
public:
    CVocabMerge(FileHandle* source, FileHandle* current);
    ~CVocabMerge();
    CVocabMerge(const CVocabMerge&) = delete;
    CVocabMerge& operator=(const CVocabMerge&) = delete;

    // The clash text: message 55839 + name + the kinds of the source and the current item.
    static std::string BuildDuplicateText(const std::string& workingName, DWORD sourceKind, DWORD sourceCount,
                                          DWORD currentKind, DWORD currentCount);

    // Checks, before anything is written, that every reference of every marked source item (event verbs
    // of unmarked forms aside, as they are not copied) leads to a marked item. False with the name of the
    // first item that refers to an unmarked one and that reference.
    bool CheckMarkedClosure(std::string* itemName, DWORD* reference);

    // Runs the merge: settles every marked source item's name and fate (asking the developer where the mode
    // says so) without writing, checks that every reference of a copy leads to an item of the merge, writes
    // the whole merge into the journal beside the current vocab, clears the source's marks and carries the
    // journal out (merge_journal.h). False, with an error box, when a reference leads outside the merge or
    // the journal could not be written: nothing was written then.
    bool Run(MergeDuplicatesPrompt& prompt);

    int m_mode = MERGE_AUTOMATIC_RENAMING;
    // Called with each clash's text (label 454 of the dialog), and with the pass counter.
    std::function<void(const std::string&)> m_showDuplicateText;
    std::function<void(DWORD)> m_progress;
    // Called at the start of pass 3.
    std::function<void()> m_referencesPass;
    // Whether the test flag is on: an event verb whose form was not merged is then reported.
    bool m_testFlag = false;
    // The current vocab's path: its merge journal lies beside it. Without one the merge keeps its journal in
    // memory only, and a merge cut short stays half done.
    std::string m_vocabPath;
    // Source position -> the journal item that settles it, + 1.
    SortedPointerSet m_units{};

private:
    bool PlanItems(MergeDuplicatesPrompt& prompt);
    // The index of the journal item that settles the copy's fate, asking where a clash needs it.
    size_t PlanCopy(MergeDuplicatesPrompt& prompt, DWORD sourceAddress, BYTE* copy, DWORD length,
                    std::string name);
    void PlanEventVerbDeletions(DWORD formAddress);
    void PlanEventVerbs();
    // Whether the event of that key (its form's source position first) is in the current vocab already
    // under the position the planned form keeps; *position its event verb.
    bool ExistingEventVerb(size_t form, const std::string& key, DWORD* position);
    bool CheckPlannedReferences();
    size_t Add(MergeJournalItem item);
    void Note(DWORD sourceAddress, size_t item);
    bool Lookup(DWORD sourceAddress, size_t* item);

    FileHandle* source_;
    FileHandle* current_;
    DWORD counter_ = 0;
    MergeJournal journal_;
    std::map<std::string, size_t> planned_; // names this merge inserts -> their journal items
    std::vector<DWORD> handled_;            // source items whose marks the merge clears
};
