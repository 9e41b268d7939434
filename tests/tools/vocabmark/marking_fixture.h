// Helpers of the marking, merge, trace and exchange tests: a second vocab beside the program's, imports
// and exports in either, and the marks of records.
#pragma once

#include <set>
#include <string>

#include "core/vocab/item_references.h"
#include "platform/base/byte_order.h"
#include "platform/controls/controls.h"
#include "platform/window/window.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"
#include "tools/vocabmark/vocab_walk.h"

// The text of a dialog's control, and the lines of its list box.
inline std::string dialog_text(HWND dialog, int id) {
    char text[4096] = {};
    GetWindowText(GetDlgItem(dialog, id), text, sizeof text);
    return text;
}
inline std::vector<std::string> list_box_texts(HWND dialog, int id) {
    std::vector<std::string> lines;
    HWND list = GetDlgItem(dialog, id);
    const int count = int(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[512] = {};
        SendMessage(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    return lines;
}

class MarkingTest : public VocabTextTest {
protected:
    // The texts of the boxes shown so far.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes_.boxes)
            texts.push_back(box.text);
        return texts;
    }

    void TearDown() override {
        if (second_) CloseSecond();
        VocabTextTest::TearDown();
    }

    // Makes and opens a second vocab file (the merge's source), leaving the program's vocab in place.
    FileHandle* OpenSecond(const std::string& name = "source.vdf") {
        const std::string file = path(name);
        EXPECT_EQ(vocab_create_empty(file), 1);
        set_vocab_open_flag(false);
        CVocab opener;
        EXPECT_TRUE(opener.Open(file, 1));
        set_vocab_open_flag(true);
        second_ = opener.m_handle;
        return second_;
    }
    void CloseSecond() {
        CloseVocab(second_);
        set_vocab_open_flag(true);
        second_ = nullptr;
    }

    // Runs `body` with `handle` standing in as the program's vocab (imports and exports work on that).
    template <typename Body> void In(FileHandle* handle, Body body) {
        FileHandle* program = vocab_handle();
        set_vocab_handle(handle);
        body();
        set_vocab_handle(program);
    }
    void ImportInto(FileHandle* handle, const std::string& text) {
        In(handle, [&] { EXPECT_FALSE(Import(text)) << result_; });
    }
    // The exports of the named items one after another, each headed by its name.
    std::string ExportOf(FileHandle* handle, std::initializer_list<std::string> names) {
        std::string text;
        In(handle, [&] {
            for (const std::string& name : names) {
                CVocabText exporter;
                text += "[" + name + "]\r\n" + exporter.ExportText(name);
            }
        });
        return text;
    }

    // The names of every item but event verbs, and how many event verbs there are.
    std::set<std::string> Names(FileHandle* handle, int* eventVerbs = nullptr) {
        std::set<std::string> names;
        if (eventVerbs) *eventVerbs = 0;
        ListVocabItems(handle, [&](const ListedItem& item) {
            if (item_is_event_verb(item.kindWord)) {
                if (eventVerbs) ++*eventVerbs;
            } else {
                names.insert(item.name);
            }
            return true;
        });
        return names;
    }
    DWORD Position(FileHandle* handle, const std::string& name) {
        DWORD address = 0, kind = 0;
        return FindItemByKey(handle, name, &address, &kind) ? address : 0;
    }
    DWORD KindWord(FileHandle* handle, const std::string& name) {
        DWORD address = 0, kind = 0;
        return FindItemByKey(handle, name, &address, &kind) ? kind : 0;
    }
    // Sets the marks of every item; the names of the marked ones afterwards.
    std::set<std::string> Marked(FileHandle* handle) {
        std::set<std::string> names;
        ListVocabItems(handle, [&](const ListedItem& item) {
            if (item_is_marked(item.kindWord) && !item_is_event_verb(item.kindWord)) names.insert(item.name);
            return true;
        });
        return names;
    }

    FileHandle* second_ = nullptr;
};
