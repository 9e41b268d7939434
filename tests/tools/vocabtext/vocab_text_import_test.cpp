// The import of vocab texts: cutting a text into blocks, key lookup and line splitting, file and noun
// blocks, and what is shown and stored when blocks fail.
#include "forms/creator/item_creator.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"

namespace {

TEST(VocabTextWordsTest, KeyLookupTakesTheFirstLineOfTheKey) {
    const std::string block =
        "file=ORDERS\r\nSHORTNAME=ORD\r\nname of object 10=TEN\r\nname of object 1=A=B\r\n"
        "ShortName=no\r\nlast=";
    const struct {
        const char* key;
        const char* value;
        const char* remainder; // nullptr: the key is missing
    } cases[] = {
        {"file", "ORDERS",
         "SHORTNAME=ORD\r\nname of object 10=TEN\r\nname of object 1=A=B\r\nShortName=no\r\nlast="},
        {"shortname", "ORD",
         "file=ORDERS\r\nname of object 10=TEN\r\nname of object 1=A=B\r\nShortName=no\r\nlast="},
        {"name of object 1", "A=B",
         "file=ORDERS\r\nSHORTNAME=ORD\r\nname of object 10=TEN\r\nShortName=no\r\nlast="},
        {"last", "",
         "file=ORDERS\r\nSHORTNAME=ORD\r\nname of object 10=TEN\r\nname of object 1=A=B\r\nShortName=no\r\n"},
        {"pagesize", "", nullptr},
    };
    for (const auto& c : cases) {
        CVocabText text;
        text.m_remainder = "unchanged";
        EXPECT_EQ(text.GetParameter(block, c.key), c.value) << c.key;
        if (c.remainder) {
            EXPECT_EQ(text.m_remainder, c.remainder) << c.key;
        } else {
            EXPECT_EQ(text.m_remainder, "unchanged");
            EXPECT_EQ(text.m_result, "Parameter PAGESIZE= not found");
        }
    }
    CVocabText text;
    EXPECT_EQ(text.GetParameterOr(block, "pagesize", "256"), "256");
}

TEST(VocabTextWordsTest, LinesSplitIntoWordsUpToTheFirstEmptyLine) {
    const struct {
        std::string body;
        std::vector<std::string> words;
        std::vector<bool> first;
    } cases[] = {
        {"ADD\xFFX\xFF"
         "1\r\nRETURN\r\n",
         {"ADD", "X", "1", "RETURN"},
         {true, false, false, true}},
        {"COMMENT\xFF\r\n", {"COMMENT", ""}, {true, false}},
        {"\xFFX\xFFY\r\n", {"\xFFX\xFFY"}, {true}},
        {"A\xFF\xFF"
         "B\r\n",
         {"A", "\xFF"
               "B"},
         {true, false}},
        {"a b\xFF\"x y\r\n\r\nLATER\r\n", {"a b", "\"x y"}, {true, false}},
        {"A\r\nNO LINE END", {"A"}, {true}},
        {"\r\nA\r\n", {}, {}},
    };
    for (const auto& c : cases) {
        CVocabText text;
        EXPECT_TRUE(text.SplitLines(c.body));
        EXPECT_EQ(text.m_words, c.words) << c.body;
        EXPECT_EQ(text.m_firstWords, c.first) << c.body;
        EXPECT_EQ(text.m_result, "Lines OK");
    }
}

TEST_F(VocabTextTest, BlocksAreFoundWhereverTheirHeadsStand) {
    // Notes before and between blocks, a head after more than 10000 other characters, and a last
    // block without an empty line after it.
    const std::string text = "Exported items\r\n\r\n" + VerbBlock("FIRST", Line({"RETURN"})) + "notes\r\n" +
                             std::string(10050, '.') + "noun=COUNTER\r\n\r\n" + "verb=LAST\r\n" +
                             Line({"RETURN"});
    EXPECT_FALSE(Import(text)) << result_;
    EXPECT_EQ(KindOf("FIRST"), DWORD(ITEM_USER_VERB));
    EXPECT_EQ(KindOf("COUNTER"), DWORD(ITEM_USER_NOUN));
    EXPECT_EQ(StoredCode("LAST").size(), 1u);
    EXPECT_EQ(result_, "Verb creation OK");

    // A head inside a block belongs to the block: the next block is looked for after it.
    EXPECT_FALSE(Import(VerbBlock("OUTER", Line({"COMMENT", "noun=INSIDE"}) + Line({"RETURN"})) +
                        "noun=AFTER\r\n\r\n"))
        << result_;
    EXPECT_EQ(Find("INSIDE"), 0u);
    EXPECT_EQ(KindOf("OUTER"), DWORD(ITEM_USER_VERB));
    EXPECT_EQ(KindOf("AFTER"), DWORD(ITEM_USER_NOUN));

    // No head at all: nothing happens.
    EXPECT_FALSE(Import("just some text\r\nverb = not a head\r\n"));
    EXPECT_EQ(result_, "not OK");
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(VocabTextTest, EventVerbHeadIsNeverAVerbAndFailedFormBlocksEndTheImport) {
    const DWORD records = GetVocabRecordCount(vocab());
    // An event verb whose form is missing fails; a failed form block drops the rest of the text.
    EXPECT_TRUE(Import("eventverb=Initialization\r\nparent form=F\r\n" + Line({"RETURN"}) + "\r\n"));
    EXPECT_EQ(GetVocabRecordCount(vocab()), records);
    EXPECT_EQ(Find("Initialization"), 0u);
    EXPECT_TRUE(Import("form=\r\n\r\n" + VerbBlock("AFTER", Line({"RETURN"}))));
    EXPECT_EQ(Find("AFTER"), 0u);
    ASSERT_EQ(boxes_.boxes.size(), 2u);
    EXPECT_EQ(boxes_.boxes[0].style & BOX_ICON_MASK, BOX_ICON_ERROR);
}

TEST_F(VocabTextTest, FileBlockMakesTheFileAndItsNouns) {
    CItemCreator().CreateUserVerb(vocab(), "CUSTNO");
    const std::string text = "file=CUSTOMERS\r\nshortname=CUST\r\nbtrieve open mode=-1\r\npagesize=1024\r\n"
                             "mock flag=17\r\nnumber of indexes=2\r\nsignificant length of index 1=8\r\n"
                             "significant length of index 2=30\r\nCUSTNO\r\nNAME\r\nCITY\r\n\r\n";
    EXPECT_FALSE(Import(text)) << result_;
    EXPECT_EQ(result_, "File creation OK");
    // The noun name held by a verb becomes "!" + name, after a warning.
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text,
              "An item (not a noun) with the name CUSTNO already exists.  The name !CUSTNO "
              "will be created instead.");
    EXPECT_EQ(boxes_.boxes[0].style & BOX_ICON_MASK, BOX_ICON_WARNING);

    Item file(Read(Find("CUSTOMERS")));
    ASSERT_NE(file.item, nullptr);
    const FileItemPart& f = file->file;
    EXPECT_STREQ(f.shortName, "CUST");
    EXPECT_EQ(f.handle.fileNameCell.length, 4u);
    EXPECT_EQ(f.unitSize, 1024u);
    EXPECT_EQ(f.handle.fileMode, 17);
    EXPECT_EQ(f.handle.openMode, 0xFF);
    ASSERT_EQ(f.indexLengthCount, 2u);
    EXPECT_EQ(f.indexLengths[0], 8u);
    EXPECT_EQ(f.indexLengths[1], 30u);
    ASSERT_EQ(f.operandCount, 3u);
    const char* nouns[] = {"!CUSTNO", "NAME", "CITY"};
    for (DWORD i = 0; i < 3; ++i) {
        EXPECT_EQ(f.operands[i].kind, DWORD(ITEM_USER_NOUN | S)) << i;
        EXPECT_EQ(f.operands[i].operand, Find(nouns[i])) << i;
        EXPECT_EQ(KindOf(nouns[i]), DWORD(ITEM_USER_NOUN)) << i;
    }
    // The field count of the stored control block follows the nouns.
    EXPECT_EQ(f.handle.fieldCount, 3u + 1u);
}

TEST_F(VocabTextTest, FileBlockShortNamesAndDefaults) {
    const struct {
        const char* keys;
        const char* shortName;
        DWORD indexes;
    } cases[] = {
        // The file definition dialog's block: no index count, so no indexes.
        {"file=F1\r\nshortname=ORDERS\r\nmock flag=0\r\npagesize=512\r\nbtrieve open mode=0\r\n", "ORDERS",
         0},
        // A short name is kept as written, cut to sixteen characters.
        {"file=F2\r\nshortname=A=B\r\n", "A=B", 0},
        {"file=F3\r\nSHORTNAME=UPPER\r\n", "UPPER", 0},
        {"file=F4 LONG NAME\r\nshortname=my-file\r\nnumber of indexes=1\r\n", "my-file", 1},
        {"file=F5\r\nshortname=A NAME OF TWENTY CHARS\r\n", "A NAME OF TWENTY", 0},
        {"file=F6\r\nshortname=A..B\r\n", "A..B", 0},
        // An empty short name is no path: the file is made with it.
        {"file=F7\r\nshortname=\r\n", "", 0},
        // A key in mixed case is not found: the short name stays empty and the line is one more noun line.
        {"file=F8\r\nShortName=\r\n", "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Import(std::string(c.keys) + "FIELD1\r\nFIELD2\r\n\r\n")) << c.keys << result_;
        const std::string name = std::string(c.keys).substr(5, std::string(c.keys).find("\r\n") - 5);
        Item file(Read(Find(name)));
        ASSERT_NE(file.item, nullptr) << name;
        EXPECT_STREQ(file->file.shortName, c.shortName) << name;
        EXPECT_EQ(file->file.indexLengthCount, c.indexes) << name;
    }
}

TEST_F(VocabTextTest, FileBlocksThatFailOrExistStoreNothing) {
    CItemCreator().CreateUserVerb(vocab(), "TAKEN");
    const struct {
        const char* what;
        std::string block;
        int failed;
        const char* result;
    } cases[] = {
        {"one noun", "file=F\r\nNOUN1\r\n\r\n", 1, "A file must have at least two nouns.  Aborting"},
        {"index count out of range", "file=F\r\nnumber of indexes=5000\r\nNOUN1\r\nNOUN2\r\n\r\n", 1,
         "The number of indexes of the file F is out of range.  This file will not be created"},
        {"negative index count", "file=F\r\nnumber of indexes=-2\r\nNOUN1\r\nNOUN2\r\n\r\n", 1,
         "The number of indexes of the file F is out of range.  This file will not be created"},
        {"noun name too long", "file=F\r\nNOUN1\r\n" + std::string(32, 'N') + "\r\n\r\n", 1, nullptr},
        {"no name", "file=\r\nNOUN1\r\nNOUN2\r\n\r\n", 1,
         "A file must have a name.  This file will not be created"},
        {"name of another item", "file=TAKEN\r\nNOUN1\r\nNOUN2\r\n\r\n", 0,
         "The item TAKEN exists in the Vocab"},
        // A short name that is no plain file name of the data folder.
        {"short name climbs out", "file=F\r\nshortname=../../etc/passwd\r\nNOUN1\r\nNOUN2\r\n\r\n", 1,
         "The short name \"../../etc/passwd\" of the file F is no plain file name.  This file will not be "
         "created"},
        {"short name with a drive", "file=F\r\nshortname=C:\\TEMP\\X\r\nNOUN1\r\nNOUN2\r\n\r\n", 1, nullptr},
        {"short name with a colon", "file=F\r\nshortname=C:X\r\nNOUN1\r\nNOUN2\r\n\r\n", 1, nullptr},
        {"short name ..", "file=F\r\nshortname=..\r\nNOUN1\r\nNOUN2\r\n\r\n", 1, nullptr},
        {"short name with a zero byte", std::string("file=F\r\nshortname=A\0B\r\nNOUN1\r\nNOUN2\r\n\r\n", 39),
         1, nullptr},
    };
    for (const auto& c : cases) {
        boxes_.boxes.clear();
        const DWORD records = GetVocabRecordCount(vocab());
        EXPECT_EQ(Import(c.block), c.failed != 0) << c.what;
        if (c.result) {
            EXPECT_EQ(result_, c.result) << c.what;
        }
        EXPECT_EQ(GetVocabRecordCount(vocab()), records) << c.what;
        EXPECT_EQ(Find("NOUN1"), 0u) << c.what;
        EXPECT_EQ(boxes_.boxes.size(), size_t(c.failed)) << c.what;
    }
    EXPECT_EQ(KindOf("TAKEN"), DWORD(ITEM_USER_VERB));
}

TEST_F(VocabTextTest, NounBlocks) {
    g_app_settings.importStepThrough = 1;
    EXPECT_FALSE(Import("noun=COUNTER\r\n\r\n"));
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, "Creating noun COUNTER");
    const DWORD noun = Find("COUNTER");
    EXPECT_NE(noun, 0u);

    // An existing noun, or a standard word's name: nothing made, nothing shown.
    boxes_.boxes.clear();
    EXPECT_FALSE(Import("noun=COUNTER\r\n\r\nnoun=ADD\r\n\r\n"));
    g_app_settings.importStepThrough = 0;
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_EQ(Find("COUNTER"), noun);
    EXPECT_EQ(Find("ADD"), 0u);

    // An empty name makes no item.
    const DWORD records = GetVocabRecordCount(vocab());
    EXPECT_TRUE(Import("noun=\r\n\r\n"));
    EXPECT_EQ(result_, "A noun must have a name.  This noun will not be created");
    EXPECT_EQ(GetVocabRecordCount(vocab()), records);
}

} // namespace

