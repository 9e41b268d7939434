// The objects page: the form's objects listed, their names and prompts edited in place, and their number
// changed, unless an event verb of the form still uses an object that would go (warning 393).
#include "tests/tools/graphed/event_pages_fixture.h"
#include "tools/editor/verb_objects_dlg.h"
#include "tools/graphed/object_use.h"
#include "tools/graphed/objects_page.h"

namespace {

using ObjectsPageTest = EventPagesTest;

// Drives the page through window messages and compares four views of the same state: the form held
// in memory, the list rows, the edit boxes and the flag and message boxes raised by an edit. A
// test first fills the form with GiveObjects, then opens the page, types or clicks, and reads the
// result back through the helpers. Objects are indexed from 0 in the form and the list but
// numbered from 1 in texts. The last test needs no page: it runs the verb search directly on a
// hand-built instruction list.
constexpr int kObjectsTab = 3;
constexpr LONG kForm = -1;

class ObjectsPage : public ObjectsPageTest {
protected:
    // Gives the form `count` objects named and prompted by their number.
    void GiveObjects(int count) {
        FormDefinition& f = form.item->form;
        // The resize takes the old count from the form, so objectCount may be raised or lowered
        // only after this call.
        ResizeObjectCells(&f.objectNames, &f.objectPrompts, f.objectCount, static_cast<DWORD>(count));
        f.objectCount = static_cast<DWORD>(count);
        for (int o = 0; o < count; ++o) {
            value_set_text(&f.objectNames[o], "NAME" + std::to_string(o + 1));
            value_set_text(&f.objectPrompts[o], "Prompt " + std::to_string(o + 1));
        }
    }
    // Builds each name from the cell's stored length, so the comparison does not depend on a
    // terminator in the buffer.
    std::vector<std::string> Objects() const {
        const FormDefinition& f = form.item->form;
        std::vector<std::string> names;
        for (DWORD o = 0; o < f.objectCount; ++o)
            names.emplace_back(f.objectNames[o].buffer, f.objectNames[o].length);
        return names;
    }
    int Rows() const {
        return static_cast<int>(::SendMessage(Item(IDC_OBJECTS_PAGE_LIST), LVM_GETITEMCOUNT, 0, 0));
    }
    void TypeCount(const std::string& count) { Type(IDC_OBJECTS_PAGE_COUNT, count); }
    // Selects a row and tells the page of the click, as the list does.
    void ClickRow(int row) {
        // Setting the state alone does not produce a click notification, so the page is sent
        // NM_CLICK by hand below, with the row in iItem.
        LVITEM state{};
        state.state = state.stateMask = LVIS_SELECTED;
        ::SendMessage(Item(IDC_OBJECTS_PAGE_LIST), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                      reinterpret_cast<LPARAM>(&state));
        NMITEMACTIVATE click{};
        click.hdr = {Item(IDC_OBJECTS_PAGE_LIST), IDC_OBJECTS_PAGE_LIST, static_cast<UINT>(NM_CLICK)};
        click.iItem = row;
        ::SendMessage(page->m_hWnd, WM_NOTIFY, IDC_OBJECTS_PAGE_LIST, reinterpret_cast<LPARAM>(&click));
    }
    // Asks the list itself rather than the form, so it returns the text as displayed, cut at 127
    // characters.
    std::string RowText(int row, int column) const {
        char text[128] = {};
        LVITEM item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessage(Item(IDC_OBJECTS_PAGE_LIST), LVM_GETITEMTEXT, static_cast<WPARAM>(row),
                      reinterpret_cast<LPARAM>(&item));
        return text;
    }
};

TEST_F(ObjectsPage, TheNumberOfObjectsChangesUnlessAVerbUsesOneThatWouldGo) {
    const LONG button = AddElement(0, {{7, 0, "OK"}});
    struct Case {
        const char* name;
        int objects;
        const char* typed;
        LONG user;  // the element whose verb uses the object (kForm: the termination verb; -2: none)
        DWORD used; // the object it uses
        int count;  // the objects afterwards
        const char* shown;
        bool warned;
    };
    // An object is lost when its index is not below the new count. Going from 5 to 3 removes
    // indexes 3 and 4, so a verb using index 3 blocks the change, while one using index 2 does
    // not.
    const Case cases[] = {
        {"25 gives 19", 3, "25", -2, 0, 19, "19", false},
        {"fewer, while an element's verb uses the fourth", 5, "3", button, 3, 5, "5", true},
        {"fewer, while the termination verb uses the fourth", 5, "3", kForm, 3, 5, "5", true},
        {"fewer, while a verb uses only the third", 5, "3", button, 2, 3, "3", false},
        {"fewer, without verbs", 5, "0", -2, 0, 0, "0", false},
        {"an empty text", 2, "", -2, 0, 2, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reads the form from its record again, which drops the objects and elements the previous
        // case put in memory. The button added next then gets the same element number that the
        // table already holds in `button`.
        form.item.reset(Read(form.position));
        AddElement(0, {{7, 0, "OK"}});
        GiveObjects(c.objects);
        if (c.user != -2) {
            const DWORD event = c.user == kForm ? 1 : 10;
            const DWORD element = c.user == kForm ? EVENT_OF_FORM : static_cast<DWORD>(c.user);
            Bind(c.user, event, MakeEventVerb(element, event, UsingObject(c.used)));
        }
        // Cleared before the page opens, so the count checked below covers opening and typing in
        // this case alone.
        boxes_.boxes.clear();
        Open(kObjectsTab, kForm);
        EXPECT_EQ(Rows(), c.objects);
        TypeCount(c.typed);
        EXPECT_EQ(static_cast<int>(form.item->form.objectCount), c.count);
        EXPECT_EQ(Rows(), c.count);
        // A number that is too high is replaced by the one applied, a refused one by the old
        // count, and an empty text is left empty.
        EXPECT_EQ(Text(IDC_OBJECTS_PAGE_COUNT), c.shown);
        EXPECT_EQ(boxes_.boxes.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(boxes_.boxes[0].text, Message(MESSAGE_OBJECTS_IN_USE));
        }
        // A refused or empty entry must not mark the form as changed.
        EXPECT_EQ(editing.changed, c.count != c.objects);
        ClosePage();
    }
}

TEST_F(ObjectsPage, NewObjectsAreNamedAndPromptedByTheirNumber) {
    GiveObjects(3);
    Open(kObjectsTab, kForm);
    TypeCount("5");
    // The three existing names survive the growth; only objects 4 and 5 get the default, message
    // text 326 followed by the number.
    EXPECT_EQ(Objects(),
              (std::vector<std::string>{"NAME1", "NAME2", "NAME3", Message(326) + "4", Message(326) + "5"}));
    const FormDefinition& f = form.item->form;
    EXPECT_EQ(std::string(f.objectPrompts[4].buffer, f.objectPrompts[4].length),
              Message(328) + "5" + Message(329));
    Photograph("objects_page");
}

TEST_F(ObjectsPage, ANameTypedGoesIntoTheFormInTheOemCodePage) {
    GiveObjects(2);
    Open(kObjectsTab, kForm);
    // Without an object chosen nothing changes.
    Type(IDC_OBJECTS_PAGE_NAME, "LOST");
    EXPECT_EQ(Objects(), (std::vector<std::string>{"NAME1", "NAME2"}));
    EXPECT_FALSE(editing.changed);
    ClickRow(1);
    EXPECT_EQ(Text(IDC_OBJECTS_PAGE_NUMBER), "2");
    EXPECT_EQ(Text(IDC_OBJECTS_PAGE_NAME), "NAME2");
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the E
    // would be read as part of \xDF.
    Type(IDC_OBJECTS_PAGE_NAME, "STRA\xDF"
                                "E");
    Type(IDC_OBJECTS_PAGE_PROMPT, "Which street?");
    EXPECT_EQ(Objects(), (std::vector<std::string>{"NAME1", ansi_to_oem("STRA\xDF"
                                                                        "E")}));
    const FormDefinition& f = form.item->form;
    EXPECT_EQ(std::string(f.objectPrompts[1].buffer, f.objectPrompts[1].length), "Which street?");
    EXPECT_TRUE(editing.changed);
    ClosePage();
    // Opening the page afresh fills the list from the stored OEM name, so this checks the
    // conversion back to ANSI as well.
    Open(kObjectsTab, kForm);
    EXPECT_EQ(RowText(1, 1), "STRA\xDF"
                             "E");
}

TEST_F(ObjectsPage, TheWalkKeepsTheBlocksAndFindsArgumentsFromTheFirstRemoved) {
    ScopedVocabItem verb(NewVocabItem(ITEM_EVENT_VERB));
    // IF (DO ... ELSE ... ENDIF) around an operand naming object 2.
    const VerbInstruction code[] = {
        {INSTRUCTION_STATEMENT | KindTest, 1},    {KindArgument, 0}, {INSTRUCTION_STATEMENT | KindIf, 2},
        {INSTRUCTION_STATEMENT | KindBuiltin, 1}, {KindArgument, 2}, {INSTRUCTION_STATEMENT | KindElse, 0},
        {INSTRUCTION_STATEMENT | KindEndIf, 9},
    };
    // The item owns its instruction array, so the old one is released and the new one comes from
    // mem_alloc; instructionCount has to match it.
    mem_free(verb->verb.instructions);
    verb->verb.instructions = static_cast<VerbInstruction*>(mem_alloc(sizeof code));
    std::copy(std::begin(code), std::end(code), verb->verb.instructions);
    verb->verb.instructionCount = std::size(code);
    // The highest object named is 2 and the limit is inclusive: searching from 0 or 2 finds it,
    // from 3 finds nothing.
    EXPECT_TRUE(VerbUsesObjectsFrom(verb.get(), 0));
    EXPECT_TRUE(VerbUsesObjectsFrom(verb.get(), 2));
    EXPECT_FALSE(VerbUsesObjectsFrom(verb.get(), 3));
    // The walk passes through IF, ELSE and ENDIF, yet must leave no block counted in the verb and
    // show no box.
    EXPECT_EQ(verb->verb.blockCount, 0u);
    EXPECT_TRUE(boxes_.boxes.empty());
    // A block whose ENDIF does not say how far its DO lies is reported as the walker reports it.
    verb->verb.instructions[6].operand = 7;
    // The damaged ENDIF comes after the operand naming object 2, and the use is still found
    // although the fault is reported.
    EXPECT_TRUE(VerbUsesObjectsFrom(verb.get(), 2));
    ASSERT_FALSE(boxes_.boxes.empty());
}

} // namespace
