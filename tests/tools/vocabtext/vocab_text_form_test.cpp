// The import of form, element and event-verb blocks: what each block stores in the vocab (the stored
// record read back), the defaults of every element kind, and blocks that fail or name what exists,
// which store nothing.
#include <fstream>
#include <iterator>

#include "core/values/scoped_cell.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab_internal.h"
#include "forms/creator/item_creator.h"
#include "runtime/host/interp_services.h"
#include "tests/support/test_paths.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"

namespace {

// Feeds form, element and event-verb blocks to the importer and compares what the vocab then holds
// with written-out expectations. A test builds block text, passes it to Import, and looks at three
// things: the message in result_, the boxes collected in boxes_, and the items or raw records read
// back by address. The order of blocks matters, since an element needs its form in the vocab and
// an event verb needs both its form and its element. The Properties helpers flatten a property set
// into one string, so that one comparison covers numbers, values and stored order.
class VocabTextFormTest : public VocabTextTest {
protected:
    // The properties as "number=value", in stored order; texts in single quotes.
    static std::string Properties(const DWORD* numbers, const PropertyValue* values, DWORD count) {
        std::string text;
        for (DWORD i = 0; i < count; ++i) {
            if (!text.empty()) text += ' ';
            text += std::to_string(numbers[i]) + '=';
            // The property's number, not the value, decides whether the text or the number of a
            // value is read. Texts are taken by their length, with a missing buffer shown as an
            // empty text. The cast to LONG gives negative positions their sign back, so a vertical
            // position of -7 shows as 1=-7.
            if (IsTextProperty(numbers[i]))
                text += "'" +
                        std::string(values[i].text->buffer ? values[i].text->buffer : "",
                                    values[i].text->length) +
                        "'";
            else
                text += std::to_string(LONG(values[i].number));
        }
        return text;
    }
    static std::string Properties(const ElementRecord& e) {
        return Properties(e.propertyNumbers, e.propertyValues, e.propertyCount);
    }
    static std::string Properties(const FormDefinition& f) {
        return Properties(f.propertyNumbers, f.propertyValues, f.propertyCount);
    }
    static std::string Text(const ValueCell& cell) {
        // The text is taken by its length rather than up to a zero byte, and a cell without a
        // buffer gives an empty string.
        return std::string(cell.buffer ? cell.buffer : "", cell.length);
    }

    // An element block with the given lines after its head.
    static std::string ElementBlock(const std::string& word, const std::string& name, const std::string& form,
                                    const std::string& lines = "") {
        // The last CR LF makes the empty line that ends the block, so blocks can be joined by
        // plain concatenation. Each line passed in must bring its own CR LF, or it would run into
        // that ending.
        return "element=" + word + "\r\nelement name=" + name + "\r\nparent form=" + form + "\r\n" + lines +
               "\r\n";
    }

