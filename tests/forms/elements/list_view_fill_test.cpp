// A list view of a running form filled page by page from a real record file of a user file, and the
// statuses of fills that cannot be made.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "core/base/memory.h"
#include "core/config/runtime_config.h"
#include "core/files/file_layer.h"
#include "core/messages/message_file.h"
#include "core/records/vdf_description.h"
#include "core/records/vdf_engine.h"
#include "core/values/standard_cells.h"
#include "tests/forms/elements/element_calls.h"
#include "tests/forms/runtime/form_run_fixture.h"
#include "tests/support/keyed_user_file.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr DWORD ROW_FILL = 350, ROW_FILL_MORE = 351, ROW_LV_COUNT = 342, ROW_LV_TEXT = 347;
// The record maker in MakeRecords writes f[0] to f[3], and the vocabulary item for PEOPLE declares
// the same count, so a change here has to go with both.
constexpr DWORD kFields = 4;

std::string call(DWORD row, DWORD e, std::vector<std::string> values) {
    return call_element_row_result(row, e, values);
}

class ListViewFillTest : public FormRunTest {
protected:
    // The base fixture comes up first. The record files are then rooted in the temporary
    // directory, so PEOPLE is found there by its bare name.
    void SetUp() override {
        FormRunTest::SetUp();
        files_ = std::make_unique<ScopedInternalRecordFiles>(dir_.path() + "/");
    }
    // Taken down in the reverse order: the record files go while the base fixture and the
    // directory still stand.
    void TearDown() override {
        files_.reset();
        FormRunTest::TearDown();
    }
    // PEOPLE.VDF with `count` records: code Pnnnn (the key), name, city, age.
    void MakeRecords(int count) {
        ASSERT_TRUE(create_keyed_record_file(dir_.path() + "/", "PEOPLE"));
        // The index starts at 0 and the records at 1, so i = 0 makes P0001, "name 1" and age 21.
        // The zero padding keeps text order equal to number order, which the start key P0248
        // relies on.
        const int inserted =
            insert_keyed_records("PEOPLE", kFields, count, [](int i, std::vector<ValueCell*>& f) {
                char code[16];
                std::snprintf(code, sizeof code, "P%04d", i + 1);
                value_set_text(f[0], std::string(code));
                value_set_text(f[1], "name " + std::to_string(i + 1));
                value_set_text(f[2], std::string("Town"));
                value_set_text(f[3], std::to_string(20 + (i + 1) % 50));
            });
        ASSERT_EQ(inserted, count);
    }

    // Declared before files_, so the directory is destroyed after the object that works inside it.
    TempDir dir_;
    std::unique_ptr<ScopedInternalRecordFiles> files_;
};

} // namespace

// The first fill brings 100 rows unasked. Three calls for 100 more then give 200, 250 with the
// last 50 records, and 250 again, since nothing is left to add.
TEST_F(ListViewFillTest, PagesOfAHundredRecordsFillTheListViewToTheEnd) {
    MakeRecords(250);
    vocab.Add(keyed_user_file_item("PEOPLE", kFields));
    FormItem f;
    f.Set(2, 300).Set(3, 200);
    const DWORD view = f.Add(ELEMENT_LIST_VIEW, 5, 5, 250, 150);
    // Property 41 gives this view two columns, one for each field in "2,9".
    f.Prop(view, 28, 1).Prop(view, 41, 2).Prop(view, 30, 60);
    const DWORD other = f.Add(ELEMENT_LIST_VIEW, 5, 160, 100, 30);
    f.Prop(other, 28, 1).Prop(other, 41, 3);
    std::vector<std::string> counts;
    std::string first, last, wholeRow, spec;
    // The script is queued before RunFormVerb and runs while the form is up. It writes to locals
    // captured by reference, which therefore have to outlive that call.
    desk.script([&] {
        // Field 2 and field 9 (beyond the four: the last field).
        call(ROW_FILL, view, {"PEOPLE", "0", "0", "", "2,9"});
        counts.push_back(call(ROW_LV_COUNT, view, {""}));
        for (int i = 0; i < 3; ++i) {
            call(ROW_FILL_MORE, view, {"100"});
            counts.push_back(call(ROW_LV_COUNT, view, {""}));
        }
        first = call(ROW_LV_TEXT, view, {"1", "0", ""});
        last = call(ROW_LV_TEXT, view, {"250", "0", ""});
        // Without a column specification the columns show fields 1, 2 and 3; a start key starts there.
        call(ROW_FILL, other, {"PEOPLE", "0", "0", "P0248", ""});
        spec = call(ROW_LV_COUNT, other, {""});
        wholeRow = call(ROW_LV_TEXT, other, {"1", "0", ""});
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    RunFormVerb(f);
    EXPECT_FALSE(desk.steps_left());
    EXPECT_EQ(counts, (std::vector<std::string>{"100", "200", "250", "250"}));
    // Record 1 has age 20 + 1 = 21 and record 250 has 20 + 0 = 20, so the rows read "name 1;21;"
    // and "name 250;20;".
    EXPECT_EQ(first, "name 1;" + std::to_string(20 + 1 % 50) + ";");
    EXPECT_EQ(last, "name 250;" + std::to_string(20 + 250 % 50) + ";");
    // This is a row count, not a column count: P0248, P0249 and P0250 are left from the start key
    // on.
    EXPECT_EQ(spec, "3");
    EXPECT_EQ(wholeRow, "P0248;name 248;Town;");
    EXPECT_TRUE(boxes.boxes.empty());
    // The form's end closed the fills' files.
    EXPECT_TRUE(file_layer_state().openFiles.empty());
}

TEST_F(ListViewFillTest, FillsThatCannotBeMadeSetTheirFileStatus) {
    MakeRecords(3);
    vocab.Add(keyed_user_file_item("PEOPLE", kFields));
    vocab.Add(FormRecord(0, 0)); // an item that is no user file
    FormItem f;
    f.Set(2, 300).Set(3, 200);
    const DWORD view = f.Add(ELEMENT_LIST_VIEW, 5, 5, 250, 150);
    f.Prop(view, 28, 1).Prop(view, 41, 2);
    const DWORD never = f.Add(ELEMENT_LIST_VIEW, 5, 160, 100, 30);
    std::vector<int> statuses;
    std::string rows;
    desk.script([&] {
        const struct {
            const char* file;
            const char* columns;
        } cases[] = {{"NOWHERE", ""}, {"FORM", ""}, {"PEOPLE", "0,2"}};
        // The status cell is set back to 0 after each fill, so a fill that set no status would
        // show 0 and not the number of the case before it.
        for (const auto& c : cases) {
            call(ROW_FILL, view, {c.file, "0", "0", "", c.columns});
            statuses.push_back(int(value_int(file_status_cell)));
            value_set_int(file_status_cell, 0);
        }
        rows = call(ROW_LV_COUNT, view, {""});
        // A list view never filled: a message, and nothing more.
        call(ROW_FILL_MORE, never, {"1"});
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    RunFormVerb(f);
    EXPECT_FALSE(desk.steps_left());
    // In the order of the cases: 18 for a name the vocabulary lacks, 19 for an item that is no
    // user file, 16 for a column list with field 0, since fields count from 1.
    EXPECT_EQ(statuses, (std::vector<int>{18, 19, 16}));
    EXPECT_EQ(rows, "0");
    // The one box belongs to the fill-more call on the unfilled view. The three failed fills speak
    // through the status cell alone.
    ASSERT_EQ(boxes.boxes.size(), 1u);
}
