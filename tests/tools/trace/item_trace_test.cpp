// Trace, forget, the element trace of a form and the exchange, as tables over imported programs.
#include "tests/tools/vocabmark/marking_fixture.h"
#include "tools/trace/item_exchange.h"
#include "tools/trace/item_trace.h"

namespace {

// A file with two fields. The import makes CODE and NAME nouns, and the file itself counts as one
// use of each, so PEOPLE turns up in their traces.
const std::string kFile = "file=PEOPLE\r\nshortname=people\r\npagesize=512\r\nCODE\r\nNAME\r\n\r\n";

// Adds a one-call trace to the marking fixture, so that a table row needs just a word and a range
// of item names.
class ItemTraceTest : public MarkingTest {
protected:
    std::vector<std::string> Trace(const std::string& word, const std::string& from = "",
                                   const std::string& to = "") {
        // Classification fills m_word, which tells Scan what to look for, so it has to come first.
        // It is checked with EXPECT because a Google Test ASSERT cannot be used in a function that
        // returns a value; after a failure the scan still runs.
        CItemTrace trace(vocab());
        EXPECT_TRUE(ClassifyWord(vocab(), word, &trace.m_word)) << word;
        trace.Scan(from, to);
        return trace.m_lines;
    }
};

TEST_F(ItemTraceTest, TraceListsEachUsingItemWithItsCount) {
    using Lines = std::vector<std::string>;
    // The names A, B, BX, C and CA are chosen for the range: B to C takes in B, BX and C, while CA
    // sorts after C and stays out. The constants are 12 as a number, 12.0 and 12 as a text.
    ASSERT_FALSE(Import(kFile + VerbBlock("A", Line({"COPY", "CODE", "X"})) +
                        VerbBlock("B", Line({"COPY", "CODE", "CODE"}) + Line({"COPY", "12", "X"})) +
                        VerbBlock("BX", Line({"COPY", "CODE", "X"}) + Line({"COPY", "\"12", "X"})) +
                        VerbBlock("C", Line({"COPY", "12.0", "X"})) +
                        VerbBlock("CA", Line({"COPY", "CODE", "X"}))))
        << result_;
    struct Case {
        const char* word;
        const char* from;
        const char* to;
        Lines lines;
    };
    // A line is the padded count, a tab and the item's name. The number 12 also finds 12.0 in C,
    // so numbers match by value, but not the text in BX, which needs the quoted word. An empty
    // bound leaves that end of the range open, and an item that nothing uses gives no lines.
    const Case cases[] = {
        {"CODE", "", "", {"    1\tA", "    2\tB", "    1\tBX", "    1\tCA", "    1\tPEOPLE"}},
        {"CODE", "B", "C", {"    2\tB", "    1\tBX"}},
        {"12", "", "", {"    1\tB", "    1\tC"}},
        {"\"12\"", "", "", {"    1\tBX"}},
        {"X", "B", "C", {"    1\tB", "    2\tBX", "    1\tC"}},
        {"NAME", "", "", {"    1\tPEOPLE"}},
        {"A", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.from + "-" + c.to);
        EXPECT_EQ(Trace(c.word, c.from, c.to), c.lines);
    }
    // A name that is neither in the vocab nor a constant is refused by ClassifyWord, so there is
    // nothing to scan for.
    TracedWord unknown;
    EXPECT_FALSE(ClassifyWord(vocab(), "NOWHERE", &unknown));
}

TEST_F(ItemTraceTest, TraceOfANounUsedInAFormsEventVerbNamesTheEventElementAndForm) {
    ASSERT_FALSE(Import("form=SHOP\r\nnumber of objects=0\r\n\r\n"
                        "element=Pushbutton\r\nelement name=SELL\r\nparent form=SHOP\r\n\r\n"
                        "eventverb=Button clicked\r\nparent form=SHOP\r\nparent element=SELL\r\n" +
                        Line({"COPY", "1", "STATE"}) + "\r\n" +
                        "eventverb=Initialization\r\nparent form=SHOP\r\n" + Line({"COPY", "2", "STATE"}) +
                        "\r\n"))
        << result_;
    // Each event verb is an item of its own, so the two uses give two lines. The form's own verb
    // comes first although the element's verb was imported before it.
    const std::vector<std::string> lines = Trace("STATE");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 6), "    1\t");
    EXPECT_NE(lines[0].find("(SHOP)"), std::string::npos);
    // An element's event verb names the element and then the form, each in parentheses.
    EXPECT_NE(lines[1].find("(SELL) (SHOP)"), std::string::npos);
}