    // The address of the event verb of a form's element (EVENT_OF_FORM for the form's own) and event.
    DWORD EventVerb(DWORD form, DWORD element, DWORD event) {
        // An event verb is found by a key made from form address, element index and event, not by
        // a readable name. The key is passed with its full ITEM_NAME_SIZE length, so the search
        // does not depend on a terminator. The result is 0 when the search does not return 1,
        // which is why callers test the address against 0.
        BYTE name[ITEM_NAME_SIZE];
        event_verb_name(name, form, element, event);
        ScopedCell key;
        value_set_text(key.get(), reinterpret_cast<const char*>(name), ITEM_NAME_SIZE);
        DWORD address = 0, kind = 0;
        return SearchItemUnit(vocab(), key.get(), &address, &kind) == 1 ? address : 0;
    }
};

// Reads each form back after its import and compares the whole property set, so a property that is
// missing, added or moved shows up as well as a wrong value.
TEST_F(VocabTextFormTest, FormBlocksGiveTheirFormsWithDefaultsForWhatIsMissing) {
    // The string is in stored order, not in numeric order: 20 comes before 21 and 9. A default of
    // one blank, as in 9=' ', is different from an empty text and has to stay so in the
    // comparison.
    const std::string defaults = "0=0 1=0 2=200 3=100 8='Form' 14=0 28=0 20=' ' 21=0 9=' ' 38=' ' 39=0 "
                                 "43='My tag' 52=' '";
    // The number cases show how values are read: an empty Width= keeps the default 200, Height=abc
    // gives 0 instead of the default 100, Style=  12ab gives 12 and Font size=+4 gives 4. In the
    // case with every key, the byte E4 in prompts and tags is stored as 84, and the blanks around
    // Orders are kept.
    const struct {
        const char* what;
        std::string lines;
        std::string properties;
        std::vector<std::string> objects; // name and prompt of each
    } cases[] = {
        {"head line only", "", defaults, {}},
        {"every key",
         "number of objects=3\r\nprompt for object 1=First \xE4\r\nname of object 1=ONE\r\n"
         "prompt for object 2=\r\nname of object 2=TWO\r\nprompt for object 3=Third\r\nname of object "
         "3=THREE\r\n"
         "Horizontal position=5\r\nVertical position=-7\r\nWidth=300\r\nHeight=150\r\nText= Orders \r\n"
         "Help ID=12\r\nStyle=2\r\nFont name=Arial\r\nFont size=10\r\nSplash delay=3\r\n"
         "Splash filename=s.bmp\r\nWave filename=w.wav\r\nTag=T\xE4g\r\nBackground color=255,0,0\r\n",
         "0=5 1=-7 2=300 3=150 8=' Orders ' 14=12 28=2 20='Arial' 21=10 9='s.bmp' 38='w.wav' 39=3 "
         "43='T\x84g' "
         "52='255,0,0'",
         {"ONE", "First \x84", "TWO", "", "THREE", "Third"}},
        {"numbers that are no numbers",
         "Width=\r\nHeight=abc\r\nStyle=  12ab\r\nFont size=+4\r\n",
         "0=0 1=0 2=200 3=0 8='Form' 14=0 28=12 20=' ' 21=4 9=' ' 38=' ' 39=0 43='My tag' 52=' '",
         {}},
        {"negative object count", "number of objects=-2\r\nname of object 1=A\r\n", defaults, {}},
        {"missing object lines",
         "number of objects=2\r\nname of object 1=A\r\n",
         defaults,
         {"A", "", "", ""}},
        // A key is found wherever it stands first, even inside the value of an earlier line.
        {"key inside a prompt",
         "number of objects=1\r\nprompt for object 1=Width=77\r\nWidth=300\r\n",
         "0=0 1=0 2=77 3=100 8='Form' 14=0 28=0 20=' ' 21=0 9=' ' 38=' ' 39=0 43='My tag' 52=' '",
         {"", "Width=77"}},
    };
    // Each case gets a name of its own, FORM1, FORM2 and so on, because all of them go into the
    // same vocab and a block that names an existing item would store nothing.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "FORM" + std::to_string(++n);
        ASSERT_FALSE(Import("form=" + name + "\r\n" + c.lines + "\r\n")) << result_;
        EXPECT_EQ(result_, "Form creation OK");
        Item form(Read(Find(name)));
        ASSERT_NE(form.item, nullptr);
        EXPECT_EQ(form->kind, ITEM_USER_FORM);
        EXPECT_EQ(Properties(form->form), c.properties);
        // The expected objects are a flat list of name and prompt in turn, so three objects need
        // six strings and object o stands at 2 * o and 2 * o + 1. The sizes must agree before the
        // loop indexes the list. A negative count in the text must give no objects, and a count of
        // 2 with only one name line still gives two, the rest empty.
        ASSERT_EQ(form->form.objectCount * 2, c.objects.size());
        for (DWORD o = 0; o < form->form.objectCount; ++o) {
            EXPECT_EQ(Text(form->form.objectNames[o]), c.objects[2 * o]);
            EXPECT_EQ(Text(form->form.objectPrompts[o]), c.objects[2 * o + 1]);
        }
        EXPECT_EQ(form->form.elementCount, 0u);
        // A verb address of 0 means that no verb is bound to the event.
        EXPECT_EQ(form->form.initEvent.verb, 0u);
        EXPECT_EQ(form->form.terminationEvent.verb, 0u);
    }
    EXPECT_TRUE(boxes_.boxes.empty());
}

