/*
 * Judges a whole record file, given as its bytes in memory, without calling the engine. The walk
 * reads the header and its tables, follows every index level by level, reads the records that the
 * leaves name, and last compares the bitmaps with the pages it reached. This order matters,
 * because each step relies on limits or on collected pages from the ones before. Findings are
 * gathered as damage or as leftovers, and the verdict is made from these two lists. A header that
 * cannot be used ends the walk; a later fault ends at most one index or one record chain, and the
 * rest is still checked.
 */
#include "tests/core/records/vdf_plain_walker.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>

namespace vdftest {

// The page must not be 0, since page - 1 would wrap. With 256-byte units page 2049 gives 2048 /
// 2048 + 2049 + 1 = 2051 units, or byte 525056. The division steps over the bitmaps of earlier
// groups.
uint64_t plain_page_offset(DWORD page, DWORD unitSize) {
    const uint64_t perGroup = uint64_t(unitSize) * 8;
    return ((page - 1) / perGroup + page + 1) * uint64_t(unitSize);
}

// A group takes its pages plus one bitmap unit. With 256-byte units group 1 starts at unit 1 *
// 2049 + 1 = 2050.
uint64_t plain_bitmap_offset(DWORD group, DWORD unitSize) {
    return (uint64_t(group) * (uint64_t(unitSize) * 8 + 1) + 1) * uint64_t(unitSize);
}

namespace {

using Key = std::vector<BYTE>;

// The fields stand in the order of the seven descriptor words in the header; ReadDescriptors fills
// them by position, so the order must not change.
struct Index {
    DWORD root, perPage, entryLength, keyLength, depth, segments, firstSegment;
};

// The position is a byte offset in the record, or 0xFFFFFFFF in a file whose keys are whole
// fields.
struct Segment {
    DWORD position, length;
};

// One index page as read.
struct IndexPage {
    DWORD number, next, prev, level, count;
    // On level 0 the pointer is the first page of a record, above it the number of a child page.
    std::vector<std::pair<Key, DWORD>> entries; // key, pointer
};

// A decimal number key's value in a form that orders by value: sign, the power of ten of its first
// digit, and its digits from the first nonzero one.
struct Number {
    // Sign 0 stands for zero, and power and digits then stay 0 as well.
    int sign = 0;
    int power = 0;
    std::array<BYTE, 14> digits{};
};

// The first byte holds the sign bit and the power, the other seven hold two digits each. Leading
// zeros are taken out so that equal values get one form: 0x41 0x01 0x20 has one leading zero and
// becomes power 64, digits 1 2, the same as 0x40 0x12 0x00.
Number number_of(const BYTE* bytes) {
    Number n;
    std::array<BYTE, 14> digits;
    for (int i = 1; i < 8; ++i) {
        digits[size_t(2 * i - 2)] = bytes[i] >> 4;
        digits[size_t(2 * i - 1)] = bytes[i] & 15;
    }
    const auto first = std::find_if(digits.begin(), digits.end(), [](BYTE d) { return d != 0; });
    if (first == digits.end()) return n; // zero, whatever its sign byte says
    n.sign = (bytes[0] & 0x80) ? -1 : 1;
    // Each leading zero digit makes the first real digit worth ten times less.
    n.power = int(bytes[0] & 0x7F) - int(first - digits.begin());
    std::copy(first, digits.end(), n.digits.begin()); // the rest stays zero
    return n;
}

// The sign decides first, then the power, then the digits from the left. For two negative numbers
// the result is turned round: -5 has the larger digits than -3, so 1 * -1 puts it first.
int compare_numbers(const BYTE* a, const BYTE* b) {
    const Number x = number_of(a), y = number_of(b);
    if (x.sign != y.sign) return x.sign < y.sign ? -1 : 1;
    if (x.sign == 0) return 0;
    int magnitude = 0;
    if (x.power != y.power) {
        magnitude = x.power < y.power ? -1 : 1;
    } else if (x.digits != y.digits) {
        magnitude = x.digits < y.digits ? -1 : 1;
    }
    return x.sign * magnitude;
}

int compare_bytes(const BYTE* a, const BYTE* b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

// One walker serves one Run, because tables and findings are added to and never cleared. It keeps
// a reference to the file's bytes, which must outlive it.
class PlainWalker {
public:
    explicit PlainWalker(const std::string& file) : file_(file) {}
    PlainWalk Run();

private:
    // A single entry here makes the verdict PLAIN_DAMAGED, whatever else is found.
    void Damage(const std::string& what) { walk_.damage.push_back(what); }
    // For states in which the file can still be read, such as leaked pages or counters that lag.
    // They decide the verdict when there is no damage.
    void Leftover(const std::string& what) { walk_.leftovers.push_back(what); }
    DWORD Word(uint64_t at) const;
    // Bytes past the end read as 0, so Word cannot run out of the file. A missing byte looks like
    // a zero one, which is why the ranges are checked separately.
    BYTE Byte(uint64_t at) const { return at < file_.size() ? BYTE(file_[at]) : 0; }
    // The file's bytes from `at` on, for a range the caller has found inside the file.
    const BYTE* Bytes(uint64_t at) const { return reinterpret_cast<const BYTE*>(file_.data()) + at; }
    // An empty range counts as zero, so a page filled to its last byte passes.
    static bool AllZero(const BYTE* from, const BYTE* to) {
        return std::all_of(from, to, [](BYTE b) { return b == 0; });
    }
    bool ReadHeader();
    bool ReadDescriptors();
    bool PageReadable(DWORD page, DWORD units);
    bool Reach(DWORD page, DWORD units);
    int CompareKeys(const Key& a, const Key& b) const;
    Key KeyOfRecord(const std::vector<BYTE>& record, DWORD index) const;
    std::vector<IndexPage> ReadLevel(DWORD index, DWORD first, DWORD level, bool* whole);
    void WalkIndex(DWORD index);
    bool ReadRecord(DWORD address, std::vector<BYTE>* record);
    void CheckRecords();
    void CheckBitmaps();

    const std::string& file_;
    PlainWalk walk_;
    DWORD unit_ = 0, dataBytes_ = 0, pageSize_ = 0, pageUnits_ = 1;
    bool typed_ = false, fieldMode_ = false;
    DWORD groups_ = 0, hintGroup_ = 0, hintByte_ = 0, inUse_ = 0, indexUnits_ = 0, recordCount_ = 0;
    std::vector<Index> indexes_;
    std::vector<Segment> segments_;
    std::vector<bool> reached_; // by page number, for every page number of the groups in use
    // Counts page numbers and not pages: a big index page adds four. CheckBitmaps compares it with
    // the header's index units.
    DWORD indexPageNumbers_ = 0;
    // For each index the key and record pairs of its leaves in level order. WalkIndex fills them
    // at level 0, so an index whose walk stopped early stays empty here.
    std::vector<std::vector<std::pair<Key, DWORD>>> leaves_;
};

// Words are put together from little-endian bytes, whatever the alignment of the offset.
DWORD PlainWalker::Word(uint64_t at) const {
    return DWORD(Byte(at)) | DWORD(Byte(at + 1)) << 8 | DWORD(Byte(at + 2)) << 16 | DWORD(Byte(at + 3)) << 24;
}

// Returns at the first fault, since each later check does its arithmetic with the values accepted
// before it.
bool PlainWalker::ReadHeader() {
    if (file_.size() < 4) {
        Damage("no unit size");
        return false;
    }
    unit_ = Word(0);
    // 92 is the smallest header with tables: 56 fixed bytes, 28 for one index and 8 for one
    // segment. The upper limit keeps unit_ * 8 within 32 bits.
    if (unit_ < 92 || unit_ % 4 != 0 || unit_ > 0x100000 || file_.size() < unit_) {
        Damage("unit size " + std::to_string(unit_) + " unusable for a file of " +
               std::to_string(file_.size()));
        return false;
    }
    walk_.unitSize = unit_;
    dataBytes_ = unit_ - 12;
    if (Word(8) != dataBytes_ || Word(12) != unit_ * 8) {
        Damage("data bytes or pages per bitmap do not follow from the unit size");
        return false;
    }
    const DWORD flags = Word(4);
    const bool big = (flags & 0x4000) != 0;
    // Units below 1024 bytes join four units into one index page, so with 256-byte units an index
    // page has 1024 bytes.
    if (big != (unit_ < 1024)) {
        Damage("big index pages flag does not follow from the unit size");
        return false;
    }
    // No station of the tests is there while the walk runs: an owner station is one that ended.
    if (flags >> 24 != 0) Leftover("an owner station is set while nobody holds the header lock");
    typed_ = (flags & 0x8000) != 0;
    pageUnits_ = big ? 4 : 1;
    pageSize_ = pageUnits_ * unit_;
    groups_ = Word(16);
    hintGroup_ = Word(20);
    hintByte_ = Word(24);
    inUse_ = Word(28);
    indexUnits_ = Word(32);
    recordCount_ = Word(36);
    walk_.bitmapGroups = groups_;
    // Only the last bitmap needs the test, as the earlier ones lie before it. Without groups there
    // is none, and groups_ - 1 would wrap.
    if (groups_ > 0 && plain_bitmap_offset(groups_ - 1, unit_) + unit_ > file_.size()) {
        Damage("the last bitmap group's bitmap lies beyond the end of the file");
        return false;
    }
    const uint64_t pageNumbers = uint64_t(groups_) * unit_ * 8;
    // The hint group may equal the number of groups: a new file has no groups and a hint of 0.
    // Every record has a first page of its own, so there cannot be more records than pages in use.
    if (hintGroup_ > groups_ || hintByte_ >= unit_ || inUse_ > pageNumbers || indexUnits_ > inUse_ ||
        recordCount_ > inUse_) {
        Damage("the hint or the counters cannot be");
        return false;
    }
    return ReadDescriptors();
}

// Tables that cannot be read end the check at once. Faults of a single index just clear `sound`,
// so that the other indexes are reported too, but the walk still does not go on to the pages.
bool PlainWalker::ReadDescriptors() {
    const DWORD count = Word(40), segmentCount = Word(44);
    walk_.indexCount = count;
    walk_.segmentCount = segmentCount;
    // Worked out in 64 bits, because a damaged count could wrap a 32-bit sum to a small size that
    // seems to fit.
    const uint64_t used = 56 + 28 * uint64_t(count) + 8 * uint64_t(segmentCount);
    if (count == 0 || segmentCount == 0 || used > unit_) {
        Damage("the index and segment tables do not fit the header");
        return false;
    }
    for (uint64_t b = used; b < unit_; ++b)
        if (Byte(b) != 0) {
            Damage("header bytes after the segment table");
            break;
        }
    for (DWORD s = 0; s < segmentCount; ++s)
        segments_.push_back(
            {Word(56 + 28 * uint64_t(count) + 8 * s), Word(56 + 28 * uint64_t(count) + 8 * s + 4)});
    size_t fieldSegments = 0;
    for (const Segment& s : segments_)
        fieldSegments += s.position == 0xFFFFFFFF;
    // Either all segments name fields or none does; KeyOfRecord has one way of reading for the
    // whole file.
    if (fieldSegments != 0 && fieldSegments != segments_.size()) {
        Damage("field positions and byte positions mixed");
        return false;
    }
    fieldMode_ = fieldSegments != 0;
    if (fieldMode_ && !typed_) {
        Damage("field positions in an untyped file");
        return false;
    }
    // Counts the indexes that claim each segment. Each must end at exactly 1.
    std::vector<int> owners(segmentCount, 0);
    // The furthest record byte that a segment reaches. With field positions there is no such byte
    // and it stays 0.
    uint64_t span = 0;
    DWORD longest = 0;
    bool sound = true;
    for (DWORD i = 0; i < count; ++i) {
        const uint64_t d = 56 + 28 * uint64_t(i);
        const Index x{Word(d),      Word(d + 4),  Word(d + 8), Word(d + 12),
                      Word(d + 16), Word(d + 20), Word(d + 24)};
        indexes_.push_back(x);
        const std::string name = "index " + std::to_string(i) + ": ";
        // The 64-bit sum cannot wrap. Such an index is skipped, since the loop below would read
        // behind the segment table. A field key has exactly one segment.
        if (x.segments == 0 || uint64_t(x.firstSegment) + x.segments > segmentCount ||
            (fieldMode_ && x.segments != 1)) {
            Damage(name + "segments out of the table");
            sound = false;
            continue;
        }
        // Typed keys carry a tag byte in front of their segments, and it counts as part of the key
        // length.
        uint64_t keyLength = typed_ ? 1 : 0;
        for (DWORD s = x.firstSegment; s < x.firstSegment + x.segments; ++s) {
            ++owners[s];
            keyLength += segments_[s].length;
            if (!fieldMode_) span = std::max(span, uint64_t(segments_[s].position) + segments_[s].length);
        }
        // An entry is a 4-byte pointer and the key, rounded up to a multiple of 4: a key of 8
        // gives 12, a key of 9 gives 16. A 1024-byte index page has 16 bytes of its own, so
        // entries of 12 give 1008 / 12 = 84 per page.
        if (x.keyLength == 0 || keyLength != x.keyLength ||
            x.entryLength != ((x.keyLength + 7) & ~DWORD(3)) ||
            x.perPage != (pageSize_ - 16) / x.entryLength || x.perPage < 4) {
            Damage(name + "key length, entry length or entries per page wrong");
            sound = false;
        }
        // An index without entries may have no root at all; then its depth is 0 too.
        if ((x.root == 0) != (x.depth == 0) || x.depth > 32) {
            Damage(name + "root and depth disagree");
            sound = false;
        }
        longest = std::max(longest, x.keyLength);
    }
    if (std::any_of(owners.begin(), owners.end(), [](int n) { return n != 1; })) {
        Damage("a segment belongs to no index or to several");
        sound = false;
    }
    if (Word(48) != span || Word(52) != longest) {
        Damage("key span or longest key wrong");
        sound = false;
    }
    return sound;
}

// Has to come before Reach and before any read of the page, because it keeps the number inside
// reached_ and the units inside the file.
bool PlainWalker::PageReadable(DWORD page, DWORD units) {
    const uint64_t pageNumbers = uint64_t(groups_) * unit_ * 8;
    if (page == 0 || uint64_t(page) + units - 1 > pageNumbers) {
        Damage("page " + std::to_string(page) + " is no page number of the groups in use");
        return false;
    }
    // The page numbers of a big index page lie in one bitmap byte.
    if (units > 1 && (page - 1) / 8 != (page + units - 2) / 8) {
        Damage("index page " + std::to_string(page) + " spans two bitmap bytes");
        return false;
    }
    if (plain_page_offset(page, unit_) + uint64_t(units) * unit_ > file_.size()) {
        Damage("page " + std::to_string(page) + " lies beyond the end of the file");
        return false;
    }
    return true;
}

// A page has one owner, so a second visit is damage. This also ends every walk along links that
// run in a circle.
bool PlainWalker::Reach(DWORD page, DWORD units) {
    for (DWORD k = 0; k < units; ++k) {
        if (reached_[page + k]) {
            Damage("page " + std::to_string(page + k) + " reached twice");
            return false;
        }
        reached_[page + k] = true;
    }
    return true;
}

// Both keys must have the index's key length. In typed files numbers (tag 1) come before
// everything else. Other tags are left out of the comparison, so two keys can be equal here though
// their bytes differ.
int PlainWalker::CompareKeys(const Key& a, const Key& b) const {
    const size_t K = a.size();
    if (!typed_) return compare_bytes(a.data(), b.data(), K);
    const bool numberA = a[0] == 1, numberB = b[0] == 1;
    if (numberA != numberB) return numberA ? -1 : 1;
    if (!numberA) return compare_bytes(a.data() + 1, b.data() + 1, K - 1);
    // A number key cut shorter than 8 bytes is filled up with zero digits.
    BYTE x[8] = {}, y[8] = {};
    for (size_t i = 0; i < 8 && i + 1 < K; ++i) {
        x[i] = a[i + 1];
        y[i] = b[i + 1];
    }
    return compare_numbers(x, y);
}

// Builds the key the index should hold for this record. Bytes behind the end of the record count
// as 0, so a short record has a key as well.
Key PlainWalker::KeyOfRecord(const std::vector<BYTE>& record, DWORD index) const {
    const Index& x = indexes_[index];
    Key key;
    key.reserve(x.keyLength);
    auto at = [&](uint64_t i) -> BYTE { return i < record.size() ? record[i] : 0; };
    if (fieldMode_) {
        // Fields are a tag and a two-byte big-endian length; the key is field `index`.
        uint64_t start = 0;
        // A field takes 3 bytes plus its length: with a length of 5 at offset 0 the next field
        // starts at 8.
        for (DWORD f = 0; f < index && start < record.size(); ++f)
            start += 3 + (DWORD(at(start + 1)) << 8 | at(start + 2));
        // A record with fewer fields keeps an empty key here, which the resize below turns into
        // zeros.
        if (start < record.size()) {
            const DWORD length = DWORD(at(start + 1)) << 8 | at(start + 2);
            key.push_back(at(start));
            for (DWORD i = 0; i < std::min(length, segments_[x.firstSegment].length); ++i)
                key.push_back(at(start + 3 + i));
        }
    } else {
        if (typed_) {
            // The segment points at the field's data, and the tag lies 3 bytes before it, in front
            // of the two length bytes. A position below 3 leaves no room for a tag, so it is 0.
            const DWORD first = segments_[x.firstSegment].position;
            key.push_back(first >= 3 ? at(first - 3) : 0);
        }
        for (DWORD s = x.firstSegment; s < x.firstSegment + x.segments; ++s)
            for (DWORD i = 0; i < segments_[s].length; ++i)
                key.push_back(at(uint64_t(segments_[s].position) + i));
    }
    key.resize(x.keyLength, 0);
    return key;
}

// The pages of one level from `first` on by their forward links, as far as they can be read.
std::vector<IndexPage> PlainWalker::ReadLevel(DWORD index, DWORD first, DWORD level, bool* whole) {
    const Index& x = indexes_[index];
    const std::string name = "index " + std::to_string(index) + " ";
    std::vector<IndexPage> pages;
    *whole = false;
    // Ends even when the links form a circle, because Reach refuses a page it has seen. On an
    // early return `whole` stays false and the caller gets the pages read so far.
    for (DWORD n = first; n != 0;) {
        if (!PageReadable(n, pageUnits_) || !Reach(n, pageUnits_)) return pages;
        walk_.indexPages.push_back(n);
        indexPageNumbers_ += pageUnits_;
        const uint64_t at = plain_page_offset(n, unit_);
        IndexPage p{n, Word(at), Word(at + 4), Word(at + 8), Word(at + 12), {}};
        if (p.level != level) Damage(name + "page " + std::to_string(n) + " on the wrong level");
        // An empty page is accepted in one place, as the single leaf that is also the root.
        const bool emptyRoot = p.count == 0 && n == x.root && x.depth == 1 && p.next == 0;
        // The count is checked before the entries are read, since it is what keeps them inside the
        // page.
        if ((p.count == 0 && !emptyRoot) || p.count > x.perPage) {
            Damage(name + "page " + std::to_string(n) + " entry count " + std::to_string(p.count));
            return pages;
        }
        if (emptyRoot) Leftover(name + "empty root leaf");
        // The page lies inside the file (PageReadable), and its entries inside the page.
        const BYTE* page = Bytes(at);
        for (DWORD e = 0; e < p.count; ++e) {
            const BYTE* entry = page + 16 + size_t(e) * x.entryLength;
            for (DWORD i = 4 + x.keyLength; i < x.entryLength; ++i)
                if (entry[i] != 0) Damage(name + "entry padding not zero");
            p.entries.push_back(
                {Key(entry + 4, entry + 4 + x.keyLength), Word(at + 16 + uint64_t(e) * x.entryLength)});
        }
        if (!AllZero(page + 16 + size_t(p.count) * x.entryLength, page + pageSize_))
            Damage(name + "bytes after the entries of page " + std::to_string(n));
        pages.push_back(std::move(p));
        // The link comes from the stored page, because p has been moved away.
        n = pages.back().next;
    }
    *whole = true;
    return pages;
}

void PlainWalker::WalkIndex(DWORD index) {
    const Index& x = indexes_[index];
    const std::string name = "index " + std::to_string(index) + " ";
    if (x.root == 0) return;
    // The pages each level names, with the keys it names them under.
    std::vector<std::pair<Key, DWORD>> named{{Key(), x.root}};
    // Levels run from depth - 1 at the root down to 0 at the leaves.
    for (DWORD level = x.depth; level-- > 0;) {
        bool whole = false;
        // The level is read by its forward links from the first named child on, not through the
        // parent's pointers. That way pages the parent does not name are found too.
        const std::vector<IndexPage> pages = ReadLevel(index, named.front().second, level, &whole);
        if (!whole) return;
        // Keys rise along the whole level.
        const Key* last = nullptr;
        for (const IndexPage& p : pages)
            for (const auto& entry : p.entries) {
                // Equal neighbours are damage as well, so a key can stand in an index once.
                if (last && CompareKeys(*last, entry.first) >= 0) Damage(name + "keys out of order");
                last = &entry.first;
            }
        if (pages.size() == 1 && level > 0 && level + 1 == x.depth && pages[0].count == 1)
            Leftover(name + "an interior root with one entry");
        // The named pages come in the level's order; others may follow a named one.
        size_t k = 0;
        std::set<DWORD> isNamed;
        for (const auto& n : named)
            isNamed.insert(n.second);
        for (size_t i = 0; i < pages.size(); ++i) {
            const IndexPage& p = pages[i];
            // k moves on when its page turns up, so the named pages must appear in the parent's
            // order, with unnamed ones between them allowed.
            const bool parentNamesIt = k < named.size() && named[k].second == p.number;
            if (parentNamesIt) {
                if (level + 1 < x.depth) {
                    // The parent's key must lie above the last key of the page before and not
                    // above the child's first key. If the page before ends with 20 and the child
                    // starts with 30, then 30 is right, 25 is a leftover, and 20 or 35 is damage.
                    // Pages at this depth are not empty, as ReadLevel refused those.
                    const Key& parentKey = named[k].first;
                    if (i > 0 && CompareKeys(parentKey, pages[i - 1].entries.back().first) <= 0)
                        Damage(name + "a parent key not above the page before");
                    else if (CompareKeys(parentKey, p.entries.front().first) > 0)
                        Damage(name + "a parent key above its child's first key");
                    else if (CompareKeys(parentKey, p.entries.front().first) < 0)
                        Leftover(name + "a parent key below its child's first key");
                    else if (parentKey != p.entries.front().first)
                        Damage(name + "a parent key equal to its child's first key in another form");
                }
                ++k;
            } else if (i == 0) {
                Damage(name + "the first page of a level is not named by its parent");
            } else {
                Leftover(name + "a page not yet named by its parent");
            }
            const DWORD before = i == 0 ? 0 : pages[i - 1].number;
            if (p.prev != before) {
                // With pages A, N, B in forward order and N not named yet, B may still point back
                // to A, as N itself does. Any other wrong back link is damage.
                const bool afterUnnamed = i > 0 && p.prev != 0 && p.prev == pages[i - 1].prev &&
                                          isNamed.count(pages[i - 1].number) == 0;
                if (afterUnnamed)
                    Leftover(name + "a back link that passes a page not yet named");
                else
                    Damage(name + "page " + std::to_string(p.number) + " has a wrong back link");
            }
        }
        // Names still waiting belong to pages that are missing from the level or stand in another
        // order.
        if (k < named.size()) Damage(name + "a named page is not in its level");
        std::vector<std::pair<Key, DWORD>> children;
        for (const IndexPage& p : pages)
            for (const auto& entry : p.entries)
                children.push_back(entry);
        if (level == 0) {
            for (const IndexPage& p : pages)
                walk_.leafPages[index].push_back(p.number);
            leaves_[index] = std::move(children);
        } else {
            // What this level points to is what the next one down must contain; named.front()
            // above needs at least one of them.
            named = std::move(children);
            if (named.empty()) return;
        }
    }
}

// Follows the chain and adds each page's data to the record. On a fault it returns false, but the
// pages seen so far stay reached.
bool PlainWalker::ReadRecord(DWORD address, std::vector<BYTE>* record) {
    const std::string name = "record " + std::to_string(address) + ": ";
    DWORD page = address, prev = 0, expected = 0;
    for (;;) {
        if (!PageReadable(page, 1) || !Reach(page, 1)) return false;
        walk_.dataPages.push_back(page);
        const uint64_t at = plain_page_offset(page, unit_);
        const DWORD next = Word(at), back = Word(at + 4), remaining = Word(at + 8);
        if (back != prev) {
            Damage(name + "wrong back link");
            return false;
        }
        // The first page sets the length, so there is nothing to compare it with. Each later page
        // must hold what is left after a full page.
        if (page != address && remaining != expected) {
            Damage(name + "wrong remaining length");
            return false;
        }
        const DWORD here = std::min(remaining, dataBytes_);
        const BYTE* data = Bytes(at + 12); // the unit lies inside the file (PageReadable)
        record->insert(record->end(), data, data + here);
        // A page is the last one exactly when the rest fits in it. With 244 data bytes a record of
        // 500 counts 500, 256, 12, and 256 still needs another page. This also keeps the
        // subtraction below from wrapping.
        if ((next == 0) != (remaining <= dataBytes_)) {
            Damage(name + "the chain ends at the wrong page");
            return false;
        }
        if (next == 0) {
            if (!AllZero(data + here, data + dataBytes_)) Damage(name + "bytes after its end");
            return true;
        }
        expected = remaining - dataBytes_;
        prev = page;
        page = next;
    }
}

void PlainWalker::CheckRecords() {
    // Records are collected from all indexes first so that each chain is read once; a second read
    // would be reported by Reach as a page reached twice.
    std::map<DWORD, std::set<DWORD>> holders; // record -> indexes that hold it
    for (DWORD i = 0; i < indexes_.size(); ++i)
        for (const auto& entry : leaves_[i])
            holders[entry.second].insert(i);
    std::map<DWORD, std::vector<BYTE>> records;
    for (const auto& [address, indexes] : holders) {
        std::vector<BYTE> record;
        if (!ReadRecord(address, &record)) continue;
        walk_.records.push_back(address);
        if (indexes.size() != indexes_.size())
            Damage("record " + std::to_string(address) + " is missing from an index");
        records[address] = std::move(record);
    }
    for (DWORD i = 0; i < indexes_.size(); ++i) {
        std::set<DWORD> held;
        for (const auto& [key, address] : leaves_[i]) {
            if (!held.insert(address).second) Damage("record " + std::to_string(address) + " held twice");
            const auto record = records.find(address);
            // The key is built again from the record and compared by value, so another form of the
            // same number is accepted. Records that could not be read are already reported and
            // left out.
            if (record != records.end() && CompareKeys(KeyOfRecord(record->second, i), key) != 0)
                Damage("record " + std::to_string(address) + " stored under another key");
        }
        // Counts different records, so an entry held twice cannot make up for a missing one.
        if (held.size() != recordCount_) Damage("the record count differs from index " + std::to_string(i));
    }
}

void PlainWalker::CheckBitmaps() {
    DWORD marked = 0, leaked = 0;
    for (DWORD g = 0; g < groups_; ++g) {
        const uint64_t at = plain_bitmap_offset(g, unit_);
        for (DWORD b = 0; b < unit_; ++b) {
            const BYTE bits = Byte(at + b);
            // The hint promises that every bitmap byte before it is full; a free page there would
            // be passed over by a search that starts at the hint.
            const bool beforeHint = g < hintGroup_ || (g == hintGroup_ && b < hintByte_);
            if (beforeHint && bits != 0xFF) Damage("a free page before the allocation hint");
            for (DWORD bit = 0; bit < 8; ++bit) {
                // The reverse of the page to bit placement: with 256-byte units, bit 0 of byte 0
                // in group 1 is 2048 + 0 + 0 + 1 = page 2049.
                const DWORD page = g * unit_ * 8 + b * 8 + bit + 1;
                const bool used = (bits >> bit) & 1;
                marked += used;
                // A page in use but marked free could be handed out again and overwritten, so it
                // is damage. The opposite case below just loses space.
                if (reached_[page] && !used) Damage("page " + std::to_string(page) + " reached but free");
                if (!reached_[page] && used) ++leaked;
            }
        }
    }
    // When an index or a chain was left early, its unread pages are counted here too; the verdict
    // is then damage in any case.
    if (leaked) Leftover(std::to_string(leaked) + " leaked pages");
    if (marked != inUse_) Leftover("pages in use lags the bitmaps");
    if (indexPageNumbers_ != indexUnits_) Leftover("index units lags the indexes");
}

PlainWalk PlainWalker::Run() {
    if (ReadHeader()) {
        // One more than the page numbers, because they start at 1 and entry 0 is not used. The
        // size needs the group count that ReadHeader has checked.
        reached_.assign(size_t(groups_) * unit_ * 8 + 1, false);
        leaves_.resize(indexes_.size());
        walk_.leafPages.resize(indexes_.size());
        for (DWORD i = 0; i < indexes_.size(); ++i)
            WalkIndex(i);
        // Comes after all indexes, because it compares which records each of them holds. The
        // bitmaps wait until every page of indexes and records is marked as reached.
        CheckRecords();
        CheckBitmaps();
    }
    // Damage outweighs leftovers, but both lists are returned in full.
    walk_.verdict = !walk_.damage.empty()      ? PLAIN_DAMAGED
                    : !walk_.leftovers.empty() ? PLAIN_LEFTOVERS
                                               : PLAIN_SOUND;
    return walk_;
}

} // namespace

// Takes the content of the file, not its path.
PlainWalk plain_walk(const std::string& file) {
    return PlainWalker(file).Run();
}

} // namespace vdftest
