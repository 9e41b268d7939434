// The round trip of vocab texts: generated vocabs (verbs with objects, calls, blocks, labels, comments and
// constants; files with indexes and nouns; forms with objects, elements of every kind that a block makes and
// event verbs) are exported item by item, the text is imported into an empty vocab, and every item there
// must equal its original field by field, references compared by the name of the item they name. A second
// export, from the new vocab, must give the very same bytes.
#include <map>
#include <random>
#include <set>

#include "core/util/convert.h"
#include "core/vocab/form_properties.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"
#include "tools/vocabtext/vocab_text_internal.h"

namespace {

// The property lines of an element block of each kind, as the format gives them (the rectangle, kind 9,
// has none and no block makes one).
const std::vector<std::vector<DWORD>> kElementLines = {
    {0, 1, 2, 3, 8, 6, 15, 27, 19, 43, 9},
    {0, 1, 2, 3, 8, 5, 6, 15, 19, 43, 55},
    {0, 1, 2, 3, 8, 55, 6, 15, 19, 43},
    {0, 1, 2, 3, 8, 15, 16, 32, 19},
    {0, 1, 2, 3, 8, 6, 15, 16, 34, 17, 19, 32, 13, 28, 36, 43, 55},
    {0, 1, 2, 3, 8, 6, 15, 16, 34, 17, 19, 32, 13},
    {0, 1, 2, 3, 6, 11, 28, 30, 19, 15, 43, 55},
    {0, 1, 2, 3, 6, 19, 28, 15, 43, 55},
    {0, 1, 2, 3, 8, 6, 19},
    {},
    {0, 1, 2, 3, 9, 13, 28, 19},
    {0, 1, 2, 3, 8, 15, 16, 32, 19, 20, 21, 22, 23},
    {0, 15, 8},
    {0, 1, 15, 8, 31, 29},
    {0, 1},
    {0, 1, 2, 3, 15, 19, 28, 6},
    {28, 43},
    {0, 1, 2, 3, 6, 19, 15, 40, 41, 42, 30, 43, 47, 48, 49, 28, 16, 20, 21, 22, 23},
    {0, 1, 2, 3, 19, 43},
    {0, 1, 15, 8, 50, 29},
    {0, 1, 2, 3, 6, 15, 19, 28, 43, 36},
    {0, 1, 2, 3, 6, 15, 19, 28, 43},
    {0, 1, 2, 3, 8, 6, 15, 16, 34, 17, 19, 32, 13, 28, 36, 43, 52, 55},
    {0, 1, 2, 3, 6, 28, 30, 41, 19, 15, 43, 52, 53, 54, 55},
};

const std::string kSeparator = "\xFF";
const std::string kEnd = "\r\n";

// Makes the text of a vocab from a seed. Every item holds only what a text carries: numbers of properties
// fit in 16 bits, texts are not empty and hold no line break, no separator and no head text, and calls of
// verbs with objects pass as many arguments.
class VocabGenerator {
public:
    explicit VocabGenerator(unsigned seed) : random_(seed) {}

    std::string Text() {
        const int files = Between(1, 4), verbs = Between(3, 12), forms = Between(1, 3);
        for (int v = 0; v < verbs; ++v)
            verbObjects_.push_back(Chance(3) ? Between(1, 3) : 0);
        for (int m = 0; m < forms; ++m)
            formObjects_.push_back(Between(0, 3));
        fileCount_ = files;
        formCount_ = forms;
        std::string text;
        for (int f = 0; f < files; ++f)
            text += FileBlock(f);
        for (int m = 0; m < forms; ++m)
            text += FormBlocks(m);
        for (int v = 0; v < verbs; ++v)
            text += VerbBlock(v);
        text += events_;
        return text;
    }

    // The items a test exports one by one.
    std::vector<std::string> items;

private:
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool Chance(int oneIn) { return Between(1, oneIn) == 1; }