// Compares the stored record byte for byte with one packed from a form built by hand, which also
// covers parts of the record that the property strings of the other tests do not show.
TEST_F(VocabTextFormTest, AFormBlockStoresTheRecordOfANewFormWithItsProperties) {
    ASSERT_FALSE(Import("form=ORDERS\r\nnumber of objects=1\r\nname of object 1=CUSTOMER\r\n"
                        "prompt for object 1=Customer\r\nText=Orders\r\nWidth=320\r\n\r\n"));
    // The same form made through the vocab's own operations.
    VocabItem* expected = NewVocabItem(ITEM_USER_FORM);
    item_set_name(expected->name, "ORDERS", 6);
    FormDefinition& f = expected->form;
    // The arrays that came with the new item are freed with the count they were made for, so this
    // has to happen before objectCount is changed and the pointers are replaced.
    cell_array_free(f.objectNames, f.objectCount);
    cell_array_free(f.objectPrompts, f.objectCount);
    f.objectCount = 1;
    f.objectNames = cell_array_new(1);
    f.objectPrompts = cell_array_new(1);
    value_set_text(&f.objectNames[0], "CUSTOMER", 8);
    value_set_text(&f.objectPrompts[0], "Customer", 8);
    // These calls do not follow the stored order 0 1 2 3 8 14 28 and so on, so the equality of the
    // bytes rests on the setters placing a value by its property and not by the order of the
    // calls.
    for (DWORD p : {0u, 1u, 14u, 28u, 21u, 39u})
        CVocab::SetFormIntProperty(&f, p, 0);
    CVocab::SetFormIntProperty(&f, 2, 320);
    CVocab::SetFormIntProperty(&f, 3, 100);
    CVocab::SetFormStringProperty(&f, 8, "Orders");
    for (DWORD p : {20u, 9u, 38u})
        CVocab::SetFormStringProperty(&f, p, " ");
    CVocab::SetFormStringProperty(&f, 43, "My tag");
    CVocab::SetFormStringProperty(&f, 52, " ");
    DWORD length = 0;
    BYTE* record = PackVocabItem(expected, &length);
    ASSERT_NE(record, nullptr);
    // The packed record is copied so that its buffer can be released at once; the comparison below
    // works on the copy.
    const std::vector<BYTE> bytes(record, record + length);
    mem_free(record);
    const std::vector<BYTE> stored = Record(Find("ORDERS"));
    // Equal sizes are required first, because the loop indexes both vectors with one counter. It
    // stops at the first byte that differs and names its offset, which is easier to trace than two
    // whole records in the output.
    ASSERT_EQ(stored.size(), bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(stored[i], bytes[i]) << "at byte " << i;
}

// Gives each kind word a block without further lines, so that what is stored is purely the default
// set of that kind, in its stored order.
TEST_F(VocabTextFormTest, EveryElementKindGetsItsPropertySet) {
    ASSERT_FALSE(Import("form=F\r\n\r\n"));
    // The 'E' in each property string is a placeholder for the element's name, filled in by the
    // loop below, since each element of the form gets a different name.
    const struct {
        const char* word;
        DWORD kind;
        const char* properties;
    } cases[] = {
        {"Pushbutton", 0,
         "0=10 1=50 2=45 3=12 5=0 6=0 7='E' 8='Pushbutton' 15=1 19=1 27=0 43='your tag' 9=''"},
        {"Radio button", 1, "0=10 1=10 2=50 3=8 5=0 6=0 7='E' 8='Radio button' 15=1 19=1 43='your tag'"},
        {"Check box", 2, "0=10 1=10 2=50 3=8 5=0 6=0 7='E' 8='Check box' 15=1 19=1 43='your tag'"},
        {"Text field", 3, "0=10 1=10 2=45 3=12 7='E' 8='' 15=1 16=0 32=0 19=1"},
        {"Edit field", 4,
         "0=10 1=30 2=45 3=12 6=0 7='E' 8='' 15=1 16=1 34=0 17=0 19=1 32=0 13=0 28=0 36='' 43='your tag'"},
        {"Multi line edit field", 5, "0=10 1=30 2=45 3=12 6=0 7='E' 8='' 15=1 16=1 34=0 19=1 32=0 13=0 28=0"},
        {"List box", 6, "0=10 1=50 2=50 3=36 6=0 7='E' 11='32' 28=0 30=0 19=1 15=1 43='your tag' 55=''"},
        {"List control", 23,
         "7='E' 0=10 1=50 2=50 3=36 6=0 28=0 30=100 41=2 19=1 15=1 43='your tag' 52=' ' 53=' ' 54=' ' 55=''"},
        {"Combo box", 7, "0=10 1=50 2=50 3=36 5=0 6=0 7='E' 15=1 19=1 28=0 43='your tag'"},
        {"Frame box", 8, "0=10 1=10 2=80 3=50 6=0 7='E' 8='' 19=10"},
        {"Picture window", 10, "0=10 1=0 2=40 3=40 7='E' 9='0' 13=0 28=0 19=1"},
        {"Super text field", 11,
         "0=10 1=10 2=45 3=12 7='E' 8='Supertextfiels' 15=1 16=0 32=0 19=1 20='Arial' 21=10 22=400 23=1"},
        {"Horizontal menu item", 12, "0=10 7='E' 8=' ' 15=1"},
        {"Vertical menu item", 13, "0=10 1=50 7='E' 8=' ' 15=1 31=0 29=0"},
        {"Vertical menu separator", 14, "0=10 1=50 7='E'"},
        {"Vertical popup menu", 19, "0=10 1=50 7='E' 8=' ' 15=1 50=0 29=0"},
        {"Tab control", 15, "0=10 1=50 2=50 3=50 5=0 6=1 7='E' 15=1 19=1 35=1 28=1"},
        {"Script", 16, "28=0 7='E' 43='your tag'"},
        {"Grid", 17,
         "0=10 1=30 2=60 3=40 6=10 7='E' 15=1 19=1 40=4 41=3 42=15 30=25 43='your tag' 47='' 48='' 49='' "
         "28=0 "
         "16=25 20='' 21=0 22=0 23=0"},
        {"Date and Time picker", 20, "0=10 1=50 2=50 3=36 6=0 7='E' 15=1 19=1 28=0 43='your tag' 36=' '"},
        {"Month calendar", 21, "0=10 1=50 2=50 3=36 6=0 7='E' 15=1 19=1 28=0 43='your tag'"},
        {"Rich edit field", 22,
         "0=10 1=50 2=50 3=36 6=0 7='E' 8=' ' 15=1 16=0 34=0 17=0 19=1 32=1 13=0 28=0 36='' 43='your tag' "
         "52=' ' "
         "55=''"},
        {"Progress bar", 18, "0=10 1=40 2=70 3=10 7='E' 19=1 45=0 46=100 43='your tag'"},
    };
    // The counter serves as name suffix, expected index and expected element number at once. This
    // works because all elements go into the one form F and a new element is added at the end.
    DWORD number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const std::string name = "E" + std::to_string(number);
        ASSERT_FALSE(Import(ElementBlock(c.word, name, "F"))) << result_;
        EXPECT_EQ(result_, "Element creation OK");
        // The form is read again after each import, since the import changes the stored record and
        // not an item read earlier. The reference e points into this item and is valid only while
        // form lives.
        Item form(Read(Find("F")));
        ASSERT_EQ(form->form.elementCount, number + 1);
        const ElementRecord& e = form->form.elements[number];
        EXPECT_EQ(e.number, number);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.eventCount, 0u);
        std::string expected = c.properties;
        // Only the quoted placeholder is replaced, so the letter E elsewhere is left alone: for
        // the third row 7='E' becomes 7='E2'. A row without the placeholder would make replace
        // throw, as find would return npos.
        expected.replace(expected.find("'E'"), 3, "'" + name + "'");
        EXPECT_EQ(Properties(e), expected);
        ++number;
    }
    EXPECT_TRUE(boxes_.boxes.empty());
}

