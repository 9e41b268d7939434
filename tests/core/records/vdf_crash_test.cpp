// Crash safety of the record engine's writes. A campaign kills (SIGKILL) a writing process at
// random instants, again and again on one file, through inserts, updates that change a key and the
// record's length, and deletes; after every kill the check finds the file sound, without even
// leftovers, and every operation the writer reported done reads back by both indexes, the one the
// kill cut short as before or as after it. A writer stopped (SIGSTOP) before each write of an
// operation holds off the next opener, which, once the writer is killed, finds the operation done
// whenever its journal was whole.
//
// The seeds are fixed; OSTREL_KILLS sets the number of kills of the campaign (40 unless set;
// bench/kill_campaign runs 1,000).
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

#include "core/records/vdf_check.h"
#include "platform/base/clock.h"
#include "platform/base/exit_seam.h"
#include "tests/core/records/vdf_child_process.h"
#include "tests/core/records/vdf_test_util.h"
#include "tests/devtools/vdftool/vdftool_run.h"

namespace {

// Two indexes (a number and a text) over records of one to four pages.
const char* kDescription =
    "page=512\nkey=2\nposition=0\nlength=8\nsegment=n\nposition=0\nlength=20\nsegment=n\n";

// What the file holds of one key: the generation of its text key and the version of its record.
struct Stored {
    int generation;
    int version;
    bool operator==(const Stored& o) const { return generation == o.generation && version == o.version; }
};
using Model = std::map<int, Stored>;

enum OpKind { INSERT, UPDATE, DELETE };
struct Op {
    OpKind kind;
    int key;
    Stored after; // what the key holds after the operation (version 0: gone)
};

std::string name_of(int key, int generation) {
    return "n" + std::to_string(key) + "/" + std::to_string(generation);
}

std::vector<BYTE> record_of(int key, const Stored& s) {
    const size_t filler = size_t(s.version) * 7919 % 1900;
    return typed_record({number_field(std::to_string(key).c_str()), text_field(name_of(key, s.generation)),
                         number_field(std::to_string(s.version).c_str()),
                         text_field(std::string(filler, char('a' + s.version % 26)))});
}

// The fields of a typed record.
std::vector<std::vector<BYTE>> fields_of(const std::vector<BYTE>& data) {
    std::vector<std::vector<BYTE>> fields;
    for (size_t at = 0; at + 3 <= data.size();) {
        const size_t length = size_t(data[at + 1]) << 8 | data[at + 2];
        if (at + 3 + length > data.size()) break;
        fields.emplace_back(data.begin() + long(at) + 3, data.begin() + long(at + 3 + length));
        at += 3 + length;
    }
    return fields;
}

// The key and what it holds, as a record read back says; a record that is not exactly what its
// version was written as holds version -1.
std::pair<int, Stored> read_record(const std::vector<BYTE>& data) {
    const std::vector<std::vector<BYTE>> fields = fields_of(data);
    if (fields.size() != 4 || fields[0].size() != 8 || fields[2].size() != 8) return {-1, {-1, -1}};
    const int key = bcd_to_long(fields[0].data());
    const std::string name(fields[1].begin(), fields[1].end());
    const size_t slash = name.find('/');
    const Stored s{slash == std::string::npos ? -1 : std::atoi(name.c_str() + slash + 1),
                   bcd_to_long(fields[2].data())};
    return {key, data == record_of(key, s) ? s : Stored{-1, -1}};
}

// The operations, each made against the state the ones before leave: about half of the updates
// change the text key, and every update changes the record's length.
std::vector<Op> schedule(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    Model live;
    std::vector<Op> ops;
    int version = 0;
    while (ops.size() < count) {
        const unsigned what = random() % 100;
        if (what < 50 || live.size() < 30) {
            const int key = int(random() % 100000);
            if (live.count(key)) continue;
            live[key] = {0, ++version};
            ops.push_back({INSERT, key, live[key]});
        } else {
            auto it = live.begin();
            std::advance(it, random() % live.size());
            if (what < 80) {
                it->second = {it->second.generation + int(random() % 2), ++version};
                ops.push_back({UPDATE, it->first, it->second});
            } else {
                ops.push_back({DELETE, it->first, {0, 0}});
                live.erase(it);
            }
        }
    }
    return ops;
}

int carry_out(Handle& h, const Op& op) {
    Cell key;
    key.setNumber(std::to_string(op.key).c_str());
    if (op.kind == INSERT) return h.insert(record_of(op.key, op.after));
    if (op.kind == DELETE) return h.del(key);
    std::vector<BYTE> data;
    const int status = h.get(VDF_OP_GET_EQUAL, key, 0, &data, 8192);
    return status == VDF_OK ? h.update(record_of(op.key, op.after)) : status;
}

void apply(Model* model, const Op& op) {
    if (op.kind == DELETE) {
        model->erase(op.key);
    } else {
        (*model)[op.key] = op.after;
    }
}

// Carries out the first `count` operations of the schedule of `seed` on the file at `path`.
void fill(const std::string& path, size_t count, unsigned seed, Model* model) {
    Handle h;
    ASSERT_EQ(h.open(path), VDF_OK);
    for (const Op& op : schedule(count, seed)) {
        ASSERT_EQ(carry_out(h, op), VDF_OK);
        apply(model, op);
    }
}

// Every record in the order of index `index`, as key and stored state; the walk must end.
std::vector<std::pair<int, Stored>> walk(Handle& h, DWORD index) {
    std::vector<std::pair<int, Stored>> records;
    Cell key;
    std::vector<BYTE> data;
    for (DWORD op = VDF_OP_GET_FIRST; h.get(op, key, index, &data, 8192) == VDF_OK; op = VDF_OP_GET_GREATER)
        records.push_back(read_record(data));
    return records;
}

// The file is sound (no damage and nothing left over), and holds `model` by both indexes.
void expect_file_holds(const std::string& path, const Model& model) {
    expect_sound_file(path);
    Handle h;
    ASSERT_EQ(h.open(path), VDF_OK);
    const std::vector<std::pair<int, Stored>> expected(model.begin(), model.end());
    EXPECT_TRUE(walk(h, 0) == expected);
    std::vector<std::pair<int, Stored>> byName = walk(h, 1);
    std::sort(byName.begin(), byName.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    EXPECT_TRUE(byName == expected);
    EXPECT_EQ(h.recordCount(), model.size());
}

// Whether the operation cut short is found done: its key holds what the operation leaves, by the
// number and by the text key alike, or else exactly what it held before.
bool found_done(const std::string& path, const Model& before, const Op& op) {
    Handle h;
    EXPECT_EQ(h.open(path), VDF_OK);
    Cell number;
    number.setNumber(std::to_string(op.key).c_str());
    std::vector<BYTE> data;
    const int status = h.get(VDF_OP_GET_EQUAL, number, 0, &data, 8192);
    const auto was = before.find(op.key);
    const bool done = op.kind == DELETE ? status == VDF_NOT_FOUND
                                        : status == VDF_OK && read_record(data).second == op.after;
    if (!done) {
        EXPECT_EQ(status, was == before.end() ? VDF_NOT_FOUND : VDF_OK);
        if (was != before.end() && status == VDF_OK) {
            EXPECT_TRUE(read_record(data).second == was->second);
        }
    }
    return done;
}

size_t kill_count() {
    const char* text = std::getenv("OSTREL_KILLS");
    const long n = text ? std::atol(text) : 0;
    return n > 0 ? size_t(n) : 40;
}

TEST(VdfCrash, WritersKilledAtRandomInstantsLoseNothingAndLeaveASoundFile) {
    TempDir dir;
    create_file(dir, "c.vdf", kDescription);
    const std::string path = dir / "c.vdf";
    const size_t kills = kill_count();
    const std::vector<Op> ops = schedule(kills * 12 + 100, 29);
    std::mt19937 random(11);
    Model model; // what the file holds after every operation that returned
    size_t next = 0, cutDone = 0;
    for (size_t trial = 0; trial < kills && next + 10 < ops.size(); ++trial) {
        SCOPED_TRACE("kill " + std::to_string(trial) + " from operation " + std::to_string(next));
        ChildProcess child([&](int, int out) {
            Handle h;
            if (h.open(path) != VDF_OK) return 10;
            for (size_t i = next; i < ops.size(); ++i) {
                if (carry_out(h, ops[i]) != VDF_OK) return 11;
                ChildProcess::send_to(out, 'D');
            }
            return 0;
        });
        ASSERT_TRUE(child.started());
        // Let it carry out a few operations, then kill it at some instant of the ones after.
        const size_t before = random() % 8;
        size_t done = 0;
        while (done < before && child.receive() == 'D')
            ++done;
        volatile unsigned spin = random() % 30000;
        while (spin > 0)
            spin = spin - 1u;
        child.kill();
        EXPECT_EQ(child.wait(), -1) << "the writer ended before it was killed";
        while (child.receive() == 'D')
            ++done; // reports already on their way
        for (size_t i = next; i < next + done; ++i)
            apply(&model, ops[i]);
        next += done;
        // The operation the kill cut short is whole or not there at all.
        if (found_done(path, model, ops[next])) {
            apply(&model, ops[next]);
            ++next;
            ++cutDone;
        }
        expect_file_holds(path, model);
        if (HasFailure()) return;
    }
    const ToolRun check = run_vdftool({"check", path});
    EXPECT_EQ(check.status, 0) << check.out;
    RecordProperty("kills", int(kills));
    RecordProperty("cut_operations_found_done", int(cutDone));
}

// One update that changes the text key and moves entries in both indexes, stopped before each of
// its writes in turn: the writer stops (SIGSTOP) there holding the header lock; another station in a
// third process, which opens the file then or had it open from before, waits for it; the writer is
// killed; the other station reads the update done exactly when its journal was whole (after the
// first write), and the file is sound.
TEST(VdfCrash, AStoppedWriterHoldsOffOtherStationsWhichFinishItsWork) {
    TempDir dir;
    create_file(dir, "s.vdf", kDescription);
    const std::string path = dir / "s.vdf";
    Model model;
    fill(path, 60, 5, &model);
    const int key = model.begin()->first;
    const Op update{UPDATE, key, {model[key].generation + 1, 999}};
    const std::string original = read_file(path);
    // The writes the update makes.
    int writes = 0;
    {
        Handle h;
        ASSERT_EQ(h.open(path), VDF_OK);
        vdf_state().beforeUnitWrite = [&] { ++writes; };
        ASSERT_EQ(carry_out(h, update), VDF_OK);
        vdf_state().beforeUnitWrite = nullptr;
    }
    ASSERT_GE(writes, 3) << "the update goes through the journal";
    // The other station opens the file after the writer has stopped, or has it open from before;
    // either way it then waits for the header lock the writer holds, and reads the record once the
    // writer is killed.
    for (const bool openedBefore : {false, true})
        for (int stop = 1; stop <= writes; ++stop) {
            SCOPED_TRACE(std::string(openedBefore ? "opened before, " : "opened after, ") +
                         "stopped before write " + std::to_string(stop));
            dir.write("s.vdf", original);
            const Stored seen = stop > 1 ? update.after : model[key];
            ChildProcess other([&](int in, int out) {
                Handle h;
                if (openedBefore && h.open(path) != VDF_OK) return 12;
                ChildProcess::send_to(out, 'O');
                ChildProcess::receive_from(in); // the writer has stopped
                HandshakeClock clock(in, out);
                ScopedClock scoped(clock);
                if (!openedBefore && h.open(path) != VDF_OK) return 12;
                Cell number;
                number.setNumber(std::to_string(key).c_str());
                std::vector<BYTE> data;
                if (h.get(VDF_OP_GET_EQUAL, number, 0, &data, 8192) != VDF_OK) return 13;
                return read_record(data).second == seen ? 0 : 14;
            });
            ASSERT_TRUE(other.started());
            EXPECT_EQ(other.receive(), 'O');
            ChildProcess writer([&](int, int) {
                Handle h;
                if (h.open(path) != VDF_OK) return 10;
                int left = stop;
                vdf_state().beforeUnitWrite = [&] {
                    if (--left == 0) raise(SIGSTOP);
                };
                carry_out(h, update);
                return 11; // never reached: the writer is killed while it is stopped
            });
            ASSERT_TRUE(writer.started());
            ASSERT_TRUE(writer.WaitStopped());
            other.send('S');
            EXPECT_EQ(other.receive(), 'W'); // the other station waits for the header lock the writer holds
            writer.kill();
            EXPECT_EQ(writer.wait(), -1);
            other.send('G');
            EXPECT_EQ(other.wait(), 0);
            Model expected = model;
            const bool done = found_done(path, model, update);
            EXPECT_EQ(done, stop > 1);
            if (done) apply(&expected, update);
            expect_file_holds(path, expected);
            if (HasFailure()) return;
        }
}

// An update of the last key of `model` that changes its text key.
Op key_changing_update(Model& model) {
    const int key = model.rbegin()->first;
    return {UPDATE, key, {model[key].generation + 1, 777}};
}

// Carries out `op` on the file at `path` and stops it after its journal is whole and before its
// first write to the record file: what a writer killed there leaves.
void stop_after_journal(const std::string& path, const Op& op) {
    constexpr int kStopped = 99;
    Handle h;
    ASSERT_EQ(h.open(path), VDF_OK);
    int left = 2;
    vdf_state().beforeUnitWrite = [&] {
        if (--left == 0) exit_unwind(kStopped);
    };
    EXPECT_EQ(run_guarded([&] { return carry_out(h, op); }), kStopped);
    vdf_state().beforeUnitWrite = nullptr;
}

// The names in a folder, sorted.
std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A journal is replayed only when it is whole: one without its mark (a kill before the mark was
// written), or cut short, is dropped, and the file stays as it was. A replayed or dropped journal
// is removed by the last station to close the file.
TEST(VdfCrash, OnlyAWholeJournalIsReplayed) {
    TempDir dir;
    create_file(dir, "j.vdf", kDescription);
    const std::string path = dir / "j.vdf";
    const std::string journal = path + ".journal";
    Model model;
    fill(path, 40, 8, &model);
    EXPECT_FALSE(std::filesystem::exists(journal));
    const std::string original = read_file(path);
    const Op update = key_changing_update(model);
    stop_after_journal(path, update);
    ASSERT_EQ(read_file(path), original);
    const std::string whole = read_file(journal);
    ASSERT_GT(whole.size(), 64u);
    struct Case {
        const char* name;
        std::string journal;
        bool replayed;
    };
    const std::string unmarked = std::string(8, '\0') + whole.substr(8);
    const Case cases[] = {
        {"whole", whole, true},
        {"cut short", whole.substr(0, whole.size() - 1), false},
        {"cut at a page", whole.substr(0, 4096 < whole.size() ? 4096 : whole.size() / 2), false},
        {"without its mark", unmarked, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("j.vdf", original);
        dir.write("j.vdf.journal", c.journal);
        Model expected = model;
        EXPECT_EQ(found_done(path, model, update), c.replayed);
        if (c.replayed) apply(&expected, update);
        expect_file_holds(path, expected);
        EXPECT_FALSE(std::filesystem::exists(journal));
    }
}

// Where the journal cannot be made (here the file's name is so long that no name beside it takes
// ".journal"), the engine writes as it did before there was a journal, and every operation still reads
// back.
TEST(VdfCrash, AFileWhoseJournalCannotBeMadeIsWrittenWithoutIt) {
    TempDir dir;
    const std::string name = std::string(NAME_MAX - 4, 'n') + ".vdf";
    create_file(dir, name, kDescription);
    std::filesystem::remove(dir / "file.des");
    const std::string path = dir / name;
    Model model;
    fill(path, 80, 13, &model);
    expect_file_holds(path, model);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{name});
}

// The program names files the Windows way; a file named "run\J.VDF" in a folder that holds
// "run/j.vdf" keeps its journal beside it, as "run/j.vdf.journal", and nothing is made in the
// folder above. The last close removes the journal, except under network locking, where it
// stays beside the file.
TEST(VdfCrash, AJournalIsKeptInItsRecordFilesFolder) {
    struct Case {
        const char* name;
        BYTE networkLocking;
        std::vector<std::string> leftInRun;
    };
    const Case cases[] = {
        {"own locking", 0, {"j.vdf"}},
        {"network locking", 1, {"j.vdf", "j.vdf.journal"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.mkdir("run");
        create_file(dir, "run\\j.vdf", kDescription);
        std::filesystem::remove(dir / "file.des");
        ASSERT_EQ(names_in(dir.path()), std::vector<std::string>{"run"});
        const std::string path = dir / "run\\J.VDF";
        Model model;
        {
            Handle h;
            Cell name(path);
            ASSERT_EQ(h.run(VDF_OP_OPEN, name.get(), 0, nullptr, nullptr, c.networkLocking), VDF_OK);
            for (const Op& op : schedule(60, 5)) {
                const Stored before = model.count(op.key) ? model[op.key] : Stored{0, 0};
                Cell key;
                key.setNumber(std::to_string(op.key).c_str());
                std::vector<BYTE> data;
                if (op.kind == INSERT) {
                    ASSERT_EQ(h.insert(record_of(op.key, op.after), c.networkLocking), VDF_OK);
                } else if (op.kind == DELETE) {
                    ASSERT_EQ(h.del(key, 0, c.networkLocking), VDF_OK);
                } else {
                    ASSERT_EQ(h.get(VDF_OP_GET_EQUAL, key, 0, &data, 8192, c.networkLocking), VDF_OK);
                    ASSERT_EQ(read_record(data).second, before);
                    ASSERT_EQ(h.update(record_of(op.key, op.after), c.networkLocking), VDF_OK);
                }
                apply(&model, op);
            }
            EXPECT_EQ(names_in(dir / "run"), (std::vector<std::string>{"j.vdf", "j.vdf.journal"}));
            EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"run"});
            Cell none;
            ASSERT_EQ(h.run(VDF_OP_CLOSE, none.get(), 0, nullptr, nullptr, c.networkLocking), VDF_OK);
        }
        EXPECT_EQ(names_in(dir / "run"), c.leftInRun);
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"run"});
        expect_file_holds(path, model);
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"run"});
    }
}

