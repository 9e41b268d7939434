// Random edits typed into the item editor (statements with nested blocks, labels, jumps, comments and
// constants; moves, cut, copy, insert, change and abandon): after every edit the item's blocks, labels,
// constants and comments hold together, and after saving the verb's text imports to the same code. Each
// seed is a test of its own.
#include <random>

#include "tests/tools/editor/item_editor_fixture.h"

namespace {

class ItemEditorRandomTest : public ItemEditorTest, public ::testing::WithParamInterface<unsigned> {
protected:
    // Everything the operand list must keep, checked on the item as the loop holds it.
    void CheckItem(VocabItem* item, DWORD cursor) {
        const VerbItemPart& v = item->verb;
        VerbCodeWalker walker;
        ASSERT_TRUE(walker.CheckBlocks(item));
        // The block stack is exactly the blocks around the cursor.
        std::vector<std::array<DWORD, 4>> expected;
        for (DWORD i = 0; i < cursor && i < v.instructionCount; ++i) {
            const VerbInstruction& in = v.instructions[i];
            if (!(in.kind & INSTRUCTION_STATEMENT)) continue;
            const DWORD kind = in.kind & INSTRUCTION_KIND_MASK;
            if (kind == KindIf) {
                const DWORD elseAt = i + in.operand + 1;
                ASSERT_LT(elseAt, v.instructionCount);
                expected.push_back({i, elseAt, elseAt + v.instructions[elseAt].operand + 1, 0});
            } else if (kind == KindElse) {
                ASSERT_FALSE(expected.empty());
                expected.back()[3] = 1;
            } else if (kind == KindEndIf) {
                ASSERT_FALSE(expected.empty());
                expected.pop_back();
            }
        }
        ASSERT_EQ(v.blockCount, expected.size());
        for (DWORD b = 0; b < v.blockCount; ++b) {
            EXPECT_EQ(v.blockIf[b], expected[b][0]);
            EXPECT_EQ(v.blockElse[b], expected[b][1]);
            EXPECT_EQ(v.blockEndIf[b], expected[b][2]);
            EXPECT_EQ(v.blockInElse[b] != 0, expected[b][3] != 0);
        }
        // Labels sit on their definitions; constants and comments are each used by exactly one operand.
        std::vector<int> constantUses(v.constantCount), commentUses(v.commentCount);
        for (DWORD i = 0; i < v.instructionCount; ++i) {
            const VerbInstruction& in = v.instructions[i];
            switch (in.kind & INSTRUCTION_KIND_MASK) {
            case KindLabel:
                ASSERT_LT(in.operand, v.labelCount);
                EXPECT_EQ(v.labelTargets[in.operand], i);
                break;
            case KindJump:
                ASSERT_LT(in.operand, v.labelCount);
                break;
            case KindLiteral:
                ASSERT_LT(in.operand, v.constantCount);
                ++constantUses[in.operand];
                break;
            case KindComment:
                ASSERT_LT(in.operand, v.commentCount);
                ++commentUses[in.operand];
                break;
            default:
                break;
            }
        }
        for (DWORD l = 0; l < v.labelCount; ++l) {
            if (v.labelTargets[l] == EDITOR_NONE) continue;
            ASSERT_LT(v.labelTargets[l], v.instructionCount);
            const VerbInstruction& at = v.instructions[v.labelTargets[l]];
            EXPECT_EQ(at.kind, KindLabel | INSTRUCTION_STATEMENT);
            EXPECT_EQ(at.operand, l);
        }
        for (int uses : constantUses)
            EXPECT_EQ(uses, 1);
        for (int uses : commentUses)
            EXPECT_EQ(uses, 1);
        if (v.instructionCount) {
            EXPECT_TRUE(v.instructions[0].kind & INSTRUCTION_STATEMENT);
        }
    }

