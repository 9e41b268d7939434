// Record locks through the file layer: automatic locking and its release, explicit locks with the
// held-key list and the unlock verbs, and two processes locking one record of either file system.
#include "tests/core/files/file_layer_test_util.h"
#include "tests/core/records/vdf_child_process.h"

namespace fltest {
namespace {

class FileLocks : public FileLayerTest, public ::testing::WithParamInterface<BYTE> {
protected:
    // A file "STOCK" of the parameter's file system in the internal class, with three records.
    void makeStock() {
        g_runtime_config.internal_file_manager = GetParam();
        if (GetParam() == FILE_MANAGER_VDF)
            makeOwnFile(internalPath("STOCK.VDF"));
        else
            makeKeyedFile(internalPath("STOCK.BTR"));
        UserFile writer("STOCK", 2);
        for (const char* code : {"A001", "B002", "C003"}) {
            set_text(writer.field(0), code);
            set_text(writer.field(1), std::string("item ") + code);
            OwnCell key(code);
            verb(116, key.get(), writer.get());
            ASSERT_EQ(status(), 0);
        }
        verb(275, nullptr, writer.get());
    }
    static std::vector<std::string> heldKeys(UserFile& file) {
        std::vector<std::string> keys;
        for (DWORD i = 0; i < file->heldKeyCount; ++i)
            keys.push_back(value_text(&file->heldKeys[i]));
        return keys;
    }
};

std::string param_name(const ::testing::TestParamInfo<BYTE>& info) {
    return info.param == FILE_MANAGER_VDF ? "OwnFormat" : "KeyedInterface";
}

TEST_P(FileLocks, AutomaticLockIsKeptUntilTheNextGetOrAnUpdate) {
    makeStock();
    UserFile stock("STOCK", 2, 1);
    UserFile other("STOCK", 2, 0); // a second handle of the same file in the same class
    OwnCell key("B002");
    verb(74, key.get(), stock.get());
    ASSERT_EQ(status(), 0);
    EXPECT_EQ(heldKeys(stock), std::vector<std::string>{"B002"});
    EXPECT_EQ(file_layer_state().pendingLockFile[FILE_CLASS_INTERNAL], stock.get());

    // The next get of the class, on any file, lets the pending lock go first.
    verb(76, nullptr, other.get());
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(stock->heldKeyCount, 0u);
    EXPECT_EQ(file_layer_state().pendingLockFile[FILE_CLASS_INTERNAL], nullptr);

    // An update of the locked record releases it.
    verb(74, key.get(), stock.get());
    ASSERT_EQ(stock->heldKeyCount, 1u);
    set_text(stock.field(1), "changed");
    verb(120, nullptr, stock.get());
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(stock->heldKeyCount, 0u);
    EXPECT_EQ(file_layer_state().pendingLockFile[FILE_CLASS_INTERNAL], nullptr);
    verb(74, key.get(), other.get());
    EXPECT_EQ(other.text(1), "changed");
    EXPECT_TRUE(errors_.raised.empty());
}

TEST_P(FileLocks, ExplicitLocksAreHeldInKeyOrderUntilUnlocked) {
    makeStock();
    UserFile stock("STOCK", 2, 0);
    OwnCell c003("C003"), a001("A001"), b002("B002"), none("Z999");
    verb(170, c003.get(), stock.get()); // get equal, lock and keep, waiting
    verb(175, a001.get(), stock.get()); // get equal, lock and keep, not waiting
    verb(170, b002.get(), stock.get());
    ASSERT_EQ(status(), 0);
    EXPECT_EQ(heldKeys(stock), (std::vector<std::string>{"A001", "B002", "C003"}));
    // Locking a held record again is refused as a duplicate.
    verb(175, b002.get(), stock.get());
    EXPECT_EQ(status(), 2);
    EXPECT_EQ(stock->heldKeyCount, 3u);

    verb(186, b002.get(), stock.get()); // unlock one held key
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(heldKeys(stock), (std::vector<std::string>{"A001", "C003"}));
    verb(186, none.get(), stock.get());
    EXPECT_EQ(status(), 1);
    verb(187, nullptr, stock.get()); // unlock the file
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(stock->heldKeyCount, 0u);
    EXPECT_EQ(stock->heldKeys, nullptr);

    verb(166, nullptr, stock.get()); // get first, lock and keep
    verb(167, nullptr, stock.get()); // get next, lock and keep
    EXPECT_EQ(heldKeys(stock), (std::vector<std::string>{"A001", "B002"}));
    verb(188, nullptr, nullptr); // unlock the class
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(stock->heldKeyCount, 0u);
    if (GetParam() == FILE_MANAGER_VDF) {
        EXPECT_EQ(vdf_block_record_locks(static_cast<VdfFileBlock*>(stock->engineBlock)), 0u);
    }
    EXPECT_TRUE(errors_.raised.empty());
}

// The parent holds a record through automatic locking; a second process reading it without
// waiting is refused (runtime error 5 for its file), then reads it once the parent lets go; a
// waiting read waits until the parent's update releases the record.
TEST_P(FileLocks, TwoProcessesLockOneRecord) {
    makeStock();
    vdftest::ChildProcess child([&](int in, int out) {
        vdftest::ChildProcess::receive_from(in); // the parent holds the record now
        UserFile noWait("STOCK", 2, 2);
        OwnCell key("B002");
        verb(74, key.get(), noWait.get());
        if (status() != FILE_STATUS_CONFLICT) return 10;
        if (errors_.raised.size() != 1 || errors_.raised[0].number != RUNTIME_ERROR_FILE ||
            errors_.raised[0].file != noWait.get())
            return 11;
        vdftest::ChildProcess::send_to(out, 'R');
        vdftest::ChildProcess::receive_from(in); // released
        verb(74, key.get(), noWait.get());
        if (status() != 0 || noWait.text(1) != "item B002") return 12;
        verb(112, nullptr, nullptr); // let go of it again
        vdftest::ChildProcess::send_to(out, 'F');
        vdftest::ChildProcess::receive_from(in); // the parent holds it again

        UserFile waiting("STOCK", 2, 1);
        vdftest::HandshakeClock clock(in, out);
        ScopedClock scoped(clock);
        verb(74, key.get(), waiting.get());
        if (status() != 0) return 13;
        if (waiting.text(1) != "after") return 14;
        return errors_.raised.size() == 1 ? 0 : 15;
    });
    ASSERT_TRUE(child.started());

    UserFile stock("STOCK", 2, 1);
    OwnCell key("B002");
    verb(74, key.get(), stock.get());
    ASSERT_EQ(stock->heldKeyCount, 1u);
    child.send('S');
    EXPECT_EQ(child.receive(), 'R');
    verb(112, nullptr, nullptr); // release pending locks
    EXPECT_EQ(stock->heldKeyCount, 0u);
    child.send('G');
    EXPECT_EQ(child.receive(), 'F');

    verb(74, key.get(), stock.get());
    ASSERT_EQ(stock->heldKeyCount, 1u);
    child.send('S');
    EXPECT_EQ(child.receive(), 'W'); // the child waits for the record
    set_text(stock.field(1), "after");
    verb(120, nullptr, stock.get());
    EXPECT_EQ(status(), 0);
    child.send('G');
    EXPECT_EQ(child.wait(), 0);
}

// Reads that wait or do not wait for a locked record keep no lock of their own.
TEST_P(FileLocks, WaitAndNoWaitReadsKeepNoLock) {
    makeStock();
    vdftest::ChildProcess child([&](int in, int out) {
        vdftest::ChildProcess::receive_from(in); // the parent holds B002
        UserFile reader("STOCK", 2, 0);
        OwnCell key("B002");
        verb(201, key.get(), reader.get()); // get equal, no wait
        if (status() != FILE_STATUS_CONFLICT || value_to_long(file_status_cell) != FILE_STATUS_CONFLICT)
            return 10;
        vdftest::ChildProcess::send_to(out, 'R');
        vdftest::ChildProcess::receive_from(in); // released
        verb(201, key.get(), reader.get());
        if (status() != 0 || reader->heldKeyCount != 0) return 11;
        verb(197, nullptr, reader.get()); // get first, no wait
        verb(193, nullptr, reader.get()); // get next, waiting
        if (status() != 0 || reader.text(0) != "B002" || reader->heldKeyCount != 0) return 12;
        vdftest::ChildProcess::send_to(out, 'D');
        vdftest::ChildProcess::receive_from(in); // the parent has locked what the child read
        return 0;
    });
    ASSERT_TRUE(child.started());
    UserFile stock("STOCK", 2, 0);
    OwnCell key("B002");
    verb(175, key.get(), stock.get()); // lock and keep, no wait
    ASSERT_EQ(status(), 0);
    child.send('S');
    EXPECT_EQ(child.receive(), 'R');
    verb(187, nullptr, stock.get());
    child.send('G');
    EXPECT_EQ(child.receive(), 'D');
    // The child still runs and has read both records: neither is locked by it.
    verb(171, nullptr, stock.get()); // get first, lock and keep, no wait
    EXPECT_EQ(status(), 0);
    verb(175, key.get(), stock.get());
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(heldKeys(stock), (std::vector<std::string>{"A001", "B002"}));
    child.send('E');
    EXPECT_EQ(child.wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothFileSystems, FileLocks,
                         ::testing::Values(FILE_MANAGER_VDF, FILE_MANAGER_BTRIEVE), param_name);

} // namespace
} // namespace fltest