// Looks at one property per case instead of the whole set, so a failure points at the line of the
// block that was not taken over.
TEST_F(VocabTextFormTest, ElementLinesOverwriteTheDefaultsOfTheirKind) {
    ASSERT_FALSE(Import("form=F\r\n\r\n"));
    const struct {
        const char* word;
        const char* lines;
        DWORD property;
        std::string stored; // a number in decimal, a text as its bytes
    } cases[] = {
        {"List box", "Width=120\r\nHeight=80\r\n", 2, "120"},
        {"List box", "Width=120\r\nHeight=80\r\n", 3, "80"},
        {"Combo box", "Beginning of group=1\r\n", 5, "1"},
        {"Frame box", "Visible=1\r\n", 19, "1"},
        {"Tab control", "Tab numbers=4\r\n", 35, "4"},
        {"Multi line edit field", "Style=3\r\n", 28, "3"},
        {"Vertical popup menu", "Vertical popup menu=2\r\n", 50, "2"},
        {"Text field", "Text=  two blanks each side  \r\n", 8, "  two blanks each side  "},
        // Texts reach the vocab in the OEM code page, once; a mask and the grid's colours and font stay as
        // read.
        {"Radio button", "Tag=\xE4\r\n", 43, "\x84"},
        {"List control", "Tag=\xE4\r\n", 43, "\x84"},
        {"Rich edit field", "Text=\xE4\r\n", 8, "\x84"},
        {"Edit field", "Format string=10,2 \xE4\r\n", 36, "10,2 \xE4"},
        {"Grid", "Cell color=1,2,3\r\nFont name=\xE4\r\n", 20, "\xE4"},
        {"Grid", "Cell color=1,2,3\r\n", 47, "1,2,3"},
        // Lines a kind does not read are left alone.
        {"Radio button", "Tooltip=Tip\r\n", 55, "<none>"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.lines);
        const std::string name = "E" + std::to_string(n++);
        ASSERT_FALSE(Import(ElementBlock(c.word, name, "F", c.lines))) << result_;
        Item form(Read(Find("F")));
        // The element just imported is the last one of the form, because new elements are
        // appended.
        const ElementRecord& e = form->form.elements[form->form.elementCount - 1];
        const int at = CVocab::IndexOfKey(e.propertyNumbers, e.propertyCount, c.property);
        std::string stored = "<none>";
        if (at >= 0)
            stored = IsTextProperty(c.property) ? Text(*e.propertyValues[at].text)
                                                : std::to_string(e.propertyValues[at].number);
        EXPECT_EQ(stored, c.stored);
    }
}

