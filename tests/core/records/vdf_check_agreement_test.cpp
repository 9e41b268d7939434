// The structural check held against a second walker written apart from it (vdf_plain_walker.h):
// damaged copies of sound record files, of every kind of damage the check tells apart, must get the
// same verdict from both: sound, leftovers only, or damaged. A table names the kinds with the verdict
// each must get; a seeded generator makes many more copies, where the two must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "core/records/vdf_engine_internal.h"
#include "tests/core/records/vdf_plain_walker.h"
#include "tests/core/records/vdf_test_util.h"
#include "tests/support/test_paths.h"

namespace {

DWORD word_at(const std::string& bytes, uint64_t at) {
    return read_le32(reinterpret_cast<const BYTE*>(bytes.data()) + at);
}
void put_word(std::string* bytes, uint64_t at, DWORD value) {
    write_le32(reinterpret_cast<BYTE*>(&(*bytes)[at]), value);
}

// A sound record file and what the plain walker reached in it.
struct Sample {
    std::string name;
    std::string bytes;
    PlainWalk walk;
};

// Untyped records with two indexes, the first of two segments; index pages of eight entries, so
// that the first index is three levels deep, and records over several data pages.
void fill_untyped(const TempDir& dir) {
    create_file(dir, "untyped.vdf",
                "nouns=n\npage=140\nkey=2\nposition=1\nlength=60\nsegment=y\n"
                "position=61\nlength=4\nsegment=n\nposition=1\nlength=6\nsegment=n\n");
    OpenFile file(dir / "untyped.vdf");
    VdfEngineCore engine;
    std::mt19937 random(7);
    for (int k = 0; k < 90; ++k) {
        std::vector<BYTE> record = text_key("k" + std::to_string(1000 + (k * 37) % 90), 60);
        const std::string second = std::to_string(9000 - k);
        record.insert(record.end(), second.begin(), second.end());
        record.resize(72 + random() % 240, BYTE('a' + k % 26));
        ASSERT_EQ(engine.Insert(file.block(), record.data(), DWORD(record.size())), 0);
    }
    // Deleted records leave free pages among used ones.
    for (int k = 0; k < 90; k += 7) {
        const std::vector<BYTE> key = text_key("k" + std::to_string(1000 + k), 6);
        ASSERT_EQ(engine.Delete(file.block(), 1, key.data()), 0);
    }
}

// Typed records in field-position mode: a number index and a text index.
void fill_typed(const TempDir& dir) {
    create_file(dir, "typed.vdf",
                "page=128\nkey=2\nposition=0\nlength=8\nsegment=n\nposition=0\nlength=20\nsegment=n\n");
    OpenFile file(dir / "typed.vdf");
    VdfEngineCore engine;
    for (int k = 0; k < 60; ++k) {
        const std::vector<BYTE> record =
            typed_record({number_field(std::to_string(k * 13 % 60 - 30).c_str()),
                          text_field("t" + std::to_string(k)), text_field(std::string(size_t(k * 5), 'x'))});
        ASSERT_EQ(engine.Insert(file.block(), record.data(), DWORD(record.size())), 0);
    }
    for (int k = 5; k < 60; k += 11) {
        std::vector<BYTE> key = text_key("t" + std::to_string(k), 21);
        key.insert(key.begin(), 0);
        key.resize(21);
        ASSERT_EQ(engine.Delete(file.block(), 1, key.data()), 0);
    }
}

// Typed records in byte-position mode: a key begins with the tag of the field its bytes start in.
void fill_typed_bytes(const TempDir& dir) {
    create_file(dir, "typed-bytes.vdf",
                "page=128\nkey=2\nposition=4\nlength=10\nsegment=n\nposition=17\nlength=8\nsegment=n\n");
    OpenFile file(dir / "typed-bytes.vdf");
    VdfEngineCore engine;
    for (int k = 0; k < 70; ++k) {
        const std::vector<BYTE> record = typed_record(
            {text_field("n" + std::to_string(100000000 + k * 7919 % 70)),
             number_field(std::to_string(35 - k).c_str()), text_field(std::string(size_t(k * 3), 'y'))});
        ASSERT_EQ(engine.Insert(file.block(), record.data(), DWORD(record.size())), 0);
    }
}

// Units of 1024 bytes: index pages of one unit.
void fill_large_units(const TempDir& dir) {
    create_file(dir, "large.vdf", "nouns=n\npage=1024\nkey=1\nposition=1\nlength=8\nsegment=n\n");
    OpenFile file(dir / "large.vdf");
    VdfEngineCore engine;
    for (int k = 0; k < 12; ++k) {
        std::vector<BYTE> record = text_key("r" + std::to_string(100 + k), 8);
        record.resize(8 + size_t(k) * 300, BYTE(k));
        ASSERT_EQ(engine.Insert(file.block(), record.data(), DWORD(record.size())), 0);
    }
}

// The byte offset of a header word.
uint64_t header_field(DWORD word) {
    return 4 * uint64_t(word);
}

// The empty file given an index whose root leaf holds no entry, as a delete cut short may leave it:
// one bitmap group, page numbers 1 to 4 in use by the root.
void give_empty_root(std::string* b) {
    constexpr DWORD U = 256;
    b->resize(6 * U, '\0');
    put_word(b, header_field(4), 1); // bitmap groups
    put_word(b, header_field(6), 0); // hint byte
    put_word(b, header_field(7), 4); // pages in use
    put_word(b, header_field(8), 4); // index units
    put_word(b, 56 + 0, 1);          // root page
    put_word(b, 56 + 16, 1);         // depth
    (*b)[plain_bitmap_offset(0, U)] = 0x0F;
}

// The samples, by name: each a sound record file of its own shape, and one with a leftover of a delete.
const char* const kSampleNames[] = {"untyped.vdf", "typed.vdf", "typed-bytes.vdf", "large.vdf",
                                    "empty.vdf",   "OLSTD.VDF", "empty-root.vdf"};

// Makes the sample `name` (in `dir` where it is a file of the test's own) and walks it.
Sample make_sample(const TempDir& dir, const std::string& name) {
    const std::string empty_layout = "nouns=n\npage=256\nkey=1\nposition=1\nlength=8\nsegment=n\n";
    Sample s{name, {}, {}};
    if (name == "untyped.vdf")
        fill_untyped(dir);
    else if (name == "typed.vdf")
        fill_typed(dir);
    else if (name == "typed-bytes.vdf")
        fill_typed_bytes(dir);
    else if (name == "large.vdf")
        fill_large_units(dir);
    else if (name == "empty.vdf" || name == "empty-root.vdf")
        create_file(dir, "empty.vdf", empty_layout);
    if (name == "OLSTD.VDF")
        s.bytes = read_file(test_data_dir() + "/OLSTD.VDF");
    else if (name == "empty-root.vdf")
        s.bytes = read_file(dir / "empty.vdf");
    else
        s.bytes = read_file(dir / name);
    if (name == "empty-root.vdf") give_empty_root(&s.bytes);
    s.walk = plain_walk(s.bytes);
    EXPECT_EQ(s.walk.verdict, name == "empty-root.vdf" ? PLAIN_LEFTOVERS : PLAIN_SOUND)
        << name << ": " << ::testing::PrintToString(s.walk.damage);
    return s;
}

std::vector<Sample> make_samples(const TempDir& dir) {
    std::vector<Sample> samples;
    for (const char* name : kSampleNames)
        samples.push_back(make_sample(dir, name));
    return samples;
}

const char* verdict_name(int verdict) {
    return verdict == PLAIN_SOUND ? "sound" : verdict == PLAIN_LEFTOVERS ? "leftovers" : "damaged";
}

// Both walks over `bytes`: the check's verdict and the plain walker's, with what each found.
struct Verdicts {
    PlainVerdict check, plain;
    std::string findings;
};

Verdicts judge(const TempDir& dir, const std::string& bytes) {
    dir.write("copy.vdf", bytes);
    VdfCheckReport report;
    const int status = vdf_check_file((dir / "copy.vdf").c_str(), &report);
    Verdicts v;
    v.check = status != 0 || !report.problems.empty() ? PLAIN_DAMAGED
              : !report.leftovers.empty()             ? PLAIN_LEFTOVERS
                                                      : PLAIN_SOUND;
    const PlainWalk walk = plain_walk(bytes);
    v.plain = walk.verdict;
    v.findings = "check (status " + std::to_string(status) +
                 "): " + ::testing::PrintToString(report.problems) + " left over " +
                 ::testing::PrintToString(report.leftovers) +
                 "\nplain walker: " + ::testing::PrintToString(walk.damage) + " left over " +
                 ::testing::PrintToString(walk.leftovers);
    return v;
}

// Offsets inside a sample.
uint64_t page_at(const Sample& s, DWORD page) {
    return plain_page_offset(page, s.walk.unitSize);
}
// The entry length of index 0.
DWORD index_entry_length(const Sample& s) {
    return word_at(s.bytes, 56 + 8);
}
DWORD first_free_page(const Sample& s) {
    DWORD page = 1;
    while (std::find(s.walk.indexPages.begin(), s.walk.indexPages.end(), page) != s.walk.indexPages.end() ||
           std::find(s.walk.dataPages.begin(), s.walk.dataPages.end(), page) != s.walk.dataPages.end() ||
           (s.walk.unitSize < 1024 &&
            std::any_of(s.walk.indexPages.begin(), s.walk.indexPages.end(),
                        [&](DWORD first) { return page > first && page < first + 4; })))
        ++page;
    return page;
}
// Turns the bitmap bit of `page` (in the first group) over.
void flip_bitmap_bit(std::string* bytes, const Sample& s, DWORD page) {
    const uint64_t at = plain_bitmap_offset(0, s.walk.unitSize) + (page - 1) / 8;
    (*bytes)[at] = char(BYTE((*bytes)[at]) ^ BYTE(1u << ((page - 1) % 8)));
}
// The root page of an index.
DWORD root_of(const Sample& s, DWORD index) {
    return word_at(s.bytes, 56 + 28 * uint64_t(index));
}

struct TableCase {
    const char* name;
    const char* sample;
    PlainVerdict verdict;
    std::function<void(std::string* bytes, const Sample& s)> damage;
};

TEST(VdfCheckAgreement, EachKindOfDamageGetsItsVerdictFromBothWalks) {
    TempDir dir;
    const std::vector<Sample> samples = make_samples(dir);
    const TableCase cases[] = {
        {"the file cut inside its last record page", "untyped.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample& s) {
             const DWORD last = *std::max_element(s.walk.dataPages.begin(), s.walk.dataPages.end());
             b->resize(page_at(s, last) + 20);
         }},
        {"the file cut to half its header", "typed.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample& s) { b->resize(s.walk.unitSize / 2); }},
        {"an owner station left in the header", "typed.vdf", PLAIN_LEFTOVERS,
         [](std::string* b, const Sample&) { put_word(b, header_field(1), word_at(*b, 4) | 0x07000000); }},
        {"big index pages flag cleared on small units", "untyped.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample&) { put_word(b, header_field(1), word_at(*b, 4) & ~0x4000u); }},
        {"big index pages flag set on large units", "large.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample&) { put_word(b, header_field(1), word_at(*b, 4) | 0x4000u); }},
        {"big index pages flag set on an empty file of large units", "empty.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample&) {
             put_word(b, 0, 1024);
             put_word(b, 8, 1012);
             put_word(b, 12, 8192);
             b->resize(1024);
         }},
        {"a segment that no index owns", "empty.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample&) { put_word(b, header_field(11), 2); }},
        {"entries per page below what a page holds", "large.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample&) { put_word(b, 56 + 4, word_at(*b, 56 + 4) - 1); }},
        {"the data bytes per page changed", "empty.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample&) { put_word(b, header_field(2), 240); }},
        {"pages in use one more than the bitmaps hold", "untyped.vdf", PLAIN_LEFTOVERS,
         [](std::string* b, const Sample&) { put_word(b, header_field(7), word_at(*b, 28) + 1); }},
        {"index units one fewer than the indexes hold", "typed.vdf", PLAIN_LEFTOVERS,
         [](std::string* b, const Sample&) { put_word(b, header_field(8), word_at(*b, 32) - 1); }},
        {"the record count one more", "untyped.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample&) { put_word(b, header_field(9), word_at(*b, 36) + 1); }},
        {"a page in use marked free", "typed.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample& s) { flip_bitmap_bit(b, s, s.walk.dataPages.back()); }},
        {"a free page marked used", "untyped.vdf", PLAIN_LEFTOVERS,
         [](std::string* b, const Sample& s) { flip_bitmap_bit(b, s, first_free_page(s)); }},
        {"the allocation hint past a free page", "untyped.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample& s) {
             put_word(b, header_field(6), (first_free_page(s) - 1) / 8 + 1);
         }},
        {"a leaf linked on to itself", "untyped.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample& s) {
             const DWORD leaf = s.walk.leafPages[0].back();
             put_word(b, page_at(s, leaf), leaf);
         }},
        {"a record chain linked back to its first page", "untyped.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample& s) {
             // The second page of a record of several pages.
             for (size_t i = 1; i < s.walk.dataPages.size(); ++i)
                 if (word_at(*b, page_at(s, s.walk.dataPages[i]) + 4) == s.walk.dataPages[i - 1]) {
                     put_word(b, page_at(s, s.walk.dataPages[i]), s.walk.dataPages[i - 1]);
                     return;
                 }
         }},
        {"a leaf entry naming an index page", "typed.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample& s) {
             const DWORD leaf = s.walk.leafPages[1].back();
             put_word(b, page_at(s, leaf) + 16, s.walk.indexPages.front());
         }},
        {"a child entry naming a data page", "untyped.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample& s) {
             put_word(b, page_at(s, root_of(s, 0)) + 16, s.walk.records[0]);
         }},
        {"a record's length one more", "large.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample& s) {
             const uint64_t at = page_at(s, s.walk.records.back()) + 8;
             put_word(b, at, word_at(*b, at) + 1);
         }},
        {"two leaf entries naming one record", "typed.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample& s) {
             const DWORD leaf = s.walk.leafPages[0].front();
             put_word(b, page_at(s, leaf) + 16 + index_entry_length(s), word_at(*b, page_at(s, leaf) + 16));
         }},
        {"a key byte of a leaf entry changed", "large.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample& s) { (*b)[page_at(s, root_of(s, 0)) + 16 + 4 + 3] ^= 0x10; }},
        {"a byte after a record's end", "large.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample& s) { (*b)[page_at(s, s.walk.records.front()) + 1000] = 'x'; }},
        {"a record byte outside every key", "untyped.vdf", PLAIN_SOUND,
         [](std::string* b, const Sample& s) { (*b)[page_at(s, s.walk.records.front()) + 12 + 68] ^= 1; }},
        {"an empty root leaf", "empty.vdf", PLAIN_LEFTOVERS,
         [](std::string* b, const Sample&) { give_empty_root(b); }},
        {"an empty root leaf with a back link", "empty.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample& s) {
             give_empty_root(b);
             put_word(b, page_at(s, 1) + 4, 3);
         }},
        {"an empty root leaf with a stray byte", "empty.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample& s) {
             give_empty_root(b);
             (*b)[page_at(s, 1) + 700] = 1;
         }},
        {"a byte after the header's segment table", "empty.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample&) { (*b)[200] = 1; }},
        {"a parent key below its child's first key", "untyped.vdf", PLAIN_LEFTOVERS,
         [](std::string* b, const Sample& s) {
             // The second entry of the root: its last key byte lowered stays above the first child.
             const uint64_t key = page_at(s, root_of(s, 0)) + 16 + index_entry_length(s) + 4;
             const uint64_t end = key + 59;
             uint64_t last = key;
             for (uint64_t at = key; at < end; ++at)
                 if ((*b)[at] != 0) last = at;
             (*b)[last] = char((*b)[last] - 1);
         }},
        {"a parent key above its child's first key", "untyped.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample& s) {
             // The second entry of the root: a byte after its text raised stays below the third entry.
             const uint64_t key = page_at(s, root_of(s, 0)) + 16 + index_entry_length(s) + 4;
             (*b)[key + 58] = char((*b)[key + 58] + 1);
         }},
        {"a parent key's tag turned to 0xFF", "typed.vdf", PLAIN_DAMAGED,
         [](std::string* b, const Sample& s) {
             const uint64_t tag = page_at(s, root_of(s, 1)) + 16 + word_at(s.bytes, 56 + 28 + 8) + 4;
             (*b)[tag] = char(0xFF);
         }},
        {"a split whose parent entry is not written", "untyped.vdf", PLAIN_LEFTOVERS,
         [](std::string* b, const Sample& s) {
             // The root loses its last entry: the page it named is still linked after its sibling.
             const uint64_t root = page_at(s, root_of(s, 0));
             const DWORD count = word_at(*b, root + 12);
             put_word(b, root + 12, count - 1);
             const uint64_t last = root + 16 + uint64_t(count - 1) * index_entry_length(s);
             std::fill(b->begin() + long(last), b->begin() + long(last + index_entry_length(s)), '\0');
         }},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + c.sample);
        const auto sample =
            std::find_if(samples.begin(), samples.end(), [&](const Sample& s) { return s.name == c.sample; });
        ASSERT_NE(sample, samples.end());
        std::string bytes = sample->bytes;
        c.damage(&bytes, *sample);
        ASSERT_NE(bytes, sample->bytes);
        const Verdicts v = judge(dir, bytes);
        EXPECT_EQ(verdict_name(v.check), std::string(verdict_name(c.verdict))) << v.findings;
        EXPECT_EQ(verdict_name(v.plain), std::string(verdict_name(c.verdict))) << v.findings;
    }
}

