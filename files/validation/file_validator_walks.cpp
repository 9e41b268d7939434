// The validator's walks: the index trees, the data chain and the record contents along the leaves of
// an index, the bitmaps, and the count of the first record's fields.
#include <algorithm>
#include <cstring>

#include "core/records/vdf_engine.h"
#include "core/records/vdf_fields.h"
#include "core/records/vdf_format.h"
#include "files/validation/file_validator.h"

namespace {

// No index is deeper than this (a tree of four entries a page this deep would address more pages than
// a file can have); a deeper descent is a damaged depth or a loop of pages.
constexpr int kDeepestIndex = 64;

DWORD word_at(const std::vector<BYTE>& bytes, size_t at) {
    return at + 4 <= bytes.size() ? read_le32(bytes.data() + at) : 0;
}

} // namespace

// ---- pages ----

bool CFileValidator::Walkable() const {
    return m_open && Word(VDF_H_UNIT_SIZE) >= VDF_MIN_UNIT_SIZE;
}

bool CFileValidator::PageReadable(DWORD page, PageKind kind) const {
    const DWORD units = kind == PAGE_INDEX ? IndexPageSize() / std::max<DWORD>(Word(VDF_H_UNIT_SIZE), 1) : 1;
    if (page == 0 || uint64_t(page) + units - 1 > m_pageLimit) return false;
    const uint64_t unit = vdf_unit_of_page(page, PagesPerBitmap());
    return (unit + units) * Word(VDF_H_UNIT_SIZE) <= m_fileLength;
}

bool CFileValidator::ReadPage(DWORD page, PageKind kind, std::vector<BYTE>* buffer) {
    if (!PageReadable(page, kind)) return false;
    const DWORD units = kind == PAGE_INDEX ? IndexPageSize() / Word(VDF_H_UNIT_SIZE) : 1;
    return ReadUnit(vdf_unit_of_page(page, PagesPerBitmap()), units, buffer);
}

bool CFileValidator::ReadDataPageLinks(DWORD page, std::vector<BYTE>* buffer) {
    if (!PageReadable(page, PAGE_DATA)) return false;
    const DWORD U = Word(VDF_H_UNIT_SIZE);
    if (!ReadBytes(vdf_unit_of_page(page, PagesPerBitmap()) * U, std::min<DWORD>(U, VDF_DATA_PAGE_HEADER),
                   buffer))
        return false;
    // A unit shorter than the links reads as if zeros followed it.
    buffer->resize(VDF_DATA_PAGE_HEADER, 0);
    return true;
}

bool CFileValidator::ReportOutside(DWORD page, PageKind kind, DWORD from) {
    if (PageReadable(page, kind)) return false;
    Check(404, page, m_pageLimit, from);
    return true;
}

void CFileValidator::MarkPages(DWORD page, std::vector<BYTE>* bitmap, PageKind kind) {
    // An index page of four units reached again is one page reached twice: one line.
    const DWORD units = kind == PAGE_INDEX ? IndexPageSize() / Word(VDF_H_UNIT_SIZE) : 1;
    bool again = false;
    for (DWORD u = 0; u < units; ++u) {
        const uint64_t bit = uint64_t(page) + u - 1;
        if (page == 0 || bit / 8 >= bitmap->size()) continue;
        BYTE& byte = (*bitmap)[size_t(bit / 8)];
        const BYTE mask = BYTE(1u << (bit % 8));
        again = again || (byte & mask) != 0;
        byte |= mask;
    }
    if (again) Check(402, page);
}

int CFileValidator::IsPageMarked(DWORD page, const std::vector<BYTE>& bitmap) const {
    const uint64_t bit = uint64_t(page) - 1;
    if (page == 0 || bit / 8 >= bitmap.size()) return 0;
    return (bitmap[size_t(bit / 8)] >> (bit % 8)) & 1;
}

