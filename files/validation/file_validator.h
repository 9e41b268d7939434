// CFileValidator: examines one record file page by page (the header, "fcs" in the texts; the indexes;
// the data chain; the record contents; the bitmaps) and reports every inconsistency as a numbered
// check line (files/validation/validation_checks.h). It repairs nothing, except that opening a file
// clears a left-over owner station in its header when nobody holds the header lock. A journal that a
// killed writer left whole is applied in memory (core/records/vdf_journal_view.h), so the file is
// validated as its next opener will find it; one that cannot be read is named in the result.
//
// The file is read through a read-only descriptor of its own, in batches where a walk goes forwards
// (platform/base/read_ahead.h) and unit by unit elsewhere, the links at the head of a page through a view
// of it (platform/base/file_view.h), and never past the file's end: a damaged header is
// exactly what the validator is there to report, so it reads the header words itself rather than through an
// open that would refuse them, and a file that cannot be written is validated all the same. Every walk is
// bounded by the pages the file holds: page numbers beyond them are reported (check 404), not read, and a
// page reached a second time is not walked again, so cycles end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/records/vdf_journal_view.h"
#include "platform/base/read_ahead.h"
#include "platform/base/types.h"

struct FileView;

class CFileValidator {
public:
    CFileValidator();
    ~CFileValidator();
    CFileValidator(const CFileValidator&) = delete;
    CFileValidator& operator=(const CFileValidator&) = delete;

    // 0, or 8 (the file cannot be opened) or 16 (not a record file of type 1 to 3); the validator then
    // stays not open.
    int Open(const std::string& path);
    // 0 (also when nothing was open); afterwards not open.
    int Close();
    static int FileExists(const std::string& path);

    // Runs the steps with their headlines; the number of result lines.
    int Validate();
    int IsValid() const { return m_allOk == 1 ? 1 : 0; }
    // 1 when the last Validate stopped at "Record count zero".
    int IsRecordCountZero() const { return m_recordCountZero; }
    int IsFatal() const { return m_fatal; }
    std::string GetResultLine(int index) const;

    // The steps singly, in Validate's order; each appends to the result lines and returns their number.
    int CheckControlUnit();
    int CheckIndexes();
    int CheckDataChain();
    int CheckDataChain(DWORD root, DWORD recordCount, DWORD index);
    int CheckDataUnits();
    int CheckDataUnits(DWORD root, DWORD recordCount, DWORD index);
    int CompareBitmaps();

    DWORD GetRecordCount() const;
    DWORD GetUnitSize() const;
    DWORD GetIndexCount() const;
    DWORD GetSegmentCount() const;
    DWORD GetFlags() const;
    int IsVariableLength() const;
    int IsDataFile() const;
    // Typed fields of the record that comes first in index 0.
    DWORD CountNouns();

    // What Open found and left alone: a left-over owner station it could not clear ("" when none).
    const std::string& GetOpenNote() const { return m_openNote; }
    int GetStatus() const { return m_status; }

    std::vector<std::string> m_resultLines;

private:
    enum PageKind { PAGE_DATA, PAGE_INDEX };
    struct Leaf;

    // The check formatter and the table's checks: the line (empty when the check passes) is kept as the
    // check text and appended when not empty; true when the check failed.
    std::string FormatCheck(int kind, int shown, int number, DWORD p1, DWORD p2, DWORD p3, DWORD p4,
                            DWORD p5);
    bool Check(int number, DWORD p1 = 0, DWORD p2 = 0, DWORD p3 = 0, DWORD p4 = 0, DWORD p5 = 0);