// Generated damage: each copy of a sample gets one change of a kind drawn from the seeded generator.
class DamageGenerator {
public:
    DamageGenerator(const Sample& s, unsigned seed) : s_(s), random_(seed) {}

    // A damaged copy and what was done to it.
    std::string Next(std::string* what) {
        std::string b = s_.bytes;
        for (int tries = 0; tries < 8 && b == s_.bytes; ++tries)
            Apply(&b, what);
        return b;
    }

private:
    size_t Pick(size_t n) { return n == 0 ? 0 : size_t(random_() % n); }
    DWORD AnyPage() {
        const std::vector<DWORD>& pages = Pick(2) ? s_.walk.indexPages : s_.walk.dataPages;
        return pages.empty() ? DWORD(1 + Pick(20)) : pages[Pick(pages.size())];
    }
    // The byte offset of one of `pages` (not empty).
    uint64_t OffsetOfOne(const std::vector<DWORD>& pages) { return page_at(s_, pages[Pick(pages.size())]); }
    // A value for a changed word: near the old one, zero, a page number of the file, or anything.
    DWORD Value(DWORD old) {
        switch (Pick(6)) {
        case 0:
            return old + 1;
        case 1:
            return old - 1;
        case 2:
            return 0;
        case 3:
            return AnyPage();
        case 4:
            return DWORD(random_());
        default:
            return DWORD(Pick(64));
        }
    }
    void SetWord(std::string* b, uint64_t at, std::string* what, const char* name) {
        if (at + 4 > b->size()) return;
        const DWORD old = word_at(*b, at), value = Value(old);
        put_word(b, at, value);
        *what = std::string(name) + " at " + std::to_string(at) + ": " + std::to_string(old) + " -> " +
                std::to_string(value);
    }
    void FlipByte(std::string* b, uint64_t at, std::string* what, const char* name) {
        if (at >= b->size()) return;
        const BYTE mask = BYTE(1 + Pick(255));
        (*b)[at] = char(BYTE((*b)[at]) ^ mask);
        *what = std::string(name) + " byte " + std::to_string(at) + " ^ " + std::to_string(mask);
    }
    void Apply(std::string* b, std::string* what);