// Marks a page as reached by the running walk; false when the walk was there before.
bool CFileValidator::ReachOnce(DWORD page) {
    if (IsPageMarked(page, m_seen)) return false;
    const uint64_t bit = uint64_t(page) - 1;
    if (bit / 8 < m_seen.size()) m_seen[size_t(bit / 8)] |= BYTE(1u << (bit % 8));
    return true;
}

// ---- indexes ----

int CFileValidator::CheckIndexes() {
    if (!Walkable()) return int(m_resultLines.size());
    const DWORD indexes = std::min(Word(VDF_H_INDEX_COUNT), DescriptorCapacity());
    for (DWORD i = 0; i < indexes; ++i) {
        const DWORD root = Descriptor(i, VDF_D_ROOT_PAGE);
        const DWORD depth = Descriptor(i, VDF_D_DEPTH);
        if (root == 0 || depth == 0) continue;
        CheckIndexPage(root, int(std::min<DWORD>(depth, kDeepestIndex + 1)) - 1, i, nullptr, 0, 0,
                       kDeepestIndex);
    }
    return int(m_resultLines.size());
}

void CFileValidator::CheckIndexPage(DWORD page, int expectedLevel, DWORD index, const BYTE* parentEntry,
                                    DWORD parentPage, DWORD parentPosition, int depthLeft) {
    if (ReportOutside(page, PAGE_INDEX, parentPage)) return;
    // A page reached a second time is reported (402) and not walked again, so loops of pages end.
    const bool again = IsPageMarked(page, m_rebuilt) != 0;
    MarkPages(page, &m_rebuilt, PAGE_INDEX);
    std::vector<BYTE> bytes;
    if (again || !ReadPage(page, PAGE_INDEX, &bytes)) return;

    const DWORD next = word_at(bytes, VDF_P_NEXT);
    const DWORD previous = word_at(bytes, VDF_P_PREV);
    const DWORD level = word_at(bytes, VDF_P_LEVEL);
    const DWORD count = word_at(bytes, VDF_P_COUNT);
    const DWORD perPage = Descriptor(index, VDF_D_ENTRIES_PER_PAGE);
    const DWORD E = Descriptor(index, VDF_D_ENTRY_LENGTH);
    const bool typed = (Word(VDF_H_FLAGS) & VDF_FLAG_TYPED) != 0;
    const DWORD pageNumber = page;

    Check(101, level, DWORD(expectedLevel), index, pageNumber);
    Check(102, count, m_filler, index, pageNumber);
    Check(103, count, perPage, index, pageNumber);
    const bool usableEntries = E >= 4 && E <= bytes.size() - VDF_INDEX_PAGE_HEADER;
    const DWORD keyBytes = usableEntries ? E - 4 : 0;
    if (parentEntry == nullptr) {
        Check(104, next, m_filler, index, pageNumber);
        Check(105, previous, m_filler, index, pageNumber);
        if (level != 0) Check(106, count, m_rootMinimum, index, pageNumber);
    } else if (usableEntries &&
               std::memcmp(parentEntry + 4, bytes.data() + VDF_INDEX_PAGE_HEADER + 4, keyBytes) != 0) {
        Check(107, parentPage, parentPosition, index, pageNumber);
    }
    if (!usableEntries) return;

    const DWORD slots = std::min<DWORD>(perPage, DWORD((bytes.size() - VDF_INDEX_PAGE_HEADER) / E));
    for (DWORD j = 0; j < slots; ++j) {
        const BYTE* entry = bytes.data() + VDF_INDEX_PAGE_HEADER + size_t(j) * E;
        const DWORD pointer = read_le32(entry);
        if (j >= count) {
            Check(108, pointer, m_filler, j, pageNumber);
            continue;
        }
        Check(109, pointer, m_filler, j, pageNumber);
        // Neighbouring keys must rise; keys whose first bytes differ are taken to be in order. Number
        // keys of typed files rise by value.
        if (j > 0 && keyBytes > 0) {
            const BYTE* before = entry - E;
            if (entry[4] == before[4] && vdf_compare_keys(entry + 4, before + 4, keyBytes, typed) <= 0)
                Check(110, j, index, pageNumber);
        }
        if (expectedLevel > 0 && depthLeft > 0 && pointer != 0)
            CheckIndexPage(pointer, expectedLevel - 1, index, entry, pageNumber, j, depthLeft - 1);
    }
}

