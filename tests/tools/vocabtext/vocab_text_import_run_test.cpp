// The import writes its items in runs under one hold of the vocab's header lock: nobody is kept from
// the vocab while a box of the import waits for the user, and the lock is let go when the import
// ends, whatever it met.
#include <gtest/gtest.h>

#include <string>

#include "core/records/vdf_check.h"
#include "core/records/vdf_engine.h"
#include "tests/tools/vocabtext/header_lock_probe.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"

namespace {

std::string verbs(int count, const std::string& prefix) {
    std::string text;
    for (int n = 0; n < count; ++n)
        text += VerbBlock(prefix + std::to_string(n), Line({"COPY", "0", "S"}) + Line({"RETURN"}));
    return text;
}

using VocabTextImportRunTest = VocabTextTest;

TEST_F(VocabTextImportRunTest, NoBoxOfTheImportKeepsOthersFromTheVocab) {
    ASSERT_FALSE(Import("noun=S\r\n\r\n")) << result_;
    LookingBoxes looking;
    looking.path = vocab_path_;
    services_.MessageBoxes(&looking);
    struct Case {
        const char* name;
        std::string text;
        BYTE stepThrough;
        bool fails;
    };
    const Case cases[] = {
        {"a box for each item made", verbs(5, "STEP"), 1, false},
        {"a block that fails among others", verbs(10, "A") + "noun=\r\n\r\n" + verbs(10, "B"), 0, true},
        {"an item that exists, stepping through", verbs(3, "STEP") + verbs(3, "NEW"), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        looking.boxes.clear();
        looking.shownWhileHeld = 0;
        g_app_settings.importStepThrough = c.stepThrough;
        EXPECT_EQ(Import(c.text), c.fails) << result_;
        g_app_settings.importStepThrough = 0;
        EXPECT_FALSE(looking.boxes.empty());
        EXPECT_EQ(looking.shownWhileHeld, 0);
        EXPECT_FALSE(header_lock_held(vocab_path_));
    }
    EXPECT_EQ(KindOf("B9"), DWORD(ITEM_USER_VERB));
    EXPECT_EQ(KindOf("NEW2"), DWORD(ITEM_USER_VERB));
}

TEST_F(VocabTextImportRunTest, RunsReadWhatTheyWroteAndLeaveASoundVocab) {
    // Each verb calls the one before it and a noun of its own, so every item is looked up by
    // name in what the runs before it and its own run wrote; enough of them that the runs take
    // pages of a second bitmap group, which the file does not hold until a run ends.
    std::string text;
    const int count = 600;
    const std::string remark(600, 'r'); // a verb of a few pages
    for (int n = 0; n < count; ++n) {
        const std::string previous = n ? "CHAIN" + std::to_string(n - 1) : "ADD";
        text += VerbBlock("CHAIN" + std::to_string(n),
                          Line({previous, "N" + std::to_string(n), "1"}) + Line({"COMMENT", remark}));
    }
    ASSERT_FALSE(Import(text)) << result_;
    EXPECT_FALSE(header_lock_held(vocab_path_));
    const VdfFileBlock* block = static_cast<const VdfFileBlock*>(vocab()->engineBlock);
    EXPECT_GT(vdf_block_header(block).at(VDF_H_BITMAP_COUNT), 1u);
    for (int n = 1; n < count; n += 47) {
        SCOPED_TRACE(n);
        const std::vector<VerbInstruction> code = StoredCode("CHAIN" + std::to_string(n));
        ASSERT_GE(code.size(), 3u);
        EXPECT_EQ(code[0].operand, Find("CHAIN" + std::to_string(n - 1)));
        EXPECT_EQ(code[1].operand, Find("N" + std::to_string(n)));
    }
    CloseVocab(vocab_handle());
    set_vocab_handle(nullptr);
    VdfCheckReport report;
    ASSERT_EQ(vdf_check_file(vocab_path_.c_str(), &report), 0);
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    EXPECT_TRUE(report.leftovers.empty()) << report.leftovers.front();
}

} // namespace