// Covers blocks that name a wrong kind, a wrong name or a wrong form, and one whose element exists
// already. Kind words must match exactly, including case and trailing blanks.
TEST_F(VocabTextFormTest, ElementBlocksThatFailOrExistStoreNothing) {
    ASSERT_FALSE(Import("form=F\r\n\r\n" + ElementBlock("Grid", "G", "F")));
    // This verb gives the cases an item that exists but is not a form; an element block that names
    // it as its parent must be refused and must leave the verb's record as it is.
    CItemCreator().CreateUserVerb(vocab(), "AVERB");
    const struct {
        const char* what;
        std::string block;
        const char* result; // nullptr: the element exists, no box
    } cases[] = {
        {"unknown kind", ElementBlock("Slider", "S", "F"),
         "The element Slider is not recognized or supported."},
        {"kind in other case", ElementBlock("grid", "S", "F"),
         "The element grid is not recognized or supported."},
        {"kind with a blank", ElementBlock("Grid ", "S", "F"),
         "The element Grid  is not recognized or supported."},
        {"rectangle", ElementBlock("Rectangle", "S", "F"),
         "The element Rectangle is not recognized or supported."},
        {"no kind", ElementBlock("", "S", "F"),
         "An element block must name the kind of its element.  This element will not be created"},
        {"no name", ElementBlock("Grid", "", "F"),
         "An element must have a name.  This element will not be created"},
        {"no such form", ElementBlock("Grid", "S", "NOFORM"),
         "The form for the element S does not exist.  Aborting."},
        {"a verb for a form", ElementBlock("Grid", "S", "AVERB"),
         "The form for the element S does not exist.  Aborting."},
        {"a form name too long", ElementBlock("Grid", "S", std::string(40, 'F')),
         "The form for the element S does not exist.  Aborting."},
        {"existing element", ElementBlock("Pushbutton", "G", "F"), nullptr},
    };
    // The snapshots are taken after the set-up and before the first case, so each case is compared
    // with the same untouched state and a change made by an earlier case cannot go unnoticed.
    const std::vector<BYTE> form = Record(Find("F"));
    const std::vector<BYTE> verb = Record(Find("AVERB"));
    const DWORD records = GetVocabRecordCount(vocab());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes_.boxes.clear();
        // Import returns true for failure, so a case with a message in result has to return true.
        // The existing element counts as no failure: G is a grid and the block asks for a
        // pushbutton, yet the name alone decides and the block is passed over.
        EXPECT_EQ(Import(c.block), c.result != nullptr);
        if (c.result) {
            EXPECT_EQ(result_, c.result);
            ASSERT_EQ(boxes_.boxes.size(), 1u);
            EXPECT_EQ(boxes_.boxes[0].text, c.result);
            EXPECT_EQ(boxes_.boxes[0].style & BOX_ICON_MASK, BOX_ICON_ERROR);
        } else {
            // An existing element still leaves its message in result_, but outside step-by-step
            // mode no box is shown for it.
            EXPECT_EQ(result_,
                      "The element G in the form F already exists and therefore will not be created.");
            EXPECT_TRUE(boxes_.boxes.empty());
        }
        EXPECT_EQ(Record(Find("F")), form);
        EXPECT_EQ(Record(Find("AVERB")), verb);
        // The records of F and AVERB show that neither was rewritten; the record count shows that
        // nothing new was stored beside them.
        EXPECT_EQ(GetVocabRecordCount(vocab()), records);
    }
    // A failed element block does not stop the import: the next block is read.
    EXPECT_TRUE(Import(ElementBlock("Slider", "S", "F") + ElementBlock("Check box", "C", "F")));
    // Two elements are left: G from the set-up and C from the block after the failed one.
    Item after(Read(Find("F")));
    EXPECT_EQ(after->form.elementCount, 2u);
}

