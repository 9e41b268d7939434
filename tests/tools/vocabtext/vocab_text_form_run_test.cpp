// The element blocks of a form, read in one import, reach the vocab together when they end: the vocab
// then holds what reading each block by itself (the form read, the element added, the form rewritten)
// gives, byte for byte, however the blocks of two forms, a block that fails, one that names an element
// that exists, event verbs and boxes come between them.
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/messages/message_file.h"
#include "forms/creator/element_defaults.h"
#include "tests/tools/vocabtext/round_trip_fixture.h"

namespace {

class VocabTextFormRunTest : public VocabTextRoundTripTest {
protected:
    // The blocks of a text of two forms A and B and 300 element blocks of every kind that a block makes,
    // with their own positions and tags: the 100th to the 119th belong to B, and among them stand a
    // block of an element that exists, one of a kind that is no kind (it fails), a verb, and with
    // `events` a form event and an element event of A.
    static std::vector<std::string> Blocks(bool events) {
        const std::string kinds[] = {CMessageFile().ElementName(ELEMENT_PUSHBUTTON),
                                     "Radio button",
                                     "Check box",
                                     "Text field",
                                     "Edit field",
                                     "Multi line edit field",
                                     "List box",
                                     "List control",
                                     "Combo box",
                                     "Frame box",
                                     "Picture window",
                                     "Super text field",
                                     "Horizontal menu item",
                                     "Vertical menu item",
                                     "Vertical menu separator",
                                     "Vertical popup menu",
                                     "Tab control",
                                     "Script",
                                     "Grid",
                                     "Date and Time picker",
                                     "Month calendar",
                                     "Rich edit field",
                                     "Progress bar"};
        std::vector<std::string> blocks = {
            "form=A\r\nnumber of objects=1\r\nname of object 1=CUSTOMER\r\nWidth=640\r\n\r\n",
            "form=B\r\n\r\n"};
        for (int n = 0; n < 300; ++n) {
            const std::string name = "E" + std::to_string(n);
            blocks.push_back(
                Element(kinds[n % std::size(kinds)], name, n >= 100 && n < 120 ? "B" : "A",
                        "Horizontal position=" + std::to_string(n) + "\r\nTag=t\xE4g " + name + "\r\n"));
            if (n == 110) blocks.push_back(Element("Check box", "E10", "A"));
            if (n == 150) blocks.push_back(Element("Check box", "E10", "A"));
            if (n == 200) blocks.push_back(Element("Slider", "S", "A"));
            if (n == 230) blocks.push_back(VerbBlock("BETWEEN", Line({"RETURN"})));
            if (events && n == 250)
                blocks.push_back("eventverb=Initialization\r\nparent form=A\r\n" +
                                 Line({"COPY", "\"start", "STATE"}) + "\r\n");
            if (events && n == 260)
                blocks.push_back("eventverb=Check box checked\r\nparent form=A\r\nparent element=E2\r\n" +
                                 Line({"ADD", "1", "COUNT"}) + "\r\n");
        }
        return blocks;
    }

    static std::string Element(const std::string& word, const std::string& name, const std::string& form,
                               const std::string& lines = "") {
        return "element=" + word + "\r\nelement name=" + name + "\r\nparent form=" + form + "\r\n" + lines +
               "\r\n";
    }

    static std::string Joined(const std::vector<std::string>& blocks) {
        std::string text;
        for (const std::string& block : blocks)
            text += block;
        return text;
    }