    const Sample& s_;
    std::mt19937 random_;
};

void DamageGenerator::Apply(std::string* b, std::string* what) {
    const PlainWalk& w = s_.walk;
    const DWORD U = w.unitSize, P = U < 1024 ? 4 * U : U;
    const uint64_t headerWords = 14 + 7 * uint64_t(w.indexCount) + 2 * uint64_t(w.segmentCount);
    switch (Pick(15)) {
    case 0: { // cut
        const size_t length = Pick(2) ? Pick(b->size()) : Pick(b->size() / U + 1) * U;
        if (length >= b->size()) return;
        b->resize(length);
        *what = "cut to " + std::to_string(length);
        return;
    }
    case 1:
        SetWord(b, 4 * (5 + Pick(headerWords - 5)), what, "header word");
        return;
    case 2: { // a bit of the flags word: the big pages flag, the typed flag, the owner station
        static const int bits[] = {14, 15, 24, 27, 31};
        const int bit = bits[Pick(5)];
        put_word(b, 4, word_at(*b, 4) ^ (1u << bit));
        *what = "flags bit " + std::to_string(bit);
        return;
    }
    case 3:
        FlipByte(b, 4 * headerWords + Pick(U - 4 * headerWords), what, "header tail");
        return;
    case 4:
        if (!w.indexPages.empty())
            SetWord(b, OffsetOfOne(w.indexPages) + 4 * Pick(4), what, "index page header");
        return;
    case 5:
        if (!w.indexPages.empty()) {
            const uint64_t page = OffsetOfOne(w.indexPages);
            const DWORD E = word_at(*b, 56 + 28 * Pick(w.indexCount) + 8);
            SetWord(b, page + 16 + E * Pick(std::max<DWORD>(word_at(*b, page + 12), 1)), what,
                    "entry pointer");
        }
        return;
    case 6:
    case 7:
        if (!w.indexPages.empty())
            FlipByte(b, OffsetOfOne(w.indexPages) + 16 + Pick(P - 16), what, "index page");
        return;
    case 8:
        if (!w.dataPages.empty())
            SetWord(b, OffsetOfOne(w.dataPages) + 4 * Pick(3), what, "data page header");
        return;
    case 9:
        if (!w.dataPages.empty()) FlipByte(b, OffsetOfOne(w.dataPages) + 12 + Pick(U - 12), what, "payload");
        return;
    case 10:
        if (w.bitmapGroups > 0) {
            const DWORD page =
                DWORD(1 + Pick(std::max<size_t>(w.dataPages.size() + 4 * w.indexPages.size(), 8) + 16));
            flip_bitmap_bit(b, s_, page);
            *what = "bitmap bit of page " + std::to_string(page);
        }
        return;
    case 11:
        SetWord(b, 4 * (5 + Pick(5)), what, "header counter");
        return;
    case 12:
    case 13: { // one page's unit swapped with or copied over another's
        const DWORD from = AnyPage(), to = AnyPage();
        const uint64_t a = page_at(s_, from), c = page_at(s_, to);
        if (from == to || a + U > b->size() || c + U > b->size()) return;
        const std::string unitA = b->substr(a, U), unitC = b->substr(c, U);
        b->replace(c, U, unitA);
        if (Pick(2)) b->replace(a, U, unitC);
        *what = "unit of page " + std::to_string(from) + " over page " + std::to_string(to);
        return;
    }
    default:
        FlipByte(b, Pick(b->size()), what, "anywhere");
        return;
    }
}