// Unlike a failed element block, a failed form block ends the import. The verb AFTER that follows
// in the failing cases would add a record if it were read, so the unchanged record count shows
// that it was not.
TEST_F(VocabTextFormTest, FormBlocksThatFailOrExistStoreNothing) {
    CItemCreator().CreateUserVerb(vocab(), "AVERB");
    const std::vector<BYTE> verb = Record(Find("AVERB"));
    const DWORD records = GetVocabRecordCount(vocab());
    // The case with 32 letters is one more than the 31 that a name may have. The last case names
    // an existing verb: that is no failure, but the verb must not be replaced by a form.
    const struct {
        const char* what;
        std::string text;
        const char* result;
        bool failed;
    } cases[] = {
        // A form block that fails drops the rest of the text: the element and the verb after it are not read.
        {"no name",
         "form=\r\nText=x\r\n\r\n" + ElementBlock("Grid", "G", "AVERB") +
             VerbBlock("AFTER", Line({"RETURN"})),
         "A form must have a name.  This form will not be created", true},
        {"name too long", "form=" + std::string(32, 'L') + "\r\n\r\n" + VerbBlock("AFTER", Line({"RETURN"})),
         "The name LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL is longer than 31 characters.  This form will not be "
         "created",
         true},
        {"too many objects",
         "form=MANY\r\nnumber of objects=1000\r\n\r\n" + VerbBlock("AFTER", Line({"RETURN"})),
         "The number of objects of the form MANY is out of range.  This form will not be created", true},
        {"name of a verb", "form=AVERB\r\nWidth=5\r\n\r\n", "The item AVERB exists in the Vocab", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes_.boxes.clear();
        EXPECT_EQ(Import(c.text), c.failed);
        // The message must still be that of the form block. A later block, had it been read, would
        // have put its own message in its place.
        EXPECT_EQ(result_, c.result);
        // A failure shows exactly one box, while an existing item shows none, since step-by-step
        // mode is off here.
        EXPECT_EQ(boxes_.boxes.size(), c.failed ? 1u : 0u);
        EXPECT_EQ(Record(Find("AVERB")), verb);
        EXPECT_EQ(GetVocabRecordCount(vocab()), records);
    }
}

// Imports the same text again, first plainly with one more element, then step by step, and checks
// that only the new element is added and that the notices about existing items appear only in the
// second mode.
TEST_F(VocabTextFormTest, AFormTextImportedTwiceAddsNothingTheSecondTime) {
    const std::string text = "form=F\r\nWidth=300\r\n\r\n" + ElementBlock("Pushbutton", "OK", "F") +
                             ElementBlock("Edit field", "AMOUNT", "F", "Format string=10.2\r\n");
    ASSERT_FALSE(Import(text)) << result_;
    const DWORD records = GetVocabRecordCount(vocab());
    // The existing form still takes the elements it does not have.
    ASSERT_FALSE(Import(text + ElementBlock("Check box", "LATER", "F")));
    // The count stays the same although LATER was added, because elements are kept inside the
    // form's record and do not have records of their own.
    EXPECT_EQ(GetVocabRecordCount(vocab()), records);
    Item after(Read(Find("F")));
    ASSERT_EQ(after->form.elementCount, 3u);
    EXPECT_EQ(GetElementName(&after->form.elements[2]), "LATER");
    EXPECT_EQ(GetFormIntProperty(&after->form, 2), 300u);
    EXPECT_TRUE(boxes_.boxes.empty());

    // Step by step, every block shows what it makes, and what exists is shown too.
    g_app_settings.importStepThrough = 1;
    EXPECT_FALSE(Import(text));
    std::vector<std::string> shown;
    for (const ScriptedBoxes::Box& box : boxes_.boxes)
        shown.push_back(box.text);
    // An existing form gives two boxes, one announcing its creation and one saying that it exists.
    // An existing element gives only the second kind, so the text with one form and two elements
    // shows four boxes.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Creating form F",
                         "The item F exists in the Vocab",
                         "The element OK in the form F already exists and therefore will not be created.",
                         "The element AMOUNT in the form F already exists and therefore will not be created.",
                     }));
    // The status line tells which element is being made.
    struct StatusLine : InterpreterHost {
        // Keeps each status text in the order it arrives, so that the test can compare the full
        // list and notice extra ones.
        void SetStatusText(const std::string& oemText) override { texts.push_back(oemText); }
        std::vector<std::string> texts;
    } status;
    // The host is a local object known to the services only by its address, so it has to be taken
    // out again before the test ends. The checks in between are EXPECT ones, which do not leave
    // the function, so that line is reached even when one fails.
    runtimeServices_.InterpreterHost(&status);
    boxes_.boxes.clear();
    EXPECT_FALSE(Import(ElementBlock("Check box", "NEW", "F") +
                        "eventverb=Check box checked\r\nparent form=F\r\n"
                        "parent element=NEW\r\n" +
                        Line({"RETURN"}) + "\r\n"))
        << result_;
    shown.clear();
    for (const ScriptedBoxes::Box& box : boxes_.boxes)
        shown.push_back(box.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"Creating element NEW - F",
                                               "Creating event Check box checked of element NEW of form F"}));
    runtimeServices_.InterpreterHost(nullptr);
    // Only the element block sets the status line, and it joins the names without blanks, NEW-F,
    // where the box has NEW - F. The event block shows a box but no status text.
    EXPECT_EQ(status.texts, std::vector<std::string>{"Creating element NEW-F"});
}

