// Every message number that the program's code names through the MSG(n) marker
// must be in the catalogue, so that no box shows "missing message".
#include "data_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace {

struct Reference {
    std::string file;
    int number;
};

std::vector<Reference> scan_for_markers(const fs::path& root) {
    static const std::regex marker(R"(\bMSG\(\s*([0-9]{1,5})\s*\))");
    std::vector<Reference> found;
    if (!fs::is_directory(root)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h" && ext != ".c") continue;
        bool ok = false;
        std::string source = datafiles::read_file(entry.path().string(), &ok);
        for (std::sregex_iterator it(source.begin(), source.end(), marker), end; it != end; ++it)
            found.push_back({entry.path().string(), std::stoi((*it)[1].str())});
    }
    return found;
}

} // namespace

TEST(MessageReferences, ScannerFindsMarkersInSources) {
    fs::path dir = fs::path(testing::TempDir()) / "msg_scan_fixture";
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    {
        std::ofstream(dir / "a.cpp") << "ShowWarning(MSG(51202), text); MSG msg; MSGBOX(3);\n";
        std::ofstream(dir / "sub" / "b.h") << "int x = MSG( 99 );\n";
        std::ofstream(dir / "notes.txt") << "MSG(12345)\n";
    }
    std::vector<Reference> refs = scan_for_markers(dir);
    std::set<int> numbers;
    for (const Reference& r : refs)
        numbers.insert(r.number);
    EXPECT_EQ(numbers, (std::set<int>{51202, 99}));
    fs::remove_all(dir);
}

TEST(MessageReferences, EveryMarkedNumberIsInTheCatalogue) {
    bool ok = false;
    datafiles::MessageCatalogue cat =
        datafiles::parse_messages(datafiles::read_file(OSTREL_SOURCE_DIR "/data/messages.txt", &ok));
    ASSERT_TRUE(ok);
    for (const char* dir : {"core", "shell", "runtime", "forms", "files", "tools"})
        for (const Reference& r : scan_for_markers(fs::path(OSTREL_SOURCE_DIR) / dir))
            EXPECT_TRUE(cat.texts.count(r.number)) << r.file << " names message " << r.number;
}