// The copies of a sample are judged in parts, each its own test, so that no test runs long: part `part`
// judges the copies from part * copies / kDamageParts on, the generator having made those before it.
constexpr int kDamageParts = 3;

struct DamagePart {
    const char* sample;
    int part;
};

std::vector<DamagePart> damage_parts() {
    std::vector<DamagePart> parts;
    for (const char* name : kSampleNames)
        for (int part = 0; part < kDamageParts; ++part)
            parts.push_back({name, part});
    return parts;
}

class GeneratedDamage : public ::testing::TestWithParam<DamagePart> {};

TEST_P(GeneratedDamage, GetsTheSameVerdictFromBothWalks) {
    TempDir dir;
    const Sample s = make_sample(dir, GetParam().sample);
    DamageGenerator generator(s, 4242);
    const int copies = s.bytes.size() > 100000 ? 60 : 300;
    const int first = GetParam().part * copies / kDamageParts;
    const int end = (GetParam().part + 1) * copies / kDamageParts;
    for (int i = 0; i < end; ++i) {
        std::string what;
        const std::string bytes = generator.Next(&what);
        if (i < first) continue;
        SCOPED_TRACE(s.name + " copy " + std::to_string(i) + ": " + what);
        const Verdicts v = judge(dir, bytes);
        EXPECT_EQ(verdict_name(v.check), std::string(verdict_name(v.plain))) << v.findings;
    }
}

