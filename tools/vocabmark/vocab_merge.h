// The merge engine: copies the marked items of a source vocab into the current vocab in three passes
// (items, then the event verbs of merged forms, then the references of everything written), settling
// name clashes by the duplicate handling mode and, where the developer decides, by the duplicates dialog.
#pragma once

#include <functional>
#include <string>

#include "core/values/pointer_set.h"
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

    // Runs the three passes. False when pass 3 met a reference the unit table does not hold (after an
    // error box) or a copied item could not be found again: the merge stopped there.
    bool Run(MergeDuplicatesPrompt& prompt);

    int m_mode = MERGE_AUTOMATIC_RENAMING;
    // Called with each clash's text (label 454 of the dialog), and with the pass counter.
    std::function<void(const std::string&)> m_showDuplicateText;
    std::function<void(DWORD)> m_progress;
    // Called at the start of pass 3.
    std::function<void()> m_referencesPass;
    // Whether the test flag is on: an event verb whose form was not merged is then reported.
    bool m_testFlag = false;
    // Source position -> position in the current vocab.
    SortedPointerSet m_units{};

private:
    bool CopyItems(MergeDuplicatesPrompt& prompt);
    bool CopyEventVerbs();
    bool RewriteReferences();
    // The position the copy ends at (0 after a failed insert), settling a clash; *written whether the
    // current vocab got the copy.
    DWORD PlaceCopy(MergeDuplicatesPrompt& prompt, BYTE* copy, DWORD length, std::string name);
    DWORD Insert(const BYTE* copy, DWORD length, const std::string& key);
    void Overwrite(DWORD address, DWORD kindWord, const BYTE* copy, DWORD length);
    void Note(DWORD sourceAddress, DWORD currentAddress);
    bool Lookup(DWORD sourceAddress, DWORD* currentAddress);

    FileHandle* source_;
    FileHandle* current_;
    DWORD counter_ = 0;
};