    // A text of letters, digits, blanks and letters of the upper half of the code page.
    std::string Words(bool ascii = false) {
        static const char* const parts[] = {"Alpha",
                                            "beta",
                                            "Gamma 3",
                                            "delta",
                                            "x",
                                            "Caf\xE9",
                                            "\xFC"
                                            "ber",
                                            "\xC4"
                                            "pfel",
                                            "ma\xF1"
                                            "ana",
                                            " ",
                                            "42"};
        std::string text;
        const int n = Between(1, 3);
        for (int i = 0; i < n; ++i) {
            const std::string part = parts[Between(0, ascii ? 4 : 10)];
            text += (i ? " " : "") + part;
        }
        return text;
    }
    std::string Number(int high = 30000) { return std::to_string(Between(0, high)); }
    std::string Noun() { return "N" + std::to_string(Between(0, 7)); }
    std::string File() { return "F" + std::to_string(Between(0, fileCount_ - 1)); }

    static std::string Line(const std::vector<std::string>& words) {
        std::string line;
        for (size_t i = 0; i < words.size(); ++i)
            line += (i ? kSeparator : "") + words[i];
        return line + kEnd;
    }

    std::string FileBlock(int f) {
        const std::string name = "F" + std::to_string(f);
        items.push_back(name);
        std::string text = "file=" + name + kEnd + "shortname=f" + std::to_string(f) + "data" + kEnd +
                           "btrieve open mode=" + std::to_string(Between(-4, 6)) + kEnd +
                           "pagesize=" + std::to_string(512 << Between(0, 3)) + kEnd +
                           "mock flag=" + std::to_string(Between(0, 1)) + kEnd;
        const int indexes = Between(0, 3);
        text += "number of indexes=" + std::to_string(indexes) + kEnd;
        for (int i = 1; i <= indexes; ++i)
            text += "significant length of index " + std::to_string(i) + "=" + Number(60) + kEnd;
        const int nouns = Between(2, 5);
        for (int n = 0; n < nouns; ++n)
            text += name + "N" + std::to_string(n) + kEnd;
        return text + kEnd;
    }

    // Object lines, the name or the prompt first.
    std::string ObjectLines(const std::string& owner, int count) {
        std::string text = "number of objects=" + std::to_string(count) + kEnd;
        for (int o = 1; o <= count; ++o) {
            const std::string n = std::to_string(o);
            const std::string nameLine = "name of object " + n + "=" + owner + "O" + n + kEnd;
            const std::string promptLine = "prompt for object " + n + "=" + Words() + kEnd;
            text += Chance(2) ? nameLine + promptLine : promptLine + nameLine;
        }
        return text;
    }

    // Statement lines of a verb (or of an event verb of form `form`, with its objects and elements).
    std::string Statements(int verb, int depth, int count, int form, std::set<std::string>* labels) {
        std::string text;
        const std::string owner = form >= 0 ? "M" + std::to_string(form) : "V" + std::to_string(verb);
        const int objects = form >= 0 ? formObjects_[size_t(form)] : verbObjects_[size_t(verb)];
        for (int s = 0; s < count; ++s) {
            switch (Between(0, 12)) {
            case 0:
                text += Line({"COPY", "\"" + Words(), Noun()});
                break;
            case 1:
                text +=
                    Line({"COPY", Chance(2) ? Number() : std::to_string(Between(1, 999)) + ".25", Noun()});
                break;
            case 2:
                text += Line({"ADD", Noun(), Noun()});
                break;
            case 3: {
                const int callee = Between(0, int(verbObjects_.size()) - 1);
                std::vector<std::string> words{"V" + std::to_string(callee)};
                for (int a = 0; a < verbObjects_[size_t(callee)]; ++a)
                    words.push_back(Chance(4) ? File() : Noun());
                text += Line(words);
                break;
            }
            case 4:
                text += Chance(2) ? Line({"INSERT", Noun(), File()}) : Line({"GET FIRST", File()});
                break;
            case 5:
                text += Line({"CLOSE FILE", File()});
                break;
            case 6:
                if (depth < 2) {
                    text += Line({"IF", Noun(), "\"<", Number(100)}) + "DO" + kEnd +
                            Statements(verb, depth + 1, Between(0, 2), form, labels) + "ELSE" + kEnd +
                            Statements(verb, depth + 1, Between(0, 2), form, labels) + "ENDIF" + kEnd;
                }
                break;
            case 7: {
                const std::string label = "L" + std::to_string(Between(0, 3));
                if (labels->insert(label).second) text += Line({"LABEL", label});
                text += Line({"GO TO", label});
                break;
            }
            case 8:
                text += Line({"COMMENT", "note " + Words()});
                break;
            case 9: {
                const int called = Between(0, formCount_ - 1);
                std::vector<std::string> words{"M" + std::to_string(called)};
                for (int a = 0; a < formObjects_[size_t(called)]; ++a)
                    words.push_back(Noun());
                text += Line(words);
                break;
            }
            case 10:
                if (objects)
                    text += Line({"COPY", owner + "O" + std::to_string(Between(1, objects)), Noun()});
                break;
            case 11:
                if (form >= 0 && formElements_[size_t(form)])
                    text += Line({"COPY",
                                  owner + "E" + std::to_string(Between(0, formElements_[size_t(form)] - 1)),
                                  Noun()});
                break;
            default:
                text += Line({"RETURN"});
                break;
            }
        }
        return text;
    }