INSTANTIATE_TEST_SUITE_P(VdfCheckAgreement, GeneratedDamage, ::testing::ValuesIn(damage_parts()),
                         [](const ::testing::TestParamInfo<DamagePart>& info) {
                             return test_name_of(info.param.sample) + "_part" +
                                    std::to_string(info.param.part + 1);
                         });

// Files of units of 1024 bytes whose indexes are more than one level deep, typed and untyped.
void fill_deep_large_units(const TempDir& dir) {
    create_file(dir, "large-deep.vdf", "nouns=n\npage=1024\nkey=1\nposition=1\nlength=200\nsegment=n\n");
    create_file(dir, "large-typed.vdf",
                "page=1024\nkey=2\nposition=0\nlength=8\nsegment=n\nposition=0\nlength=150\nsegment=n\n");
    OpenFile untyped(dir / "large-deep.vdf"), typed(dir / "large-typed.vdf");
    VdfEngineCore engine;
    for (int k = 0; k < 40; ++k) {
        std::vector<BYTE> record = text_key("r" + std::to_string(1000 + k * 17 % 40), 200);
        record.resize(220, BYTE(k));
        ASSERT_EQ(engine.Insert(untyped.block(), record.data(), DWORD(record.size())), 0);
        const std::vector<BYTE> fields = typed_record(
            {number_field(std::to_string(k * 7 % 40 - 20).c_str()), text_field("t" + std::to_string(k))});
        ASSERT_EQ(engine.Insert(typed.block(), fields.data(), DWORD(fields.size())), 0);
    }
}