// Follows the links both ways: the address bound in the form or element must be the one found
// under the key made of form, element and event.
TEST_F(VocabTextFormTest, EventVerbBlocksCompileAndBindTheirVerbs) {
    ASSERT_FALSE(Import("form=F\r\nnumber of objects=1\r\nname of object 1=CUSTOMER\r\n\r\n" +
                        ElementBlock("Pushbutton", "OK", "F") + ElementBlock("Edit field", "AMOUNT", "F")));
    // The five blocks cover both events of the form itself, one event of OK and two of AMOUNT, so
    // a second event must be added beside the first and not replace it.
    const std::string text =
        "eventverb=Initialization\r\nparent form=F\r\n" + Line({"COPY", "\"start", "STATE"}) + "\r\n" +
        "eventverb=Termination\r\nparent form=F\r\n" + Line({"COPY", "\"end", "STATE"}) + "\r\n" +
        "eventverb=Button clicked\r\nparent form=F\r\nparent element=OK\r\n" +
        Line({"COPY", "AMOUNT", "CUSTOMER"}) + "\r\n" +
        "eventverb=Lost focus\r\nparent form=F\r\nparent element=AMOUNT\r\n" + Line({"RETURN"}) + "\r\n" +
        "eventverb=Got focus\r\nparent form=F\r\nparent element=AMOUNT\r\n" + Line({"RETURN"}) + "\r\n";
    ASSERT_FALSE(Import(text)) << result_;
    EXPECT_EQ(result_, "Eventverb creation OK");
    EXPECT_TRUE(boxes_.boxes.empty());

    const DWORD formAddress = Find("F");
    Item form(Read(formAddress));
    const FormDefinition& f = form->form;
    const DWORD init = EventVerb(formAddress, EVENT_OF_FORM, FORM_EVENT_INITIALIZATION);
    // EVENT_OF_FORM takes the place of the element index in the key for events that belong to the
    // form itself.
    const DWORD term = EventVerb(formAddress, EVENT_OF_FORM, FORM_EVENT_TERMINATION);
    ASSERT_NE(init, 0u);
    ASSERT_NE(term, 0u);
    EXPECT_EQ(f.initEvent.event, FORM_EVENT_INITIALIZATION);
    EXPECT_EQ(f.initEvent.verb, init);
    EXPECT_EQ(f.terminationEvent.event, FORM_EVENT_TERMINATION);
    EXPECT_EQ(f.terminationEvent.verb, term);
    // The elements are given by index in the order of their blocks: 0 is OK and 1 is AMOUNT.
    const struct {
        DWORD element;
        std::vector<DWORD> events;
    } bound[] = {{0, {10}}, {1, {11, 12}}};
    for (const auto& b : bound) {
        SCOPED_TRACE(b.element);
        const ElementRecord& e = f.elements[b.element];
        // The counts are compared with ASSERT because the loop below reads b.events with an index
        // that runs up to e.eventCount.
        ASSERT_EQ(e.eventCount, b.events.size());
        for (DWORD k = 0; k < e.eventCount; ++k) {
            EXPECT_EQ(e.events[k].event, b.events[k]);
            EXPECT_EQ(e.events[k].verb, EventVerb(formAddress, b.element, b.events[k]));
            EXPECT_EQ(e.events[k].entryCount, 0u);
        }
    }
    // The click verb's code names the form's object and element.
    Item click(Read(f.elements[0].events[0].verb));
    EXPECT_EQ(click->kind, ITEM_EVENT_VERB);
    // The line COPY AMOUNT CUSTOMER gives one instruction per word. AMOUNT becomes an element
    // operand with index 1, the second element of F, and CUSTOMER an argument operand with index
    // 0, the first object of F, instead of addresses of vocab items.
    ASSERT_EQ(click->verb.instructionCount, 3u);
    EXPECT_EQ(click->verb.instructions[1].kind, DWORD(KindElement));
    EXPECT_EQ(click->verb.instructions[1].operand, 1u);
    EXPECT_EQ(click->verb.instructions[2].kind, DWORD(KindArgument));
    EXPECT_EQ(click->verb.instructions[2].operand, 0u);
    Item start(Read(init));
    EXPECT_EQ(start->verb.instructionCount, 3u);
}

// Tries blocks that name a wrong event, element or form, that have no lines or do not compile, and
// one whose event exists, all against a form with one element and one event.
TEST_F(VocabTextFormTest, EventVerbBlocksThatFailOrExistStoreNothing) {
    ASSERT_FALSE(Import("form=F\r\n\r\n" + ElementBlock("Pushbutton", "OK", "F") +
                        "eventverb=Initialization\r\nparent form=F\r\n" + Line({"RETURN"}) + "\r\n"));
    CItemCreator().CreateUserVerb(vocab(), "AVERB");
    const std::string body = Line({"RETURN"}) + "\r\n";
    const struct {
        const char* what;
        std::string block;
        const char* result;
        // The value is also the number of boxes expected: a block that fails shows one, a block
        // that is passed over shows none.
        int outcome; // 0 exists or nothing to make, 1 fails
    } cases[] = {
        {"existing form event", "eventverb=Initialization\r\nparent form=F\r\n" + body,
         "The event Initialization already exists and will not be created.", 0},
        {"no lines", "eventverb=Termination\r\nparent form=F\r\n\r\n",
         "The event Termination of element  of form F has no lines, therefore this event will not be "
         "created.",
         0},
        {"unknown event", "eventverb=Swipe\r\nparent form=F\r\nparent element=OK\r\n" + body,
         "The event Swipe is not recognized or supported.", 1},
        {"event name in other case",
         "eventverb=button clicked\r\nparent form=F\r\nparent element=OK\r\n" + body,
         "The event button clicked is not recognized or supported.", 1},
        {"no such element", "eventverb=Click\r\nparent form=F\r\nparent element=CANCEL\r\n" + body,
         "The parent element CANCEL for the event Click does not exists.  Aborting the creation of this "
         "event",
         1},
        {"no element line", "eventverb=Click\r\nparent form=F\r\n" + body,
         "The parent element  for the event Click does not exists.  Aborting the creation of this event", 1},
        {"no such form", "eventverb=Termination\r\nparent form=G\r\n" + body,
         "The parent form G for the event Termination does not exists.  Aborting the creation of this event",
         1},
        {"a verb for a form", "eventverb=Termination\r\nparent form=AVERB\r\n" + body,
         "The parent form AVERB for the event Termination does not exists.  Aborting the creation of this "
         "event",
         1},
        {"no form line", "eventverb=Termination\r\n" + body,
         "The form  for the event Termination does not exist.  Aborting.", 1},
        {"no event", "eventverb=\r\nparent form=F\r\n" + body,
         "An event verb block must name its event.  This event verb will not be created", 1},
        // Lines that do not compile leave neither a verb nor a binding behind.
        {"lines that fail",
         "eventverb=Termination\r\nparent form=F\r\n" + Line({"GO TO", "NOWHERE"}) + "\r\n", nullptr, 1},
    };
    // A binding would change the record of F and a stored verb would raise the record count, so
    // these values together show whether either half of an event verb was left behind.
    const std::vector<BYTE> form = Record(Find("F"));
    const std::vector<BYTE> verb = Record(Find("AVERB"));
    const DWORD records = GetVocabRecordCount(vocab());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes_.boxes.clear();
        EXPECT_EQ(Import(c.block), c.outcome == 1);
        // The case whose lines do not compile has no fixed message here; for it the test only asks
        // that the box shows the same text as result_.
        if (c.result) {
            EXPECT_EQ(result_, c.result);
        }
        EXPECT_EQ(boxes_.boxes.size(), size_t(c.outcome));
        if (c.outcome == 1 && !boxes_.boxes.empty()) {
            EXPECT_EQ(boxes_.boxes[0].text, result_);
        }
        EXPECT_EQ(Record(Find("F")), form);
        EXPECT_EQ(Record(Find("AVERB")), verb);
        EXPECT_EQ(GetVocabRecordCount(vocab()), records);
    }
    // Mended, the block that failed imports.
    EXPECT_FALSE(Import("eventverb=Termination\r\nparent form=F\r\n" + body)) << result_;
    // The same event that failed several times above can now be made, so none of those attempts
    // left something that counts as an existing event.
    EXPECT_NE(EventVerb(Find("F"), EVENT_OF_FORM, FORM_EVENT_TERMINATION), 0u);
}

} // namespace

