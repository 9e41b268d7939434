// Every dialog template the programs ship, created by the dialog manager at the size its font gives it, with
// the texts and combo box entries its code puts in as it opens, in each language the message file holds,
// passes the layout check (tests/support/layout_check.h): every control inside the dialog, every caption
// fitting its control and clear of the others and of its group box's frame, every combo box entry fitting
// the box's field or the list it drops, every list view heading fitting its width.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/resources/dialog_template.h"
#include "platform/resources/resource_script.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/layout_check.h"
#include "tests/support/message_catalogue.h"

namespace {

// The captions the templates lay out wider than their controls on purpose, by program, template and control:
// none.
struct Clipped {
    const char* program;
    WORD dialog;
    int control;
};
constexpr Clipped kLaidOutClipped[] = {{"", 0, 0}};

bool laid_out_clipped(const std::string& program, WORD dialog, int control) {
    return std::any_of(std::begin(kLaidOutClipped), std::end(kLaidOutClipped), [&](const Clipped& c) {
        return program == c.program && dialog == c.dialog && control == c.control;
    });
}

// Texts the dialogs put into their controls as they open, in place of the template's: by program, template,
// control and message (with what follows the message's text).
struct StartText {
    const char* program;
    WORD dialog;
    int control;
    long message;
    const char* then;
};
constexpr StartText kStartTexts[] = {
    // Trace (131).
    {"k5", 131, 190, 55105, ""},
    {"k5", 131, 192, 55103, ""},
    {"k5", 131, 196, 55107, ""},
    {"k5", 131, 197, 55108, ""},
    // Exchange (189).
    {"k5", 189, 484, 55902, ""},
    {"k5", 189, 486, 55903, ""},
    {"k5", 189, 488, 55904, ""},
    {"k5", 189, 489, 55905, ""},
    {"k5", 189, 197, 55906, ""},
    {"k5", 189, 494, 55907, ""},
    {"k5", 189, 496, 55908, ""},
    {"k5", 189, 1, 55910, ""},
    // Create (287).
    {"k5", 287, 763, 56603, ""},
    {"k5", 287, 764, 56602, ""},
    {"k5", 287, 765, 56604, ""},
    {"k5", 287, 766, 56622, ""},
    {"k5", 287, 768, 56623, ""},
    {"k5", 287, 593, 56624, ""},
    {"k5", 287, 369, 56625, ""},
    {"k5", 287, 370, 56626, ""},
    {"k5", 287, 1, 56603, ""},
    {"k5", 287, 728, 56620, ""},
    {"k5", 287, 726, 56621, ""},
    // Merge (185) and its duplicates (186), selective save (187), remove names (191).
    {"k5", 185, 205, 55802, ""},
    {"k5", 185, 597, 55804, ""},
    {"k5", 185, 448, 55806, ""},
    {"k5", 185, 449, 55807, ""},
    {"k5", 185, 439, 55808, ""},
    {"k5", 185, 447, 55818, ""},
    {"k5", 185, 450, 55814, ""},
    {"k5", 185, 451, 55815, ""},
    {"k5", 185, 452, 55816, ""},
    {"k5", 185, 453, 55817, ""},
    {"k5", 185, 438, 55805, ""},
    {"k5", 185, 446, 55819, ""},
    {"k5", 185, 1, 55820, ""},
    {"k5", 185, 2, 55821, ""},
    {"k5", 187, 178, 55848, ""},
    {"k5", 187, 439, 55849, ""},
    {"k5", 187, 1, 55850, ""},
    {"k5", 191, 178, 55855, ""},
    {"k5", 191, 439, 55849, ""},
    {"k5", 191, 463, 55857, ""},
    {"k5", 191, 1, 55858, ""},
    {"k5", 191, 2, 55859, ""},
};
// The marking dialogs share their list's radios, counters and buttons.
constexpr WORD kMarkingDialogs[] = {185, 187, 191};
constexpr struct {
    int control;
    long message;
    const char* then;
} kMarkingTexts[] = {{440, 55809, ""}, {441, 55810, ""},  {442, 55811, ""},  {443, 55812, ""},
                     {444, 55813, ""}, {445, 55822, "?"}, {437, 55823, "?"}, {436, 55824, "?"},
                     {438, 55805, ""}, {446, 55819, ""},  {2, 55821, ""}};

// Puts in the texts the dialog's own code gives its controls at start, in `language`.
void put_start_texts(const std::string& program, WORD dialog, HWND dlg, int language) {
    for (const StartText& t : kStartTexts)
        if (program == t.program && dialog == t.dialog)
            SetDlgItemText(dlg, t.control, (catalogue_text(t.message, language) + t.then).c_str());
    if (program != "k5" || std::find(std::begin(kMarkingDialogs), std::end(kMarkingDialogs), dialog) ==
                               std::end(kMarkingDialogs))
        return;
    for (const auto& t : kMarkingTexts)
        SetDlgItemText(dlg, t.control, (catalogue_text(t.message, language) + t.then).c_str());
}

std::vector<long> messages_from(long first, long count) {
    std::vector<long> numbers;
    for (long n = first; n < first + count; ++n)
        numbers.push_back(n);
    return numbers;
}

// The entries the dialogs put into their combo boxes as they open when those are message texts, by program,
// template and control. Each shows whole in its box's field, with the box closed: a box the template cannot
// make that wide (its width tied to what lies beside it) would drop a list wide enough instead
// (combo_fit_dropped_width), and be checked here with that list. The entries of the other boxes are names of
// the vocab or of files, or the code's own texts, which the dialogs' own layout checks meet as they open.
struct StartEntries {
    const char* program;
    WORD dialog;
    int control;
    std::vector<long> messages;
};
const StartEntries kStartEntries[] = {
    // The Options pages: the form editor (153), the terminal window (155), the editor (176) and the general
    // page (154).
    {"k5", 153, 279, messages_from(54167, 4)},
    {"k5", 155, 306, messages_from(54268, 4)},
    {"k5", 176, 379, messages_from(54305, 3)},
    {"k5", 176, 385, messages_from(54321, 4)},
    {"k5", 154, 284, messages_from(54209, 9)},
    {"k5", 154, 285, messages_from(54207, 2)},
    {"k5", 154, 306, messages_from(54221, 13)},
    {"k5", 154, 733, messages_from(54238, 2)},
    // The Properties pages: the edit field (182), the grid (206) and the alignment (250).
    {"k5", 182, 417, messages_from(56022, 2)},
    {"k5", 182, 419, messages_from(56025, 3)},
    {"k5", 182, 421, messages_from(56029, 2)},
    {"k5", 182, 423, messages_from(56032, 6)},
    {"k5", 182, 427, messages_from(56041, 7)},
    {"k5", 206, 417, messages_from(56095, 1)},
    {"k5", 206, 421, messages_from(56096, 8)},
    {"k5", 206, 526, messages_from(56104, 3)},
    {"k5", 250, 419, messages_from(56113, 4)},
    {"k5", 250, 612, messages_from(56118, 2)},
    // The file header (223): the mock flags.
    {"k5", 223, 572, messages_from(51552, 5)},
};

// Fills the combo boxes of the dialog with the entries its code gives them at start, in `language`.
void put_start_entries(const std::string& program, WORD dialog, HWND dlg, int language) {
    for (const StartEntries& e : kStartEntries) {
        if (program != e.program || dialog != e.dialog) continue;
        HWND box = GetDlgItem(dlg, e.control);
        ASSERT_NE(box, nullptr) << "no control " << e.control;
        SendMessage(box, CB_RESETCONTENT, 0, 0);
        for (long message : e.messages)
            SendMessage(box, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(catalogue_text(message, language).c_str()));
    }
}

// The dialog templates of one program's resource texts, compiled as its build compiles them: every text of
// its folder in the order of their names.
std::vector<CompiledResource> program_dialogs(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(test_source_dir() + "/resources/" + folder))
        if (e.path().extension() == ".rct") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    ResourceBuild build;
    for (const std::string& f : files) {
        std::string error;
        EXPECT_EQ(resource_build_add_file(&build, f, &error), 0) << error;
    }
    std::vector<CompiledResource> dialogs;
    for (CompiledResource& r : resource_build_finish(build))
        if (r.type == RT_DIALOG_ID) dialogs.push_back(std::move(r));
    return dialogs;
}