TEST_F(ItemTraceTest, ForgetDeletesAnUnusedFormWithItsEventVerbs) {
    ASSERT_FALSE(Import("form=SHOP\r\nnumber of objects=0\r\n\r\n"
                        "element=Pushbutton\r\nelement name=SELL\r\nparent form=SHOP\r\n\r\n"
                        "eventverb=Button clicked\r\nparent form=SHOP\r\nparent element=SELL\r\n" +
                        Line({"COPY", "1", "STATE"}) + "\r\n" +
                        "eventverb=Initialization\r\nparent form=SHOP\r\n" + Line({"COPY", "2", "STATE"}) +
                        "\r\n" + VerbBlock("KEEP", Line({"COPY", "3", "STATE"}))))
        << result_;
    CItemTrace trace(vocab());
    // The word has to be classified before the scan, and the scan has to come out empty before
    // Forget is called: the caller checks that, as the dialog does.
    ASSERT_TRUE(ClassifyWord(vocab(), "SHOP", &trace.m_word));
    trace.Scan("", "");
    // The form's event verbs belong to it and do not count as uses of it, otherwise no form with
    // events could be forgotten.
    ASSERT_TRUE(trace.m_lines.empty());
    trace.Forget("SHOP");
    int eventVerbs = 0;
    // The noun STATE stays although both deleted event verbs used it; only the form and what hangs
    // on it go.
    EXPECT_EQ(Names(vocab(), &eventVerbs), (std::set<std::string>{"KEEP", "STATE"}));
    EXPECT_EQ(eventVerbs, 0);
    // A used item is listed, so the dialog keeps it.
    EXPECT_EQ(Trace("STATE"), std::vector<std::string>{"    1\tKEEP"});
}