    // The numbered rows of the screen count up by one from the top down: no row is left over from an
    // earlier page.
    void CheckScreen() {
        long last = 0;
        for (int r = 0; r < 25; ++r) {
            const std::string row = view_->RowText(r);
            const std::string number = row.substr(0, 4);
            if (number.find_first_not_of(' ') == std::string::npos) continue;
            const long n = std::strtol(number.c_str(), nullptr, 10);
            if (n <= 0) continue;
            if (last) {
                EXPECT_EQ(n, last + 1) << "row " << r << "\n" << ScreenText();
            }
            last = n;
        }
    }

    // Types the keys into the running loop, one input after another; then, while a statement is still being
    // entered or changed, Enter keeps each offered word (or abandons an empty one).
    void Type(EditorLoop& loop, const std::vector<int>& keys) {
        ScriptedKeys::keys().assign(keys.begin(), keys.end());
        while (!ScriptedKeys::keys().empty())
            ASSERT_EQ(run_guarded([&] { return loop.Step() ? 0 : 1; }), 0);
        // A word refused after a change (a text where a noun must stand) is replaced by a new noun.
        size_t boxes = boxes_.boxes.size();
        bool refused = false;
        for (int tries = 0; tries < 12 && !loop.Idle(); ++tries) {
            if (loop.Marking())
                ScriptedKeys::keys().assign({EDITOR_KEY_F8});
            else if (refused)
                ScriptedKeys::keys().assign(
                    {KEY_CTRL_RIGHT, 'R', 'E', 'P', char('A' + tries), EDITOR_KEY_ENTER});
            else
                ScriptedKeys::keys().assign({EDITOR_KEY_ENTER});
            ASSERT_EQ(run_guarded([&] { return loop.Step() ? 0 : 1; }), 0);
            refused = boxes_.boxes.size() > boxes &&
                      boxes_.boxes.back().text.find("wrong kind") != std::string::npos;
            boxes = boxes_.boxes.size();
        }
        std::string labels;
        for (DWORD l = 0; l < loop.Item()->verb.labelCount; ++l)
            labels +=
                std::string(loop.Item()->verb.labelNames[l].buffer, loop.Item()->verb.labelNames[l].length) +
                "@" + std::to_string(LONG(loop.Item()->verb.labelTargets[l])) + " ";
        ASSERT_TRUE(loop.Idle()) << (boxes_.boxes.empty() ? "" : boxes_.boxes.back().text) << "\n" << labels;
    }
};

TEST_P(ItemEditorRandomTest, RandomEditsKeepTheVerbSound) {
    const unsigned seed = GetParam();
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const std::string name = "RANDOM" + std::to_string(seed);
    const DWORD address = NewVerb(name);
    CItemEditor editor;
    editor.m_dialogs = &dialogs_;
    VocabItem* item = Read(address);
    // Each verb starts from an empty buffer, so that its fresh label names are its own.
    ResetBlockBuffer(item);
    EditorLoop loop(editor, vocab(), item, nullptr, address);
    loop.dialogs = &dialogs_;
    loop.Start();
    int labels = 0;
    const char* nouns[] = {"X", "Y", "Z"};
    for (int step = 0; step < 120; ++step) {
        const std::string noun = nouns[pick(3)];
        const std::string number = std::to_string(pick(100));
        std::vector<int> keys;
        std::string what;
        switch (pick(16)) {
        case 0:
        case 1:
            what = "add";
            keys = Words({"ADD", noun, number});
            break;
        case 2:
            what = "if";
            keys = Words({"IF", noun, "\"=", number});
            break;
        case 3:
            what = "label";
            keys = Words({"LABEL", "L" + std::to_string(++labels)});
            break;
        case 4:
            what = "go to";
            keys = Words({"GO TO", "L" + std::to_string(pick(labels + 2))});
            break;
        case 5:
            what = "comment";
            keys = Words({"COMMENT", "note " + number});
            break;
        case 6:
            what = "down";
            keys = {EDITOR_KEY_DOWN};
            break;
        case 7:
            what = "up";
            keys = {EDITOR_KEY_UP};
            break;
        case 8:
            what = "cut";
            keys = {EDITOR_KEY_F2};
            break;
        case 9:
            what = "mark";
            keys = {EDITOR_KEY_F8};
            for (int d = pick(3); d > 0; --d)
                keys.push_back(EDITOR_KEY_DOWN);
            keys.push_back(pick(2) ? EDITOR_KEY_F8 : EDITOR_KEY_F2);
            break;
        case 10:
            what = "insert";
            keys = {EDITOR_KEY_F9};
            break;
        case 11:
            what = "change";
            keys = {EDITOR_KEY_TAB};
            break;
        case 12:
            what = "abandon";
            keys = Keys({Words({"ADD", noun}), {EDITOR_KEY_ENTER}});
            break;
        case 13:
            what = "go to line";
            dialogs_.lineNumbers.push_back(pick(30));
            keys = {EDITOR_KEY_F5};
            break;
        case 14:
            what = "retype the first word";
            keys = Keys({{EDITOR_KEY_TAB}, Words({pick(2) ? "ADD" : "IF"})});
            break;
        default:
            what = "first or last line";
            keys = {pick(2) ? EDITOR_KEY_CTRL_PGUP : EDITOR_KEY_CTRL_PGDN};
            break;
        }
        SCOPED_TRACE(std::to_string(step) + ": " + what + " " + std::to_string(labels));
        Type(loop, keys);
        CheckItem(loop.Item(), loop.Index());
        CheckScreen();
        if (HasFailure()) return;
    }
    // Every label a jump still needs is defined at the end, then the verb is saved.
    const VerbItemPart& v = loop.Item()->verb;
    std::vector<std::string> undefined;
    for (DWORD l = 0; l < v.labelCount; ++l)
        if (v.labelTargets[l] == EDITOR_NONE)
            undefined.emplace_back(v.labelNames[l].buffer, v.labelNames[l].length);
    Type(loop, {EDITOR_KEY_CTRL_PGDN});
    for (const std::string& label : undefined)
        Type(loop, Words({"LABEL", label}));
    ScriptedKeys::keys().assign({EDITOR_KEY_F3});
    ASSERT_EQ(run_guarded([&] { return loop.Step() ? 1 : 0; }), 0);
    ASSERT_TRUE(loop.Saved());

    // Saved: no label without its definition; the text of the verb imports to the same code.
    ScopedVocabItem saved(Read(address));
    ASSERT_TRUE(saved);
    for (DWORD l = 0; l < saved->verb.labelCount; ++l)
        EXPECT_NE(saved->verb.labelTargets[l], EDITOR_NONE);
    std::string body;
    for (const std::string& line : ExportAt(address))
        body += line;
    const std::string twin = "TWIN" + std::to_string(seed);
    if (saved->verb.instructionCount == 0) return;
    ASSERT_FALSE(Import("verb=" + twin + "\r\nnumber of objects=0\r\n" + body + "\r\n")) << result_;
    EXPECT_EQ(ExportAt(Find(twin)), ExportAt(address));
    const std::vector<VerbInstruction> mine = CodeAt(address), theirs = CodeAt(Find(twin));
    ASSERT_EQ(mine.size(), theirs.size());
    for (size_t i = 0; i < mine.size(); ++i) {
        EXPECT_EQ(mine[i].kind, theirs[i].kind) << i;
        const DWORD kind = mine[i].kind & INSTRUCTION_KIND_MASK;
        if (kind != KindLiteral && kind != KindComment && kind != KindJump && kind != KindLabel) {
            EXPECT_EQ(mine[i].operand, theirs[i].operand) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ItemEditorRandomTest, ::testing::Range(1u, 7u),
                         ::testing::PrintToStringParamName());

} // namespace
