// Steps from the record read last, on real record files of both file systems whose key fields are shorter
// than their index's segment: the index key of such a record holds the bytes that follow the field (zero
// bytes among them), while a get gives the key back only up to its first zero byte.
#include "tests/core/files/file_layer_test_util.h"

namespace fltest {
namespace {

// Keys in their index order (a space, a minus sign and the digits sort by their bytes; a key sorts before a
// longer one it begins), each written as a short text field followed by a field of filler.
const char* const kKeysInOrder[] = {" 7", "-1", "0", "00", "12", "12abc"};
const char* const kWrittenOrder[] = {"12", "0", "12abc", " 7", "00", "-1"};

// A record file's index layout: an own-format file by its description, or a keyed file by the segments of its
// one key. A keyed file's records are at least as long as the part its key reaches into, which the filler
// field sees to.
struct Layout {
    const char* what;
    BYTE system;
    const char* description;
    std::vector<btrtest::Seg> segments;
    const char* filler;
};

const char* const kKeyedFiller = "xxxxxxxxxxxxxxxxxxxx";

const Layout kLayouts[] = {
    {"fixed positions, typed",
     FILE_MANAGER_VDF,
     "page=512\nkey=1\nposition=4\nlength=20\nsegment=n\n",
     {},
     "x"},
    {"fixed positions, untyped",
     FILE_MANAGER_VDF,
     "nouns=n\npage=512\nkey=1\nposition=4\nlength=20\nsegment=n\n",
     {},
     "x"},
    {"the whole first field",
     FILE_MANAGER_VDF,
     "page=512\nkey=1\nposition=0\nlength=20\nsegment=n\n",
     {},
     "x"},
    {"keyed file, fixed positions", FILE_MANAGER_BTRIEVE, "", {{4, 20, 0, BTR_TYPE_STRING}}, kKeyedFiller},
    {"keyed file, two segments",
     FILE_MANAGER_BTRIEVE,
     "",
     {{4, 10, 0, BTR_TYPE_STRING}, {14, 10, 0, BTR_TYPE_STRING}},
     kKeyedFiller},
};

class FileLayerStepsTest : public FileLayerTest {
protected:
    // Makes the empty record file of a new user file of two fields in the internal class, served by the
    // layout's system, and writes a record of each of `keys` into it, in that order.
    void MakeFile(const Layout& layout, const std::vector<std::string>& keys,
                  std::unique_ptr<UserFile>* file) {
        const std::string name = "F" + std::to_string(files_++);
        g_runtime_config.internal_file_manager = layout.system;
        if (layout.system == FILE_MANAGER_VDF) {
            ASSERT_NO_FATAL_FAILURE(makeOwnFile(internalPath(name + ".VDF"), layout.description));
        } else {
            WORD end = 0;
            for (const btrtest::Seg& segment : layout.segments)
                end = std::max<WORD>(end, WORD(segment.position + segment.length - 1));
            ASSERT_NO_FATAL_FAILURE(
                makeKeyedFile(internalPath(name + ".BTR"),
                              btrtest::file_spec(end, 1024, BTR_FILE_VARIABLE_LENGTH, {layout.segments})));
        }
        *file = std::make_unique<UserFile>(name, 2);
        for (const std::string& key : keys)
            ASSERT_NO_FATAL_FAILURE(Insert(layout, key, file->get()));
    }

    // The same with a record of each key, in kWrittenOrder.
    void MakeFilledFile(const Layout& layout, std::unique_ptr<UserFile>* file) {
        MakeFile(layout, {std::begin(kWrittenOrder), std::end(kWrittenOrder)}, file);
    }

    // Writes a record of key `key` and the layout's filler into the file (verb 116, insert).
    static void Insert(const Layout& layout, const std::string& key, UserFile* file) {
        OwnCell cell(key);
        set_text(file->field(0), key);
        set_text(file->field(1), layout.filler);
        verb(116, cell.get(), file->get());
        ASSERT_EQ(status(), 0) << key;
    }

    int files_ = 0;
};

TEST_F(FileLayerStepsTest, StepsFromARecordFindTheNextOneWhateverItsKeyLooksLike) {
    // Get first, next and previous, plain and as the reads that wait for a record lock, after which the
    // file layer asks the file for the record's position and lets the lock go again.
    const struct {
        const char* what;
        int first, next, previous;
    } walks[] = {{"plain reads", 76, 78, 79}, {"reads that wait for a lock", 192, 193, 194}};
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.what);
        for (const Layout& layout : kLayouts) {
            SCOPED_TRACE(layout.what);
            std::unique_ptr<UserFile> made;
            ASSERT_NO_FATAL_FAILURE(MakeFilledFile(layout, &made));
            UserFile& file = *made;
            OwnCell none;
            verb(walk.first, none.get(), file.get());
            for (size_t i = 0; i < std::size(kKeysInOrder); ++i) {
                SCOPED_TRACE(kKeysInOrder[i]);
                ASSERT_EQ(status(), 0);
                EXPECT_EQ(file.text(0), kKeysInOrder[i]);
                // The key is given back as the text it reads as, up to its first zero byte.
                EXPECT_EQ(file.key(), kKeysInOrder[i]);
                // Backward from where a get stands reads the same record again.
                set_text(file.field(0), "");
                verb(walk.previous, none.get(), file.get());
                ASSERT_EQ(status(), 0);
                EXPECT_EQ(file.text(0), kKeysInOrder[i]);
                EXPECT_EQ(file.key(), kKeysInOrder[i]);
                verb(walk.next, none.get(), file.get());
            }
            EXPECT_EQ(status(), 1);
            close_all_files();
        }
    }
}

