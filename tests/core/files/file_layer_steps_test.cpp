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
    // layout's system, and writes a record of each key into it, in kWrittenOrder.
    void MakeFilledFile(const Layout& layout, std::unique_ptr<UserFile>* file) {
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
        for (const char* key : kWrittenOrder) {
            OwnCell cell(key);
            set_text((*file)->field(0), key);
            set_text((*file)->field(1), layout.filler);
            verb(116, cell.get(), (*file)->get());
            ASSERT_EQ(status(), 0) << key;
        }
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

// A keyed file's insert stands the file on the record written, as a get does, and the interface gives its
// key: a step goes on from that record.
TEST_F(FileLayerStepsTest, KeyedFileStepsFromTheRecordWrittenLastGoOnFromIt) {
    for (const Layout& layout : kLayouts) {
        if (layout.system != FILE_MANAGER_BTRIEVE) continue;
        SCOPED_TRACE(layout.what);
        std::unique_ptr<UserFile> made;
        ASSERT_NO_FATAL_FAILURE(MakeFilledFile(layout, &made)); // "-1" is written last
        UserFile& file = *made;
        EXPECT_EQ(file.key(), "-1");
        OwnCell none;
        verb(78, none.get(), file.get()); // get next
        ASSERT_EQ(status(), 0);
        EXPECT_EQ(file.text(0), "0");
        verb(79, none.get(), file.get()); // get previous
        ASSERT_EQ(status(), 0);
        EXPECT_EQ(file.text(0), "0");
        close_all_files();
    }
}

} // namespace
} // namespace fltest