// A long text is cut into the same blocks wherever they stand: 2,000 verbs of three shapes, with notes
// between blocks, a head inside a comment and nouns among them, each verb stored with the code its block
// stores when it is imported alone. Every shape stands after every other and after notes and nouns many
// times over; how the import's time grows with a longer text is measured in bench/import_bench.cpp.
TEST_F(VocabTextTest, TwoThousandGeneratedVerbsAreEachStoredAsTheirBlockAlone) {
    const std::string bodies[] = {
        Line({"COPY", "0", "S"}) + Line({"ADD", "S", "I"}) + Line({"RETURN"}),
        Line({"COMMENT", "noun=INSIDE"}) + Line({"COPY", "SUM", "T"}) + Line({"RETURN"}),
        Line({"IF", "T", "\"<", "100"}) + Line({"DO"}) + Line({"COPY", "T", "I"}) + Line({"ELSE"}) +
            Line({"ENDIF"}),
    };
    ASSERT_FALSE(Import("noun=S\r\n\r\nnoun=I\r\n\r\nnoun=T\r\n\r\n")) << result_;
    std::string alone[3];
    for (int k = 0; k < 3; ++k) {
        ASSERT_FALSE(Import(VerbBlock("ALONE" + std::to_string(k), bodies[k]))) << result_;
        alone[k] = Show(StoredCode("ALONE" + std::to_string(k)));
        ASSERT_FALSE(alone[k].empty());
    }
    constexpr int kVerbs = 2000;
    auto name_of = [](int n) {
        char name[16];
        std::snprintf(name, sizeof name, "V%05d", n);
        return std::string(name);
    };
    std::string text;
    for (int n = 0; n < kVerbs; ++n) {
        text += VerbBlock(name_of(n), bodies[n % 3]);
        if (n % 7 == 0) text += "notes between blocks\r\n";
        if (n % 100 == 0) text += "noun=N" + std::to_string(n) + "\r\n\r\n";
    }
    const DWORD before = GetVocabRecordCount(vocab());
    EXPECT_FALSE(Import(text)) << result_;
    EXPECT_EQ(GetVocabRecordCount(vocab()), before + kVerbs + kVerbs / 100);
    EXPECT_EQ(Find("INSIDE"), 0u);
    EXPECT_EQ(KindOf("N1900"), DWORD(ITEM_USER_NOUN));
    for (int n = 0; n < kVerbs; ++n)
        ASSERT_EQ(Show(StoredCode(name_of(n))), alone[n % 3]) << name_of(n);
}