    // Imports the blocks into a fresh vocab: all in one text, or each block in an import of its own.
    // True when a block failed.
    bool ImportInto(const std::string& vocabName, const std::vector<std::string>& blocks, bool oneText) {
        FreshVocab(vocabName);
        boxes_.boxes.clear();
        if (oneText) return Import(Joined(blocks));
        bool failed = false;
        for (const std::string& block : blocks)
            failed = Import(block) || failed;
        return failed;
    }
};

TEST_F(VocabTextFormRunTest, ElementsReadInOneImportAreStoredAsBlockByBlock) {
    const std::vector<std::string> blocks = Blocks(false);
    ASSERT_TRUE(ImportInto("blocks.vdf", blocks, false));
    const std::vector<BYTE> a = Record(Find("A")), b = Record(Find("B"));
    const std::map<std::string, Fields> expected = Describe();
    {
        Item form(Read(Find("A")));
        ASSERT_NE(form.item, nullptr);
        EXPECT_EQ(form->form.elementCount, 280u);
        EXPECT_EQ(GetElementName(&form->form.elements[279]), "E299");
    }
    const struct {
        const char* what;
        BYTE stepThrough;
    } cases[] = {{"straight through", 0}, {"step by step, a box before each block", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_app_settings.importStepThrough = c.stepThrough;
        EXPECT_TRUE(ImportInto(std::string("text") + char('0' + c.stepThrough) + ".vdf", blocks, true));
        g_app_settings.importStepThrough = 0;
        EXPECT_EQ(result_, "Element creation OK");
        EXPECT_EQ(Record(Find("A")), a);
        EXPECT_EQ(Record(Find("B")), b);
        ExpectSameItems(expected, Describe());
        std::vector<std::string> errors;
        for (const ScriptedBoxes::Box& box : boxes_.boxes)
            if ((box.style & BOX_ICON_MASK) == BOX_ICON_ERROR) errors.push_back(box.text);
        std::vector<std::string> expectedErrors = {"The element Slider is not recognized or supported."};
        if (c.stepThrough)
            expectedErrors.insert(expectedErrors.begin(), 2,
                                  "The element E10 in the form A already exists and therefore will not be "
                                  "created.");
        EXPECT_EQ(errors, expectedErrors);
    }
}

TEST_F(VocabTextFormRunTest, EventVerbsBetweenElementsReadTheFormAsTheBlocksBeforeLeftIt) {
    const std::vector<std::string> blocks = Blocks(true);
    ASSERT_TRUE(ImportInto("blocks.vdf", blocks, false));
    const std::map<std::string, Fields> expected = Describe();
    EXPECT_TRUE(ImportInto("text.vdf", blocks, true));
    ExpectSameItems(expected, Describe());

    // The form exports as it was read, and its text reads back into the same form.
    const std::string first = ExportAll({"A"});
    ASSERT_NE(first.find("element name=E299\r\n"), std::string::npos);
    ASSERT_FALSE(ImportInto("again.vdf", {first}, true)) << result_;
    EXPECT_EQ(ExportAll({"A"}), first);
}

// Step by step, the box before each element waits with the vocab let go and the elements read so far in
// it: another program that changes the form meanwhile finds them there, and its change is kept.
TEST_F(VocabTextFormRunTest, AFormChangedByAnotherProgramWhileABoxWaitsKeepsTheChange) {
    struct OtherProgramAtABox : ScriptedBoxes {
        std::string path, when;
        int exitCode = -1;
        int Show(const std::string& title, const std::string& text, UINT style) override {
            if (text == when) {
                // The other program: the form holds the five elements before this one; it widens the form.
                const pid_t child = fork();
                if (child == 0) {
                    set_vocab_open_flag(false); // a program of its own, which has not opened the vocab yet
                    CVocab other;
                    if (!other.Open(path, 0)) _exit(2);
                    CVocab accessor;
                    if (!accessor.SearchItem(other.m_handle, "A")) _exit(3);
                    VocabItem* form = vocab_text_read_item(other.m_handle, accessor.m_words[1]);
                    if (!form || form->form.elementCount != 5) _exit(4);
                    CVocab::SetFormIntProperty(&form->form, 2, 999);
                    if (!vocab_text_store_item(other.m_handle, accessor.m_words[1], form)) _exit(5);
                    CloseVocab(other.m_handle);
                    _exit(0);
                }
                int status = 0;
                waitpid(child, &status, 0);
                exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            }
            return ScriptedBoxes::Show(title, text, style);
        }
    } boxes;
    std::string text = "form=A\r\nWidth=640\r\n\r\n";
    for (int n = 0; n < 10; ++n)
        text += Element("Edit field", "E" + std::to_string(n), "A");
    FreshVocab("other.vdf");
    boxes.path = path("other.vdf");
    boxes.when = "Creating element E5 - A";
    services_.MessageBoxes(&boxes);
    g_app_settings.importStepThrough = 1;
    EXPECT_FALSE(Import(text)) << result_;
    g_app_settings.importStepThrough = 0;
    services_.MessageBoxes(&boxes_);
    EXPECT_EQ(boxes.exitCode, 0);
    Item form(Read(Find("A")));
    ASSERT_NE(form.item, nullptr);
    EXPECT_EQ(GetFormIntProperty(&form->form, 2), 999u);
    ASSERT_EQ(form->form.elementCount, 10u);
    for (DWORD e = 0; e < 10; ++e)
        EXPECT_EQ(GetElementName(&form->form.elements[e]), "E" + std::to_string(e));
}

} // namespace
