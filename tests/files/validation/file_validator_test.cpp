// The record-file validator over healthy files built through the engine and the vocab store, and over
// the same files damaged byte by byte: each damage gives its exact check lines and headline.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "files/validation/file_validator.h"
#include "files/validation/validation_checks.h"
#include "platform/base/lowfile.h"
#include "tests/core/vocab/store_test_support.h"
#include "tests/files/validation/validator_fixtures.h"

using namespace validatortest;

namespace {

// Builds small record files, validates them with a fresh CFileValidator and compares the result
// lines and the verdict with what is expected. Two tables of damages, kMutations and kEndless,
// drive the central tests: a case gets a file just built, reads its layout, patches some bytes and
// returns the lines it expects, worked out from that same layout. The layout therefore has to be
// read before the patch, since the helpers that look up pages follow the links that a patch
// breaks. Further tests run the validation steps singly, look at the owner byte in the header
// through an open, and check how one check line is decided and written.
class FileValidatorTest : public StoreTest {
protected:
    // Runs a whole validation with a new validator, so no page marks or lines from an earlier run
    // can mix in. The lines are returned after Close, which relies on Close leaving m_resultLines
    // filled. The open is tested with EXPECT because an ASSERT cannot stand in a function that
    // returns a value; after a failed open the run goes on and the lines show it.
    std::vector<std::string> Validate(const std::string& path, int* valid = nullptr) {
        CFileValidator validator;
        EXPECT_EQ(validator.Open(path), 0);
        validator.Validate();
        if (valid) *valid = validator.IsValid();
        validator.Close();
        return validator.m_resultLines;
    }
    // Puts one line below the other for failure messages. Where a test streams
    // Joined(Validate(file)) after an EXPECT, that second validation runs when the comparison has
    // failed, not on success.
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& line : lines)
            all += line + "\n";
        return all;
    }
};

// The data walk and the record contents share the one headline "data" while both pass. When one
// fails, the headline names it as datachain or dataunits instead, as the expected lines in
// kMutations show.
const std::vector<std::string> kHealthy = {"Validation of fcs OK", "Validation of indexes OK",
                                           "Validation of data OK", "Validation of bitmaps OK"};

TEST_F(FileValidatorTest, HealthyFilesGiveTheHeadlinesOnly) {
    const std::string typed = path("typed.vdf");
    make_typed_file(typed, 300, 600);
    int valid = 0;
    EXPECT_EQ(Validate(typed, &valid), kHealthy) << Joined(Validate(typed));
    EXPECT_EQ(valid, 1);

    const std::string vocab = path("olvocab.vdf");
    make_vocab_file(vocab);
    EXPECT_EQ(Validate(vocab, &valid), kHealthy) << Joined(Validate(vocab));
    EXPECT_EQ(valid, 1);
}

TEST_F(FileValidatorTest, EmptyTextFieldsAreSound) {
    // Empty texts as the file layer writes them: a tag 0 and a length of 0, anywhere in the record.
    using vdftest::number_field;
    using vdftest::text_field;
    // Puts the empty text last, in the middle, several times in a row, and behind a text of 300
    // letters. A page holds 244 data bytes, so the fourth record runs on to a second page and its
    // empty field is read there.
    const std::vector<std::vector<vdftest::Field>> records = {
        {text_field("K0000001"), text_field("")},
        {text_field("K0000002"), text_field(""), number_field("5"), text_field("tail")},
        {text_field("K0000003"), text_field(""), text_field(""), text_field("")},
        {text_field("K0000004"), number_field("1"), text_field(std::string(300, 'x')), text_field("")},
    };
    const std::string file = path("empty.vdf");
    vdftest::create_file(temp_, "empty.vdf", kTypedDescription);
    {
        vdftest::Handle h;
        ASSERT_EQ(h.open(file), 0);
        for (const auto& fields : records)
            ASSERT_EQ(h.insert(vdftest::typed_record(fields)), 0);
    }
    // Checks the file by the test support's own means first. If this fails, the fixture is at
    // fault and the validator's lines below say nothing about the validator.
    vdftest::expect_sound_file(file);
    int valid = 0;
    EXPECT_EQ(Validate(file, &valid), kHealthy) << Joined(Validate(file));
    EXPECT_EQ(valid, 1);
}

} // namespace