    std::string VerbBlock(int v) {
        const std::string name = "V" + std::to_string(v);
        items.push_back(name);
        std::set<std::string> labels;
        std::string body = Statements(v, 0, Between(1, 8), -1, &labels);
        if (body.empty()) body = Line({"RETURN"});
        return "verb=" + name + kEnd + ObjectLines(name, verbObjects_[size_t(v)]) + body + kEnd;
    }

    // A value of the property's kind: texts in the forms the import keeps (colours as three numbers, the
    // texts the import stores unconverted in plain ASCII).
    std::string Value(DWORD kind, DWORD number) {
        if (!IsTextProperty(number)) return Number();
        if (number >= 47 && number <= 54 && number != 51)
            return std::to_string(Between(0, 255)) + "," + std::to_string(Between(0, 255)) + "," +
                   std::to_string(Between(0, 255));
        const bool raw = (kind == 4 && number == 36) || (kind == 17 && (number == 20 || number >= 47));
        return Words(raw);
    }

    std::string FormBlocks(int m) {
        const std::string name = "M" + std::to_string(m);
        items.push_back(name);
        std::string text = "form=" + name + kEnd + ObjectLines(name, formObjects_[size_t(m)]);
        for (DWORD number : {0u, 1u, 2u, 3u, 8u, 14u, 28u, 20u, 21u, 38u, 39u, 43u, 52u}) {
            if (Chance(4)) continue; // the default
            text += std::string(vocab_text_property_key(number)) + "=" + Value(24, number) + kEnd;
        }
        if (!Chance(4)) text += "Splash filename=" + Words() + kEnd;
        text += kEnd;

        static const DWORD kinds[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 12,
                                      13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
        const int elements = Between(0, 8);
        formElements_.push_back(elements);
        for (int e = 0; e < elements; ++e) {
            const DWORD kind = kinds[Between(0, int(std::size(kinds)) - 1)];
            const std::string element = name + "E" + std::to_string(e);
            const char* word = kind == 0 ? "Pushbutton" : vocab_text_kind_word(kind);
            text += "element=" + std::string(word) + kEnd + "element name=" + element + kEnd +
                    "parent form=" + name + kEnd;
            for (DWORD number : kElementLines[kind])
                if (!Chance(5))
                    text += std::string(vocab_text_property_key(number)) + "=" + Value(kind, number) + kEnd;
            text += kEnd;
            EventBlocks(m, kind, element);
        }
        if (Chance(2)) EventBlock(m, "Initialization", "");
        if (Chance(2)) EventBlock(m, "Termination", "");
        return text;
    }

    void EventBlocks(int m, DWORD kind, const std::string& element) {
        CMessageFile messages;
        if (kind == 16) {
            if (Chance(2)) EventBlock(m, messages.EventName(19), element);
            return;
        }
        std::set<int> events;
        const int n = Between(0, 2);
        for (int i = 0; i < n; ++i) {
            const int event = Between(2, 19);
            if (events.insert(event).second) EventBlock(m, messages.EventName(event), element);
        }
    }

    void EventBlock(int m, const std::string& event, const std::string& element) {
        std::set<std::string> labels;
        events_ += "eventverb=" + event + kEnd + "parent form=M" + std::to_string(m) + kEnd;
        if (!element.empty()) events_ += "parent element=" + element + kEnd;
        const std::string body = Statements(0, 0, Between(1, 4), m, &labels);
        events_ += (body.empty() ? Line({"RETURN"}) : body) + kEnd;
    }

    std::mt19937 random_;
    std::vector<int> verbObjects_, formObjects_, formElements_;
    int fileCount_ = 0, formCount_ = 0;
    std::string events_;
};

class VocabTextRoundTripTest : public VocabTextTest {
protected:
    // The text of exporting every item in turn, as a developer adding each export to one file gets it.
    std::string ExportAll(const std::vector<std::string>& items) {
        std::string text;
        for (const std::string& item : items) {
            CVocabText exporter;
            text += exporter.ExportText(item);
            EXPECT_EQ(exporter.m_exportOutcome, ExportOutcome::Nothing) << item;
        }
        return text;
    }