TEST_F(ItemTraceTest, RemovingAnElementRekeysTheEventVerbsBehindItAndRenumbersOperands) {
    std::string text = "form=SHOP\r\nnumber of objects=0\r\n\r\n";
    for (int e = 0; e < 5; ++e)
        text += "element=Pushbutton\r\nelement name=E" + std::to_string(e) + "\r\nparent form=SHOP\r\n\r\n";
    // Each element's verb copies a text of its own, "e0" to "e4", so that after the renumbering a
    // verb can still be recognized by its content.
    for (int e = 0; e < 5; ++e)
        text += "eventverb=Button clicked\r\nparent form=SHOP\r\nparent element=E" + std::to_string(e) +
                "\r\n" + Line({"COPY", "\"e" + std::to_string(e), "STATE"}) + "\r\n";
    ASSERT_FALSE(Import(text)) << result_;
    // The initialization verb refers to elements 0, 1, 3 and 4 by operands of kind 26.
    ASSERT_FALSE(
        Import("eventverb=Initialization\r\nparent form=SHOP\r\n" + Line({"COPY", "1", "STATE"}) + "\r\n"))
        << result_;
    // The address of the initialization verb is noted now and used again after the removal, since
    // the verb is rewritten in place under the same address.
    ScopedVocabItem form(Read(Find("SHOP")));
    const DWORD init = form->form.initEvent.verb;
    {
        ScopedVocabItem verb(Read(init));
        VerbItemPart& code = verb->verb;
        const DWORD n = code.instructionCount;
        // The longer array comes from mem_alloc because it takes the place of one that is released
        // with mem_free. The old instructions are copied before their array is freed, and array
        // and count change together.
        VerbInstruction* more = static_cast<VerbInstruction*>(mem_alloc(sizeof(VerbInstruction) * (n + 4)));
        std::memcpy(more, code.instructions, sizeof(VerbInstruction) * n);
        // Index 2 is left out on purpose: an operand for E2 would be a use of it, and the traces
        // below expect none.
        const DWORD indexes[] = {0, 1, 3, 4};
        for (int i = 0; i < 4; ++i)
            more[n + i] = {WORD_KIND_ELEMENT, indexes[i]};
        mem_free(code.instructions);
        code.instructions = more;
        code.instructionCount = n + 4;
        // release() gives up the item to the write, so neither verb nor the reference code may be
        // used after this.
        ASSERT_TRUE(WriteVocabItem(vocab(), init, verb.release()));
    }

    // First a plain listing, which must find no use of E2.
    CItemTrace listing(vocab());
    ASSERT_EQ(listing.TraceInForm("SHOP", "E2", false), 0);
    EXPECT_TRUE(listing.m_lines.empty());
    CItemTrace trace(vocab());
    // This trace also supplies what the removal works on: the form's address, the form item it
    // holds and the element's index. It must therefore stay alive until the call below is done.
    ASSERT_EQ(trace.TraceInForm("SHOP", "E2", true), 0);
    ASSERT_EQ(
        PackFormItemWithoutElement(vocab(), trace.m_formAddress, trace.m_form.get(), trace.m_elementIndex),
        1);

    // Read again, because the item in form was loaded before the removal and still shows five
    // elements.
    ScopedVocabItem after(Read(Find("SHOP")));
    ASSERT_EQ(after->form.elementCount, 4u);
    // Position 2 now has to hold the former E3, with its name, its event verb and that verb's text
    // "e3"; position 3 holds the former E4.
    const char* expected[] = {"\"e0", "\"e1", "\"e3", "\"e4"};
    for (DWORD e = 0; e < 4; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(ElementListName(after.get(), e), std::string("E") + "0134"[e]);
        const DWORD verb = after->form.elements[e].events[0].verb;
        ScopedVocabItem event(Read(verb));
        ASSERT_TRUE(event);
        DWORD formAddress = 0, element = 0, number = 0;
        // An event verb's name carries the index of its element, so every verb behind the removed
        // element needs a new name. For the former E3 the part read here must be 2, no longer 3.
        event_verb_name_parts(event->name, &formAddress, &element, &number);
        EXPECT_EQ(element, e);
        // The constant is stored with a length and without the leading quote of the import text,
        // hence the + 1 on the expected side.
        EXPECT_EQ(std::string(event->verb.constants[0].buffer, event->verb.constants[0].length),
                  expected[e] + 1);
    }
    int eventVerbs = 0;
    Names(vocab(), &eventVerbs);
    // Five element verbs and one initialization verb, less the one that went with E2.
    EXPECT_EQ(eventVerbs, 5);
    ScopedVocabItem initAfter(Read(init));
    std::vector<DWORD> elementOperands;
    for (DWORD i = 0; i < initAfter->verb.instructionCount; ++i)
        if (item_kind(initAfter->verb.instructions[i].kind) == WORD_KIND_ELEMENT)
            elementOperands.push_back(initAfter->verb.instructions[i].operand);
    // 0 and 1 lie before the removed element and stay; 3 and 4 move down to 2 and 3.
    EXPECT_EQ(elementOperands, (std::vector<DWORD>{0, 1, 2, 3}));
}

TEST_F(ItemTraceTest, AnElementWithoutANameIsListedByItsIndex) {
    ASSERT_FALSE(Import("form=SHOP\r\nnumber of objects=0\r\n\r\n"
                        "element=Pushbutton\r\nelement name=E\r\nparent form=SHOP\r\n\r\n"
                        "element=Pushbutton\r\nelement name=SELL\r\nparent form=SHOP\r\n\r\n"
                        "eventverb=Button clicked\r\nparent form=SHOP\r\nparent element=SELL\r\n" +
                        Line({"COPY", "1", "STATE"}) + "\r\n"))
        << result_;
    {
        // The name is emptied after the import because the import text ties the event verb to its
        // element by the name SELL.
        ScopedVocabItem form(Read(Find("SHOP")));
        ASSERT_EQ(CVocab::SetElementStringProperty(&form->form.elements[1], 7, ""), 1);
        ASSERT_TRUE(WriteVocabItem(vocab(), Find("SHOP"), form.release()));
    }
    ScopedVocabItem form(Read(Find("SHOP")));
    EXPECT_EQ(ElementListName(form.get(), 0), "E");
    // The index counts from 0, so the second element is listed as #1, and the trace line below
    // uses the same substitute.
    EXPECT_EQ(ElementListName(form.get(), 1), "#1");
    const std::vector<std::string> lines = Trace("STATE");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("(#1) (SHOP)"), std::string::npos);
}