    void CheckIndexPage(DWORD page, int expectedLevel, DWORD index, const BYTE* parentEntry, DWORD parentPage,
                        DWORD parentPosition, int depthLeft);
    void CheckRecord(const std::vector<BYTE>& record, DWORD address);
    void CheckTypedRecord(const std::vector<BYTE>& record, DWORD address);
    void CheckVocabRecord(const std::vector<BYTE>& record, DWORD address);
    void CheckNameField(const std::vector<BYTE>& record, DWORD address);
    void CheckReferences(const std::vector<BYTE>& record, DWORD address, size_t countAt, size_t listAt,
                         bool nounsOnly);
    void CheckForm(const std::vector<BYTE>& record, DWORD address);
    void MarkPages(DWORD page, std::vector<BYTE>* bitmap, PageKind kind);
    int IsPageMarked(DWORD page, const std::vector<BYTE>& bitmap) const;

    void ClearOwnerStation();
    // True when the file is open and its unit size can hold the page headers the walks read.
    bool Walkable() const;

    // Reading.
    DWORD Word(DWORD w) const;
    DWORD PagesPerBitmap() const;
    DWORD Descriptor(DWORD index, DWORD field) const;
    DWORD SegmentWord(DWORD segment, DWORD field) const;
    DWORD DescriptorCapacity() const;
    DWORD IndexPageSize() const;
    // True when the page (with its following pages for an index page) lies in the file and the bitmaps.
    bool PageReadable(DWORD page, PageKind kind) const;
    bool ReadPage(DWORD page, PageKind kind, std::vector<BYTE>* buffer);
    bool ReadUnit(uint64_t unit, DWORD units, std::vector<BYTE>* buffer) const;
    // `size` bytes at `offset`, as ReadUnit reads them.
    bool ReadBytes(uint64_t offset, uint64_t size, std::vector<BYTE>* buffer) const;
    // The links and length at the head of a data page (the first bytes of its unit), for the walks
    // that look at nothing else of it; false as ReadPage.
    bool ReadDataPageLinks(DWORD page, std::vector<BYTE>* buffer);
    // Reports a page number the file does not hold; true when it is one.
    bool ReportOutside(DWORD page, PageKind kind, DWORD from);
    // The leftmost leaf of an index, descending along first entries; 0 when it cannot be reached.
    DWORD LeftmostLeaf(DWORD root);
    template <typename Visit> bool WalkLeaves(DWORD firstLeaf, DWORD index, Visit visit);
    void FollowChain(DWORD A, DWORD next, DWORD total, DWORD index, bool* stop);
    bool ReachOnce(DWORD page);
    bool ReachData(DWORD page, DWORD index);
    static void MarkBit(DWORD page, std::vector<BYTE>* bitmap);
    // A record's bytes in chain order, as many as its pages hold.
    void ReadRecord(DWORD address, std::vector<BYTE>* record);
    bool ReadEventVerbKey(DWORD address, DWORD from, DWORD* form, DWORD* element, DWORD* event,
                          DWORD* objectCount);

    int m_fd = -1;
    std::string m_path;
    std::vector<DWORD> m_header; // the header unit as words (at least the fixed part)
    uint64_t m_fileLength = 0;   // with the units of a pending journal
    uint64_t m_diskLength = 0;   // of the file itself
    VdfJournalView m_journal;
    // The file's pages read in batches where the walks go forwards (read_ahead.h).
    mutable ReadAhead m_reads;
    FileView* m_view = nullptr; // the file in memory, for the short reads of the links of pages
    bool m_journalUnreadable = false;
    DWORD m_pageLimit = 0; // the largest page number the bitmaps and the file can hold
    std::string m_checkText;
    std::string m_openNote;
    int m_open = 0;
    int m_fatal = 0;
    int m_allOk = 0;
    int m_recordCountZero = 0;
    int m_status = 0;
    size_t m_headline = 0;
    DWORD m_filler = 0;
    DWORD m_rootMinimum = 1;
    std::vector<BYTE> m_rebuilt;
    std::vector<BYTE> m_stored;
    std::vector<BYTE> m_recordStarts;
    // Pages a walk of the current step has reached, so that no page is walked twice in one step.
    std::vector<BYTE> m_seen;
    std::vector<BYTE> m_record;
    std::vector<BYTE> m_recordPage; // room for the pages ReadRecord reads, kept from record to record
};