    // Every item of the vocab but its event verbs (which their forms hold), each as its fields one a line,
    // "field=value", with the items it refers to by their names.
    using Fields = std::vector<std::string>;
    std::map<std::string, Fields> Describe() {
        std::map<std::string, Fields> items;
        ValueCell* name = value_new();
        DWORD command = VocabListFirstCommand(), address = 0, kind = 0;
        while (VocabListNext(vocab(), name, &command, VOCAB_INDEX_NAME, &address, &kind)) {
            if (item_is_event_verb(kind)) continue;
            Fields fields{"kind=" + std::to_string(kind)};
            ScopedVocabItem item(vocab_text_read_item(vocab(), address));
            if (!item) {
                fields.push_back("unreadable");
            } else if (item_kind(kind) == ITEM_USER_VERB) {
                Code(*item, &fields);
            } else if (item_kind(kind) == ITEM_USER_FILE) {
                File(item->file, &fields);
            } else if (item_kind(kind) == ITEM_USER_FORM) {
                Form(item->form, &fields);
            }
            items[Name(address)] = fields;
        }
        value_delete(name);
        return items;
    }

    std::string Name(DWORD address) {
        ValueCell cell;
        value_init(&cell);
        value_set_empty_text(&cell);
        GetRecordName(vocab(), address, &cell);
        std::string name(cell.buffer ? cell.buffer : "", cell.length);
        value_free_buffer(&cell);
        return name.substr(0, name.find('\0'));
    }
    // The item an instruction names: by its name, or an event verb by its form's name, element and event.
    std::string Reference(const VerbInstruction& in) {
        const std::string name = Name(in.operand);
        if (GetRecordKind(vocab(), in.operand) != ITEM_EVENT_VERB) return name;
        ValueCell cell;
        value_init(&cell);
        value_set_empty_text(&cell);
        GetRecordName(vocab(), in.operand, &cell);
        DWORD form = 0, element = 0, event = 0;
        if (cell.length == ITEM_NAME_SIZE)
            event_verb_name_parts(reinterpret_cast<const BYTE*>(cell.buffer), &form, &element, &event);
        value_free_buffer(&cell);
        return "event verb of " + Name(form) + " element " + std::to_string(element) + " event " +
               std::to_string(event);
    }
    static void Cells(const char* what, const ValueCell* cells, DWORD n, Fields* fields) {
        for (DWORD i = 0; i < n; ++i)
            fields->push_back(std::string(what) + " " + std::to_string(i) + "=" +
                              std::to_string(cells[i].type) + ":" + vocab_text_cell(cells[i]));
    }
    static void Properties(const DWORD* numbers, const PropertyValue* values, DWORD n, Fields* fields) {
        for (DWORD i = 0; i < n; ++i)
            fields->push_back("property " + std::to_string(numbers[i]) + "=" +
                              (IsTextProperty(numbers[i]) ? "'" + vocab_text_cell(*values[i].text) + "'"
                                                          : std::to_string(values[i].number)));
    }

    // Code instruction by instruction; an operand naming an item by the item's name.
    void Code(const VocabItem& item, Fields* fields) {
        const VerbItemPart& v = item.verb;
        Cells("object name", v.objectNames, v.objectCount, fields);
        Cells("object prompt", v.objectPrompts, v.objectCount, fields);
        for (DWORD i = 0; i < v.instructionCount; ++i) {
            const VerbInstruction& in = v.instructions[i];
            const DWORD kind = in.kind & INSTRUCTION_KIND_MASK;
            const bool named = kind == KindVerb || kind == KindNoun || kind == KindFile || kind == KindForm;
            fields->push_back("instruction " + std::to_string(i) + "=" + std::to_string(in.kind) + " " +
                              (named ? Reference(in) : std::to_string(in.operand)));
        }
        Cells("constant", v.constants, v.constantCount, fields);
        Cells("label", v.labelNames, v.labelCount, fields);
        for (DWORD l = 0; l < v.labelCount; ++l)
            fields->push_back("label target " + std::to_string(l) + "=" + std::to_string(v.labelTargets[l]));
        Cells("comment", v.comments, v.commentCount, fields);
    }

