// The validation dialogs' prints through the print engine, read back from the PDF printer: the list of a
// validation with its record count and date, and the batch list split at its tabs into columns.
#include "files/validation/list_printing.h"

#include "tests/runtime/print/print_desk.h"

namespace {

class ListPrintingTest : public ::testing::Test {
protected:
    // The print dialog is answered with its default button.
    void AcceptPrintDialog() {
        desk_.desk.script([] { DialogDesktop::queue_key(VK_RETURN); });
    }
    // True when the words stand in this order on the page.
    static bool InOrder(const std::string& page, const std::vector<std::string>& words) {
        size_t at = 0;
        for (const std::string& w : words) {
            at = page.find(w, at);
            if (at == std::string::npos) return false;
            at += w.size();
        }
        return true;
    }

    PrintDesk desk_;
};

TEST_F(ListPrintingTest, TheValidationListIsPrintedWithItsRecordCount) {
    AcceptPrintDialog();
    print_validation_list("Ostrel Validation", "File Validation",
                          {"Validation of DATA.VDF", " ", "Validation of fcs OK", "Record count zero"}, "0");
    ASSERT_TRUE(desk_.printed("Ostrel Validation"));
    const std::string page = desk_.pages("Ostrel Validation")[0];
    EXPECT_TRUE(InOrder(page, {"File Validation", "Validation of DATA.VDF", "Validation of fcs OK",
                               "Record count zero", "Number of records in the file 0"}))
        << page;
}

TEST_F(ListPrintingTest, BatchLinesArePrintedInColumnsAtTheirTabs) {
    AcceptPrintDialog();
    ASSERT_TRUE(start_list_print("Ostrel Batch Validation"));
    print_batch_list(
        "VDF Script File Validation", ".\\BATCHVAL.TXT",
        {"olvocab.vdf\t6 records\tOK", "none.vdf\tError file not found", " ", "One or more files not found"});
    CPrinter& printer = app_printer();
    const int left = printer.leftMargin, offsetX = printer.offsetX;
    finish_list_print();
    const std::string page = desk_.pages("Ostrel Batch Validation")[0];
    EXPECT_TRUE(
        InOrder(page, {"VDF Script File Validation", "Script file: .\\BATCHVAL.TXT", "olvocab.vdf",
                       "6 records", "OK", "none.vdf", "Error file not found", "One or more files not found"}))
        << page;
    auto mm = [&](int millimetres) { return points(left + millimetres * 10 - offsetX); };
    EXPECT_NEAR(desk_.word("Ostrel Batch Validation", 1, "olvocab.vdf").xMin, mm(0), 1.5);
    EXPECT_NEAR(desk_.word("Ostrel Batch Validation", 1, "6").xMin, mm(40), 1.5);
    EXPECT_NEAR(desk_.word("Ostrel Batch Validation", 1, "OK").xMin, mm(70), 1.5);
    EXPECT_NEAR(desk_.word("Ostrel Batch Validation", 1, "Error").xMin, mm(40), 1.5);
}

} // namespace
