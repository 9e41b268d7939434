// The export of vocab texts: golden texts of fixture vocabs (a form with every element kind, a menu form,
// verbs and files), which items a line queues, the order and grouping of the blocks, the boxes of items
// that cannot be exported, and how the output file is written: added to, replaced, or left as it was
// when writing fails.
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include "core/messages/message_file.h"
#include "core/util/utilities.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab_internal.h"
#include "devtools/datafiles/data_builders.h"
#include "platform/base/byte_order.h"
#include "tests/support/small_stack.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"
#include "tests/tools/vocabtext/header_lock_probe.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"
#include "tools/vocabtext/vocab_text_internal.h"

namespace {

// Reads a fixture in binary, so its CR LF pairs and its bytes above 0x7F arrive unchanged for a
// byte-by-byte comparison. A file that cannot be opened gives an empty string and no error, so a
// caller that needs the file must check for that.
std::string Fixture(const std::string& name) {
    std::ifstream in(test_source_dir() + "/tests/tools/vocabtext/fixtures/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The heads of a text's blocks, in their order ("verb=A", "eventverb=Click", ...).
std::vector<std::string> Heads(const std::string& text) {
    // A block's head is the first line after a blank line or at the start of the text. For
    // "verb=A\r\nx\r\n\r\nfile=B" the first line is taken, "x" is passed over, the blank line sets
    // blockStart again and "file=B" is taken, which gives two heads.
    std::vector<std::string> heads;
    bool blockStart = true;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // A last line without CR LF still counts: the position goes to the end of the text, which
        // ends the loop. Otherwise it steps over the two bytes of the line end.
        at = end == std::string::npos ? text.size() : end + 2;
        if (line.empty()) {
            // Several blank lines in a row only set the flag again, so they add no empty head.
            blockStart = true;
            continue;
        }
        if (blockStart) heads.push_back(line);
        blockStart = false;
    }
    return heads;
}

// The fixture of the export tests. Export keeps the outcome of its last call in outcome_, while
// the boxes gather in boxes_ until a test clears them. A test that counts boxes after several
// exports therefore counts those of all of them.
class VocabTextExportTest : public VocabTextTest {
protected:
    // The text of an export, with the boxes it showed.
    std::string Export(const std::string& name) {
        // Each call has an exporter of its own, so no member of an earlier export reaches the next
        // one. The outcome has to be copied out before the exporter goes out of scope.
        CVocabText exporter;
        const std::string text = exporter.ExportText(name);
        outcome_ = exporter.m_exportOutcome;
        return text;
    }

    // Adds an element of that kind and name, with a position and size, at the end of the form.
    void AddElement(const std::string& form, DWORD kind, const std::string& name) {
        const DWORD address = Find(form);
        ScopedVocabItem item(Read(address));
        ASSERT_NE(item, nullptr);
        // A reference into the item that is held above. It must not be used once release() has
        // given the item away at the end.
        FormDefinition& f = item->form;
        ElementRecord element{};
        // An element's number here is the index it is about to get: in a form of three elements (0
        // to 2) the new one is number 3.
        element.number = f.elementCount;
        element.kind = kind;
        element.events = item_array<FormEventEntry>(0);
        for (DWORD number : {0u, 1u, 2u, 3u}) {
            const DWORD slot = AppendPropertySlot(&element.propertyNumbers, &element.propertyCount,
                                                  &element.propertyValues, number);
            // The four values are 5, 10, 15 and 20 for properties 0 to 3. They all differ, so a
            // mix-up of two properties would show in the golden text.
            element.propertyValues[slot].number = 5 * (number + 1);
        }
        CVocab::SetElementStringProperty(&element, PROPERTY_NAME, name);
        // Makes room for one more record and passes the old size too. The array may move, so the
        // result has to replace the pointer before the new record is stored.
        f.elements =
            static_cast<ElementRecord*>(mem_resize(f.elements, sizeof(ElementRecord) * (f.elementCount + 1),
                                                   sizeof(ElementRecord) * f.elementCount));
        // Copies the record, with its pointers to the events and property arrays, into the new
        // last place. The count rises only now, because both sizes above are worked out from the
        // old count.
        f.elements[f.elementCount++] = element;
        ASSERT_TRUE(vocab_text_store_item(vocab(), address, item.release()));
    }

    // Nothing is also what an export to a string leaves when it succeeds, so this value alone does
    // not tell a failure from a success.
    ExportOutcome outcome_ = ExportOutcome::Nothing;
};

// All four fixtures share one vocab, so each golden text also shows that an export takes in only
// what belongs to its own item and leaves the other three alone.
TEST_F(VocabTextExportTest, FixtureVocabsExportTheirGoldenTexts) {
    const struct {
        const char* source;
        const char* item;
        const char* golden;
    } cases[] = {
        {"every_element_form.txt", "ALLKINDS", "export_every_element_form.txt"},
        {"menu_form.txt", "MAINMENU", "export_menu_form.txt"},
        {"shop_form.txt", "SHOP", "export_shop_golden.txt"},
        {"export_program.txt", "MAIN", "export_program_golden.txt"},
    };
    ASSERT_FALSE(Import(Fixture("every_element_form.txt") + Fixture("menu_form.txt") +
                        Fixture("export_program.txt") + Fixture("shop_form.txt")))
        << result_;
    // The rectangle has no kind word, so no text makes one.
    AddElement("ALLKINDS", 9, "OUTLINE");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const std::string golden = Fixture(c.golden);
        // A golden file that could not be read would be an empty string, and an export that wrote
        // nothing would then match it.
        ASSERT_FALSE(golden.empty());
        const std::string text = Export(c.item);
        EXPECT_EQ(text, golden);
    }
    // Nothing clears the boxes inside the loop, so this one check covers the import and all four
    // exports.
    EXPECT_TRUE(boxes_.boxes.empty());
}

// Each case imports its text into a new vocab, exports one item and compares only the heads. That
// is enough to show which items were queued, in what order, and that none was written twice.
TEST_F(VocabTextExportTest, EachItemIsWrittenOnceInItsGroupAndALineQueuesAtMostOneItem) {
    const std::string files = "file=PEOPLE\r\nshortname=people\r\nCODE\r\nNAME\r\n\r\n"
                              "file=ORDERS\r\nshortname=orders\r\nORDER NO\r\nAMOUNT\r\n\r\n";
    // The case of TOP fixes the order of the queue. TOP queues LEFT and RIGHT, LEFT then queues
    // LAST, and RIGHT adds nothing because LAST and LEFT are known by then. The result is TOP,
    // LEFT, RIGHT, LAST, where a writer that followed each call at once would put LAST before
    // RIGHT. Files come before verbs even when a verb queued them, as in the case that starts from
    // X and has PEOPLE first.
    const struct {
        const char* name;
        std::string text;
        const char* item;
        std::vector<std::string> heads;
    } cases[] = {
        {"a verb that calls itself",
         VerbBlock("SELF", Line({"SELF"}) + Line({"SELF"})),
         "SELF",
         {"verb=SELF"}},
        {"two verbs that call each other",
         VerbBlock("A", Line({"B"}) + Line({"A"})) + VerbBlock("B", Line({"A"}) + Line({"B"})),
         "A",
         {"verb=A", "verb=B"}},
        {"a verb called from several verbs, written where its first reference put it",
         VerbBlock("TOP", Line({"LEFT"}) + Line({"RIGHT"})) + VerbBlock("LEFT", Line({"LAST"})) +
             VerbBlock("RIGHT", Line({"LAST"}) + Line({"LEFT"})) +
             VerbBlock("LAST", Line({"COPY", "1", "N"})),
         "TOP",
         {"verb=TOP", "verb=LEFT", "verb=RIGHT", "verb=LAST"}},
        {"a built-in with two file arguments queues the first",
         files + VerbBlock("X", Line({"COPY", "PEOPLE", "ORDERS"})),
         "X",
         {"file=PEOPLE", "verb=X"}},
        {"a verb call with a file argument queues the verb only",
         files + "verb=TAKE\r\nnumber of objects=1\r\nname of object 1=WHAT\r\n" +
             Line({"COPY", "WHAT", "N"}) + "\r\n" + VerbBlock("X", Line({"TAKE", "ORDERS"})),
         "X",
         {"verb=X", "verb=TAKE"}},
        {"jump, flow and comment lines queue nothing",
         files + VerbBlock("X", Line({"COMMENT", "PEOPLE"}) + Line({"LABEL", "TOP"}) +
                                    Line({"GO TO", "TOP"}) + Line({"START AGAIN"}) + Line({"RETURN"})),
         "X",
         {"verb=X"}},
        {"a quoted file name queues nothing",
         files + VerbBlock("X", Line({"COPY", "\"PEOPLE", "N"})),
         "X",
         {"verb=X"}},
        {"a file is written alone", files, "ORDERS", {"file=ORDERS"}},
        {"a form: its blocks first, the verbs its event verbs call later, its event verbs last",
         files + "form=SHOP\r\n\r\nelement=Pushbutton\r\nelement name=GO\r\nparent form=SHOP\r\n\r\n" +
             VerbBlock("SELL", Line({"INSERT", "CODE", "PEOPLE"}) + Line({"SHOP"})) +
             "eventverb=Button clicked\r\nparent form=SHOP\r\nparent element=GO\r\n" + Line({"SELL"}) +
             "\r\neventverb=Initialization\r\nparent form=SHOP\r\n" + Line({"COPY", "\"x", "N"}) + "\r\n",
         "SHOP",
         {"form=SHOP", "element=Pushbutton", "file=PEOPLE", "verb=SELL", "eventverb=Initialization",
          "eventverb=Button clicked"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases use the same names (X, PEOPLE) again, so each needs an empty vocab. The old
        // one is closed first and the shared handle cleared, so that it does not refer to a closed
        // vocab while the next is made.
        CloseVocab(vocab());
        set_vocab_handle(nullptr);
        // The difference of the addresses is the index of the case, so the files are fresh0.vdf,
        // fresh1.vdf and so on. This works only because c is a reference into the array; a copy
        // would have an unrelated address.
        const std::string fresh = path(std::string("fresh") + std::to_string(&c - cases) + ".vdf");
        ASSERT_EQ(vocab_create_empty(fresh), 1);
        CVocab opened;
        ASSERT_TRUE(opened.Open(fresh, 0));
        // From here on vocab() is the new file, which Import and Export work on. The next round
        // closes it through the same handle.
        set_vocab_handle(opened.m_handle);
        ASSERT_FALSE(Import(c.text)) << result_;
        EXPECT_EQ(Heads(Export(c.item)), c.heads);
        EXPECT_EQ(outcome_, ExportOutcome::Nothing);
        EXPECT_TRUE(boxes_.boxes.empty());
    }
}

TEST_F(VocabTextExportTest, ALongChainOfCallsIsWorkedByOneLoop) {
    // Each verb calls the next: nested writers would go as deep as the chain is long. The export runs on a
    // 32 KiB stack: a writer a level deeper per verb (its item, its lines and its queue at every level)
    // needs well over 64 bytes a level, so 500 verbs would overflow it; the loop runs within it.
    constexpr int kLength = 500;
    constexpr size_t kStack = 32 * 1024;
    std::string text;
    std::vector<std::string> heads;
    for (int i = 0; i < kLength; ++i) {
        const std::string name = "V" + std::to_string(i);
        // The last verb calls V0 again, which closes the chain to a ring. An export that did not
        // remember what it had queued would go round it without end.
        text += VerbBlock(name, i + 1 < kLength ? Line({"V" + std::to_string(i + 1)}) : Line({"V0"}));
        heads.push_back("verb=" + name);
    }
    ASSERT_FALSE(Import(text)) << result_;
    std::string exported;
    // Only the export runs on the small stack; the import before it and the comparison after it
    // have the normal one. The text comes out through the captured string.
    run_on_small_stack(kStack, [&] { exported = Export("V0"); });
    EXPECT_EQ(Heads(exported), heads);
}

// An item that exists but has no text form counts as handled: Export returns true with the outcome
// Nothing. A name that is not in the vocab returns false with NotFound. Each of them shows one
// box, so a caller has to look at the result or the outcome to tell them apart.
TEST_F(VocabTextExportTest, WhatCannotBeExportedSaysSoAndWritesNothing) {
    ASSERT_FALSE(Import(Fixture("every_element_form.txt") + "noun=PRICE\r\n\r\n")) << result_;
    const struct {
        const char* name;
        const char* box;
        ExportOutcome outcome;
        bool result;
    } cases[] = {
        {"PRICE", "Item not supported", ExportOutcome::Nothing, true},
        {"NOSUCH", "Item not found", ExportOutcome::NotFound, false},
        {"", "Item not found", ExportOutcome::NotFound, false},
        {"A NAME OF MORE THAN THIRTY-ONE CHARACTERS", "Item not found", ExportOutcome::NotFound, false},
    };
    // The cases share this path and none may create it. A file left by one case would also fail
    // the cases after it.
    const std::string output = path("out.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.boxes.clear();
        CVocabText exporter;
        EXPECT_EQ(exporter.Export(c.name, output), c.result);
        EXPECT_EQ(exporter.m_exportOutcome, c.outcome);
        ASSERT_EQ(boxes_.boxes.size(), 1u);
        EXPECT_EQ(boxes_.boxes[0].text, c.box);
        // The result text stays "OK" even for a name that was not found, so it says nothing about
        // whether the export worked.
        EXPECT_EQ(exporter.m_result, "OK");
        EXPECT_FALSE(CUtilities().FileExists(output));
    }
}

TEST_F(VocabTextExportTest, TheExportLetsGoOfTheVocabBeforeABoxAndWhenItEnds) {
    // A chain longer than one run of reads under the header lock, a form and a noun.
    std::string text = Fixture("every_element_form.txt") + "noun=PRICE\r\n\r\n";
    constexpr int kLength = 150;
    for (int i = 0; i < kLength; ++i)
        text +=
            VerbBlock("C" + std::to_string(i), Line({i + 1 < kLength ? "C" + std::to_string(i + 1) : "C0"}));
    ASSERT_FALSE(Import(text)) << result_;
    LookingBoxes looking;
    looking.path = vocab_path_;
    // Put in place after the import, so that only the boxes of the exports below are looked at.
    services_.MessageBoxes(&looking);
    const struct {
        const char* name;
        size_t boxes;
    } cases[] = {{"C0", 0}, {"PRICE", 1}, {"NOSUCH", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        looking.boxes.clear();
        looking.shownWhileHeld = 0;
        const std::string exported = Export(c.name);
        EXPECT_EQ(looking.boxes.size(), c.boxes);
        // This count is about the moment a box is on show, the check after it about the time when
        // the export has returned. A lock kept to the end after a box, or one held only during the
        // box, would each escape one of the two.
        EXPECT_EQ(looking.shownWhileHeld, 0);
        EXPECT_FALSE(header_lock_held(vocab_path_));
        if (c.boxes == 0) {
            // All 150 verbs must be there: an export that stopped when it let go of the vocab part
            // of the way would also hold no lock at the end.
            EXPECT_EQ(Heads(exported).size(), size_t(kLength));
        }
    }
}

TEST_F(VocabTextExportTest, PropertyAndHeadLinesOfTheCurrentFormAndElement) {
    // The text is ANSI, where the capital E acute is C9, while the vocab keeps the name in the OEM
    // code page, where it is 90. That is why Find below asks for CAF\x90, although the lines must
    // come out with C9 again.
    ASSERT_FALSE(Import("form=CAF\xC9\r\nSplash filename=s\xE9.bmp\r\nWidth=300\r\n\r\n"
                        "element=Pushbutton\r\nelement name=B\xC9\r\nparent form=CAF\xC9\r\n"
                        "Horizontal position=-1\r\nFilename=pic.bmp\r\nText=Caf\xE9\r\n\r\n"))
        << result_;
    CVocabText exporter;
    // The line writers take their values from the current form and the current element, so the
    // test sets both itself and no export has to run. The exporter owns the form that is read
    // here.
    exporter.m_currentForm.reset(Read(Find("CAF\x90")));
    ASSERT_NE(exporter.m_currentForm, nullptr);
    exporter.m_currentElement = 0;
    // The lines are made while this array is filled, from top to bottom, so any boxes are shown
    // before the loop starts. A position of -1 comes back as 65535, its low 16 bits read without a
    // sign. An unknown property still gives a line besides its box: the form's has "?" as the
    // value, the element's has the number. An unknown head word gives a line and no box.
    const struct {
        std::string line;
        std::string expected;
        const char* box;
    } cases[] = {
        {exporter.FormPropertyLine(2), "Width=300\r\n", nullptr},
        {exporter.FormPropertyLine(9), "Splash filename=s\xE9.bmp\r\n", nullptr},
        {exporter.FormPropertyLine(5), "unknown property=?\r\n", "Unknown form property # 5"},
        {exporter.ElementPropertyLine(0), "Horizontal position=65535\r\n", nullptr},
        {exporter.ElementPropertyLine(8), "Text=Caf\xE9\r\n", nullptr},
        {exporter.ElementPropertyLine(9), "Filename=pic.bmp\r\n", nullptr},
        {exporter.ElementPropertyLine(7), "unknown property=7\r\n", "Unknown element property # 7"},
        {exporter.ElementHeadLine("element"), "element=Pushbutton\r\n", nullptr},
        {exporter.ElementHeadLine("element name"), "element name=B\xC9\r\n", nullptr},
        {exporter.ElementHeadLine("parent element"), "parent element=B\xC9\r\n", nullptr},
        {exporter.ElementHeadLine("parent"), "parent=unknown property\r\n", nullptr},
    };
    std::vector<std::string> boxes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.line, c.expected);
        if (c.box) boxes.push_back(c.box);
    }
    std::vector<std::string> shown;
    for (const auto& box : boxes_.boxes)
        shown.push_back(box.text);
    // Comparing the whole lists checks the order of the boxes and also that the known properties
    // showed none.
    EXPECT_EQ(shown, boxes);
}

TEST_F(VocabTextExportTest, AWriterNamedAMissingItemSaysSoAndWritesNothing) {
    ASSERT_FALSE(Import(VerbBlock("THERE", Line({"COPY", "1", "N"})))) << result_;
    CVocabText exporter;
    using Writer = bool (CVocabText::*)(FileHandle*, const std::string&, DWORD);
    // The three writers have one signature, so a pointer to member lets the same loop call each of
    // them.
    const struct {
        Writer writer;
        const char* box;
    } cases[] = {
        {&CVocabText::ExportVerb, "The verb NOSUCH does not exist in the vocab"},
        {&CVocabText::ExportFile, "The file NOSUCH does not exist in the vocab"},
        {&CVocabText::ExportForm, "The form NOSUCH does not exist in the vocab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        boxes_.boxes.clear();
        // A name that is not in the vocab makes the writer return false, whereas the item of
        // another kind below gives a box and true. The address is 0 in both calls, so it is the
        // name that makes the difference.
        EXPECT_FALSE((exporter.*c.writer)(vocab(), "NOSUCH", 0));
        ASSERT_EQ(boxes_.boxes.size(), 1u);
        EXPECT_EQ(boxes_.boxes[0].text, c.box);
    }
    // A verb named to the file writer is no file: nothing is written for it.
    boxes_.boxes.clear();
    EXPECT_TRUE(exporter.ExportFile(vocab(), "THERE", 0));
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, "The file THERE cannot be read from the vocab");
    // The same exporter was used for all the calls above, so this shows that the refused names
    // left nothing in it that makes the work on the queue fail.
    EXPECT_TRUE(exporter.ExportQueuedItems());
}

TEST_F(VocabTextExportTest, MarkedItemsExportByTheirKind) {
    ASSERT_FALSE(Import(VerbBlock("MARKED", Line({"COPY", "1", "N"})) + "noun=COUNTED\r\n\r\n")) << result_;
    for (const char* name : {"MARKED", "COUNTED"}) {
        const DWORD address = Find(name);
        std::vector<BYTE> record = Record(address);
        ASSERT_FALSE(record.empty());
        // Sets bits 16 and 17 in the first four bytes of the record and keeps the others: a word
        // of 12 becomes 0x3000C. Code that compared the whole word with a kind, without masking
        // it, would no longer know the item.
        write_le32(record.data(), read_le32(record.data()) | 0x30000);
        ASSERT_EQ(UpdateItemRecord(vocab(), address, record.data(), DWORD(record.size())), 1);
    }
    EXPECT_EQ(Heads(Export("MARKED")), std::vector<std::string>{"verb=MARKED"});
    EXPECT_TRUE(Export("COUNTED").empty());
    // One box for both exports together, so the marked verb was written without any.
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, "Item not supported");
}

TEST_F(VocabTextExportTest, TheCatalogueNamesEveryLineByTheReadersKeyWords) {
    CMessageFile messages;
    for (DWORD kind = 0; kind <= 23; ++kind) {
        SCOPED_TRACE(kind);
        const char* word = vocab_text_kind_word(kind);
        // Kind 0 is compared with this fixed word, whatever the call above returned for it. The
        // replacement has to come before the null check.
        if (kind == 0) word = "Pushbutton";
        if (kind == 9) continue; // the rectangle: no block makes one
        ASSERT_NE(word, nullptr);
        EXPECT_EQ(messages.ElementName(LONG(kind)), word);
        size_t count = 0;
        // The property numbers of the lines that this kind of element has, with their count set
        // through the pointer. Each name in the message file must equal the key word, or an
        // exported line would have a key that the import does not know.
        const DWORD* numbers = vocab_text_element_lines(kind, &count);
        for (size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(numbers[i]);
            EXPECT_EQ(messages.PropertyName(LONG(numbers[i])), vocab_text_property_key(numbers[i]));
        }
    }
    // The form's lines, property 9 named as the form editor names it.
    for (DWORD number : {0u, 1u, 2u, 3u, 8u, 14u, 28u, 20u, 21u, 38u, 39u, 43u, 52u})
        EXPECT_EQ(messages.PropertyName(LONG(number)), vocab_text_property_key(number)) << number;
    // The number 9 stands for Filename in an element and for Splash filename in a form, so the
    // form's name is looked up by its own message number and is left out of the list above.
    EXPECT_EQ(messages.LoadText(664), "Splash filename");
}

// Writes of the output file: the file after an export into it, as it was before (or missing), answered
// by adding or by replacing, and with the size of files limited so that the write fails.
TEST_F(VocabTextExportTest, TheOutputChangesOnlyWhenTheWholeTextIsWritten) {
    ASSERT_FALSE(Import(VerbBlock("SMALL", Line({"COPY", "1", "N"})))) << result_;
    // The export to a string gives the expected bytes, so the cases below test only how the file
    // is written.
    const std::string text = Export("SMALL");
    ASSERT_FALSE(text.empty());
    const std::string old = "verb=OLD\r\nnumber of objects=0\r\n\r\n";
    // A failed write must leave an existing file as it was and must not leave a new one behind.
    // The empty text of the last two cases stands for a missing file, which the check with
    // FileExists tells from an empty one.
    const struct {
        const char* name;
        bool existed;
        ExportWrite how;
        bool fail;
        std::string after;
    } cases[] = {
        {"added to a missing file", false, ExportWrite::Append, false, text},
        {"added to a file", true, ExportWrite::Append, false, old + text},
        {"replacing a file", true, ExportWrite::Replace, false, text},
        {"replacing a missing file", false, ExportWrite::Replace, false, text},
        {"a failed addition", true, ExportWrite::Append, true, old},
        {"a failed replacement", true, ExportWrite::Replace, true, old},
        {"a failed addition to a missing file", false, ExportWrite::Append, true, ""},
        {"a failed replacement of a missing file", false, ExportWrite::Replace, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = path("out.txt");
        // The cases share one path, so the file of the case before has to go first.
        std::remove(output.c_str());
        // The stream is a temporary that closes at the end of this statement, so the old text is
        // in the file before the export opens it.
        if (c.existed) std::ofstream(output, std::ios::binary) << old;
        boxes_.boxes.clear();
        CVocabText exporter;
        bool result = false;
        {
            // A file may grow to a few bytes more than the old text: every write of the new text fails.
            struct rlimit saved;
            getrlimit(RLIMIT_FSIZE, &saved);
            // By default this signal ends the process when a write passes the limit. Ignored, it
            // lets the write fail with an error that the exporter can handle, so it has to be set
            // before the limit is lowered.
            const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
            if (c.fail) {
                struct rlimit small = saved;
                // The old text has 33 bytes, so the limit is 37. An addition made in place could
                // still get four bytes in before it fails, and the comparison with the old text
                // would show them. Only the soft limit changes; the hard limit stays, so the
                // process may raise it again.
                small.rlim_cur = old.size() + 4;
                setrlimit(RLIMIT_FSIZE, &small);
            }
            result = exporter.Export("SMALL", output, c.how);
            // The limit holds for every file the process writes, so it is lifted right after the
            // export and before any check can report. The signal's handler comes back only after
            // that.
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, savedSignal);
        }
        // Export returns true even when the write failed; only the outcome and the box tell of it.
        EXPECT_TRUE(result);
        EXPECT_EQ(exporter.m_exportOutcome, c.fail ? ExportOutcome::WriteFailed : ExportOutcome::Written);
        EXPECT_EQ(CUtilities().FileExists(output) == 1, c.existed || !c.fail);
        EXPECT_EQ(read_file(output), c.after);
        EXPECT_EQ(boxes_.boxes.size(), c.fail ? 1u : 0u);
        // The count above is only an expectation and does not stop the test, so the list may be
        // empty here and must be checked before its first entry is read.
        if (c.fail && !boxes_.boxes.empty()) {
            EXPECT_NE(boxes_.boxes[0].text.find("could not be written to " + output), std::string::npos);
        }
    }
}

} // namespace