namespace {

// Chooses the file a mutation starts from. Both typed kinds are built with 300 and differ in the
// last argument, 150 or 600; cases that need a record on more than one page take TYPED_LONG. EMPTY
// is a typed file built with 0 records, and VOCAB is the one kind that fills the VocabAddresses.
enum Fixture { TYPED_SHORT, TYPED_LONG, VOCAB, EMPTY };

// A check line as the validator writes it.
std::string line(int number, std::initializer_list<long long> values = {}) {
    // For example line(1, {64, 92}) gives "Error 1  P1: 64  P2: 92", and line(18) gives "Error 18"
    // alone. Two spaces stand before each P. The values are long long, so a case can ask for a
    // negative number where the validator prints a DWORD as signed.
    std::string text = "Error " + std::to_string(number);
    int i = 0;
    for (long long v : values)
        text += "  P" + std::to_string(++i) + ": " + std::to_string(v);
    return text;
}

// The page at the left end of an index's leaf level.
DWORD leftmost_leaf(const std::string& path, const FileLayout& layout) {
    // Goes down from the root: a level word other than 0 means an inner page, whose first entry
    // begins with the number of its leftmost child. Call it before the index is patched, because
    // the loop has no other end than a page of level 0.
    DWORD page = layout.Root();
    while (file_word(path, layout.PageOffset(page) + VDF_P_LEVEL) != 0)
        page = file_word(path, layout.PageOffset(page) + VDF_INDEX_PAGE_HEADER);
    return page;
}

// The largest page number the file holds.
DWORD last_page(const std::string& path, const FileLayout& layout) {
    const uint64_t units = read_file(path).size() / layout.U();
    // Starts from an upper bound: no more pages than the file has units, and no more than the
    // bitmaps have bits. A bitmap unit of 256 bytes has 256 * 8 = 2048 bits, one for a page.
    DWORD page =
        DWORD(std::min<uint64_t>(units, uint64_t(layout.header.at(VDF_H_BITMAP_COUNT)) * layout.U() * 8));
    // A page's unit can lie behind the end of the file although its number is below the unit
    // count, so the bound is lowered until the unit is inside. The test for 0 comes first and
    // keeps the unsigned number from wrapping.
    while (page > 0 && vdf_unit_of_page(page, layout.header.pagesPerBitmap()) >= units)
        --page;
    return page;
}

// The address of the typed record whose key field is `key`.
DWORD typed_address(const FileLayout& layout, const std::string& key) {
    // Compares from the second byte of the stored key and over the length of `key`, so a longer
    // key with the same beginning matches too and the first one in leaf order wins. The stored key
    // must have at least key.size() + 1 bytes. The result is 0 when none matches.
    for (const VdfCheckEntry& e : layout.report.leaves[0])
        if (std::string(e.key.begin() + 1, e.key.begin() + 1 + long(key.size())) == key) return e.address;
    return 0;
}

// A record's second page: a data page whose back link names the record's first page.
bool second_page(const std::string& path, const FileLayout& layout, DWORD* first, DWORD* second) {
    // A third page of a record is passed over, because its back link names the second page and not
    // role.record. Without a record of two pages the result is false and both outputs keep their
    // values, so callers start them at 0 and check the result.
    for (const auto& [page, role] : layout.report.roles)
        if (role.kind == VdfPageRole::DATA && role.record != page &&
            file_word(path, layout.PageOffset(page) + VDF_P_PREV) == role.record) {
            *first = role.record;
            *second = page;
            return true;
        }
    return false;
}

// The first page number whose bit in bitmap group 0 is clear or set.
DWORD page_with_bit(const std::string& path, const FileLayout& layout, bool set) {
    // Bits are counted from the lowest of the first byte, and page 1 has bit 0. Page 10 has bit 9,
    // which is byte 1, bit 1. The result is 0, which is no page number, when group 0 has no bit of
    // the wanted kind.
    const uint64_t bitmap = vdf_unit_of_bitmap(0, layout.header.pagesPerBitmap()) * layout.U();
    const std::vector<BYTE> bits = read_bytes(path, bitmap, layout.U());
    for (DWORD p = 1; p <= layout.U() * 8; ++p)
        if (bool((bits[(p - 1) / 8] >> ((p - 1) % 8)) & 1) == set) return p;
    return 0;
}

// Turns a free page into a used one or the reverse, with the same count as page_with_bit: page 10
// is byte 1 and mask 2. The byte is read, changed and written back, so the seven other pages in it
// keep their state. The page must belong to bitmap group 0.
void flip_bit(const std::string& path, const FileLayout& layout, DWORD page) {
    const uint64_t at = vdf_unit_of_bitmap(0, layout.header.pagesPerBitmap()) * layout.U() + (page - 1) / 8;
    std::vector<BYTE> byte = read_bytes(path, at, 1);
    byte[0] ^= BYTE(1u << ((page - 1) % 8));
    patch_bytes(path, at, byte);
}

using Lines = std::vector<std::string>;
using Damage = std::function<Lines(const std::string& path, const FileLayout&, const VocabAddresses&)>;

// One damage with its outcome. The function changes the file it is given and returns the expected
// lines, so page numbers that depend on how the fixture was laid out are looked up and not written
// into the table. `name` also becomes the file's name, which keeps the cases in files of their
// own.
struct Mutation {
    const char* name;
    Fixture fixture;
    Damage damage;
    int valid;
};

const std::string kFcsOk = "Validation of fcs OK";
const std::string kIndexesOk = "Validation of indexes OK";
const std::string kDataOk = "Validation of data OK";

// The expected lines also fix how far a validation goes. A fatal error in the control unit ends it
// at once, while a plain error there lets the later steps run. An error in the indexes or the data
// ends it after that step, so no headline for the bitmaps follows.
const Mutation kMutations[] = {
    {"unit size 64", TYPED_SHORT,
     [](const std::string& p, const FileLayout&, const VocabAddresses&) {
         patch_word(p, 0, 64);
         return Lines{"Fatal Error.  Validation of fcs not OK", line(1, {64, 92})};
     },
     0},
    {"data bytes per page", TYPED_SHORT,
     [](const std::string& p, const FileLayout&, const VocabAddresses&) {
         // VDF_H_ constants count header words of four bytes, hence the factor 4. The file's own
         // value is 244, and one less is a plain error: the later steps still report OK, yet the
         // file as a whole is not valid.
         patch_word(p, 4 * VDF_H_DATA_BYTES, 243);
         return Lines{"Error.  Validation of fcs not OK", line(3, {243, 244}), kIndexesOk, kDataOk,
                      "Validation of bitmaps OK"};
     },
     0},
    {"records without an index", VOCAB,
     [](const std::string& p, const FileLayout&, const VocabAddresses&) {
         patch_word(p, 4 * VDF_H_INDEX_COUNT, 0);
         return Lines{"Fatal Error.  Validation of fcs not OK", line(18)};
     },
     0},
    {"an index page reached twice", TYPED_LONG,
     [](const std::string& p, const FileLayout& l, const VocabAddresses&) {
         const uint64_t root = l.PageOffset(l.Root()) + VDF_INDEX_PAGE_HEADER;
         const DWORD E = l.header.desc(0, VDF_D_ENTRY_LENGTH);
         const DWORD child = file_word(p, root);
         // Overwrites the child number in the root's second entry with that of the first; E is the
         // length of one entry. The walk then comes to the first child again and reports it by its
         // page number. The root has to be an inner page with two entries or more.
         patch_word(p, root + E, child);
         return Lines{kFcsOk, "Error.  Validation of indexes not OK", line(402, {child})};
     },
     0},
    {"equal neighbour keys", TYPED_LONG,
     [](const std::string& p, const FileLayout& l, const VocabAddresses&) {
         const DWORD leaf = leftmost_leaf(p, l);
         const DWORD E = l.header.desc(0, VDF_D_ENTRY_LENGTH);
         const uint64_t entries = l.PageOffset(leaf) + VDF_INDEX_PAGE_HEADER;
         // Copies the key of the first entry over that of the second. The first four bytes of an
         // entry are not part of the key and stay as they were, so E - 4 bytes are copied from
         // offset 4.
         patch_bytes(p, entries + E + 4, read_bytes(p, entries + 4, E - 4));
         return Lines{kFcsOk, "Error.  Validation of indexes not OK", line(110, {1, 0, leaf})};
     },
     0},
    {"an index page beyond the file", TYPED_LONG,
     [](const std::string& p, const FileLayout& l, const VocabAddresses&) {
         patch_word(p, l.PageOffset(l.Root()) + VDF_INDEX_PAGE_HEADER, 0xFFFFFF);
         return Lines{kFcsOk, "Error.  Validation of indexes not OK",
                      line(404, {0xFFFFFF, last_page(p, l), l.Root()})};
     },
     0},
    {"a broken back link", TYPED_LONG,
     [](const std::string& p, const FileLayout& l, const VocabAddresses&) {
         DWORD first = 0, second = 0;
         EXPECT_TRUE(second_page(p, l, &first, &second));
         // Clears the link from the second page back to the first, and leaves the forward link
         // whole, so the walk still arrives at the page and can compare. P1 is the record's first
         // page, P2 the 0 now found and P3 the second page.
         patch_word(p, l.PageOffset(second) + VDF_P_PREV, 0);
         return Lines{kFcsOk, kIndexesOk, "Error.  Validation of datachain not OK",
                      line(207, {first, 0, second})};
     },
     0},
    {"a typed record one byte short", TYPED_SHORT,
     [](const std::string& p, const FileLayout& l, const VocabAddresses&) {
         const DWORD A = typed_address(l, "abcde");
         // Pins the record's length. If the fixture changes, this line fails first and explains
         // why 18 is no longer one byte short and why the values 1 and 8 below no longer fit.
         EXPECT_EQ(file_word(p, l.PageOffset(A) + VDF_P_REMAINING), 19u);
         patch_word(p, l.PageOffset(A) + VDF_P_REMAINING, 18);
         return Lines{kFcsOk, kIndexesOk, "Error.  Validation of dataunits not OK", line(503, {A, 1, 8, 18})};
     },
     0},
    {"a stray used page", TYPED_SHORT,
     [](const std::string& p, const FileLayout& l, const VocabAddresses&) {
         const DWORD page = page_with_bit(p, l, false);
         flip_bit(p, l, page);
         // Check 401 is for a page marked used that no walk reached; 403 in the next case is the
         // reverse. Both give the zero-based page and its byte and bit: for page 10 that is P1 9,
         // P3 1 and P4 1.
         return Lines{kFcsOk, kIndexesOk, kDataOk, "Error.  Validation of bitmaps not OK",
                      line(401, {page - 1, 0, (page - 1) / 8, (page - 1) % 8})};
     },
     0},
    {"a reached page marked free", TYPED_SHORT,
     [](const std::string& p, const FileLayout& l, const VocabAddresses&) {
         const DWORD page = page_with_bit(p, l, true);
         flip_bit(p, l, page);
         return Lines{kFcsOk, kIndexesOk, kDataOk, "Error.  Validation of bitmaps not OK",
                      line(403, {page - 1, 0, (page - 1) / 8, (page - 1) % 8})};
     },
     0},
    {"an event verb of another element", VOCAB,
     [](const std::string& p, const FileLayout& l, const VocabAddresses& a) {
         // The words of the event verb's name are patched in place: the element stands 8 bytes
         // into the record and the form 4 bytes, which the next case changes. The form still binds
         // this verb to element 3, so the name and the binding disagree.
         patch_word(p, l.PageOffset(a.clickVerb) + VDF_DATA_PAGE_HEADER + 8, 2);
         return Lines{kFcsOk, kIndexesOk, "Error.  Validation of dataunits not OK",
                      line(613, {a.form, 3, 2, 2})};
     },
     0},
    {"an initialisation verb of another form", VOCAB,
     [](const std::string& p, const FileLayout& l, const VocabAddresses& a) {
         patch_word(p, l.PageOffset(a.initVerb) + VDF_DATA_PAGE_HEADER + 4, 77);
         return Lines{kFcsOk, kIndexesOk, "Error.  Validation of dataunits not OK", line(601, {a.form, 77})};
     },
     0},
    {"a verb naming no record", VOCAB,
     [](const std::string& p, const FileLayout& l, const VocabAddresses& a) {
         patch_word(p, l.PageOffset(a.verb) + VDF_DATA_PAGE_HEADER + VERB_RECORD_FIXED + 4, a.noun + 1000);
         return Lines{kFcsOk, kIndexesOk, "Error.  Validation of dataunits not OK",
                      line(504, {a.verb, 0, a.noun + 1000})};
     },
     0},
    {"a name with bytes after its end", VOCAB,
     [](const std::string& p, const FileLayout& l, const VocabAddresses& a) {
         // Names begin 4 bytes into the record. The stray byte goes 20 bytes into the name, behind
         // its end, and P2 gives that same offset.
         patch_bytes(p, l.PageOffset(a.noun) + VDF_DATA_PAGE_HEADER + 4 + 20, {'x'});
         return Lines{kFcsOk, kIndexesOk, "Error.  Validation of dataunits not OK", line(505, {a.noun, 20})};
     },
     0},
    {"an empty file", EMPTY,
     [](const std::string&, const FileLayout&, const VocabAddresses&) {
         // Nothing is patched. Without records the validation ends after the control unit with a
         // line of its own instead of the three other headlines, and the file counts as valid.
         return Lines{kFcsOk, "Record count zero"};
     },
     1},
    {"an empty file with a hint byte", EMPTY,
     [](const std::string& p, const FileLayout&, const VocabAddresses&) {
         patch_word(p, 4 * VDF_H_HINT_BYTE, 5);
         return Lines{"Error.  Validation of fcs not OK", line(6, {5}), "Record count zero"};
     },
     0},
};

TEST_F(FileValidatorTest, EachDamageGivesItsCheckLinesAndHeadline) {
    for (const Mutation& m : kMutations) {
        SCOPED_TRACE(m.name);
        const std::string file = path(std::string(m.name) + ".vdf");
        VocabAddresses addresses;
        if (m.fixture == VOCAB) {
            addresses = make_vocab_file(file);
        } else {
            make_typed_file(file, m.fixture == EMPTY ? 0 : 300, m.fixture == TYPED_LONG ? 600 : 150);
        }
        // Read from the whole file, before the damage. The damages and the page numbers in the
        // expected lines depend on it.
        const FileLayout layout(file);
        const Lines expected = m.damage(file, layout, addresses);
        // A start value that is neither verdict, so a result that was never stored cannot pass for
        // one.
        int valid = -1;
        const Lines lines = Validate(file, &valid);
        EXPECT_EQ(lines, expected) << Joined(lines);
        EXPECT_EQ(valid, m.valid);
    }
}

} // namespace

