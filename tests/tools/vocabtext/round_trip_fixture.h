// The round trip of vocab texts: exports of every item, and every item of a vocab described field by
// field, with the items it refers to by their names, so that two vocabs can be compared.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/util/convert.h"
#include "core/vocab/form_properties.h"
#include "tests/tools/vocabmark/marking_fixture.h"
#include "tools/vocabtext/vocab_text_internal.h"

class VocabTextRoundTripTest : public MarkingTest {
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

    // Every item of `original` is in `copy` with the same fields; each item that differs is reported by
    // its first field that differs.
    static void ExpectSameItems(const std::map<std::string, Fields>& original,
                                const std::map<std::string, Fields>& copy) {
        EXPECT_EQ(copy.size(), original.size());
        for (const auto& [name, fields] : original) {
            SCOPED_TRACE(name);
            const auto found = copy.find(name);
            if (found == copy.end()) {
                ADD_FAILURE() << "missing";
                continue;
            }
            const Fields& other = found->second;
            size_t i = 0;
            while (i < fields.size() && i < other.size() && fields[i] == other[i])
                ++i;
            EXPECT_EQ(i < other.size() ? other[i] : "(none)", i < fields.size() ? fields[i] : "(none)");
        }
    }

    std::string Name(DWORD address) {
        ValueCell cell;
        value_init(&cell);
        value_set_empty_text(&cell);
        GetShownRecordName(vocab(), address, &cell);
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