// A file opened through a path relative to the current folder keeps its journal beside it when
// the current folder changes while the file is open (here to one that holds a folder of the same
// name, where a journal named after the relative path would land).
TEST(VdfCrash, AJournalStaysBesideAFileOpenedByARelativePath) {
    TempDir dir;
    dir.mkdir("run");
    dir.mkdir("elsewhere/run");
    create_file(dir, "run\\j.vdf", kDescription);
    KeepCurrentDirectory keep;
    std::filesystem::current_path(dir.path());
    Model model;
    {
        Handle h;
        ASSERT_EQ(h.open("run\\j.vdf"), VDF_OK);
        std::filesystem::current_path(dir / "elsewhere");
        for (const Op& op : schedule(20, 3)) {
            ASSERT_EQ(carry_out(h, op), VDF_OK);
            apply(&model, op);
        }
        EXPECT_EQ(names_in(dir / "run"), (std::vector<std::string>{"j.vdf", "j.vdf.journal"}));
        EXPECT_TRUE(names_in(dir / "elsewhere/run").empty());
    }
    EXPECT_EQ(names_in(dir / "run"), std::vector<std::string>{"j.vdf"});
    expect_file_holds(dir / "run/j.vdf", model);
}

// A journal that an earlier build left in the old place after its writer was killed (the
// program's path and ".journal" taken as it stands: a file named "run\j.vdf.journal" in the
// folder above the record file) is replayed by the next opener, or by the check, and removed; a
// new file made under the same name removes it unreplayed.
TEST(VdfCrash, AJournalLeftInTheOldPlaceIsReplayedAndRemoved) {
    TempDir dir;
    dir.mkdir("run");
    create_file(dir, "run\\j.vdf", kDescription);
    std::filesystem::remove(dir / "file.des");
    const std::string path = dir / "run\\j.vdf";
    const std::string record = dir / "run/j.vdf";
    Model model;
    fill(path, 40, 8, &model);
    const std::string original = read_file(record);
    const Op update = key_changing_update(model);
    stop_after_journal(path, update);
    ASSERT_EQ(read_file(record), original);
    const std::string whole = read_file(dir / "run/j.vdf.journal");
    ASSERT_GT(whole.size(), 64u);
    enum Finder { OPENER, CHECK, CREATE };
    struct Case {
        const char* name;
        Finder finder; // who comes to the file first
    };
    const Case cases[] = {{"opener", OPENER}, {"check", CHECK}, {"create", CREATE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("run/j.vdf", original);
        std::filesystem::remove(dir / "run/j.vdf.journal");
        dir.write("run\\j.vdf.journal", whole);
        ASSERT_EQ(names_in(dir.path()), (std::vector<std::string>{"run", "run\\j.vdf.journal"}));
        Model expected = model;
        if (c.finder == CHECK) {
            expect_sound_file(path);
            EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"run"});
        }
        if (c.finder == CREATE) {
            create_file(dir, "run\\j.vdf", kDescription);
            std::filesystem::remove(dir / "file.des");
            EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"run"});
            expected.clear();
        } else {
            EXPECT_TRUE(found_done(path, model, update));
            apply(&expected, update);
        }
        expect_file_holds(path, expected);
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"run"});
        EXPECT_EQ(names_in(dir / "run"), std::vector<std::string>{"j.vdf"});
    }
}

} // namespace
