// Steps from the record read last, on real record files whose key fields are shorter than their index's
// segment: the index key of such a record holds the bytes that follow the field (zero bytes among them),
// while a get gives the key back only up to its first zero byte.
#include "tests/core/files/file_layer_test_util.h"

namespace fltest {
namespace {

// Keys in their index order (a space, a minus sign and the digits sort by their bytes; a key sorts before a
// longer one it begins), each written as a short text field followed by a field "x".
const char* const kKeysInOrder[] = {" 7", "-1", "0", "00", "12", "12abc"};
const char* const kWrittenOrder[] = {"12", "0", "12abc", " 7", "00", "-1"};

TEST_F(FileLayerTest, StepsFromARecordFindTheNextOneWhateverItsKeyLooksLike) {
    const std::pair<const char*, const char*> layouts[] = {
        {"fixed positions, typed", "page=512\nkey=1\nposition=4\nlength=20\nsegment=n\n"},
        {"fixed positions, untyped", "nouns=n\npage=512\nkey=1\nposition=4\nlength=20\nsegment=n\n"},
        {"the whole first field", "page=512\nkey=1\nposition=0\nlength=20\nsegment=n\n"},
    };
    int n = 0;
    for (const auto& [what, description] : layouts) {
        SCOPED_TRACE(what);
        const std::string name = "F" + std::to_string(n++);
        ASSERT_NO_FATAL_FAILURE(makeOwnFile(internalPath(name + ".VDF"), description));
        UserFile file(name, 2);
        for (const char* key : kWrittenOrder) {
            OwnCell cell(key);
            set_text(file.field(0), key);
            set_text(file.field(1), "x");
            verb(116, cell.get(), file.get());
            ASSERT_EQ(status(), 0) << key;
        }
        OwnCell none;
        verb(76, none.get(), file.get()); // get first
        for (size_t i = 0; i < std::size(kKeysInOrder); ++i) {
            SCOPED_TRACE(kKeysInOrder[i]);
            ASSERT_EQ(status(), 0);
            EXPECT_EQ(file.text(0), kKeysInOrder[i]);
            // The key is given back as the text it reads as, up to its first zero byte.
            EXPECT_EQ(file.key(), kKeysInOrder[i]);
            // Backward from where a get stands reads the same record again.
            set_text(file.field(0), "");
            verb(79, none.get(), file.get());
            ASSERT_EQ(status(), 0);
            EXPECT_EQ(file.text(0), kKeysInOrder[i]);
            verb(78, none.get(), file.get()); // get next
        }
        EXPECT_EQ(status(), 1);
        close_all_files();
    }
}

// The interpreter's key cell is the caller's: a key put there after the get is searched by as given.
TEST_F(FileLayerTest, AStepFromAKeyTheCallerChangedGoesByThatKey) {
    ASSERT_NO_FATAL_FAILURE(
        makeOwnFile(internalPath("F.VDF"), "page=512\nkey=1\nposition=4\nlength=20\nsegment=n\n"));
    UserFile file("F", 2);
    for (const char* key : kWrittenOrder) {
        OwnCell cell(key);
        set_text(file.field(0), key);
        set_text(file.field(1), "x");
        verb(116, cell.get(), file.get());
    }
    OwnCell none;
    verb(76, none.get(), file.get());
    ASSERT_EQ(file.text(0), " 7");
    // "12" sorts before the key of the record "12" (whose following bytes make it longer): the next record
    // after it is "12".
    set_text(&file->keyCell, "12");
    verb(78, none.get(), file.get());
    ASSERT_EQ(status(), 0);
    EXPECT_EQ(file.text(0), "12");
}

} // namespace
} // namespace fltest
