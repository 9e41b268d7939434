/*
 * Fills the grid of a running form through the grid verbs, prints it to a PDF and checks the text
 * read back from the page. The verbs are called from a desk step while the form is open, with a
 * host installed in services_ that names the current form dialog. The print job is started and
 * ended within that step, so the page is read after RunFormVerb has returned.
 */
#include <gtest/gtest.h>

#include "core/util/convert.h"
#include "runtime/grid/form_grid.h"
#include "runtime/grid/grid_verbs.h"
#include "runtime/print/print_verbs.h"
#include "runtime/print/printer.h"
#include "runtime/system/system_host.h"
#include "tests/forms/runtime/form_run_fixture.h"
#include "tests/support/print_harness.h"
#include "tests/support/temp_dir.h"

namespace {

// Owns one value cell and frees it at the end of the scope. Copying is barred because two owners
// would delete the same cell; the conversion lets a Cell be passed straight to a verb.
struct Cell {
    ValueCell* cell = value_new();
    explicit Cell(int n) { value_set_int(cell, n); }
    explicit Cell(const std::string& text) { value_set_text(cell, text); }
    Cell() = default;
    ~Cell() { value_delete(cell); }
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;
    operator ValueCell*() const { return cell; }
};

class RunningFormHost : public SystemHost {
public:
    CWnd* CurrentFormWindow() override { return form_run_state().currentForm; }
};

} // namespace

// The grid filled through the verbs prints its texts, headings included, to the PDF printer.
TEST_F(FormRunTest, TheRunningFormsGridPrintsItsTextsToThePdfPrinter) {
    TempDir dir;
    ScopedEnv noServer{"CUPS_SERVER", dir / "no-print-server.sock"};
    ScopedEnv registry{"OSTREL_REGISTRY_DIR", dir / "registry"};
    const std::string folder = dir / "printed";
    set_pdf_folder(folder);
    desk.ProgramResources("print_cancel.rct");
    print_engine_reset();
    RunningFormHost formHost;
    services_.SystemHost(&formHost);
    FormItem f;
    f.Set(2, 260).Set(3, 160);
    DWORD g = f.Add(ELEMENT_GRID, 5, 5, 240, 140);
    f.Prop(g, 15, 1).Prop(g, 19, 1).Prop(g, 40, 3).Prop(g, 41, 2).Prop(g, 42, 10).Prop(g, 30, 50);
    std::string started;
    desk.script([&] {
        const char* texts[3][3] = {{"", "Fruit", "Count"}, {"r1", "Apples", "12"}, {"r2", "Pears", "7"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                Cell row(r), column(c), text{std::string(texts[r][c])};
                verb_grid_put_text(nullptr, row, column, text);
            }
        // A right-aligned number.
        Cell three(3);
        verb_grid_alignment(nullptr, three);
        Cell row(1), column(2), right(std::string("12"));
        // The cell gets the same "12" again, since an alignment goes to the cells written after
        // it.
        verb_grid_put_text(nullptr, row, column, right);
        // At half scale the table fits across the page.
        Cell name(std::string("grid")), mode(1), result, x(0), style(0), scale;
        value_set_double(scale, 0.5);
        verb_print_start(name, mode, result);
        // The result cell dies with the step, so its text is copied for the check after the run.
        started = CConvert().ValueToText(result);
        verb_print_grid(name, x, style, scale);
        verb_print_end(result);
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    RunFormVerb(f);
    // formHost is a local, so services_ must let go of it here, before the ASSERT below can leave
    // the function.
    services_.SystemHost(nullptr);
    ASSERT_EQ(started, "0");
    const std::string page = pdf_text(folder + "/grid.pdf", dir / "grid.txt");
    for (const char* word : {"Fruit", "Count", "r1", "Apples", "12", "r2", "Pears", "7"})
        EXPECT_NE(page.find(word), std::string::npos) << word << " in\n" << page;
    // Row by row: the heading row, then the rows in order.
    EXPECT_LT(page.find("Fruit"), page.find("Apples"));
    EXPECT_LT(page.find("Apples"), page.find("Pears"));
    print_engine_reset();
}