    void EventVerb(const std::string& what, DWORD address, Fields* fields) {
        if (!address) return;
        ScopedVocabItem verb(vocab_text_read_item(vocab(), address));
        fields->push_back(what + " kind=" + (verb ? std::to_string(verb->kind) : "unreadable"));
        if (verb) Code(*verb, fields);
    }

    void File(const FileItemPart& f, Fields* fields) {
        fields->push_back("short name=" + std::string(f.shortName));
        fields->push_back("open mode=" + std::to_string(f.handle.openMode));
        fields->push_back("mock flag=" + std::to_string(f.handle.fileMode));
        fields->push_back("page size=" + std::to_string(f.unitSize));
        for (DWORD i = 0; i < f.indexLengthCount; ++i)
            fields->push_back("index " + std::to_string(i) + "=" + std::to_string(f.indexLengths[i]));
        for (DWORD i = 0; i < f.operandCount; ++i)
            fields->push_back("noun " + std::to_string(i) + "=" + std::to_string(f.operands[i].kind) + " " +
                              Name(f.operands[i].operand));
    }

    void Form(const FormDefinition& f, Fields* fields) {
        Cells("object name", f.objectNames, f.objectCount, fields);
        Cells("object prompt", f.objectPrompts, f.objectCount, fields);
        Properties(f.propertyNumbers, f.propertyValues, f.propertyCount, fields);
        EventVerb("initialization", f.initEvent.verb, fields);
        EventVerb("termination", f.terminationEvent.verb, fields);
        for (DWORD e = 0; e < f.elementCount; ++e) {
            const ElementRecord& element = f.elements[e];
            fields->push_back("element " + std::to_string(e) + "=" + std::to_string(element.number) +
                              " kind " + std::to_string(element.kind));
            Properties(element.propertyNumbers, element.propertyValues, element.propertyCount, fields);
            for (DWORD n = 0; n < element.eventCount; ++n)
                EventVerb("event " + std::to_string(element.events[n].event), element.events[n].verb, fields);
        }
    }

    // Opens a new empty vocab as the program's, in place of the one open.
    void FreshVocab(const std::string& name) {
        CloseVocab(vocab());
        set_vocab_handle(nullptr);
        ASSERT_EQ(vocab_create_empty(path(name)), 1);
        CVocab opened;
        ASSERT_TRUE(opened.Open(path(name), 0));
        set_vocab_handle(opened.m_handle);
    }
};

TEST_F(VocabTextRoundTripTest, GeneratedVocabsComeBackFieldByFieldAndExportTheSameBytes) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        VocabGenerator generator(seed);
        const std::string source = generator.Text();
        FreshVocab("a" + std::to_string(seed) + ".vdf");
        boxes_.boxes.clear();
        ASSERT_FALSE(Import(source)) << result_ << "\n" << source;
        ASSERT_TRUE(boxes_.boxes.empty()) << boxes_.boxes[0].text;
        const std::map<std::string, Fields> original = Describe();
        const std::string first = ExportAll(generator.items);

        FreshVocab("b" + std::to_string(seed) + ".vdf");
        ASSERT_FALSE(Import(first)) << result_ << "\n" << first;
        EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.boxes[0].text;
        const std::map<std::string, Fields> copy = Describe();
        ASSERT_EQ(copy.size(), original.size());
        for (const auto& [name, fields] : original) {
            SCOPED_TRACE(name);
            const auto found = copy.find(name);
            ASSERT_NE(found, copy.end());
            // The first field that differs.
            const Fields& other = found->second;
            size_t i = 0;
            while (i < fields.size() && i < other.size() && fields[i] == other[i])
                ++i;
            EXPECT_EQ(i < other.size() ? other[i] : "(none)", i < fields.size() ? fields[i] : "(none)");
        }
        EXPECT_EQ(ExportAll(generator.items), first);
        if (HasFatalFailure()) return;
    }
}

} // namespace