INT_PTR quiet_proc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

void check_dialog(const std::string& program, const CompiledResource& r, int language) {
    SCOPED_TRACE(program + " dialog " + std::to_string(r.id) + ", language " + std::to_string(language));
    HWND dlg = CreateDialogIndirectParam(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(r.data.data()), nullptr,
                                         quiet_proc, 0);
    ASSERT_NE(dlg, nullptr);
    put_start_texts(program, r.id, dlg, language);
    put_start_entries(program, r.id, dlg, language);
    std::vector<layout_check::Placed> items =
        layout_check::placed_controls(dlg, r.data.data(), r.data.size());
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const layout_check::Placed& p) {
                                   return laid_out_clipped(program, r.id, GetDlgCtrlID(p.hwnd));
                               }),
                items.end());
    layout_check::expect_laid_out(items, layout_check::client_on_screen(dlg));
    DestroyWindow(dlg);
}

} // namespace

TEST(DialogTemplateFit, EveryShippedTemplateIsLaidOutWithinItsControls) {
    DialogDesktop desk;
    for (const char* program : {"k5", "ostsetup"}) {
        const std::vector<CompiledResource> dialogs = program_dialogs(program);
        EXPECT_FALSE(dialogs.empty()) << program;
        for (const CompiledResource& r : dialogs)
            for (int language : catalogue_languages())
                check_dialog(program, r, language);
    }
}
