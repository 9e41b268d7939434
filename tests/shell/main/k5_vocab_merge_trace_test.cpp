// The real k5 and the vocab utilities: a source vocab merged with one clash answered in the duplicates
// dialog, a trace of a noun and its print, the forget of an unused form with its event verb, an exchange of
// two nouns and a selective save that keeps one marked form with all it uses; the vocab's exports afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/app/ide_commands.h"
#include "tests/shell/main/k5_pdf_printer.h"
#include "tests/shell/main/k5_process.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/vocabmark/marking_fixture.h"
#include "tools/trace/exchange_dlg.h"
#include "tools/trace/trace_dlg.h"
#include "tools/vocabmark/merge_dlg.h"

namespace {

std::string id(int control) {
    return std::to_string(control);
}

const std::string kCurrent = VerbBlock("HELPER", Line({"COPY", "\"current", "MINE"})) +
                             VerbBlock("USER", Line({"COPY", "1", "PRICE"})) +
                             "form=SHOP\r\nnumber of objects=0\r\n\r\n" +
                             "element=Pushbutton\r\nelement name=SELL\r\nparent form=SHOP\r\n\r\n" +
                             "eventverb=Button clicked\r\nparent form=SHOP\r\nparent element=SELL\r\n" +
                             Line({"USER"}) + "\r\n" + "form=LOST\r\nnumber of objects=0\r\n\r\n" +
                             "element=Pushbutton\r\nelement name=GO\r\nparent form=LOST\r\n\r\n" +
                             "eventverb=Button clicked\r\nparent form=LOST\r\nparent element=GO\r\n" +
                             Line({"COPY", "2", "COST"}) + "\r\n";

class K5VocabUtilitiesTest : public MarkingTest {};

TEST_F(K5VocabUtilitiesTest, MergeTraceForgetExchangeAndSelectiveSave) {
    FileHandle* source = OpenSecond();
    ImportInto(source, VerbBlock("MAIN", Line({"HELPER"})) +
                           VerbBlock("HELPER", Line({"COPY", "\"source", "STATE"})));
    CloseSecond();
    ASSERT_FALSE(Import(kCurrent)) << result_;
    CloseVocab(vocab());
    set_vocab_handle(nullptr);

    TempDir work;
    prepare_program(work);
    std::filesystem::copy_file(vocab_path_, work / "OLVOCAB.VDF",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(path("source.vdf"), work / "source.vdf");
    work.write("ostrel.des", "");
    const std::string printed = use_pdf_printer(work);
    ScopedEnv noServer("CUPS_SERVER", work / "no-print-server.sock");
    ScopedEnv locale("LC_ALL", "C");
    const std::string script =
        // The splash window goes after its four seconds.
        "advance 4000\n"
        // Merge every source item (the mark-all box); the clash of HELPER is settled by renaming the source
        // to AIDE.
        "menu id=" +
        std::to_string(ID_MERGE) + "\n" + "click id=" + id(IDC_MERGE_SOURCE) + "\n" +
        "key Home Shift+End Delete\n" + "type \"source.vdf\"\n" + "click id=" + id(IDC_MERGE_MARK_ALL) +
        "\n" + "click id=" + id(IDC_MARK_INITIALIZE) + "\n" + "click id=" + id(IDC_MERGE_MANUAL) + "\n" +
        "click id=1\n" + "expect-window id=" + id(IDC_DUPLICATE_TEXT) + "\n" +
        "click id=" + id(IDC_DUPLICATE_RENAME_TO) + "\n" + "key End\n" + "type \"X\"\n" + "click id=1\n" +
        "expect-text id=59393 \"Done.\"\n" + "click id=2\n" + "expect-gone id=" + id(IDC_MERGE_SOURCE) +
        "\n" +
        // The source's HELPER is HELPERX now, and the merged MAIN calls it.
        "menu id=" + std::to_string(ID_TRACE) + "\n" + "click id=" + id(IDC_TRACE_NAME) + "\n" +
        "type \"HELPERX\"\n" + "click id=1\n" + "expect-text id=" + id(IDC_TRACE_RESULT) +
        " \"Number of uses:     1\"\n" + "click id=2\n" + "expect-gone id=" + id(IDC_TRACE_NAME) + "\n" +
        // Trace the noun PRICE: one verb uses it; the list prints.
        "menu id=" + std::to_string(ID_TRACE) + "\n" + "click id=" + id(IDC_TRACE_NAME) + "\n" +
        "type \"PRICE\"\n" + "click id=1\n" + "expect-text id=" + id(IDC_TRACE_RESULT) +
        " \"Number of uses:     1\"\n" + "click id=" + id(IDC_TRACE_PRINT) + "\n" +
        "expect-window class=#32770 text=\"Print\"\n" + "key Enter\n" +
        "expect-gone class=#32770 text=\"Print\"\n" + "click id=2\n" +
        "expect-gone id=" + id(IDC_TRACE_NAME) + "\n" +
        // Forget the unused form LOST.
        "menu id=" + std::to_string(ID_FORGET) + "\n" + "click id=" + id(IDC_TRACE_NAME) + "\n" +
        "type \"LOST\"\n" + "click id=1\n" + "expect-text id=" + id(IDC_TRACE_STATUS) +
        " \"The item was not used and has been deleted.\"\n" + "click id=2\n" +
        "expect-gone id=" + id(IDC_TRACE_NAME) + "\n" +
        // Exchange PRICE for MINE everywhere.
        "menu id=" + std::to_string(ID_EXCHANGE) + "\n" + "click id=" + id(IDC_EXCHANGE_OLD) + "\n" +
        "type \"PRICE\"\n" + "click id=" + id(IDC_EXCHANGE_NEW) + "\n" + "type \"MINE\"\n" +
        "click id=" + id(IDC_EXCHANGE_RANGE) + "\n" + "click id=1\n" +
        "expect-text id=" + id(IDC_EXCHANGE_RESULT) + " \"Number of items changed: 1\"\n" + "click id=2\n" +
        "expect-gone id=" + id(IDC_EXCHANGE_OLD) + "\n" +
        // Selective save keeps SHOP, the only form left, with everything it uses.
        "menu id=" + std::to_string(ID_SELECTIVE_SAVE) + "\n" + "click id=" + id(IDC_MARK_INITIALIZE) + "\n" +
        "click id=" + id(IDC_MARK_LIST) + " at=30,5\n" + "click id=" + id(IDC_MARK_VOCAB) + "\n" +
        "click id=1\n" + "answer Yes\n" + "expect-text id=59393 \"Done.\"\n" + "click id=2\n" +
        "expect-gone id=" + id(IDC_MARK_LIST) + "\n" + "quit 0\n";
    std::string errors;
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;
    // The printed trace names the noun and the one verb that uses it.
    const std::string trace = pdf_text(work, printed + "/Ostrel Trace.pdf");
    EXPECT_NE(trace.find("Trace occurrencies of PRICE"), std::string::npos) << trace;
    EXPECT_NE(trace.find("USER"), std::string::npos) << trace;
    EXPECT_NE(trace.find("Number of uses:"), std::string::npos) << trace;

    CVocab opener;
    ASSERT_TRUE(opener.Open(work / "OLVOCAB.VDF", 0));
    set_vocab_handle(opener.m_handle);
    int eventVerbs = 0;
    EXPECT_EQ(Names(vocab(), &eventVerbs), (std::set<std::string>{"MINE", "SHOP", "USER"}));
    EXPECT_EQ(eventVerbs, 1);
    // HELPER and the merged MAIN and AIDEX went with selective save; USER now uses MINE.
    EXPECT_EQ(ExportOf(vocab(), {"USER"}), "[USER]\r\n" + VerbBlock("USER", Line({"COPY", "1", "MINE"})));
}

} // namespace
