// A fresh vocab (OpenVocabTest) with user file items made to order, the class folder of the runtime
// aimed at the test's folder, and the listing of that folder.
#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/base/memory.h"
#include "core/config/runtime_config.h"
#include "core/vocab/vocab_internal.h"
#include "forms/creator/item_creator.h"
#include "tests/core/vocab/open_vocab_fixture.h"
#include "tests/support/scoped_settings.h"

class FileItemTest : public OpenVocabTest {
protected:
    void SetUp() override {
        OpenVocabTest::SetUp();
        settings_.emplace();
        g_runtime_config.internal_file_path = dir_ + "/";
    }
    void TearDown() override {
        settings_.reset();
        OpenVocabTest::TearDown();
    }

    struct FileLayout {
        BYTE mockFlag = 16;
        DWORD pageSize = 256;
        std::vector<DWORD> keys = {8};
        std::string shortName; // "" keeps the item creator's
    };
    // A user file item of that layout; its address.
    DWORD MakeFileItem(const std::string& name, const FileLayout& layout) {
        const DWORD address = CItemCreator().CreateUserFile(vocab(), name);
        VocabItem* item = Read(address);
        EXPECT_NE(item, nullptr);
        if (!item) return address;
        FileItemPart& f = item->file;
        f.handle.fileMode = layout.mockFlag;
        f.unitSize = layout.pageSize;
        item_array_free(f.indexLengths);
        f.indexLengthCount = DWORD(layout.keys.size());
        f.indexLengths = item_array<DWORD>(f.indexLengthCount);
        std::copy(layout.keys.begin(), layout.keys.end(), f.indexLengths);
        if (!layout.shortName.empty()) {
            std::memset(f.shortName, 0, sizeof f.shortName);
            std::memcpy(f.shortName, layout.shortName.data(),
                        std::min<size_t>(layout.shortName.size(), FILE_SHORT_NAME_SIZE));
            f.handle.fileNameCell.length =
                DWORD(std::min<size_t>(layout.shortName.size(), FILE_SHORT_NAME_SIZE));
        }
        DWORD length = 0;
        BYTE* record = PackVocabItem(item, &length);
        EXPECT_EQ(UpdateItemRecord(vocab(), address, record, length), 1);
        mem_free(record);
        return address;
    }

    // The names in the test's folder, sorted, without the vocab and its journal.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name != "olvocab.vdf" && name != "olvocab.vdf.journal") names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // The texts of the boxes shown so far, and forgets them.
    std::vector<std::string> TakeBoxTexts() {
        std::vector<std::string> texts;
        for (const auto& box : boxes_.boxes)
            texts.push_back(box.text);
        boxes_.boxes.clear();
        return texts;
    }
    static std::string Text(LONG number) { return CMessageFile().LoadText(number); }
    std::optional<ScopedSettings> settings_;
};
