// The description writers and what the record engine makes of their texts: the text of a user file item
// by its mock flag and keys (and the warnings when there is none), the text of a file defined field by
// field with its page size, and the reader's refusals of texts a writer must never give.
#include <string>
#include <vector>

#include "core/records/vdf_format.h"
#include "files/definitions/des_text.h"
#include "files/definitions/record_file_creation.h"
#include "tests/files/definitions/file_item_fixture.h"

namespace {

// Every line gets its CR LF, the last one too, so a text can be compared byte for byte with a
// writer's and more lines can be put before or after it.
std::string lines(std::initializer_list<const char*> list) {
    std::string text;
    for (const char* line : list)
        text += std::string(line) + "\r\n";
    return text;
}

// Joins the two sides under test: texts the writers return go back through the engine's own header
// reader, so an expected text is also shown to be one that the engine accepts.
class DesTextTest : public FileItemTest {
protected:
    // The header the engine reads from `text`, in a block of `blockSize` bytes: its status, and the unit
    // size and index count it filled.
    struct Read {
        int status;
        DWORD unitSize;
        DWORD indexes;
    };
    // Each call overwrites the same t.des in the test's folder. The block starts out zeroed and
    // must reach past the eleventh header word, since both words are read whatever the status;
    // they mean something only when the status is 0.
    Read ReadText(const std::string& text, DWORD blockSize = DES_HEADER_BLOCK_SIZE) {
        temp_.write("t.des", text);
        std::vector<BYTE> block(blockSize);
        const int status = read_des_header(dir_ + "/t.des", &block);
        // The header's words follow the prefix, 4 bytes each: word 0 is the unit size, word 10 the
        // index count.
        return {status, read_le32(&block[VDF_PREFIX_SIZE]), read_le32(&block[VDF_PREFIX_SIZE + 4 * 10])};
    }
};

TEST_F(DesTextTest, AFileItemIsDescribedByItsMockFlagAndKeys) {
    struct Case {
        const char* what;
        FileLayout layout;
        std::string text; // "" when a warning is expected instead
        LONG warning;
    };
    // Mock flags 1 and 2 take exactly one key, at position 4. Flags 16 and 48 take one position=0
    // segment per key, in the order of the keys, so 48 (16 + 32) passes although 32 alone is
    // refused.
    const Case cases[] = {
        {"mock 16, keys 10, 8, 4: three field-mode segments",
         {16, 1024, {10, 8, 4}, "CUST"},
         lines({"page=1024", "key=3", "position=0", "length=10", "segment=n", "position=0", "length=8",
                "segment=n", "position=0", "length=4", "segment=n"}),
         0},
        {"mock 1, one key of 8: the first field's data",
         {1, 256, {8}, "ONE"},
         lines({"page=256", "key=1", "position=4", "length=8", "segment=n"}),
         0},
        {"mock 2 as mock 1",
         {2, 512, {12}, "TWO"},
         lines({"page=512", "key=1", "position=4", "length=12", "segment=n"}),
         0},
        {"mock 48 still has field keys",
         {48, 256, {6}, "ODD"},
         lines({"page=256", "key=1", "position=0", "length=6", "segment=n"}),
         0},
        {"mock 1 with two keys", {1, 256, {8, 8}, "X"}, "", DES_BAD_KEYS_MESSAGE},
        {"mock 16 without keys", {16, 256, {}, "X"}, "", DES_BAD_KEYS_MESSAGE},
        {"mock 0 has no description", {0, 256, {8}, "X"}, "", DES_NO_DESCRIPTION_MESSAGE},
        {"mock 32 has no description", {32, 256, {8}, "X"}, "", DES_NO_DESCRIPTION_MESSAGE},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A name of its own for each case, as all the items go into the same vocab.
        const std::string name = "FILE" + std::to_string(n++);
        MakeFileItem(name, c.layout);
        // A marker that no layout uses: it shows that a refused item leaves the caller's short
        // name untouched.
        std::string shortName = "unset";
        EXPECT_EQ(BuildDesTextForItem(vocab(), OemText(name), &shortName), c.text);
        if (c.warning) {
            EXPECT_EQ(TakeBoxTexts(), std::vector<std::string>{Text(c.warning)});
            EXPECT_EQ(shortName, "unset");
        } else {
            EXPECT_EQ(TakeBoxTexts(), std::vector<std::string>{});
            EXPECT_EQ(shortName, c.layout.shortName);
            // The index count read back must equal the number of keys: three for 10, 8, 4.
            const Read read = ReadText(c.text);
            EXPECT_EQ(read.status, 0);
            EXPECT_EQ(read.indexes, c.layout.keys.size());
        }
    }
}

TEST_F(DesTextTest, OnlyUserFilesOfTheVocabAreDescribed) {
    CItemCreator().CreateUserVerb(vocab(), "A VERB");
    EXPECT_EQ(BuildDesTextForItem(vocab(), OemText("NO SUCH FILE"), nullptr), "");
    EXPECT_EQ(BuildDesTextForItem(vocab(), OemText("A VERB"), nullptr), "");
    // One box for each refused call, in the order of the calls.
    EXPECT_EQ(TakeBoxTexts(),
              (std::vector<std::string>{Text(DES_ITEM_MISSING_MESSAGE), Text(DES_NOT_A_FILE_MESSAGE)}));
}

TEST_F(DesTextTest, ADefinedFileIsDescribedFieldByField) {
    struct Case {
        const char* what;
        std::vector<DWORD> lengths;
        DWORD end;
        DWORD pageSize;
        bool accepted;
    };
    // One number field of 5 and nineteen index fields of 30.
    std::vector<DWORD> twenty(20, 30);
    twenty[0] = 5;
    // The first field's data starts at 4 and each further field's data 3 bytes after the one
    // before it ends: for 5, 30, 30 that is 4 to 9, 12 to 42 and 45 to 75, so the end is 75. An
    // end below 64 gives pages of 256. The page size follows the end and not the number of
    // indexes, so five fields of 1 end at 21, get 256 and are refused by the reader.
    const Case cases[] = {
        {"number field 5, two index fields 30", {5, 30, 30}, 75, 1024, true},
        {"one index field more than the number", {5, 30}, 42, 256, true},
        {"number field 59 ends below 64", {59}, 63, 256, true},
        {"number field 60 reaches 64", {60}, 64, 1024, true},
        {"twenty index fields", twenty, 636, 2048, true},
        {"five fields of 1 do not fit their page", {1, 1, 1, 1, 1}, 21, 256, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DefinitionDescription d = definition_des_text(c.lengths);
        EXPECT_EQ(d.end, c.end);
        EXPECT_EQ(d.pageSize, c.pageSize);
        const Read read = ReadText(d.text);
        EXPECT_EQ(read.status == 0, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(read.unitSize, c.pageSize);
            EXPECT_EQ(read.indexes, c.lengths.size());
        }
    }
    // key= counts indexes, not segments: index 0 is the number field alone, and each later one is
    // its own field with segment=y, meaning that another segment follows, then the number field
    // again.
    EXPECT_EQ(definition_des_text({5, 30, 30}).text,
              lines({"page=1024", "key=3", "position=4", "length=5", "segment=n", "position=12", "length=30",
                     "segment=y", "position=4", "length=5", "segment=n", "position=45", "length=30",
                     "segment=y", "position=4", "length=5", "segment=n"}));
}

TEST_F(DesTextTest, TheReaderTakesWhatTheWritersRelyOnAndRefusesTheRest) {
    // Has no page= line, so that each case can put its own opening lines before it.
    const std::string oneKey = lines({"key=1", "position=0", "length=8", "segment=n"});
    struct Case {
        const char* what;
        std::string text;
        DWORD blockSize;
        int status;
        DWORD unitSize;
    };
    // The order of lines matters: nouns= after page= is refused, and so is a second page=. The
    // remark case relies on the latter: were " page=2048" read as a setting, page=256 would be the
    // second one. In the text that ends too early, key=2 promises two keys and only one follows.
    const Case cases[] = {
        {"a keyword in capitals", "PAGE=512\r\n" + oneKey, DES_HEADER_BLOCK_SIZE, 0, 512},
        {"a line that starts with a blank is a remark", " page=2048\r\npage=256\r\n" + oneKey,
         DES_HEADER_BLOCK_SIZE, 0, 256},
        {"a page size is rounded up to a multiple of 4", "page=257\r\n" + oneKey, DES_HEADER_BLOCK_SIZE, 0,
         260},
        {"segment=y in a field-mode text",
         lines({"page=256", "key=1", "position=0", "length=8", "segment=y"}), DES_HEADER_BLOCK_SIZE, 16, 0},
        {"field mode after nouns=n", "nouns=n\r\npage=256\r\n" + oneKey, DES_HEADER_BLOCK_SIZE, 16, 0},
        {"a second page= line", "page=256\r\npage=512\r\n" + oneKey, DES_HEADER_BLOCK_SIZE, 16, 0},
        {"nouns= after page=", "page=256\r\nnouns=y\r\n" + oneKey, DES_HEADER_BLOCK_SIZE, 16, 0},
        {"a text that ends inside a key", lines({"page=256", "key=2", "position=0", "length=8", "segment=n"}),
         DES_HEADER_BLOCK_SIZE, 16, 0},
        {"a page size of 0", "page=0\r\n" + oneKey, DES_HEADER_BLOCK_SIZE, 16, 0},
        {"a page size beyond the header block", "page=8192\r\n" + oneKey, DES_HEADER_BLOCK_SIZE, 16, 0},
        {"the largest page size the block holds", "page=8172\r\n" + oneKey, DES_HEADER_BLOCK_SIZE, 0, 8172},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = ReadText(c.text, c.blockSize);
        EXPECT_EQ(read.status, c.status);
        // Refused texts carry a unit size of 0 in the table as a filler, which is not compared.
        if (c.status == 0) {
            EXPECT_EQ(read.unitSize, c.unitSize);
        }
    }
}

} // namespace