// The interpreter's key cell is the caller's: a key put there after the get is searched by as given.
TEST_F(FileLayerStepsTest, AStepFromAKeyTheCallerChangedGoesByThatKey) {
    // An own-format and a keyed file whose index reaches past the key field.
    for (const Layout& layout : {kLayouts[0], kLayouts[3]}) {
        SCOPED_TRACE(layout.what);
        std::unique_ptr<UserFile> made;
        ASSERT_NO_FATAL_FAILURE(MakeFilledFile(layout, &made));
        UserFile& file = *made;
        OwnCell none;
        verb(76, none.get(), file.get());
        ASSERT_EQ(file.text(0), " 7");
        // "12" sorts before the key of the record "12" (whose following bytes make it longer): the next
        // record after it is "12".
        set_text(&file->keyCell, "12");
        verb(78, none.get(), file.get());
        ASSERT_EQ(status(), 0);
        EXPECT_EQ(file.text(0), "12");
        close_all_files();
    }
}

// An insert stands the file on the record it wrote and leaves its key in the key cell (the own engine keeps
// the record read last as its current record all the same): a step goes on from the record written, whatever
// its key looks like.
TEST_F(FileLayerStepsTest, StepsFromTheRecordWrittenLastGoOnFromIt) {
    // Get next finds the record after the one written (none after the last); get previous that one again.
    const struct {
        const char* what;
        int verb;
        size_t ahead;
    } steps[] = {{"get next", 78, 1}, {"get previous", 79, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        for (const Layout& layout : kLayouts) {
            SCOPED_TRACE(layout.what);
            for (size_t i = 0; i < std::size(kKeysInOrder); ++i) {
                const std::string written = kKeysInOrder[i];
                SCOPED_TRACE(written);
                std::vector<std::string> others;
                for (const char* key : kWrittenOrder)
                    if (key != written) others.push_back(key);
                std::unique_ptr<UserFile> made;
                ASSERT_NO_FATAL_FAILURE(MakeFile(layout, others, &made));
                UserFile& file = *made;
                // A get first reads another record before the insert.
                OwnCell none;
                verb(76, none.get(), file.get());
                ASSERT_EQ(status(), 0);
                ASSERT_NO_FATAL_FAILURE(Insert(layout, written, &file));
                EXPECT_EQ(file.key(), written);
                verb(step.verb, none.get(), file.get());
                if (i + step.ahead < std::size(kKeysInOrder)) {
                    ASSERT_EQ(status(), 0);
                    EXPECT_EQ(file.text(0), kKeysInOrder[i + step.ahead]);
                } else {
                    EXPECT_EQ(status(), 1);
                }
                close_all_files();
            }
        }
    }
}

// The own engine's insert leaves its current record as it was: an update of the engine right after an insert
// rewrites the record read before it, not the one written.
TEST_F(FileLayerStepsTest, AnUpdateAfterAnInsertRewritesTheRecordReadLast) {
    for (const Layout& layout : kLayouts) {
        if (layout.system != FILE_MANAGER_VDF) continue;
        SCOPED_TRACE(layout.what);
        std::unique_ptr<UserFile> made;
        ASSERT_NO_FATAL_FAILURE(MakeFile(layout, {"12", "-1", " 7"}, &made));
        UserFile& file = *made;
        OwnCell none;
        verb(76, none.get(), file.get());
        ASSERT_EQ(file.text(0), " 7");
        ASSERT_NO_FATAL_FAILURE(Insert(layout, "0", &file));
        set_text(file.field(0), " 7");
        set_text(file.field(1), "changed");
        file_manager_operation(file.get(), nullptr,
                               FileRequest{VDF_OP_UPDATE, FILE_SWITCH_RECORD, FILE_POSITION_ON_KEY, 0});
        ASSERT_EQ(status(), 0);
        // Every record, in key order, with its second field.
        std::vector<std::string> records;
        for (verb(76, none.get(), file.get()); status() == 0; verb(78, none.get(), file.get()))
            records.push_back(file.text(0) + "|" + file.text(1));
        EXPECT_EQ(status(), 1);
        const std::string filler = layout.filler;
        EXPECT_EQ(records,
                  (std::vector<std::string>{" 7|changed", "-1|" + filler, "0|" + filler, "12|" + filler}));
        close_all_files();
    }
}

} // namespace
} // namespace fltest