// Every page above the leaves of every index of a sample: its offset, entry length and key length.
struct ParentPage {
    uint64_t offset;
    DWORD entryLength, keyLength, count;
};

std::vector<ParentPage> parent_pages(const Sample& s) {
    std::vector<ParentPage> parents;
    for (DWORD index = 0; index < s.walk.indexCount; ++index) {
        const uint64_t descriptor = 56 + 28 * uint64_t(index);
        const DWORD E = word_at(s.bytes, descriptor + 4 * VDF_D_ENTRY_LENGTH);
        const DWORD K = word_at(s.bytes, descriptor + 4 * VDF_D_KEY_LENGTH);
        std::vector<DWORD> level{root_of(s, index)};
        while (!level.empty() && level.front() != 0 &&
               word_at(s.bytes, page_at(s, level.front()) + VDF_P_LEVEL) > 0) {
            std::vector<DWORD> below;
            for (DWORD page : level) {
                const uint64_t at = page_at(s, page);
                const DWORD count = word_at(s.bytes, at + VDF_P_COUNT);
                parents.push_back({at, E, K, count});
                for (DWORD e = 0; e < count; ++e)
                    below.push_back(word_at(s.bytes, at + VDF_INDEX_PAGE_HEADER + uint64_t(e) * E));
            }
            level = below;
        }
    }
    return parents;
}

