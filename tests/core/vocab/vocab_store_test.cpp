// The vocab store over a real vocab file: opening, finding, reading, rewriting and deleting items,
// listing in index order, display names, and the elements and event verbs of forms.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "core/config/app_settings.h"
#include "core/files/file_handle.h"
#include "core/records/vdf_engine.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/noun_record.h"
#include "core/vocab/vocab.h"
#include "devtools/datafiles/data_builders.h"
#include "tests/core/vocab/store_test_support.h"
#include "tests/core/vocab/vocab_test_util.h"

namespace {

// Whether another open of `path` holds the lock of its header unit's first byte (an open-file description's
// lock, seen from a description of its own).
bool header_lock_held_elsewhere(const std::string& path) {
    // The probe needs an open of its own, because a lock held by an open-file description never
    // conflicts with requests made through that same description.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    // A file that cannot be opened counts as not locked.
    if (fd < 0) return false;
    // The braces zero the whole struct, which matters for l_pid: the F_OFD_ commands of fcntl
    // refuse a request whose l_pid is not 0.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 1;
    // F_OFD_GETLK takes no lock. It overwrites the probe with a conflicting lock if there is one,
    // and sets l_type to F_UNLCK if the write lock could have been placed. A write probe conflicts
    // with read and write locks alike. A failing fcntl counts as not held.
    const bool held = fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// Gives each test a fresh, empty vocab that is already open as the program's vocab, and helpers
// that store items and hand back their record addresses. The addresses matter because event verbs
// are keyed by the address of their form, and forms point to their verbs by address.
class VocabStoreTest : public StoreTest {
protected:
    // The local CVocab is only needed for opening. Its handle outlives it as the program's vocab
    // handle, which vocab() returns and TearDown closes. Mode 0 opens without keeping the header
    // lock.
    void SetUp() override {
        StoreTest::SetUp();
        file_ = path("olvocab.vdf");
        ASSERT_EQ(vocab_create_empty(file_), 1);
        CVocab vocab;
        ASSERT_TRUE(vocab.Open(file_, 0));
        set_vocab_handle(vocab.m_handle);
    }
    // A test may end with no vocab open, as the header lock test does, so the handle is checked
    // before it is closed.
    void TearDown() override {
        if (vocab_handle()) CloseVocab(vocab_handle());
        StoreTest::TearDown();
    }
    FileHandle* vocab() { return vocab_handle(); }

    // Inserts an item (the item is freed) and returns its record address.
    DWORD Insert(VocabItem* item) {
        // PackVocabItem frees the item, so the name has to come from the packed record from here
        // on. It starts at byte 4, behind the four bytes of the kind.
        DWORD length = 0;
        BYTE* record = PackVocabItem(item, &length);
        EXPECT_NE(record, nullptr);
        EXPECT_EQ(InsertItemRecord(vocab(), record, length), 1);
        ValueCell* name = value_new();
        vocab_name_key(name, record + 4, ITEM_NAME_SIZE);
        DWORD address = 0, kind = 0;
        // Inserting reports only success, so the address is found by searching for the name key
        // just stored. The record must stay allocated until that key has been taken from it.
        EXPECT_EQ(SearchItemUnit(vocab(), name, &address, &kind), 1);
        value_delete(name);
        mem_free(record);
        return address;
    }
    static VocabItem* Named(DWORD kind, const std::string& name) {
        VocabItem* item = NewVocabItem(kind);
        item_set_name(item->name, name.data(), name.size());
        return item;
    }
    // A noun's record is built from its name field and a value cell, here a new one, instead of
    // being packed from a VocabItem. The cell and the record remain the caller's to free after the
    // insert.
    DWORD InsertNoun(const std::string& name) {
        BYTE field[ITEM_NAME_SIZE];
        item_set_name(field, name.data(), name.size());
        ValueCell* cell = value_new();
        DWORD length = 0;
        BYTE* record = noun_record_build(ITEM_USER_NOUN, field, cell, &length);
        EXPECT_EQ(InsertItemRecord(vocab(), record, length), 1);
        mem_free(record);
        value_delete(cell);
        CVocab v;
        EXPECT_TRUE(v.SearchItem(vocab(), name));
        // After a successful search m_words[1] is the record address, the same one that Insert
        // returns for other items.
        return v.m_words[1];
    }
    // An event verb has no readable name. Its name field is a binary key made of the form's
    // address, the element and the event, so the form must be stored before its event verbs.
    // EVENT_OF_FORM as the element stands for the form itself.
    DWORD InsertEventVerb(DWORD form, DWORD element, DWORD event) {
        VocabItem* verb = NewVocabItem(ITEM_EVENT_VERB);
        event_verb_name(verb->name, form, element, event);
        return Insert(verb);
    }
    // Returns nullptr when the address holds no item. Otherwise the caller owns the unpacked item
    // and usually wraps it in Item.
    VocabItem* Read(DWORD address) {
        DWORD length = 0;
        BYTE* record = ReadPackedItem(vocab(), address, &length);
        return record ? UnpackVocabItem(record, length) : nullptr;
    }
    // A form with two elements, "OK" (with event 2 bound to `clickVerb`) and "CANCEL".
    VocabItem* Form(const std::string& name, DWORD initVerb, DWORD clickVerb) {
        VocabItem* form = Named(ITEM_USER_FORM, name);
        FormDefinition& f = form->form;
        f.initEvent.verb = initVerb;
        // grow takes the current number of entries and makes room for one more, so two elements
        // take two calls, with 0 and then 1.
        f.elements = grow(f.elements, 0);
        f.elements = grow(f.elements, 1);
        f.elementCount = 2;
        const char* names[2] = {"OK", "CANCEL"};
        for (DWORD i = 0; i < 2; ++i) {
            // Element i gets number i and kind 3 + i, so "CANCEL" is number 1 of kind 4, which the
            // FindElement test expects. Its event array has room for one entry although no event
            // is counted yet.
            f.elements[i] = ElementRecord{i, 3 + i, 0, 0, nullptr, nullptr, grow<FormEventEntry>(nullptr, 0)};
            CVocab::SetElementStringProperty(&f.elements[i], PROPERTY_NAME, names[i]);
        }
        // Only "OK" gets an event. "CANCEL" keeps an event count of 0, so looking for event 2 on
        // it must fail.
        ElementRecord& ok = f.elements[0];
        ok.events = grow(ok.events, 0);
        ok.events[0] = FormEventEntry{2, clickVerb, 0, grow<VerbInstruction>(nullptr, 0)};
        ok.eventCount = 1;
        return form;
    }

    std::string file_;
};

TEST_F(VocabStoreTest, NewVocabIsAnUntypedFileWithApplicationByte5) {
    VdfFileBlock* block = static_cast<VdfFileBlock*>(vocab()->engineBlock);
    EXPECT_EQ(vdf_block_header(block).unitSize(), 256u);
    EXPECT_EQ(vdf_block_header(block).flags(),
              0x54003u); // type 3, big index pages, untyped, application byte 5
    // One index orders the items by name, the other by kind and then name. The listing test walks
    // both.
    EXPECT_EQ(vdf_block_header(block).indexCount(), 2u);
    EXPECT_EQ(GetVocabRecordCount(vocab()), 0u);
}

TEST_F(VocabStoreTest, OpenRefusesWhatTheVocabCannotBe) {
    // A second open while one is open.
    CVocab again;
    // SetUp has left the vocab open, and that alone makes this open fail.
    EXPECT_FALSE(again.Open(file_, 0));
    ASSERT_EQ(plain().size(), 1u);
    EXPECT_EQ(plain()[0], "Unable to open vocab due to wrong flag.  You should never get here");

    // Application byte 3, then file type 1.
    CVdfEngine engine;
    DWORD application = 3;
    // The wrong application byte is written into the header of the open file, which is then closed
    // so that the next Open has to judge what is stored.
    engine.PageOperation(static_cast<VdfFileBlock*>(vocab()->engineBlock), VDF_PAGE_SET_UPPER_FLAGS, 0, 0,
                         nullptr, nullptr, &application, 0);
    CloseVocab(vocab());
    // Drops the boxes recorded so far, so that the count below belongs to the refused open alone.
    boxes_.boxes.clear();
    CVocab refused;
    EXPECT_FALSE(refused.Open(file_, 0));
    EXPECT_EQ(boxes_.boxes.size(), 1u); // message 51004
    EXPECT_EQ(refused.m_handle, nullptr);

    // The refused file still carries application byte 3, so a new empty vocab takes its place
    // before the file type is tried.
    ASSERT_EQ(vocab_create_empty(file_), 1);
    CVocab opened;
    ASSERT_TRUE(opened.Open(file_, 0));
    VdfFileBlock* block = static_cast<VdfFileBlock*>(opened.m_handle->engineBlock);
    DWORD flags = 0;
    engine.PageOperation(block, VDF_PAGE_GET_LOWER_FLAGS, 0, 0, nullptr, nullptr, &flags, 0);
    // Only the type bits are replaced, 3 by 1. The other lower flags go back as they were read, so
    // the type is the one thing that differs at the next open.
    flags = (flags & ~VDF_FLAG_TYPE_MASK) | 1;
    engine.PageOperation(block, VDF_PAGE_SET_LOWER_FLAGS, 0, 0, nullptr, nullptr, &flags, 0);
    // This handle was never made the program's vocab, so TearDown would not close it.
    CloseVocab(opened.m_handle);
    CVocab raised;
    // Type 1 is not refused: Open accepts the file and raises its type to 2, as the header shows
    // below.
    ASSERT_TRUE(raised.Open(file_, 0));
    set_vocab_handle(raised.m_handle);
    EXPECT_EQ(vdf_block_header(static_cast<VdfFileBlock*>(vocab()->engineBlock)).fileType(), 2u);

    boxes_.boxes.clear();
    CVocab missing;
    std::filesystem::remove(path("other.vdf"));
    EXPECT_FALSE(missing.Open(path("other.vdf"), 0));
    EXPECT_EQ(boxes_.boxes.size(), 1u); // message 51003
}

// The program's vocab is opened in the mode of the "WRITE NOUNS" setting: a run that writes its nouns back
// keeps the header lock for as long as the vocab is open.
TEST_F(VocabStoreTest, TheProgramsVocabKeepsItsHeaderLockExactlyWhenNounsAreWrittenBack) {
    for (int writeNouns : {0, 1}) {
        SCOPED_TRACE(writeNouns);
        // The first round closes the vocab that SetUp opened, the second the one from the first
        // round, so each mode starts from a closed file.
        CloseVocab(vocab());
        // The setting must be in place before the open, since open_program_vocab chooses the mode
        // from it.
        g_app_settings.writeNounsBack = writeNouns;
        ASSERT_TRUE(open_program_vocab(file_));
        ASSERT_NE(vocab(), nullptr);
        EXPECT_EQ(header_lock_held_elsewhere(file_), writeNouns == 1);
    }
    CloseVocab(vocab());
    EXPECT_FALSE(open_program_vocab(path("other.vdf")));
    EXPECT_EQ(vocab(), nullptr);
}

TEST_F(VocabStoreTest, ItemsComeBackAsTheyWereStored) {
    // The two long names differ in length by one character and must both be found again in full.
    const std::string name31(31, 'A'), name32(32, 'B');
    VocabItem* verb = Named(ITEM_USER_VERB, name31);
    verb->verb.instructions = grow(verb->verb.instructions, 0);
    verb->verb.instructions[0] = {0x102, 114};
    verb->verb.instructionCount = 1;
    const DWORD verbAt = Insert(verb);
    const DWORD formAt = Insert(Form(name32, 0, 0));
    VocabItem* file = Named(ITEM_USER_FILE, "CUSTOMERS");
    // The copy writes four bytes and no terminator. The string comparison at the end of the test
    // relies on a zero byte following them.
    std::memcpy(file->file.shortName, "CUST", 4);
    const DWORD fileAt = Insert(file);

    CVocab v;
    ASSERT_TRUE(v.SearchItem(vocab(), name31));
    // A successful search leaves the record address in m_words[1] and the kind in m_words[4]. The
    // message is set whether or not the item is found.
    EXPECT_EQ(v.m_words[1], verbAt);
    EXPECT_EQ(v.m_words[4], ITEM_USER_VERB);
    EXPECT_EQ(v.m_message, "The item " + name31 + " exists in the Vocab");
    ASSERT_TRUE(v.SearchItem(vocab(), name32));
    EXPECT_EQ(v.m_words[1], formAt);
    EXPECT_FALSE(v.SearchItem(vocab(), "NOTHING"));
    EXPECT_EQ(v.m_message, "The item does not exist in the Vocab");

    Item back(Read(verbAt));
    ASSERT_NE(back.item, nullptr);
    EXPECT_EQ(back->verb.instructions[0].operand, 114u);
    Item form(Read(formAt));
    ASSERT_EQ(form->form.elementCount, 2u);
    EXPECT_EQ(GetElementName(&form->form.elements[1]), "CANCEL");
    Item f(Read(fileAt));
    EXPECT_STREQ(f->file.shortName, "CUST");
    EXPECT_EQ(GetRecordKind(vocab(), fileAt), ITEM_USER_FILE);
    // The name comes back without the padding of its fixed-size field: "CUSTOMERS" has length 9.
    ValueCell* name = value_new();
    GetRecordName(vocab(), fileAt, name);
    EXPECT_EQ(std::string(name->buffer, name->length), "CUSTOMERS");
    value_delete(name);
    EXPECT_EQ(GetVocabRecordCount(vocab()), 3u);
}

TEST_F(VocabStoreTest, UpdatesAndDeletesGoToTheItemNamed) {
    const DWORD a = Insert(Named(ITEM_USER_VERB, "ALPHA"));
    const DWORD b = Insert(Named(ITEM_USER_VERB, "BETA"));
    // Read A, then delete it: the address of A no longer names an item, and rewriting B lands on B.
    Item readA(Read(a));
    ValueCell* key = value_new();
    // The key is made from the five letters alone, while Insert makes it from the whole padded
    // field. Both must give the same key for the delete to find the item.
    vocab_name_key(key, reinterpret_cast<const BYTE*>("ALPHA"), 5);
    EXPECT_EQ(DeleteItemByKey(vocab(), key), 1);
    EXPECT_EQ(Read(a), nullptr);

    VocabItem* beta = Named(ITEM_USER_VERB, "BETA");
    beta->verb.instructions = grow(beta->verb.instructions, 0);
    beta->verb.instructions[0] = {0x107, 14};
    beta->verb.instructionCount = 1;
    DWORD length = 0;
    BYTE* record = PackVocabItem(beta, &length);
    // Updating leaves the record with the caller, so the same bytes can be offered to three
    // addresses and are freed once afterwards.
    EXPECT_EQ(UpdateItemRecord(vocab(), b, record, length), 1);
    boxes_.boxes.clear();
    EXPECT_EQ(UpdateItemRecord(vocab(), a, record, length), 0);
    EXPECT_EQ(boxes_.boxes.size(), 1u); // message 51010
    // Address 999 was never given to an item, whereas the address of ALPHA was valid until the
    // delete. Both updates must return 0.
    EXPECT_EQ(UpdateItemRecord(vocab(), 999, record, length), 0);
    mem_free(record);

    Item back(Read(b));
    ASSERT_EQ(back->verb.instructionCount, 1u);
    EXPECT_EQ(back->verb.instructions[0].operand, 14u);
    // ALPHA is gone and BETA was rewritten in place, so one record is left. The refused updates
    // have not added any.
    EXPECT_EQ(GetVocabRecordCount(vocab()), 1u);
    boxes_.boxes.clear();
    EXPECT_EQ(DeleteItemByKey(vocab(), key), 0);
    EXPECT_EQ(boxes_.boxes.size(), 1u); // message 51011
    value_delete(key);
}

TEST_F(VocabStoreTest, ListingFollowsTheIndexes) {
    // The items go in mixed by name and by kind, so a listing in order of insertion could not pass
    // for either index.
    const DWORD form = Insert(Form("MENU", 0, 0));
    InsertEventVerb(form, EVENT_OF_FORM, 0);
    Insert(Named(ITEM_USER_FILE, "BOOKS"));
    InsertNoun("COUNT");
    Insert(Named(ITEM_USER_VERB, "START"));
    InsertNoun("AMOUNT");
    Insert(Named(ITEM_USER_VERB, "ADD ONE"));

    auto list = [&](DWORD index) {
        std::vector<std::pair<DWORD, std::string>> seen;
        ValueCell* name = value_new();
        // The command lives outside the loop because VocabListNext takes it by pointer: it starts
        // as the first command and carries the state of the walk from call to call.
        DWORD command = VocabListFirstCommand(), address = 0, kind = 0;
        while (VocabListNext(vocab(), name, &command, index, &address, &kind)) {
            std::string text(name->buffer, name->length);
            // In the kind index the name has one more byte in front, which is dropped so that both
            // listings can be compared by plain names.
            if (index == VOCAB_INDEX_KIND) text.erase(0, 1);
            // An event verb's name is a binary key that depends on the form's address, so a fixed
            // word replaces it.
            if (item_is_event_verb(kind)) text = "event";
            seen.push_back({kind, text});
            EXPECT_EQ(GetRecordKind(vocab(), address), kind);
        }
        value_delete(name);
        return seen;
    };
    using Seen = std::vector<std::pair<DWORD, std::string>>;
    // By name; the event verb's name is its binary key, whose first byte is low.
    EXPECT_EQ(list(VOCAB_INDEX_NAME), (Seen{{ITEM_EVENT_VERB, "event"},
                                            {ITEM_USER_VERB, "ADD ONE"},
                                            {ITEM_USER_NOUN, "AMOUNT"},
                                            {ITEM_USER_FILE, "BOOKS"},
                                            {ITEM_USER_NOUN, "COUNT"},
                                            {ITEM_USER_FORM, "MENU"},
                                            {ITEM_USER_VERB, "START"}}));
    // Items are grouped by kind and sorted by name within each kind, which moves the event verb
    // from the first place to the last.
    EXPECT_EQ(list(VOCAB_INDEX_KIND), (Seen{{ITEM_USER_VERB, "ADD ONE"},
                                            {ITEM_USER_VERB, "START"},
                                            {ITEM_USER_NOUN, "AMOUNT"},
                                            {ITEM_USER_NOUN, "COUNT"},
                                            {ITEM_USER_FILE, "BOOKS"},
                                            {ITEM_USER_FORM, "MENU"},
                                            {ITEM_EVENT_VERB, "event"}}));
}

// Adds a message file with two event labels and a stored form "ORDER", whose initialization and
// whose click on "OK" are bound to event verbs. Form and verbs refer to each other by address, so
// the form has to be written twice.
class VocabFormTest : public VocabStoreTest {
protected:
    void SetUp() override {
        VocabStoreTest::SetUp();
        std::string error;
        // These are the labels of the two events used here: event 0 shows message 410 and event 2
        // shows message 412.
        ASSERT_TRUE(datafiles::build_message_file(
            path("OLMSG.VDF"),
            {datafiles::message_record(410, "Initialization"), datafiles::message_record(412, "Click")},
            &error))
            << error;
        ASSERT_EQ(CMessageFile().Open(), 1);
        // The form first (to learn its address), then its event verbs, then the form again with them.
        form_ = Insert(Form("ORDER", 0, 0));
        init_ = InsertEventVerb(form_, EVENT_OF_FORM, 0);
        click_ = InsertEventVerb(form_, 0, 2);
        DWORD length = 0;
        BYTE* record = PackVocabItem(Form("ORDER", init_, click_), &length);
        // The update keeps the form at its address. The keys of both event verbs contain that
        // address, so storing the form anew elsewhere would leave them pointing at the wrong
        // record.
        ASSERT_EQ(UpdateItemRecord(vocab(), form_, record, length), 1);
        mem_free(record);
    }
    DWORD form_ = 0, init_ = 0, click_ = 0;
};

TEST_F(VocabFormTest, DisplayNamesOfItemsAndEventVerbs) {
    CVocab v;
    EXPECT_EQ(v.GetDisplayName(vocab(), form_), "ORDER");
    EXPECT_EQ(v.m_words[4], ITEM_USER_FORM);
    EXPECT_EQ(v.GetDisplayName(vocab(), init_), "Initialization");
    // The key of this verb holds the form's address, element 0 and event 2. Element 0 gives "OK",
    // event 2 gives "Click", and the form's own name goes to m_text. The initialization verb
    // belongs to no element, so its label stands alone.
    EXPECT_EQ(v.GetDisplayName(vocab(), click_), "OK (Click)");
    EXPECT_EQ(v.m_text, "ORDER");
    // The kind is that of the item asked for, not of the form that was looked up to name it.
    EXPECT_EQ(v.m_words[4], ITEM_EVENT_VERB);
}

TEST_F(VocabFormTest, FindElementAndFindEvent) {
    // The result is 1 for a found element, 0 when the form lacks it and 2 when there is no such
    // form.
    struct ElementCase {
        const char* form;
        const char* element;
        int result;
        DWORD index;
        DWORD kind;
        const char* message;
    } elements[] = {
        {"ORDER", "CANCEL", 1, 1, 4, "Element search OK"},
        {"ORDER", "HELP", 0, 0, 0, "The element HELP  does not exists in the form ORDER"},
        {"INVOICE", "OK", 2, 0, 0, "The form INVOICE for the element OK does not exist."},
    };
    for (const ElementCase& c : elements) {
        // A new CVocab for each case keeps the words and the message of one search from passing
        // for those of the next.
        CVocab v;
        EXPECT_EQ(v.FindElement(vocab(), c.form, c.element), c.result) << c.element;
        EXPECT_EQ(v.m_message, c.message);
        if (c.result != 1) continue;
        EXPECT_EQ(v.m_words[1], c.index);
        EXPECT_EQ(v.m_words[0], c.kind);
        EXPECT_EQ(v.m_words[4], VOCAB_ELEMENT_KIND_WORD);
    }

    // An empty element name asks for an event of the form itself. The result is 1 when found, 0
    // when the event is not bound, 2 when the form is missing and 3 when the form exists without
    // the element. The key is the event verb's address, and 0 unless found.
    struct EventCase {
        const char* form;
        const char* element;
        DWORD event;
        int result;
        DWORD key;
        const char* message;
    } events[] = {
        {"ORDER", "", 0, 1, init_, "Element search OK"},
        {"ORDER", "", 1, 0, 0, "The event does not exists in the element "},
        {"ORDER", "OK", 2, 1, click_, "Element search OK"},
        {"ORDER", "OK", 5, 0, 0, "The event does not exists in the element OK"},
        {"ORDER", "CANCEL", 2, 0, 0, "The event does not exists in the element CANCEL"},
        {"ORDER", "HELP", 2, 3, 0,
         "Looking for an event.  The parent element HELP  does not exists in the parent form ORDER"},
        {"INVOICE", "OK", 2, 2, 0, "Looking for an event.  The parent form INVOICE does not exist."},
        {"INVOICE", "", 0, 2, 0, "The parent form has not been found"},
    };
    for (const EventCase& c : events) {
        CVocab v;
        EXPECT_EQ(v.FindEvent(vocab(), c.form, c.element, c.event), c.result) << c.element << " " << c.event;
        EXPECT_EQ(v.m_words[5], c.key) << c.element << " " << c.event;
        EXPECT_EQ(v.m_message, c.message);
        // FindElement puts the element's kind in this word, but FindEvent leaves it 0 even when it
        // succeeds.
        EXPECT_EQ(v.m_words[0], 0u);
    }
}

TEST_F(VocabFormTest, RemovingAnElementRewritesTheFormAtItsAddress) {
    Item form(Read(form_));
    ASSERT_EQ(PackFormItemWithoutElement(vocab(), form_, form.item, 0), 1);
    Item back(Read(form_));
    ASSERT_EQ(back->form.elementCount, 1u);
    EXPECT_EQ(GetElementName(&back->form.elements[0]), "CANCEL");
    // With element 0 removed, "CANCEL" moves up and is renumbered from 1 to 0, so numbers keep
    // matching positions. The form's own initialization verb is untouched.
    EXPECT_EQ(back->form.elements[0].number, 0u);
    EXPECT_EQ(back->form.initEvent.verb, init_);
}

} // namespace