// ---- the leaves of an index ----

DWORD CFileValidator::LeftmostLeaf(DWORD root) {
    DWORD page = root;
    DWORD from = 0;
    std::vector<BYTE> bytes;
    for (int step = 0; step <= kDeepestIndex; ++step) {
        if (ReportOutside(page, PAGE_INDEX, from) || !ReadPage(page, PAGE_INDEX, &bytes)) return 0;
        if (word_at(bytes, VDF_P_LEVEL) == 0) return page;
        from = page;
        page = word_at(bytes, VDF_INDEX_PAGE_HEADER);
    }
    return 0;
}

// Calls `visit` with every entry of every leaf of `index` from the leftmost along the next links,
// entry 0 also of an empty leaf; the visitor gives false to go on with the next leaf. The walk ends at
// a leaf outside the file or one it reached before (404, 402); false then.
template <typename Visit> bool CFileValidator::WalkLeaves(DWORD firstLeaf, DWORD index, Visit visit) {
    const DWORD E = Descriptor(index, VDF_D_ENTRY_LENGTH);
    std::vector<BYTE> bytes;
    DWORD from = 0;
    for (DWORD leaf = firstLeaf; leaf != 0;) {
        if (ReportOutside(leaf, PAGE_INDEX, from)) return false;
        if (!ReachOnce(leaf)) {
            Check(402, leaf);
            return false;
        }
        if (!ReadPage(leaf, PAGE_INDEX, &bytes)) return false;
        const DWORD count = std::max<DWORD>(word_at(bytes, VDF_P_COUNT), 1);
        const DWORD slots = E >= 4 ? DWORD((bytes.size() - VDF_INDEX_PAGE_HEADER) / E) : 0;
        for (DWORD j = 0; j < std::min(count, slots); ++j)
            if (!visit(leaf, j, word_at(bytes, VDF_INDEX_PAGE_HEADER + size_t(j) * E))) break;
        from = leaf;
        leaf = word_at(bytes, VDF_P_NEXT);
    }
    return true;
}

// ---- the data chain ----

int CFileValidator::CheckDataChain() {
    return CheckDataChain(Descriptor(0, VDF_D_ROOT_PAGE), Word(VDF_H_RECORD_COUNT), 0);
}

int CFileValidator::CheckDataChain(DWORD root, DWORD recordCount, DWORD x) {
    if (!Walkable()) return int(m_resultLines.size());
    m_seen.assign(m_rebuilt.size(), 0);
    const DWORD firstLeaf = LeftmostLeaf(root);
    if (firstLeaf == 0) return int(m_resultLines.size());
    std::vector<BYTE> bytes;
    if (Descriptor(x, VDF_D_DEPTH) > 1 && ReadPage(firstLeaf, PAGE_INDEX, &bytes) &&
        Check(201, word_at(bytes, VDF_P_NEXT), m_filler, x, firstLeaf))
        return int(m_resultLines.size());

    const DWORD db = Word(VDF_H_DATA_BYTES);
    bool stop = false;
    uint64_t counted = 0;
    const bool walked = WalkLeaves(firstLeaf, x, [&](DWORD leaf, DWORD j, DWORD A) {
        if (Check(202, A, m_filler, leaf, j)) {
            stop = true;
            return false;
        }
        if (stop) return false;
        if (ReportOutside(A, PAGE_DATA, leaf) || !ReadDataPageLinks(A, &bytes)) {
            stop = true;
            return false;
        }
        if (!ReachData(A, x)) {
            stop = true;
            return false;
        }
        if (x == 0) MarkBit(A, &m_recordStarts);
        const DWORD total = word_at(bytes, VDF_P_REMAINING);
        const DWORD next = word_at(bytes, VDF_P_NEXT);
        if (Check(203, word_at(bytes, VDF_P_PREV), m_filler, x, A) ||
            (total == 0 && Check(204, x, leaf, j, A)) ||
            (total < Word(VDF_H_KEY_SPAN) && Check(205, x, leaf, j, A, total))) {
            stop = true;
            return false;
        }
        if (total <= db) {
            if (Check(210, next, m_filler, x, A)) {
                stop = true;
                return false;
            }
            ++counted;
            return true;
        }
        if (next == 0 && Check(206, A)) {
            stop = true;
            return false;
        }
        FollowChain(A, next, total, x, &stop);
        ++counted;
        return true;
    });
    if (!walked) stop = true;
    if (!stop) Check(211, recordCount, DWORD(std::min<uint64_t>(counted, UINT32_MAX)), x);
    return int(m_resultLines.size());
}