// The message file gives the names of properties and elements as a window shows them (ANSI); the text takes
// them as they are. A message file in another language has letters beyond ASCII in them.
TEST_F(VocabTextExportTest, PropertyAndElementNamesOfTheMessageFileKeepTheirLetters) {
    ASSERT_FALSE(Import("form=F\r\nWidth=300\r\n\r\nelement=Pushbutton\r\nelement name=B\r\nparent form=F\r\n"
                        "Text=x\r\n\r\n"))
        << result_;
    CVocabText exporter;
    exporter.m_currentForm.reset(Read(Find("F")));
    ASSERT_NE(exporter.m_currentForm, nullptr);
    exporter.m_currentElement = 0;
    // The OEM e-acute (0x82) in the names of property 2, property 8 and the push button (kind 0).
    CMessageFile().Close();
    std::string error;
    // The order matters: the message file that was open is closed first, the new one is built, the
    // folder is set to it, and only then is it opened. Without the close, the names could still
    // come from the old file.
    ASSERT_TRUE(datafiles::build_message_file(path("OLMSG.VDF"),
                                              {datafiles::message_record(600, "Largeur \x82"),
                                               datafiles::message_record(605, "Texte \x82"),
                                               datafiles::message_record(644, "Bouton \x82")},
                                              &error))
        << error;
    g_app_settings.messageDir = dir_;
    ASSERT_EQ(CMessageFile().Open(), 1);
    // Filled only after the new message file is open, because the lines look up their names at
    // that moment. The OEM byte 82 must come out as the ANSI byte E9. In the property lines the
    // name from the message file is the key, in the element line it is the value, and the key
    // "element" stays as it is.
    const struct {
        std::string line;
        std::string expected;
    } cases[] = {
        {exporter.FormPropertyLine(2), "Largeur \xE9=300\r\n"},
        {exporter.ElementPropertyLine(8), "Texte \xE9=x\r\n"},
        {exporter.ElementHeadLine("element"), "element=Bouton \xE9\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.line, c.expected);
    }
}
