// Verb blocks of vocab texts compiled into stored verbs: the exact code of a table of texts, their
// constants, labels, comments and objects, forward references, and malformed texts that store
// nothing.
#include "core/values/bcd.h"
#include "forms/creator/element_defaults.h"
#include "forms/creator/item_creator.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"

namespace {

// Standard numbers of the words the texts use.
constexpr DWORD ADD = 14, COPY = 35, IF = 82, PLACEHOLDER = 101, AGAIN = 113, RET = 114, ENDRUN = 115,
                ENDPRG = 277;

// Each row is one verb body and the instructions it must give. S is set on the first instruction
// of a statement, so ADD X 1 gives a marked ADD followed by two unmarked operands. The operand of
// DO counts the instructions up to its ELSE, and that of ELSE the ones up to its ENDIF. ENDIF
// holds both counts plus 7, here the four instructions of the IF line and DO, ELSE and ENDIF
// themselves. In the nested case the outer block has 10 and 1, so its ENDIF holds 18.
TEST_F(VocabTextTest, VerbTextsCompileToTheirCode) {
    const struct {
        const char* what;
        std::string body;
        // An entry with a name has operand 0, because the address of that noun or verb is known
        // only once the text has been imported.
        std::vector<Expected> code;
    } cases[] = {
        {"built-in with a noun and a number",
         Line({"ADD", "X", "1"}),
         {{KindBuiltin | S, ADD}, {KindNoun, 0, "X"}, {KindLiteral, 0}}},
        {"block with empty branches",
         Line({"IF", "X", "\"=", "1"}) + Line({"DO"}) + Line({"ELSE"}) + Line({"ENDIF"}),
         {{KindTest | S, IF},
          {KindNoun, 0, "X"},
          {KindLiteral, 0},
          {KindLiteral, 1},
          {KindIf | S, 0},
          {KindElse | S, 0},
          {KindEndIf | S, 7}}},
        {"comment in the then-part counts once",
         Line({"IF", "X", "\"=", "1"}) + Line({"DO"}) + Line({"COMMENT", "two words"}) + Line({"ELSE"}) +
             Line({"ENDIF"}),
         {{KindTest | S, IF},
          {KindNoun, 0, "X"},
          {KindLiteral, 0},
          {KindLiteral, 1},
          {KindIf | S, 1},
          {KindComment | S, 0},
          {KindElse | S, 0},
          {KindEndIf | S, 8}}},
        {"nested block",
         Line({"IF", "A", "\"=", "1"}) + Line({"DO"}) + Line({"IF", "B", "\"=", "2"}) + Line({"DO"}) +
             Line({"ADD", "A", "1"}) + Line({"ELSE"}) + Line({"ENDIF"}) + Line({"ELSE"}) + Line({"RETURN"}) +
             Line({"ENDIF"}),
         {{KindTest | S, IF},
          {KindNoun, 0, "A"},
          {KindLiteral, 0},
          {KindLiteral, 1},
          {KindIf | S, 10},
          {KindTest | S, IF},
          {KindNoun, 0, "B"},
          {KindLiteral, 2},
          {KindLiteral, 3},
          {KindIf | S, 3},
          {KindBuiltin | S, ADD},
          {KindNoun, 0, "A"},
          {KindLiteral, 4},
          {KindElse | S, 0},
          {KindEndIf | S, 10},
          {KindElse | S, 1},
          {KindReturn | S, RET},
          {KindEndIf | S, 18}}},
        {"jump before its label, stored as the label's instruction index",
         Line({"GO TO", "FINISH"}) + Line({"ADD", "X", "1"}) + Line({"LABEL", "FINISH"}) + Line({"RETURN"}),
         {{KindJump | S, 4},
          {KindBuiltin | S, ADD},
          {KindNoun, 0, "X"},
          {KindLiteral, 0},
          {KindLabel | S, 0},
          {KindReturn | S, RET}}},
        {"keyword statements keep their standard numbers",
         Line({"START AGAIN"}) + Line({"RETURN"}) + Line({"END RUN"}) + Line({"END PROGRAM"}),
         {{KindRestart | S, AGAIN}, {KindReturn | S, RET}, {KindEndRun | S, ENDRUN}, {KindExit | S, ENDPRG}}},
        {"short forms and the placeholder",
         Line({"ADD", "PLACEHOLDER", "0"}) + Line({"REM", "note"}),
         {{KindBuiltin | S, ADD}, {KindStandardNoun, PLACEHOLDER}, {KindLiteral, 0}, {KindComment | S, 0}}},
        {"unknown first word is a new verb, other unknown words new nouns",
         Line({"HELPER", "Y", "1ABC"}) + Line({"HELPER", "Y"}),
         {{KindVerb | S, 0, "HELPER"},
          {KindNoun, 0, "Y"},
          {KindNoun, 0, "1ABC"},
          {KindVerb | S, 0, "HELPER"},
          {KindNoun, 0, "Y"}}},
        {"a verb that names itself",
         Line({"ADD", "Y", "1"}) + Line({"SELF"}),
         {{KindBuiltin | S, ADD}, {KindNoun, 0, "Y"}, {KindLiteral, 0}, {KindVerb | S, 0, "SELF"}}},
    };
    for (const auto& c : cases) {
        // Each case in a vocab of its own.
        TearDown();
        // The test framework has already run SetUp once, so each pass tears down before it sets
        // up. The vocab of the last pass is left to the framework's own TearDown.
        SetUp();
        boxes_.boxes.clear();
        // The verb has the name that the last case calls in its own body, so that call must
        // resolve to the verb being compiled.
        const std::string name = "SELF";
        // Import returns false on success. A failure here ends the whole test, not just this case.
        ASSERT_FALSE(Import(VerbBlock(name, c.body))) << c.what << ": " << result_;
        EXPECT_EQ(result_, "Verb creation OK") << c.what;
        const std::vector<VerbInstruction> stored = StoredCode(name);
        // This must come after the import, because nouns such as Y and the verb HELPER come into
        // being through it.
        const std::vector<VerbInstruction> expected = Resolve(c.code);
        // Comparing the listings as text makes a failure print both instruction sequences in full.
        EXPECT_EQ(Show(stored), Show(expected)) << c.what;
        EXPECT_TRUE(boxes_.boxes.empty()) << c.what;
    }
}

TEST_F(VocabTextTest, DeeplyNestedBlocksFindTheirEnds) {
    // Blocks nested deep, with comments (a marker and its text make one operand), labels, and words
    // that read "DO", "ELSE" or "ENDIF" as comment texts between the levels: every DO leads to its ELSE,
    // every ELSE to its ENDIF, every ENDIF back to its DO (the stored verb is checked as a whole first).
    constexpr int kDepth = 400;
    std::string body;
    // The inner levels all lie between a level's DO and its ELSE. Level 0 adds a comment reading
    // ENDIF and the label L0, level 3 a comment reading ELSE, and level 15 both an ELSE comment
    // and L15. The level number in each label keeps the names distinct, since a label defined
    // twice is refused.
    for (int d = 0; d < kDepth; ++d) {
        body += Line({"IF", "X", "\"=", std::to_string(d)}) + Line({"DO"});
        if (d % 3 == 0) body += Line({"COMMENT", d % 2 ? "ELSE" : "ENDIF"});
        if (d % 5 == 0) body += Line({"LABEL", "L" + std::to_string(d)});
    }
    // Levels close from the innermost, 399, down to 0. The else-part is empty except on levels
    // divisible by 4, where the comment and ADD X 1 make four instructions.
    for (int d = kDepth; d-- > 0;) {
        body += Line({"ELSE"});
        if (d % 4 == 0) body += Line({"COMMENT", "DO"}) + Line({"ADD", "X", "1"});
        body += Line({"ENDIF"});
    }
    ASSERT_FALSE(Import(VerbBlock("DEEP", body))) << result_;
    const std::vector<VerbInstruction> code = StoredCode("DEEP");
    std::vector<size_t> dos, elses, endIfs;
    for (size_t i = 0; i < code.size(); ++i) {
        // The mask takes off the statement mark S, so that the kinds compare equal. A comment
        // whose text is DO keeps its comment kind and is not collected.
        const DWORD kind = code[i].kind & INSTRUCTION_KIND_MASK;
        if (kind == KindIf) dos.push_back(i);
        if (kind == KindElse) elses.push_back(i);
        if (kind == KindEndIf) endIfs.push_back(i);
    }
    // These checks must stop the test, because the loop below indexes all three lists by level. A
    // comment text taken for a keyword would also show up here as a wrong count.
    ASSERT_EQ(dos.size(), size_t(kDepth));
    ASSERT_EQ(elses.size(), size_t(kDepth));
    ASSERT_EQ(endIfs.size(), size_t(kDepth));
    for (size_t d = 0; d < size_t(kDepth); ++d) {
        SCOPED_TRACE(d);
        // Level d opens as the d-th DO and closes as the (kDepth - 1 - d)-th ELSE and ENDIF.
        const size_t doAt = dos[d], elseAt = elses[kDepth - 1 - d], endIfAt = endIfs[kDepth - 1 - d];
        // Level 399 holds only a comment between DO and ELSE, so its DO has operand 1 and the ELSE
        // stands two places further on.
        EXPECT_EQ(doAt + code[doAt].operand + 1, elseAt);
        EXPECT_EQ(elseAt + code[elseAt].operand + 1, endIfAt);
        // At level 399 this is 1 + 0 + 7 = 8, which is the length of that whole block. Level 398
        // has nothing else in its then-part, so its DO in turn has operand 8.
        EXPECT_EQ(code[endIfAt].operand, code[doAt].operand + code[elseAt].operand + 7);
    }
}

TEST_F(VocabTextTest, ConstantsLabelsCommentsAndObjectsAreStored) {
    // Object 2 gives its name before its prompt and object 1 the other way round, so the number in
    // the key decides where a line belongs. The prompt Rate=% contains an equals sign of its own,
    // which must stay part of the value.
    const std::string text =
        "verb=PRICE\r\nnumber of objects=2\r\nprompt for object 1=The amount\r\n"
        "name of object 1=AMOUNT\r\nname of object 2=RATE\r\nprompt for object 2=Rate=%\r\n" +
        Line({"COPY", "0", "TOTAL"}) + Line({"LABEL", "TOP"}) + Line({"ADD", "AMOUNT", "-1.5"}) +
        Line({"COPY", "\"abc\"", "NOTE"}) + Line({"COMMENT", ""}) + Line({"COMMENT", "tab_Ihere"}) +
        Line({"GO TO", "TOP"}) + "\r\n";
    ASSERT_FALSE(Import(text)) << result_;
    Item verb(Read(Find("PRICE")));
    ASSERT_NE(verb.item, nullptr);
    const VerbItemPart& v = verb->verb;

    // The count is asserted first because the checks after it index the arrays. The same holds for
    // the constants, labels and comments below.
    ASSERT_EQ(v.objectCount, 2u);
    EXPECT_EQ(cell_string(v.objectNames[0]), "AMOUNT");
    EXPECT_EQ(cell_string(v.objectPrompts[0]), "The amount");
    EXPECT_EQ(cell_string(v.objectNames[1]), "RATE");
    EXPECT_EQ(cell_string(v.objectPrompts[1]), "Rate=%");

    // Constants are numbered in the order they occur: 0, -1.5, then the quoted text. The leading
    // quote marks a text and is not stored. TOTAL and NOTE are nouns and AMOUNT is an object, so
    // they take no constant.
    ASSERT_EQ(v.constantCount, 3u);
    EXPECT_EQ(v.constants[0].type, VALUE_BCD);
    EXPECT_EQ(bcd_to_long(reinterpret_cast<const BYTE*>(v.constants[0].buffer)), 0);
    EXPECT_EQ(v.constants[1].type, VALUE_BCD);
    EXPECT_DOUBLE_EQ(value_to_double(&v.constants[1]), -1.5);
    EXPECT_EQ(v.constants[2].type, VALUE_TEXT);
    EXPECT_EQ(cell_string(v.constants[2]), "abc\""); // a closing quote stays

    ASSERT_EQ(v.labelCount, 1u);
    EXPECT_EQ(cell_string(v.labelNames[0]), "TOP");
    // COPY, 0 and TOTAL fill instructions 0 to 2, which puts the LABEL at 3.
    EXPECT_EQ(v.labelTargets[0], 3u);
    ASSERT_EQ(v.commentCount, 2u);
    // A comment with an empty text still takes an entry of its own.
    EXPECT_EQ(cell_string(v.comments[0]), "");
    // The characters _I stay as written and do not become a tab.
    EXPECT_EQ(cell_string(v.comments[1]), "tab_Ihere");

    // The object operand and the jump (a label index while unpacked).
    EXPECT_EQ(v.instructions[5].kind, DWORD(KindArgument));
    // Instruction 4 is the ADD, so 5 is its first operand, AMOUNT. The operand is the position in
    // the verb's object list, not the address of a noun.
    EXPECT_EQ(v.instructions[5].operand, 0u);
    EXPECT_EQ(v.instructions[v.instructionCount - 1].kind, DWORD(KindJump | S));
    // TOP is label 0 in the label list. Its instruction index, 3, is found through labelTargets,
    // whereas the stored code checked in the table test above holds the instruction index
    // directly.
    EXPECT_EQ(v.instructions[v.instructionCount - 1].operand, 0u);
}

TEST_F(VocabTextTest, ForwardReferencesAreFilledAndExistingCodeIsKept) {
    // MAIN calls HELPER before HELPER's block: HELPER is made empty, then filled.
    const std::string text =
        VerbBlock("MAIN", Line({"HELPER"}) + Line({"RETURN"})) + VerbBlock("HELPER", Line({"ADD", "X", "1"}));
    ASSERT_FALSE(Import(text)) << result_;
    EXPECT_EQ(Show(StoredCode("MAIN")), Show(Resolve({{KindVerb | S, 0, "HELPER"}, {KindReturn | S, RET}})));
    // The three instructions are ADD, X and 1, which shows that the verb made empty for MAIN's
    // call was filled by its own block.
    EXPECT_EQ(StoredCode("HELPER").size(), 3u);

    // A verb that has code is left as it is: a notice, shown only when stepping through.
    const std::vector<BYTE> before = Record(Find("HELPER"));
    // An existing verb does not count as a failure, so Import returns false although nothing is
    // created. Callers can tell the difference only by the result text.
    EXPECT_FALSE(Import(VerbBlock("HELPER", Line({"RETURN"}))));
    EXPECT_EQ(result_, "The verb HELPER already exists in the vocab");
    // The whole record is compared byte by byte, so even a rewrite that kept the code but changed
    // something else would be noticed.
    EXPECT_EQ(Record(Find("HELPER")), before);
    EXPECT_TRUE(boxes_.boxes.empty());

    // The setting is global, so it is put back to 0 straight after the import.
    g_app_settings.importStepThrough = 1;
    EXPECT_FALSE(Import(VerbBlock("HELPER", Line({"RETURN"}))));
    g_app_settings.importStepThrough = 0;
    // Stepping through shows the announcement of the verb first and the notice second. The import
    // before it, with the setting off, added no box.
    ASSERT_EQ(boxes_.boxes.size(), 2u);
    EXPECT_EQ(boxes_.boxes[0].text, "Creating verb HELPER");
    EXPECT_EQ(boxes_.boxes[1].text, "The verb HELPER already exists in the vocab");
    EXPECT_EQ(boxes_.boxes[1].style & BOX_ICON_MASK, BOX_ICON_ERROR);
}

TEST_F(VocabTextTest, MalformedVerbsStoreNothing) {
    const std::string ifLine = Line({"IF", "NEWNOUN", "\"=", "1"});
    const struct {
        const char* what;
        std::string block;
        // Only the beginning of the expected message, which goes on to say that the verb will not
        // be created.
        std::string reason;
    } cases[] = {
        {"conditional without DO", VerbBlock("BAD", ifLine + Line({"RETURN"})),
         "The conditional in line 1 is not followed by a DO line"},
        {"DO without ELSE", VerbBlock("BAD", ifLine + Line({"DO"}) + Line({"ENDIF"})),
         "The DO in line 2 has no ELSE"},
        {"ELSE without ENDIF", VerbBlock("BAD", ifLine + Line({"DO"}) + Line({"ELSE"}) + Line({"RETURN"})),
         "The ELSE in line 3 has no ENDIF"},
        {"ENDIF without DO", VerbBlock("BAD", Line({"ADD", "NEWNOUN", "1"}) + Line({"ENDIF"})),
         "The ENDIF in line 2 has no DO"},
        {"ELSE without DO",
         VerbBlock("BAD", Line({"ELSE"}) + Line({"ADD", "NEWNOUN", "1"}) + Line({"ENDIF"})),
         "The ELSE in line 1 has no DO"},
        {"DO without conditional",
         VerbBlock("BAD", Line({"ADD", "NEWNOUN", "1"}) + Line({"DO"}) + Line({"ELSE"}) + Line({"ENDIF"})),
         "The DO in line 2 has no conditional before it"},
        {"DO with more words",
         VerbBlock("BAD", ifLine + Line({"DO", "NEWNOUN"}) + Line({"ELSE"}) + Line({"ENDIF"})),
         "DO, ELSE and ENDIF stand alone in their lines, not so in line 2"},
        {"label defined twice",
         VerbBlock("BAD", Line({"LABEL", "A"}) + Line({"ADD", "NEWNOUN", "1"}) + Line({"LABEL", "A"})),
         "The label A is defined twice"},
        {"jump to no label", VerbBlock("BAD", Line({"ADD", "NEWNOUN", "1"}) + Line({"GO TO", "NOWHERE"})),
         "The label NOWHERE is not defined"},
        {"jump without label name", VerbBlock("BAD", Line({"GO TO"}) + Line({"NEWNOUN"})),
         "line 1 ends without its label name"},
        {"comment without text at the end",
         VerbBlock("BAD", Line({"ADD", "NEWNOUN", "1"}) + Line({"COMMENT"})),
         "line 2 ends without its comment text"},
        {"word too long for a name", VerbBlock("BAD", Line({"ADD", "NEWNOUN", std::string(32, 'N')})),
         "The name " + std::string(32, 'N') + " is longer than 31 characters (line 1)"},
        {"no lines", VerbBlock("BAD", ""), "A verb must have at least one line"},
        {"no name", VerbBlock("", Line({"NEWNOUN"})), "A verb must have a name."},
        {"name too long", VerbBlock(std::string(32, 'V'), Line({"NEWNOUN"})),
         "The name " + std::string(32, 'V') + " is longer than 31 characters."},
        {"object count out of range",
         "verb=BAD\r\nnumber of objects=1000\r\n" + Line({"ADD", "NEWNOUN", "1"}) + "\r\n",
         "The number of objects of the verb BAD is out of range"},
    };
    for (const auto& c : cases) {
        boxes_.boxes.clear();
        // Taken before each import, because the same vocab serves all the cases.
        const DWORD records = GetVocabRecordCount(vocab());
        EXPECT_TRUE(Import(c.block)) << c.what;
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // prefix test.
        EXPECT_EQ(result_.rfind(c.reason, 0), 0u) << c.what << ": " << result_;
        EXPECT_NE(result_.find("This verb will not be created"), std::string::npos) << c.what;
        // The count also covers the cases whose verb is not called BAD, such as the empty name and
        // the one of 32 letters, which the Find calls below would miss.
        EXPECT_EQ(GetVocabRecordCount(vocab()), records) << c.what;
        EXPECT_EQ(Find("BAD"), 0u) << c.what;
        EXPECT_EQ(Find("NEWNOUN"), 0u) << c.what;
        // The boxes were cleared at the top of the loop, so this one belongs to the current case.
        // The assertion protects the access to the first box below.
        ASSERT_EQ(boxes_.boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes_.boxes[0].text, result_);
        EXPECT_EQ(boxes_.boxes[0].style & BOX_ICON_MASK, BOX_ICON_ERROR);
    }
}

// A block whose name belongs to a noun is refused with an error, unlike a block for an existing
// verb, which only gives a notice. The noun must keep its kind and every byte of its record.
TEST_F(VocabTextTest, VerbNameHeldByAnotherKindIsRefused) {
    ASSERT_FALSE(Import("noun=TOTAL\r\n\r\n"));
    const DWORD noun = Find("TOTAL");
    const std::vector<BYTE> before = Record(noun);
    EXPECT_TRUE(Import(VerbBlock("TOTAL", Line({"RETURN"}))));
    EXPECT_EQ(result_,
              "The name TOTAL belongs to an item that is not a verb.  This verb will not be created");
    EXPECT_EQ(Record(noun), before);
    EXPECT_EQ(KindOf("TOTAL"), DWORD(ITEM_USER_NOUN));
}

// An event verb's body names the form's objects, its elements and its script elements.
TEST_F(VocabTextTest, EventVerbBodyNamesTheFormsObjectsAndElements) {
    CItemCreator creator;
    const DWORD formAddress = creator.CreateUserForm(vocab(), "ORDERS");
    // The 1 is the position of TOTALS in the element table below, and the 2 comes back in its
    // event entry. The click verb is made in the same way for element 0, OK.
    const DWORD scriptVerb = creator.CreateEventVerb(vocab(), {formAddress, 1, 2});
    const DWORD clickVerb = creator.CreateEventVerb(vocab(), {formAddress, 0, 2});
    {
        VocabItem* form = Read(formAddress);
        FormDefinition& f = form->form;
        f.objectNames = grow(f.objectNames, 0);
        f.objectPrompts = grow(f.objectPrompts, 0);
        // The cells are new after grow, so they are initialised before set_text writes to them.
        // The object count is raised only when both are filled.
        value_init(&f.objectNames[0]);
        value_init(&f.objectPrompts[0]);
        set_text(&f.objectNames[0], "CUSTOMER");
        set_text(&f.objectPrompts[0], "Customer");
        f.objectCount = 1;
        const struct {
            DWORD kind;
            const char* name;
            DWORD verb;
        } elements[] = {{ELEMENT_PUSHBUTTON, "OK", 0},
                        {ELEMENT_SCRIPT, "TOTALS", scriptVerb},
                        {ELEMENT_SCRIPT, "LATER", 0}};
        // The array grows by one element per round, and elementCount follows once that element is
        // complete. OK, TOTALS and LATER thus get the positions 0, 1 and 2.
        for (DWORD e = 0; e < 3; ++e) {
            f.elements = grow(f.elements, e);
            f.elements[e] =
                ElementRecord{e, elements[e].kind, 0, 0, nullptr, nullptr, grow<FormEventEntry>(nullptr, 0)};
            InitElementDefaults(&f.elements[e], elements[e].kind, elements[e].name, 1, 2, 3, 4);
            // Only TOTALS has a verb to link. LATER is left without one on purpose, to bring out
            // the message checked at the end.
            if (elements[e].verb) {
                f.elements[e].events[0] =
                    FormEventEntry{2, elements[e].verb, 0, grow<VerbInstruction>(nullptr, 0)};
                f.elements[e].eventCount = 1;
            }
            f.elementCount = e + 1;
        }
        // ImportVerb is given the form's address and not this unpacked form, so the changes must
        // be packed and written to the vocab before the import. The packed record belongs to the
        // caller and is freed here.
        DWORD length = 0;
        BYTE* record = PackVocabItem(form, &length);
        ASSERT_EQ(UpdateItemRecord(vocab(), formAddress, record, length), 1);
        mem_free(record);
    }

    // The importer is called directly because an event verb needs its own address and that of its
    // form. The body has no verb= line for the same reason: the verb already exists.
    CVocabText importer;
    const std::string body = Line({"COPY", "CUSTOMER", "OK"}) + Line({"TOTALS"}) + Line({"LATER"}) + "\r\n";
    EXPECT_EQ(importer.ImportVerb(vocab(), body, clickVerb, formAddress), IMPORT_DONE) << importer.m_result;
    Item verb(Read(clickVerb));
    ASSERT_NE(verb.item, nullptr);
    EXPECT_EQ(verb->kind, ITEM_EVENT_VERB);
    const std::vector<VerbInstruction> code(verb->verb.instructions,
                                            verb->verb.instructions + verb->verb.instructionCount);
    // CUSTOMER becomes argument 0 from the form's object list and OK becomes element 0. TOTALS
    // becomes a call of its event verb. LATER has no verb to call, so a noun named TEMP SCRIPT
    // NOUN takes its place, still marked as the start of a statement.
    EXPECT_EQ(Show(code), Show(Resolve({{KindBuiltin | S, COPY},
                                        {KindArgument, 0},
                                        {KindElement, 0},
                                        {ITEM_EVENT_VERB | S, scriptVerb},
                                        {KindNoun | S, 0, "TEMP SCRIPT NOUN"}})));
    // The missing script verb gives a box, yet the import still ends with IMPORT_DONE.
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text,
              "The event verb for the script LATER in the form ORDERS has not yet been created.");
    // The objects are the form's: the event verb keeps none of its own.
    EXPECT_EQ(verb->verb.objectCount, 0u);
}

} // namespace
