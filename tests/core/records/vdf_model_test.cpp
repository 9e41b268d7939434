// A model-based test of the record engine: random inserts, updates, deletes and gets in all seven
// modes on files with two indexes, each step checked against an ordered map and a structural
// walk of the file after every step that changed it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "core/records/vdf_check.h"
#include "core/records/vdf_journal.h"
#include "tests/core/records/vdf_test_util.h"

namespace {

// One record of the model: the keys of both indexes (as the engine orders them) and the record.
struct Model {
    std::map<std::vector<BYTE>, std::vector<BYTE>> byKey0; // key of index 0 -> record
    std::map<std::vector<BYTE>, std::vector<BYTE>> key1To0;
};

// How a file's records and keys are made.
class Layout {
public:
    virtual ~Layout() = default;
    virtual const char* description() const = 0;
    virtual std::vector<BYTE> record(int k0, int k1, int extra) const = 0;
    // The keys of a record, in an order that agrees with the engine's key order.
    virtual std::vector<BYTE> key0(const std::vector<BYTE>& record) const = 0;
    virtual std::vector<BYTE> key1(const std::vector<BYTE>& record) const = 0;
    // A search key cell for index `i` from a model key.
    virtual void setKey(Cell& cell, int index, const std::vector<BYTE>& key) const = 0;
    // A probe key cell, which need not be in the file, and its model key.
    virtual std::vector<BYTE> probe(Cell& cell, int index, int value) const = 0;
};

// Typed records; index 0 is field 0 (a number), index 1 is field 1 (a text). A unit as large as
// a memory page has its record pages read through the descriptor, a smaller one through the view.
class TypedLayout : public Layout {
public:
    explicit TypedLayout(int unitSize = 128)
        : description_("page=" + std::to_string(unitSize) +
                       "\nkey=2\nposition=0\nlength=8\nsegment=n\nposition=0\nlength=20\nsegment=n\n") {}
    const char* description() const override { return description_.c_str(); }
    static std::string text(int v) { return "t" + std::to_string(v); }
    // Numbers sort by value: an offset keeps the model's byte order the same.
    static std::vector<BYTE> numberKey(int v) {
        const unsigned u = unsigned(v + 100000);
        return {BYTE(u >> 24), BYTE(u >> 16), BYTE(u >> 8), BYTE(u)};
    }
    std::vector<BYTE> record(int k0, int k1, int extra) const override {
        std::vector<Field> fields = {number_field(std::to_string(k0 - 200).c_str()), text_field(text(k1))};
        if (extra) fields.push_back(text_field(std::string(size_t(extra), char('a' + extra % 26))));
        return typed_record(fields);
    }
    static int numberOf(const std::vector<BYTE>& r) {
        BYTE bcd[8];
        std::memcpy(bcd, &r[3], 8);
        return bcd_to_long(bcd);
    }
    std::vector<BYTE> key0(const std::vector<BYTE>& r) const override { return numberKey(numberOf(r)); }
    std::vector<BYTE> key1(const std::vector<BYTE>& r) const override {
        const size_t n = (size_t(r[12]) << 8) | r[13];
        return std::vector<BYTE>(r.begin() + 14, r.begin() + 14 + n);
    }
    void setKey(Cell& cell, int index, const std::vector<BYTE>& key) const override {
        if (index == 0) {
            const int v =
                int((unsigned(key[0]) << 24) | (unsigned(key[1]) << 16) | (unsigned(key[2]) << 8) | key[3]) -
                100000;
            cell.setNumber(std::to_string(v).c_str());
        } else {
            cell.setText(std::string(key.begin(), key.end()));
        }
    }
    std::vector<BYTE> probe(Cell& cell, int index, int value) const override {
        if (index == 0) {
            cell.setNumber(std::to_string(value - 200).c_str());
            return numberKey(value - 200);
        }
        const std::string t = text(value);
        cell.setText(t);
        return std::vector<BYTE>(t.begin(), t.end());
    }

private:
    std::string description_;
};

// Untyped records; index 0 is bytes 0-5, index 1 is bytes 8-11 followed by bytes 0-5.
class UntypedLayout : public Layout {
public:
    const char* description() const override {
        return "nouns=n\npage=140\nkey=2\nposition=1\nlength=6\nsegment=n\nposition=9\nlength=4\nsegment=y\n"
               "position=1\nlength=6\nsegment=n\n";
    }
    static std::string six(int v) {
        char t[8];
        std::snprintf(t, sizeof t, "k%05d", v);
        return t;
    }
    std::vector<BYTE> record(int k0, int k1, int extra) const override {
        std::vector<BYTE> r(12 + size_t(extra), BYTE('0' + extra % 10));
        const std::string a = six(k0);
        char b[8];
        std::snprintf(b, sizeof b, "%04d", k1 % 10);
        std::memcpy(r.data(), a.data(), 6);
        r[6] = 0;
        r[7] = 0xFF;
        std::memcpy(r.data() + 8, b, 4);
        return r;
    }
    std::vector<BYTE> key0(const std::vector<BYTE>& r) const override {
        return std::vector<BYTE>(r.begin(), r.begin() + 6);
    }
    std::vector<BYTE> key1(const std::vector<BYTE>& r) const override {
        std::vector<BYTE> k(10);
        std::copy(r.begin() + 8, r.begin() + 12, k.begin());
        std::copy(r.begin(), r.begin() + 6, k.begin() + 4);
        return k;
    }
    void setKey(Cell& cell, int, const std::vector<BYTE>& key) const override {
        cell.setText(std::string(key.begin(), key.end()));
    }
    std::vector<BYTE> probe(Cell& cell, int index, int value) const override {
        char b[8];
        std::snprintf(b, sizeof b, "%04d", value % 10);
        std::string t = index == 0 ? six(value) : b + six(value);
        if (value % 7 == 0) t = t.substr(0, t.size() - 1); // a shorter key, padded with zeros
        cell.setText(t);
        std::vector<BYTE> k(t.begin(), t.end());
        k.resize(index == 0 ? 6 : 10, 0);
        return k;
    }
};

// The bytes a structural walk reads: the record file's and its journal's.
struct FileState {
    std::string file, journal;
    bool operator!=(const FileState& other) const { return file != other.file || journal != other.journal; }
};

void run_model(const Layout& layout, unsigned seed, int steps) {
    TempDir dir;
    create_file(dir, "m.vdf", layout.description());
    const std::string path = dir / "m.vdf";
    Handle h;
    ASSERT_EQ(h.open(path), 0);
    Model model;
    std::mt19937 random(seed);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    std::vector<BYTE> current; // the model's current record (its key 0), empty when none
    const DWORD ops[] = {VDF_OP_GET_EQUAL, VDF_OP_GET_GREATER, VDF_OP_GET_GREATER_OR_EQUAL,
                         VDF_OP_GET_LAST,  VDF_OP_GET_LESS,    VDF_OP_GET_LESS_OR_EQUAL,
                         VDF_OP_GET_FIRST};

    FileState walked; // the bytes of the file and its journal at the last walk
    VdfCheckReport report;
    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
        const int what = pick(100);
        const int range = 160;
        if (what < 35) {
            const std::vector<BYTE> r =
                layout.record(pick(range), pick(range), pick(5) == 0 ? pick(400) : pick(30));
            const std::vector<BYTE> k0 = layout.key0(r), k1 = layout.key1(r);
            const bool duplicate = model.byKey0.count(k0) || model.key1To0.count(k1);
            ASSERT_EQ(h.insert(r), duplicate ? VDF_DUPLICATE : VDF_OK);
            if (!duplicate) {
                model.byKey0[k0] = r;
                model.key1To0[k1] = k0;
            }
        } else if (what < 55 && !model.byKey0.empty()) {
            // Update: read a record, then write a changed one over it.
            auto it = model.byKey0.begin();
            std::advance(it, pick(int(model.byKey0.size())));
            Cell key;
            layout.setKey(key, 0, it->first);
            std::vector<BYTE> data;
            ASSERT_EQ(h.get(VDF_OP_GET_EQUAL, key, 0, &data), 0);
            current = it->first;
            const std::vector<BYTE> old = it->second;
            std::vector<BYTE> r =
                layout.record(pick(range), pick(range), pick(5) == 0 ? pick(400) : pick(30));
            const std::vector<BYTE> k0 = layout.key0(r), k1 = layout.key1(r);
            const bool duplicate = (k0 != layout.key0(old) && model.byKey0.count(k0)) ||
                                   (k1 != layout.key1(old) && model.key1To0.count(k1));
            ASSERT_EQ(h.update(r), duplicate ? VDF_DUPLICATE : VDF_OK);
            if (!duplicate) {
                model.key1To0.erase(layout.key1(old));
                model.byKey0.erase(layout.key0(old));
                model.byKey0[k0] = r;
                model.key1To0[k1] = k0;
                current = k0;
            }
        } else if (what < 75) {
            const int index = pick(2);
            Cell key;
            std::vector<BYTE> probe = layout.probe(key, index, pick(range));
            bool present = false;
            std::vector<BYTE> k0;
            if (index == 0) {
                present = model.byKey0.count(probe) > 0;
                k0 = probe;
            } else if (model.key1To0.count(probe)) {
                present = true;
                k0 = model.key1To0[probe];
            }
            ASSERT_EQ(h.del(key, DWORD(index)), present ? VDF_OK : VDF_NOT_FOUND);
            if (present) {
                model.key1To0.erase(layout.key1(model.byKey0[k0]));
                model.byKey0.erase(k0);
                if (current == k0) current.clear();
            }
        } else {
            const int index = pick(2);
            const DWORD op = ops[pick(7)];
            Cell key;
            const std::vector<BYTE> probe = layout.probe(key, index, pick(range));
            // The expected record (its key 0), from the model's map of this index.
            const std::vector<BYTE>* expected = nullptr;
            auto expect = [&](const auto& byIndex, auto value) {
                auto lower = byIndex.lower_bound(probe), upper = byIndex.upper_bound(probe);
                switch (op) {
                case VDF_OP_GET_EQUAL:
                    if (lower != byIndex.end() && lower->first == probe) expected = value(lower);
                    break;
                case VDF_OP_GET_GREATER:
                    if (upper != byIndex.end()) expected = value(upper);
                    break;
                case VDF_OP_GET_GREATER_OR_EQUAL:
                    if (lower != byIndex.end()) expected = value(lower);
                    break;
                case VDF_OP_GET_LESS:
                    if (lower != byIndex.begin()) expected = value(std::prev(lower));
                    break;
                case VDF_OP_GET_LESS_OR_EQUAL:
                    if (upper != byIndex.begin()) expected = value(std::prev(upper));
                    break;
                case VDF_OP_GET_FIRST:
                    if (!byIndex.empty()) expected = value(byIndex.begin());
                    break;
                case VDF_OP_GET_LAST:
                    if (!byIndex.empty()) expected = value(std::prev(byIndex.end()));
                    break;
                }
            };
            if (index == 0) {
                expect(model.byKey0, [](auto it) { return &it->first; });
            } else {
                expect(model.key1To0, [](auto it) { return &it->second; });
            }
            std::vector<BYTE> data;
            const DWORD size = pick(10) == 0 ? DWORD(pick(40)) : 4096;
            const int status = h.get(op, key, DWORD(index), &data, size);
            if (!expected) {
                ASSERT_EQ(status, VDF_NOT_FOUND) << op;
                continue;
            }
            const std::vector<BYTE>& r = model.byKey0[*expected];
            current = *expected;
            if (r.size() > size) {
                ASSERT_EQ(status, VDF_TOO_LONG) << op;
                ASSERT_TRUE(std::equal(data.begin(), data.begin() + size, r.begin()));
            } else {
                ASSERT_EQ(status, VDF_OK) << op;
                ASSERT_EQ(data, r) << op;
            }
            // The key cell holds the found record's key of this index.
            Cell expectedKey;
            layout.setKey(expectedKey, index, index == 0 ? *expected : layout.key1(r));
            ASSERT_EQ(key->type, expectedKey->type);
            ASSERT_EQ(key.text(), expectedKey.text());
        }

        // The walk finds what the file and its journal hold, so a step that left their bytes as
        // they were (a get, a refused insert) keeps the last walk's report; the model is held
        // against it all the same.
        FileState state{read_file(path), read_file(vdf_journal_path(path))};
        if (state != walked) {
            expect_sound_file(path, &report);
            ASSERT_TRUE(report.problems.empty() && report.leftovers.empty());
            walked = std::move(state);
        }
        ASSERT_EQ(report.records.size(), model.byKey0.size());
        size_t i = 0;
        for (const auto& [k, r] : model.byKey0)
            ASSERT_EQ(report.records[report.leaves[0][i++].address], r);
    }
    Cell none;
    std::vector<BYTE> data;
    // Empty the file: every page comes back.
    while (h.get(VDF_OP_GET_FIRST, none, 0, &data, 8192) == VDF_OK)
        ASSERT_EQ(h.del(none), VDF_OK);
    ASSERT_EQ(vdf_check_file(path.c_str(), &report), 0);
    EXPECT_TRUE(report.problems.empty());
    EXPECT_TRUE(report.leftovers.empty());
    EXPECT_EQ(report.header.at(VDF_H_PAGES_IN_USE), 0u);
    EXPECT_EQ(report.header.at(VDF_H_RECORD_COUNT), 0u);
}

TEST(VdfModel, TypedFieldKeys) {
    run_model(TypedLayout(), 1234, 2000);
}

TEST(VdfModel, TypedFieldKeysInUnitsOfAMemoryPage) {
    run_model(TypedLayout(4096), 4321, 250);
}

TEST(VdfModel, UntypedByteKeys) {
    run_model(UntypedLayout(), 99, 2000);
}

} // namespace