namespace {

// Damage that sends a walk round in circles or out of the file: every validation ends, NOT OK.
const Mutation kEndless[] = {
    {"a record count of 2^31", TYPED_LONG,
     [](const std::string& p, const FileLayout&, const VocabAddresses&) {
         patch_word(p, 4 * VDF_H_RECORD_COUNT, 0x80000000);
         // Check lines print a DWORD as a signed number, so 0x80000000 appears as -2147483648. The
         // 301 is the number of records the file really has.
         return Lines{line(211, {-2147483648LL, 301, 0})};
     },
     0},
    {"a leaf that is its own next leaf", TYPED_LONG,
     [](const std::string& p, const FileLayout& l, const VocabAddresses&) {
         const DWORD leaf = leftmost_leaf(p, l);
         patch_word(p, l.PageOffset(leaf) + VDF_P_NEXT, leaf);
         return Lines{line(402, {leaf})};
     },
     0},
    {"an index page that points back to the root", TYPED_LONG,
     [](const std::string& p, const FileLayout& l, const VocabAddresses&) {
         const DWORD child = file_word(p, l.PageOffset(l.Root()) + VDF_INDEX_PAGE_HEADER);
         patch_word(p, l.PageOffset(child) + VDF_INDEX_PAGE_HEADER, l.Root());
         return Lines{line(402, {l.Root()})};
     },
     0},
    {"a data chain that returns to its first page", TYPED_LONG,
     [](const std::string& p, const FileLayout& l, const VocabAddresses&) {
         DWORD first = 0, second = 0;
         EXPECT_TRUE(second_page(p, l, &first, &second));
         // A record long enough for the loop to go round: only the loop's end stops the walk.
         patch_word(p, l.PageOffset(first) + VDF_P_REMAINING, 100000);
         patch_word(p, l.PageOffset(second) + VDF_P_NEXT, first);
         // More than the 244 bytes one page holds, so the second page cannot pass as the record's
         // last and its next link, which now leads back to the first page, matters.
         patch_word(p, l.PageOffset(second) + VDF_P_REMAINING, 300);
         return Lines{line(402, {first})};
     },
     0},
    {"a leaf link past the end of the file", TYPED_LONG,
     [](const std::string& p, const FileLayout& l, const VocabAddresses&) {
         const DWORD leaf = leftmost_leaf(p, l);
         patch_word(p, l.PageOffset(leaf) + VDF_P_NEXT, 0x7FFFFFFF);
         return Lines{line(404, {0x7FFFFFFF, last_page(p, l), leaf})};
     },
     0},
};

// A broken walk can bring further lines with it, so the wanted line is searched for and the rest
// is not compared. Neither `fixture` nor `valid` of a case is read here: the file is always the
// long typed one and the verdict always 0, and a new case in kEndless has to fit that.
TEST_F(FileValidatorTest, WalksEndOnLoopsAndPagesPastTheEnd) {
    for (const Mutation& m : kEndless) {
        SCOPED_TRACE(m.name);
        const std::string file = path("endless.vdf");
        make_typed_file(file, 300, 600);
        const FileLayout layout(file);
        const Lines expected = m.damage(file, layout, VocabAddresses());
        int valid = -1;
        const Lines lines = Validate(file, &valid);
        EXPECT_EQ(valid, 0);
        for (const std::string& wanted : expected)
            EXPECT_NE(std::find(lines.begin(), lines.end(), wanted), lines.end()) << wanted << "\n"
                                                                                  << Joined(lines);
        std::remove(file.c_str());
    }
}

TEST_F(FileValidatorTest, StepsRunSinglyInValidatesOrder) {
    const std::string file = path("typed.vdf");
    make_typed_file(file, 300, 600);
    CFileValidator validator;
    ASSERT_EQ(validator.Open(file), 0);
    EXPECT_EQ(validator.GetRecordCount(), 301u);
    EXPECT_EQ(validator.GetUnitSize(), 256u);
    EXPECT_EQ(validator.GetIndexCount(), 1u);
    EXPECT_EQ(validator.GetSegmentCount(), 1u);
    EXPECT_EQ(validator.IsDataFile(), 1);
    EXPECT_EQ(validator.IsVariableLength(), 1);
    // The order matters: the walks mark the pages they reach, and CompareBitmaps sets those marks
    // against the bitmaps, so it comes last.
    EXPECT_EQ(validator.CheckControlUnit(), 0);
    EXPECT_EQ(validator.CheckIndexes(), 0);
    EXPECT_EQ(validator.CheckDataChain(), 0);
    EXPECT_EQ(validator.CheckDataUnits(), 0);
    EXPECT_EQ(validator.CompareBitmaps(), 0);
    // A second walk of the same open file finds every page marked already.
    EXPECT_GT(validator.CheckIndexes(), 0);
    EXPECT_EQ(validator.Close(), 0);
    EXPECT_EQ(validator.GetRecordCount(), 0u);

    CFileValidator closed;
    EXPECT_EQ(closed.Validate(), 1);
    EXPECT_EQ(closed.GetResultLine(0), "File not open");
    EXPECT_EQ(closed.IsValid(), 0);
    // Open gives 0 for success, 8 for a file that does not exist and 16 for one that is not a
    // record file. The batch dialog shows the 16 in its line for such a file.
    EXPECT_EQ(closed.Open(path("missing.vdf")), 8);
    TempDir other;
    other.write("text.vdf", "not a record file at all");
    EXPECT_EQ(closed.Open(other / "text.vdf"), 16);
    EXPECT_EQ(CFileValidator::FileExists(file), 1);
    EXPECT_EQ(CFileValidator::FileExists(path("missing.vdf")), 0);
}

TEST_F(FileValidatorTest, CountNounsCountsTheFieldsOfTheFirstRecordAcrossPages) {
    const std::string file = path("nouns.vdf");
    TempDir dir;
    vdftest::create_file(dir, "n.vdf", kTypedDescription);
    std::rename((dir / "n.vdf").c_str(), file.c_str());
    {
        vdftest::Handle h;
        ASSERT_EQ(h.open(file), 0);
        std::vector<vdftest::Field> fields = {vdftest::text_field("AAAAAAAA")};
        for (int i = 0; i < 40; ++i)
            fields.push_back(vdftest::text_field(std::string(9, char('a' + i % 26)))); // 12 bytes a field
        // The 40 texts take 40 * 12 = 480 bytes and the key text of 8 letters 11 more, 491 in all.
        // That is above 2 * 244 = 488, so the fields go on to a third page.
        ASSERT_GT(vdftest::typed_record(fields).size(), 2 * 244u);
        ASSERT_EQ(h.insert(vdftest::typed_record(fields)), 0);
        ASSERT_EQ(h.insert(vdftest::typed_record({vdftest::text_field("BBBBBBBB")})), 0);
    }
    CFileValidator validator;
    ASSERT_EQ(validator.Open(file), 0);
    // The key and the 40 texts make 41. The second record would raise the number if the count did
    // not stop at the end of the first.
    EXPECT_EQ(validator.CountNouns(), 41u);
    EXPECT_TRUE(validator.m_resultLines.empty());
}

// A station that ended without closing the file left its number in the owner byte.
TEST_F(FileValidatorTest, OpenClearsALeftOverOwnerStationOnlyWhenTheHeaderLockIsFree) {
    const std::string file = path("owned.vdf");
    make_typed_file(file, 20, 100);
    patch_bytes(file, 7, {9});

    // Another descriptor holds the header lock: the byte stays and the validation says so.
    const int holder = _open(file.c_str(), _O_RDWR | _O_BINARY, 0);
    ASSERT_GE(holder, 0);
    // The lock starts at the descriptor's position, which is 0 just after the open, and covers the
    // 256 bytes of the header unit. The seek before the unlock makes sure that the same range is
    // released.
    ASSERT_EQ(_locking(holder, _LK_NBLCK, 256), 0);
    {
        CFileValidator validator;
        // A header lock held elsewhere does not make the open fail. The note about the station is
        // kept for the result lines, where it comes before the first headline.
        ASSERT_EQ(validator.Open(file), 0);
        validator.Validate();
        EXPECT_EQ(validator.GetResultLine(0), "Owner station 9 not removed: the file is in use");
        EXPECT_EQ(validator.GetResultLine(1), kFcsOk);
    }
    EXPECT_EQ(read_bytes(file, 7, 1)[0], 9);
    _lseek(holder, 0, SEEK_SET);
    _locking(holder, _LK_UNLCK, 256);
    _close(holder);

    // Free: cleared by the open, and the validation is the healthy one.
    CFileValidator validator;
    ASSERT_EQ(validator.Open(file), 0);
    // Looked at before Validate, which shows that the open itself clears the byte. The healthy
    // lines that follow hold no note about a station.
    EXPECT_EQ(read_bytes(file, 7, 1)[0], 0);
    validator.Validate();
    EXPECT_EQ(validator.m_resultLines, kHealthy);
}

TEST_F(FileValidatorTest, AFileThatCannotBeWrittenIsValidatedReadOnly) {
    // File permissions do not stop the super-user from writing, so the open would not meet a
    // read-only file and the expected note would not come.
    if (geteuid() == 0) GTEST_SKIP() << "the super-user writes every file";
    const std::string file = path("readonly.vdf");
    make_typed_file(file, 20, 100);
    patch_bytes(file, 7, {4});
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    CFileValidator validator;
    ASSERT_EQ(validator.Open(file), 0);
    validator.Validate();
    EXPECT_EQ(validator.GetResultLine(0), "Owner station 4 not removed: the file cannot be written");
    EXPECT_EQ(validator.GetResultLine(1), kFcsOk);
    EXPECT_EQ(read_bytes(file, 7, 1)[0], 4);
}

TEST(ValidationChecks, TheLineShowsTheFirstValuesAsSignedNumbers) {
    const DWORD values[5] = {64, 92, 0xFFFFFFFF, 4, 5};
    EXPECT_EQ(format_check_line(CHECK_FAILS_ALWAYS, 2, 1, values), "Error 1  P1: 64  P2: 92");
    EXPECT_EQ(format_check_line(CHECK_FAILS_ALWAYS, 0, 36, values), "Error 36");
    EXPECT_EQ(format_check_line(CHECK_FAILS_ALWAYS, 5, 205, values),
              "Error 205  P1: 64  P2: 92  P3: -1  P4: 4  P5: 5");
    struct Case {
        int kind;
        DWORD p1, p2;
        bool fails;
    };
    // Each kind is tried on both sides of its limit, with equal values where they decide: ABOVE
    // lets 2, 2 pass and NOT_ABOVE does not. The last case shows that values are compared unsigned
    // although they are printed signed: 0xFFFFFFFF is not below 1, while -1 would be.
    const Case cases[] = {{CHECK_FAILS_UNEQUAL, 1, 2, true},        {CHECK_FAILS_UNEQUAL, 2, 2, false},
                          {CHECK_FAILS_NOT_BELOW, 2, 2, true},      {CHECK_FAILS_NOT_BELOW, 1, 2, false},
                          {CHECK_FAILS_NOT_ABOVE, 2, 2, true},      {CHECK_FAILS_NOT_ABOVE, 3, 2, false},
                          {CHECK_FAILS_ABOVE, 3, 2, true},          {CHECK_FAILS_ABOVE, 2, 2, false},
                          {CHECK_FAILS_BELOW, 1, 2, true},          {CHECK_FAILS_BELOW, 2, 2, false},
                          {CHECK_FAILS_EQUAL, 2, 2, true},          {CHECK_FAILS_EQUAL, 1, 2, false},
                          {CHECK_FAILS_BELOW, 0xFFFFFFFF, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const DWORD v[5] = {c.p1, c.p2, 0, 0, 0};
        // An empty text means that the check passed, so the line is both the verdict and the
        // message.
        EXPECT_EQ(format_check_line(c.kind, 2, 9, v).empty(), !c.fails);
    }
    for (int number : {9, 34, 609})
        EXPECT_EQ(find_validation_check(number), nullptr);
    EXPECT_TRUE(find_validation_check(18)->fatal);
}

} // namespace