namespace {

// The file is opened in binary mode because CR LF line ends and bytes above 7F are part of the
// format and must arrive unchanged. A file that cannot be opened gives an empty string, so the
// caller has to check for that.
std::string FixtureText(const std::string& name) {
    std::ifstream in(test_source_dir() + "/tests/tools/vocabtext/fixtures/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Imports whole sample texts into one vocab instead of single blocks. Between them the two files
// contain each of the 23 kinds listed in the test of the default property sets.
TEST_F(VocabTextFormTest, TheSampleFormsImportWithEveryElementKindAndTheirEvents) {
    // The kinds are in element order, and an event pair gives the index of the element and the
    // event bound to it. So {3, 10} says that the fourth element, of kind 0, a pushbutton, carries
    // event 10, the one that Button clicked gives in the test above.
    const struct {
        const char* file;
        const char* form;
        std::vector<DWORD> kinds;
        std::vector<std::pair<DWORD, DWORD>> events; // element index, event
    } cases[] = {
        {"every_element_form.txt",
         "ALLKINDS",
         {3, 4, 5, 0, 8, 1, 1, 2, 6, 7, 23, 10, 11, 15, 17, 20, 21, 22, 18, 16},
         {{3, 10}, {1, 11}, {19, 19}}},
        {"menu_form.txt", "MAINMENU", {12, 13, 14, 19, 13}, {{1, 17}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = FixtureText(c.file);
        // Without this check a missing file would be imported as an empty text, and the trouble
        // would only show later as a form that is not found.
        ASSERT_FALSE(text.empty());
        ASSERT_FALSE(Import(text)) << result_;
        Item form(Read(Find(c.form)));
        ASSERT_NE(form.item, nullptr);
        std::vector<DWORD> kinds;
        for (DWORD e = 0; e < form->form.elementCount; ++e)
            kinds.push_back(form->form.elements[e].kind);
        // The whole list is compared, so a missing, extra or misplaced element fails here, before
        // the event checks use the indexes.
        EXPECT_EQ(kinds, c.kinds);
        for (const auto& [element, event] : c.events) {
            const ElementRecord& e = form->form.elements[element];
            ASSERT_EQ(e.eventCount, 1u) << element;
            EXPECT_EQ(e.events[0].event, event);
            EXPECT_EQ(e.events[0].verb, EventVerb(Find(c.form), element, event));
        }
    }
    Item every(Read(Find("ALLKINDS")));
    EXPECT_NE(every->form.initEvent.verb, 0u);
    EXPECT_NE(every->form.terminationEvent.verb, 0u);
    EXPECT_EQ(KindOf("SHOWALL"), DWORD(ITEM_USER_VERB));
    // The boxes are not cleared between the files, so this covers both imports.
    EXPECT_TRUE(boxes_.boxes.empty());
}

} // namespace