// The pages of a record after its first one: each must point back to the page before it, and the
// lengths must add up to the record's total length.
void CFileValidator::FollowChain(DWORD A, DWORD next, DWORD total, DWORD x, bool* stop) {
    const DWORD db = Word(VDF_H_DATA_BYTES);
    uint64_t accumulated = db;
    DWORD from = A;
    std::vector<BYTE> bytes;
    for (DWORD page = next; page != 0;) {
        if (ReportOutside(page, PAGE_DATA, from) || !ReadDataPageLinks(page, &bytes) || !ReachData(page, x)) {
            *stop = true;
            return;
        }
        if (Check(207, from, word_at(bytes, VDF_P_PREV), page)) {
            *stop = true;
            return;
        }
        if (*stop) return;
        const DWORD remaining = word_at(bytes, VDF_P_REMAINING);
        const DWORD pageNext = word_at(bytes, VDF_P_NEXT);
        if (remaining <= db) {
            accumulated += remaining;
            if (accumulated != total && Check(208, DWORD(accumulated), total, page)) *stop = true;
        } else {
            if (accumulated + db >= total && Check(208, DWORD(accumulated + db), total, page)) {
                *stop = true;
                return;
            }
            accumulated += db;
            Check(209, pageNext, m_filler, A, page);
        }
        from = page;
        page = pageNext;
    }
}

// Marks a data page as reached: in the rebuilt bitmap for index 0 (a page there already gives 402),
// else in the walk's own. False when it was reached before, so that a loop of pages ends.
bool CFileValidator::ReachData(DWORD page, DWORD x) {
    if (x == 0) {
        const bool again = IsPageMarked(page, m_rebuilt) != 0;
        MarkPages(page, &m_rebuilt, PAGE_DATA);
        return !again;
    }
    if (ReachOnce(page)) return true;
    Check(402, page);
    return false;
}

void CFileValidator::MarkBit(DWORD page, std::vector<BYTE>* bitmap) {
    const uint64_t bit = uint64_t(page) - 1;
    if (page != 0 && bit / 8 < bitmap->size()) (*bitmap)[size_t(bit / 8)] |= BYTE(1u << (bit % 8));
}

// ---- the data units ----

int CFileValidator::CheckDataUnits() {
    return CheckDataUnits(Descriptor(0, VDF_D_ROOT_PAGE), Word(VDF_H_RECORD_COUNT), 0);
}

int CFileValidator::CheckDataUnits(DWORD root, DWORD recordCount, DWORD x) {
    (void)recordCount;
    if (!Walkable()) return int(m_resultLines.size());
    m_seen.assign(m_rebuilt.size(), 0);
    const DWORD firstLeaf = LeftmostLeaf(root);
    if (firstLeaf == 0) return int(m_resultLines.size());
    WalkLeaves(firstLeaf, x, [&](DWORD, DWORD, DWORD A) {
        if (A != 0 && PageReadable(A, PAGE_DATA)) {
            ReadRecord(A, &m_record);
            CheckRecord(m_record, A);
        }
        return true;
    });
    return int(m_resultLines.size());
}