// Every layout of the parent key test: the samples, and the files of deeper indexes on units of 1024 bytes.
const char* const kParentKeyLayouts[] = {"untyped.vdf",    "typed.vdf",      "typed-bytes.vdf",
                                         "large.vdf",      "empty.vdf",      "OLSTD.VDF",
                                         "empty-root.vdf", "large-deep.vdf", "large-typed.vdf"};

// One test a layout, so that no test runs long.
class ParentKey : public ::testing::TestWithParam<const char*> {};

TEST_P(ParentKey, AParentKeyThatIsNotItsChildsFirstKeyIsFound) {
    // Bytes of a parent key (the tag of a typed key among them) set to FF or one more: the
    // key is then no copy of its child's first key, which both walks find, with the same verdict.
    TempDir dir;
    const std::string name = GetParam();
    Sample s;
    if (name == "large-deep.vdf" || name == "large-typed.vdf") {
        fill_deep_large_units(dir);
        s = {name, read_file(dir / name), plain_walk(read_file(dir / name))};
    } else {
        s = make_sample(dir, name);
    }
    const std::vector<ParentPage> parents = parent_pages(s);
    if (s.name != "empty.vdf" && s.name != "empty-root.vdf" && s.name != "large.vdf") {
        EXPECT_FALSE(parents.empty()) << s.name;
    }
    // The root and the last page above the leaves, at their first and last entries.
    for (size_t i = 0; i < parents.size(); i += std::max<size_t>(parents.size() - 1, 1)) {
        const ParentPage& p = parents[i];
        for (DWORD e : {DWORD(0), p.count - 1}) {
            const uint64_t key = p.offset + VDF_INDEX_PAGE_HEADER + uint64_t(e) * p.entryLength + 4;
            for (DWORD b : {DWORD(0), DWORD(1), p.keyLength - 1}) {
                const BYTE old = BYTE(s.bytes[key + b]);
                for (BYTE value : {BYTE(0xFF), BYTE(old + 1)}) {
                    if (value == old) continue;
                    std::string bytes = s.bytes;
                    bytes[key + b] = char(value);
                    SCOPED_TRACE(s.name + ": entry " + std::to_string(e) + " of the page at " +
                                 std::to_string(p.offset) + ", key byte " + std::to_string(b) + " " +
                                 std::to_string(old) + " -> " + std::to_string(value));
                    const Verdicts v = judge(dir, bytes);
                    EXPECT_NE(v.check, PLAIN_SOUND) << v.findings;
                    EXPECT_EQ(verdict_name(v.check), std::string(verdict_name(v.plain))) << v.findings;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(VdfCheckAgreement, ParentKey, ::testing::ValuesIn(kParentKeyLayouts),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return test_name_of(info.param);
                         });

} // namespace
