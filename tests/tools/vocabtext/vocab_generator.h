// A generator of vocab texts for the round trip tests: verbs with objects, calls, blocks, labels, comments
// and constants; calls of verbs that no block defines (empty verbs); files with indexes and nouns; forms
// with objects, elements of every kind that a block makes and event verbs.
#pragma once

#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/messages/message_file.h"
#include "core/vocab/form_properties.h"
#include "tools/vocabtext/vocab_text_internal.h"

namespace roundtrip {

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
// fit in 16 bits, texts are not empty and hold no line break, no separator and no head text. Calls of verbs
// and forms mostly pass as many arguments as the callee has objects, now and then fewer or more.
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
    // How many arguments a call of a callee with that many objects passes.
    int Arguments(int objects) { return Chance(6) ? Between(0, objects + 1) : objects; }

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
            switch (Between(0, 13)) {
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
                for (int a = Arguments(verbObjects_[size_t(callee)]); a > 0; --a)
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
                for (int a = Arguments(formObjects_[size_t(called)]); a > 0; --a)
                    words.push_back(Noun());
                text += Line(words);
                break;
            }
            case 10:
                if (objects)
                    text += Line({"COPY", owner + "O" + std::to_string(Between(1, objects)), Noun()});
                break;
            case 11:
                if (form >= 0 && !formElementKinds_[size_t(form)].empty()) {
                    const std::vector<DWORD>& kinds = formElementKinds_[size_t(form)];
                    const int element = Between(0, int(kinds.size()) - 1);
                    // A script names its event verb, which may come later or not at all.
                    if (kinds[size_t(element)] != kScriptKind)
                        text += Line({"COPY", owner + "E" + std::to_string(element), Noun()});
                }
                break;
            case 12: {
                // A verb that no block defines: the import makes it empty.
                std::vector<std::string> words{"U" + std::to_string(Between(0, 2))};
                for (int a = Arguments(0); a > 0; --a)
                    words.push_back(Noun());
                text += Line(words);
                break;
            }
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
        formElementKinds_.emplace_back();
        for (int e = 0; e < elements; ++e) {
            const DWORD kind = kinds[Between(0, int(std::size(kinds)) - 1)];
            formElementKinds_.back().push_back(kind);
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
        if (kind == kScriptKind) {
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
    static constexpr DWORD kScriptKind = 16;
    std::vector<int> verbObjects_, formObjects_;
    // The kinds of each form's elements, in their order.
    std::vector<std::vector<DWORD>> formElementKinds_;
    int fileCount_ = 0, formCount_ = 0;
    std::string events_;
};

} // namespace roundtrip