TEST_F(ItemTraceTest, ExchangeTable) {
    // PING and PONG take no object and TAKER takes one, which gives a verb pair that may be
    // exchanged and one that may not. SPARE is there to make OTHER a known noun.
    const std::string program =
        kFile +
        VerbBlock("MAIN", Line({"COPY", "5", "CODE"}) + Line({"COPY", "\"5", "CODE"}) + Line({"PING"})) +
        "verb=PING\r\nnumber of objects=0\r\n" + Line({"RETURN"}) + "\r\n" +
        "verb=PONG\r\nnumber of objects=0\r\n" + Line({"RETURN"}) + "\r\n" +
        "verb=TAKER\r\nnumber of objects=1\r\nname of object 1=X\r\n" + Line({"COPY", "X", "Y"}) + "\r\n" +
        VerbBlock("SPARE", Line({"COPY", "1", "OTHER"}));
    struct Case {
        const char* old;
        const char* next;
        bool exchangeable;
        std::vector<std::string> lines;
        const char* traced; // after the exchange, the trace of this word
        std::vector<std::string> tracedLines;
    };
    // Exchange lines put the name before the count, the other way round from trace lines. After 5
    // becomes 6 the text "5" must still be found in MAIN, and a refused pair must leave the old
    // word's uses as they were.
    const Case cases[] = {
        {"5", "6", true, {"MAIN\t1"}, "\"5\"", {"    1\tMAIN"}},
        {"CODE", "OTHER", true, {"MAIN\t2", "PEOPLE\t1"}, "CODE", {}},
        {"PING", "PONG", true, {"MAIN\t1"}, "PONG", {"    1\tMAIN"}},
        {"PING", "TAKER", false, {}, "PING", {"    1\tMAIN"}},
        {"CODE", "PING", false, {}, "CODE", {"    2\tMAIN", "    1\tPEOPLE"}},
        {"NOTHING", "6", false, {}, "6", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.old) + " -> " + c.next);
        TearDown();
        SetUp();
        ASSERT_FALSE(Import(program)) << result_;
        TracedWord old, next;
        // The second word is not classified when the first fails, and WordsExchangeable is only
        // asked about two classified words.
        const bool known = ClassifyWord(vocab(), c.old, &old) && ClassifyWord(vocab(), c.next, &next);
        const bool exchangeable = known && WordsExchangeable(vocab(), old, next);
        EXPECT_EQ(exchangeable, c.exchangeable);
        if (exchangeable) {
            CItemExchange exchange(vocab(), old, next);
            exchange.Exchange("", "");
            EXPECT_EQ(exchange.m_lines, c.lines);
            // A second time there is nothing left to change.
            exchange.Exchange("", "");
            // The same object is used again, so this also shows that each call starts a new list
            // instead of adding to the old one.
            EXPECT_TRUE(exchange.m_lines.empty());
        }
        EXPECT_EQ(Trace(c.traced), c.tracedLines);
    }
}

// A typed text constant is compared whole: a quote inside it is part of the text, and only a closing
// quote at its end, as the listings show texts, is left out.
TEST_F(ItemTraceTest, ExchangeComparesTheWholeTextConstant) {
    const std::string program =
        kFile + VerbBlock("Q", Line({"COPY", "\"A", "CODE"}) + Line({"COPY", "\"A\"B", "CODE"}));
    struct Case {
        const char* old;
        const char* untouched; // the other constant, still used once after the exchange
    };
    // Q holds the texts A and A"B. If the comparison stopped at the inner quote, exchanging A
    // would change both and report Q with 2; each row expects 1, with the other constant still in
    // use.
    const Case cases[] = {
        {"\"A\"B", "\"A"},
        {"\"A\"B\"", "\"A"},
        {"\"A", "\"A\"B\""},
        {"\"A\"", "\"A\"B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old);
        TearDown();
        SetUp();
        ASSERT_FALSE(Import(program)) << result_;
        TracedWord old, next;
        ASSERT_TRUE(ClassifyWord(vocab(), c.old, &old));
        ASSERT_TRUE(ClassifyWord(vocab(), "\"Z", &next));
        ASSERT_TRUE(WordsExchangeable(vocab(), old, next));
        CItemExchange exchange(vocab(), old, next);
        exchange.Exchange("", "");
        EXPECT_EQ(exchange.m_lines, std::vector<std::string>{"Q\t1"});
        EXPECT_EQ(Trace(c.untouched), std::vector<std::string>{"    1\tQ"});
        EXPECT_EQ(Trace("\"Z"), std::vector<std::string>{"    1\tQ"});
    }
}

} // namespace
