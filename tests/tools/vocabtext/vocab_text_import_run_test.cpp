// The import writes its items in runs under one hold of the vocab's header lock: nobody is kept from
// the vocab while a box of the import waits for the user, and the lock is let go when the import
// ends, whatever it met.
#include <gtest/gtest.h>

#include <string>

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

} // namespace