void CFileValidator::ReadRecord(DWORD address, std::vector<BYTE>* record) {
    record->clear();
    const DWORD db = Word(VDF_H_DATA_BYTES);
    std::vector<BYTE>& bytes = m_recordPage;
    if (!ReadPage(address, PAGE_DATA, &bytes)) return;
    const DWORD total = word_at(bytes, VDF_P_REMAINING);
    const size_t payload = std::min<size_t>(db, bytes.size() - VDF_DATA_PAGE_HEADER);
    record->insert(record->end(), bytes.begin() + VDF_DATA_PAGE_HEADER,
                   bytes.begin() + VDF_DATA_PAGE_HEADER + std::min<size_t>(payload, total));
    // The chain is followed while it still owes bytes, through pages not yet reached in this step.
    DWORD page = word_at(bytes, VDF_P_NEXT);
    while (total > record->size() && page != 0 && PageReadable(page, PAGE_DATA) && ReachOnce(page) &&
           ReadPage(page, PAGE_DATA, &bytes)) {
        const DWORD remaining = word_at(bytes, VDF_P_REMAINING);
        const size_t take = std::min<size_t>(remaining <= db ? remaining : db, payload);
        record->insert(record->end(), bytes.begin() + VDF_DATA_PAGE_HEADER,
                       bytes.begin() + VDF_DATA_PAGE_HEADER + take);
        page = word_at(bytes, VDF_P_NEXT);
    }
}

// ---- bitmaps ----

int CFileValidator::CompareBitmaps() {
    if (!Walkable()) return int(m_resultLines.size());
    const DWORD U = Word(VDF_H_UNIT_SIZE);
    const size_t groups = m_stored.size() / U;
    std::vector<BYTE> bytes;
    for (size_t g = 0; g < groups; ++g)
        if (ReadUnit(vdf_unit_of_bitmap(DWORD(g), PagesPerBitmap()), 1, &bytes))
            std::copy(bytes.begin(), bytes.end(), m_stored.begin() + g * U);
    for (size_t b = 0; b < m_stored.size(); ++b) {
        const BYTE differ = m_stored[b] ^ m_rebuilt[b];
        for (DWORD k = 0; k < 8 && differ; ++k) {
            if (!(differ & (1u << k))) continue;
            const DWORD p = DWORD(b * 8 + k);
            Check((m_stored[b] >> k) & 1 ? 401 : 403, p, DWORD(b / U), DWORD(b % U), k);
        }
    }
    return int(m_resultLines.size());
}

// ---- nouns ----

DWORD CFileValidator::CountNouns() {
    if (!Walkable() || Word(VDF_H_RECORD_COUNT) == 0) return 0;
    const size_t lines = m_resultLines.size();
    const DWORD leaf = LeftmostLeaf(Descriptor(0, VDF_D_ROOT_PAGE));
    std::vector<BYTE> bytes;
    DWORD count = 0;
    if (leaf != 0 && ReadPage(leaf, PAGE_INDEX, &bytes)) {
        const DWORD first = word_at(bytes, VDF_INDEX_PAGE_HEADER);
        const std::vector<BYTE> seen = std::move(m_seen);
        m_seen.assign(m_rebuilt.size(), 0);
        std::vector<BYTE> record;
        if (PageReadable(first, PAGE_DATA)) ReadRecord(first, &record);
        m_seen = seen;
        // Each field is taken as a tag, a two-byte length and its bytes, whatever its tag; a header that is
        // not whole, a zero length (the zero-filled tail after the last field) or the record's end ends the
        // count. A field that runs past the record's end still counts.
        VdfFieldCursor fields(record.data(), DWORD(record.size()), VdfLengths::Short);
        VdfField field;
        while (fields.Next(&field) && !field.headerCut && field.length != 0)
            ++count;
    }
    // Counting reports nothing: what it could not reach is the validation's to say.
    m_resultLines.resize(lines);
    return count;
}
