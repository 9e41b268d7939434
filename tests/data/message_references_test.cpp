// Every message number that the program's code names must be in the catalogue, so
// that no box or label shows "missing message". A number is recognised as the
// literal first argument of a message-service call (message_load_text(54085),
// CMessageFile::ShowError(51006, ...), box.AskYesNo(51111, ...)) or through the
// MSG(n) marker; 0 there means "show the caller's text" and is not a message.
#include "devtools/datafiles/data_files.h"
#include "tests/support/test_paths.h"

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

std::vector<Reference> scan_for_message_numbers(const fs::path& root) {
    static const std::regex marker(
        R"re(\bMSG\(\s*([0-9]{1,6})\s*\))re"
        R"re(|\bmessage_\w+\(\s*([0-9]{1,6})\s*[,)])re"
        R"re(|(?:\bCMessageFile::|\.)(?:ShowError|ShowWarning|ShowInformation|ShowRuntimeError|ShowPrintError)re"
        R"re(|ShowSystemError|ShowStartupWarning|ShowMissingMessage|AskYesNo|ConfirmOkCancel))re"
        R"re(\(\s*([0-9]{1,6})\s*[,)])re"
        R"re(|\bCMessageFile::(?:LoadText|GetText|LoadIntoValue)\(\s*([0-9]{1,6})\s*[,)])re");
    std::vector<Reference> found;
    if (!fs::is_directory(root)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h" && ext != ".c") continue;
        bool ok = false;
        std::string source = datafiles::read_file(entry.path().string(), &ok);
        for (std::sregex_iterator it(source.begin(), source.end(), marker), end; it != end; ++it)
            for (size_t group = 1; group < it->size(); ++group)
                if ((*it)[group].matched && std::stoi((*it)[group].str()) != 0)
                    found.push_back({entry.path().string(), std::stoi((*it)[group].str())});
    }
    return found;
}

} // namespace

TEST(MessageReferences, ScannerFindsMessageNumbersInSources) {
    fs::path dir = fs::path(testing::TempDir()) / "msg_scan_fixture";
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    {
        std::ofstream(dir / "a.cpp") << "std::string t = message_load_text(54085); MSG msg; MSGBOX(3);\n"
                                        "message_show_error( 51006 ); message_show_warning(text);\n"
                                        "CMessageFile::ShowError(0, text); box.AskYesNo(51111, \"\");\n"
                                        "list.GetText(0, s); ShowWindow(5); CMessageFile::LoadText(55401);\n";
        std::ofstream(dir / "sub" / "b.h") << "int x = MSG( 99 );\n";
        std::ofstream(dir / "notes.txt") << "message_load_text(12345)\n";
    }
    std::vector<Reference> refs = scan_for_message_numbers(dir);
    std::set<int> numbers;
    for (const Reference& r : refs)
        numbers.insert(r.number);
    EXPECT_EQ(numbers, (std::set<int>{54085, 51006, 51111, 55401, 99}));
    fs::remove_all(dir);
}

TEST(MessageReferences, EveryNamedNumberIsInTheCatalogue) {
    bool ok = false;
    datafiles::MessageCatalogue cat =
        datafiles::parse_messages(datafiles::read_file(test_source_dir() + "/data/messages.txt", &ok));
    ASSERT_TRUE(ok);
    for (const char* dir : {"core", "shell", "runtime", "forms", "files", "tools"})
        for (const Reference& r : scan_for_message_numbers(fs::path(test_source_dir()) / dir))
            EXPECT_TRUE(cat.texts.count(r.number)) << r.file << " names message " << r.number;
}
