// Walks by repeated gets over indexes whose entries hold their keys in other bytes than the keys
// built from their records, bytes that the key order holds equal (a text key under another tag, a
// number in another form): each get goes on from where the one before stood, and the walk reads
// every record once, in order, both ways, as it does over the file as written.
#include <gtest/gtest.h>

#include <functional>

#include "core/records/vdf_engine_internal.h"
#include "platform/base/exit_seam.h"
#include "tests/core/records/vdf_plain_walker.h"
#include "tests/core/records/vdf_test_util.h"

namespace {

// Index 0 takes field 0 (a text), index 1 field 1 (a number); small pages give both several leaves.
const char* kTwoFields =
    "page=128\nkey=2\nposition=0\nlength=20\nsegment=n\nposition=0\nlength=8\nsegment=n\n";

// The records' texts as a walk of index `index` reads them, first to last or last to first.
std::vector<std::string> walk(const std::string& path, DWORD index, bool forward) {
    OpenFile file(path);
    CVdfEngine engine;
    const DWORD K = file->header.desc(index, VDF_D_KEY_LENGTH);
    std::vector<BYTE> key(K, 0), data(256), found;
    std::vector<std::string> texts;
    DWORD op = forward ? VDF_OP_GET_FIRST : VDF_OP_GET_LAST;
    const int status = run_guarded([&] {
        for (size_t steps = 0; steps < 1000; ++steps) {
            DWORD length = DWORD(data.size());
            if (engine.Get(file.block(), op, index, key.data(), data.data(), &length, &found) != VDF_OK)
                return 0;
            texts.emplace_back(reinterpret_cast<const char*>(&data[3]), size_t(data[2]));
            key.assign(found.begin(), found.begin() + K);
            op = forward ? VDF_OP_GET_GREATER : VDF_OP_GET_LESS;
        }
        return -1;
    });
    EXPECT_EQ(status, 0) << vdf_state().lastDamage;
    return texts;
}

// A number key's BCD in another form of the same value: its digits one place down, its exponent
// one up (the numbers here end in a zero digit).
void number_in_other_form(BYTE* key) {
    BYTE* bcd = key + 1;
    for (int i = 7; i >= 1; --i)
        bcd[i] = BYTE((bcd[i] >> 4) | ((i > 1 ? bcd[i - 1] : 0) << 4));
    bcd[0] = BYTE((bcd[0] & 0x80) | ((bcd[0] + 1) & 0x7F));
}

TEST(VdfSameKeyWalk, WalksGoOnOverKeysHeldInOtherBytes) {
    struct Case {
        const char* name;
        DWORD index;
        std::function<void(BYTE* key)> rewrite;
    };
    const Case cases[] = {
        {"text keys under the binary tag", 0, [](BYTE* key) { key[0] = VDF_TAG_BINARY; }},
        {"numbers in another form", 1, number_in_other_form},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        create_file(dir, "w.vdf", kTwoFields);
        {
            OpenFile file(dir / "w.vdf");
            CVdfEngine engine;
            for (int k = 0; k < 60; ++k) {
                const std::vector<BYTE> record =
                    typed_record({text_field("w" + std::to_string(100 + k * 37 % 60)),
                                  number_field(std::to_string(k * 10).c_str())});
                ASSERT_EQ(engine.Insert(file.block(), record.data(), DWORD(record.size())), 0);
            }
        }
        const std::vector<std::string> forward = walk(dir / "w.vdf", c.index, true);
        const std::vector<std::string> backward = walk(dir / "w.vdf", c.index, false);
        ASSERT_EQ(forward.size(), 60u);
        ASSERT_EQ(std::vector<std::string>(backward.rbegin(), backward.rend()), forward);

        // Every leaf entry of the index gets its key in the other bytes.
        std::string bytes = read_file(dir / "w.vdf");
        const PlainWalk sound = plain_walk(bytes);
        ASSERT_GE(sound.leafPages[c.index].size(), 2u);
        const uint64_t descriptor = 56 + 28 * uint64_t(c.index);
        const DWORD E = read_le32(reinterpret_cast<const BYTE*>(&bytes[descriptor + 8]));
        for (DWORD leaf : sound.leafPages[c.index]) {
            BYTE* page = reinterpret_cast<BYTE*>(&bytes[plain_page_offset(leaf, sound.unitSize)]);
            for (DWORD e = 0; e < read_le32(page + 12); ++e)
                c.rewrite(page + 16 + e * E + 4);
        }
        ASSERT_NE(bytes, read_file(dir / "w.vdf"));
        dir.write("w.vdf", bytes);
        EXPECT_EQ(walk(dir / "w.vdf", c.index, true), forward);
        EXPECT_EQ(walk(dir / "w.vdf", c.index, false), backward);
    }
}

} // namespace
