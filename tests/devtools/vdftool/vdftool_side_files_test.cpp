// vdftool list and check on a vocab with something in its journal's place that is not a journal (a FIFO
// that nobody writes made both wait for ever): both end at once, refuse, name the path and what is there,
// and leave the vocab and the thing exactly as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/devtools/vdftool/vdftool_run.h"
#include "tests/support/test_paths.h"
#include "tests/support/things_in_place.h"

namespace {

TEST(VdftoolSideFiles, ListAndCheckEndAtOnceAndNameWhatLiesWhereTheJournalBelongs) {
    std::vector<Thing> things(std::begin(kNotRegularThings), std::end(kNotRegularThings));
    things.push_back({kOtherFile.name, kOtherFile.kind, "a file that is not a journal"});
    for (const char* command : {"list", "check"}) {
        for (const Thing& thing : things) {
            SCOPED_TRACE(std::string(command) + ": " + thing.name);
            TempDir dir;
            std::filesystem::copy_file(test_data_dir() + "/OLVOCAB.VDF", dir / "OLVOCAB.VDF");
            const std::string journal = dir / "OLVOCAB.VDF.journal";
            ASSERT_TRUE(put_thing(thing.kind, journal, dir / "elsewhere"));
            const std::string vocab = read_file(dir / "OLVOCAB.VDF"), look = look_of_thing(journal);
            const ToolRun run = ToolProcess({command, dir / "OLVOCAB.VDF"}, "", 10).wait();
            ASSERT_NE(run.status, -1) << "not ended within 10 seconds";
            EXPECT_NE(run.status, 0);
            EXPECT_NE(run.err.find(journal + ", where its journal belongs, is " + thing.words + ":"),
                      std::string::npos)
                << run.err;
            EXPECT_EQ(read_file(dir / "OLVOCAB.VDF"), vocab);
            EXPECT_EQ(look_of_thing(journal), look);
            // Moved away, the same vocab lists and checks.
            if (thing.kind != ThingKind::PIPE) continue;
            std::filesystem::rename(journal, dir / "moved");
            EXPECT_EQ(run_vdftool({command, dir / "OLVOCAB.VDF"}).status, 0);
        }
    }
}

} // namespace
