// Walks over damaged indexes end: a get that would step back to an earlier key, or across a leaf
// link into keys out of order, reports the damage with the engine's damage code, so that a walk
// by repeated gets (next or previous) always comes to an end.
#include <gtest/gtest.h>

#include <functional>

#include "core/records/vdf_engine_internal.h"
#include "platform/base/exit_seam.h"
#include "tests/core/records/vdf_test_util.h"

namespace {

// Four entries per index page (see vdf_index_test.cpp).
const char* kFourPerPage = "nouns=n\npage=92\nkey=1\nposition=1\nlength=84\nsegment=n\n";
constexpr DWORD K = 84, E = 88, P = 368;

class DamagedWalk : public ::testing::Test {
public:
    void SetUp() override {
        create_file(dir_, "t.vdf", kFourPerPage);
        file_ = std::make_unique<OpenFile>(dir_ / "t.vdf");
        for (int k = 10; k <= 90; k += 10) {
            std::vector<BYTE> record = text_key(std::to_string(k), K);
            ASSERT_EQ(engine_.Insert(block(), record.data(), K), 0);
        }
        engine_.ReadHeader(block());
        ASSERT_EQ(block()->header.desc(0, VDF_D_DEPTH), 2u);
    }
    VdfFileBlock* block() { return file_->block(); }
    std::vector<BYTE> page(DWORD n) {
        std::vector<BYTE> bytes(P);
        EXPECT_EQ(engine_.PageOperation(block(), VDF_PAGE_READ, n, VDF_KIND_INDEX, bytes.data(), nullptr,
                                        nullptr, 0),
                  0);
        return bytes;
    }
    void write(DWORD n, std::vector<BYTE>& bytes) {
        ASSERT_EQ(engine_.PageOperation(block(), VDF_PAGE_WRITE, n, VDF_KIND_INDEX, bytes.data(), nullptr,
                                        nullptr, 0),
                  0);
    }
    // The leaves in key order, as the root names them.
    std::vector<DWORD> leaves() {
        std::vector<BYTE> root = page(block()->header.desc(0, VDF_D_ROOT_PAGE));
        std::vector<DWORD> out;
        for (DWORD i = 0; i < read_le32(&root[12]); ++i)
            out.push_back(read_le32(&root[16 + i * E]));
        return out;
    }
    // Walks the index from one end with repeated gets, at most `limit` steps. Returns the code a
    // fatal error ended the walk with (0 when it came to its end) and the keys it read.
    int walk(DWORD first, DWORD then, size_t limit, std::vector<std::string>* keys) {
        return run_guarded([&] {
            std::vector<BYTE> key(K, 0), data(K), found;
            for (DWORD op = first; keys->size() < limit; op = then) {
                DWORD length = K;
                if (engine_.Get(block(), op, 0, key.data(), data.data(), &length, &found) != VDF_OK) return 0;
                keys->push_back(reinterpret_cast<const char*>(data.data()));
                key.assign(found.begin(), found.begin() + K);
            }
            return -1;
        });
    }

    TempDir dir_;
    std::unique_ptr<OpenFile> file_;
    VdfEngineCore engine_;
};

struct Damage {
    const char* name;
    DWORD first, then;
    int code; // the damage code the walk ends with; 0 when it still reads every key once, in order
    std::function<void(DamagedWalk&, const std::vector<DWORD>& leaves)> damage;
};

TEST_F(DamagedWalk, RepeatedGetsEndAtTheDamage) {
    const Damage cases[] = {
        {"an interior key above the keys of its leaf", VDF_OP_GET_FIRST, VDF_OP_GET_GREATER, 0,
         [](DamagedWalk& t, const std::vector<DWORD>&) {
             // The root's second entry names the second leaf under a key beyond all of it: a
             // search for the second leaf's first key lands in the first leaf, which links on
             // to it (as after a split whose parent entry was not written yet).
             const DWORD rootPage = t.block()->header.desc(0, VDF_D_ROOT_PAGE);
             std::vector<BYTE> root = t.page(rootPage);
             std::memcpy(&root[16 + E + 4], "45", 3);
             t.write(rootPage, root);
         }},
        {"a leaf entry that does not hold its record's key", VDF_OP_GET_FIRST, VDF_OP_GET_GREATER,
         VDF_FATAL_LINK,
         [](DamagedWalk& t, const std::vector<DWORD>& leaves) {
             // The second leaf's first entry says 35 for the record of 30: the get by 30 would
             // find the record of 30 again and again.
             std::vector<BYTE> second = t.page(leaves[1]);
             std::memcpy(&second[16 + 4], "35", 3);
             t.write(leaves[1], second);
         }},
        {"a leaf that links on to an earlier leaf", VDF_OP_GET_FIRST, VDF_OP_GET_GREATER, VDF_FATAL_LINK,
         [](DamagedWalk& t, const std::vector<DWORD>& leaves) {
             std::vector<BYTE> second = t.page(leaves[1]), first = t.page(leaves[0]);
             write_le32(&second[0], leaves[0]);
             write_le32(&first[4], leaves[1]);
             t.write(leaves[1], second);
             t.write(leaves[0], first);
         }},
        {"a leaf that links back to a later leaf", VDF_OP_GET_LAST, VDF_OP_GET_LESS, VDF_FATAL_LINK,
         [](DamagedWalk& t, const std::vector<DWORD>& leaves) {
             std::vector<BYTE> second = t.page(leaves[1]), third = t.page(leaves[2]);
             write_le32(&second[4], leaves[2]);
             write_le32(&third[0], leaves[1]);
             t.write(leaves[1], second);
             t.write(leaves[2], third);
         }},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> sound;
        ASSERT_EQ(walk(c.first, c.then, 100, &sound), 0);
        ASSERT_EQ(sound.size(), 9u);
        c.damage(*this, leaves());
        std::vector<std::string> keys;
        EXPECT_EQ(walk(c.first, c.then, 100, &keys), c.code);
        if (c.code == 0) {
            EXPECT_EQ(keys, sound);
        } else {
            EXPECT_LT(keys.size(), 9u);
            EXPECT_NE(vdf_state().lastDamage.find("index 0"), std::string::npos) << vdf_state().lastDamage;
        }
        // Start again from a sound file.
        file_.reset();
        dir_.write("t.vdf", "");
        SetUp();
    }
}

} // namespace
