// Every message number that the program's code names must be in the catalogue, so
// that no box or label shows "missing message". A number is recognised as the
// literal first argument of a message-service call (message_load_text(54085),
// CMessageFile::ShowError(51006, ...), box.AskYesNo(51111, ...)) or through the
// MSG(n) marker; 0 there means "show the caller's text" and is not a message.
#include "devtools/datafiles/data_files.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

// Searches C and C++ sources as plain text for message numbers and checks them against the parsed
// catalogue. scan_for_message_numbers walks a directory tree and passes the text of each source
// file to scan_source, which appends what it finds to one list. The first two tests run the
// scanner on made-up text with known numbers, and the last on the program's own directories.
// Nothing is parsed as C++, so a call inside a comment or a string counts too.
struct Reference {
    std::string file;
    int number;
};

bool is_word(char c) {
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // have.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Whether `text` holds `prefix` just before `at`, itself at the start of a word.
bool word_before(const std::string& text, size_t at, const std::string& prefix) {
    // Also keeps the unsigned subtraction below from wrapping around.
    if (at < prefix.size()) return false;
    const size_t from = at - prefix.size();
    return text.compare(from, prefix.size(), prefix) == 0 && (from == 0 || !is_word(text[from - 1]));
}

// The message numbers one source text names. Every "(" is looked at once: the word before it
// (the word characters that end there) names the call, and the first argument is the number:
// one to six digits between optional spaces, then "," or ")" (only ")" for the marker).
void scan_source(const std::string& text, const std::string& file, std::vector<Reference>* found) {
    static const std::set<std::string> boxes = {
        "ShowError",       "ShowWarning",        "ShowInformation",    "ShowRuntimeError", "ShowPrintError",
        "ShowSystemError", "ShowStartupWarning", "ShowMissingMessage", "AskYesNo",         "ConfirmOkCancel"};
    static const std::set<std::string> readers = {"LoadText", "GetText", "LoadIntoValue"};
    // The search goes on just behind this parenthesis, not behind the whole call, so calls nested
    // in arguments are found too: message_a(1, message_b(2)) gives 1 and 2.
    for (size_t open = text.find('('); open != std::string::npos; open = text.find('(', open + 1)) {
        size_t start = open;
        while (start > 0 && is_word(text[start - 1]))
            --start;
        // The word must touch the parenthesis, so "MSG (12)" is passed over.
        if (start == open) continue;
        const std::string word = text.substr(start, open - start);
        const bool onMessageFile = word_before(text, start, "CMessageFile::");
        const bool onObject = start > 0 && text[start - 1] == '.';
        const bool marker = word == "MSG";
        // The whole word is compared, so XMSG is not the marker, and "message_" needs at least one
        // more character. Box calls count on the class or behind a dot. Readers count only on the
        // class, because a name like GetText is also used by other objects, as in list.GetText(0,
        // s).
        const bool named = marker || (word.size() > 8 && word.compare(0, 8, "message_") == 0) ||
                           (boxes.count(word) && (onMessageFile || onObject)) ||
                           (readers.count(word) && onMessageFile);
        if (!named) continue;
        size_t at = open + 1;
        while (at < text.size() && is_space(text[at]))
            ++at;
        const size_t digits = at;
        // The loop may take a seventh digit, so that 1234567 is counted as too long and rejected
        // instead of being read as 123456. The six digits that remain possible always fit an int.
        while (at < text.size() && at - digits <= 6 && std::isdigit(static_cast<unsigned char>(text[at])))
            ++at;
        const size_t count = at - digits;
        if (count == 0 || count > 6) continue;
        while (at < text.size() && is_space(text[at]))
            ++at;
        // Something else behind the digits, as in "5a", means the argument is not a plain number.
        // Text that ends here is no complete call either.
        if (at == text.size() || !(text[at] == ')' || (text[at] == ',' && !marker))) continue;
        const int number = std::stoi(text.substr(digits, count));
        if (number != 0) found->push_back({file, number});
    }
}

std::vector<Reference> scan_for_message_numbers(const fs::path& root) {
    std::vector<Reference> found;
    // A root that is not a directory gives an empty list, where the iterator would throw.
    if (!fs::is_directory(root)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h" && ext != ".c") continue;
        bool ok = false;
        scan_source(datafiles::read_file(entry.path().string(), &ok), entry.path().string(), &found);
    }
    return found;
}

} // namespace

TEST(MessageReferences, ScannerFindsMessageNumbersInSources) {
    fs::path dir = fs::path(testing::TempDir()) / "msg_scan_fixture";
    // Files left by an earlier run would add their numbers to the result.
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    {
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before the scan. MSGBOX(3), ShowWindow(5) and list.GetText(0, s) are there to
        // be ignored.
        std::ofstream(dir / "a.cpp") << "std::string t = message_load_text(54085); MSG msg; MSGBOX(3);\n"
                                        "message_show_error( 51006 ); message_show_warning(text);\n"
                                        "CMessageFile::ShowError(0, text); box.AskYesNo(51111, \"\");\n"
                                        "list.GetText(0, s); ShowWindow(5); CMessageFile::LoadText(55401);\n";
        // Found only if the scan enters subdirectories and reads headers. The number in notes.txt
        // must not turn up, because of its extension.
        std::ofstream(dir / "sub" / "b.h") << "int x = MSG( 99 );\n";
        std::ofstream(dir / "notes.txt") << "message_load_text(12345)\n";
    }
    std::vector<Reference> refs = scan_for_message_numbers(dir);
    // A set, since the order in which a directory is walked is not specified.
    std::set<int> numbers;
    for (const Reference& r : refs)
        numbers.insert(r.number);
    EXPECT_EQ(numbers, (std::set<int>{54085, 51006, 51111, 55401, 99}));
    fs::remove_all(dir);
}

TEST(MessageReferences, ScannerTakesOnlyTheFirstArgumentOfAMessageCall) {
    struct Case {
        const char* text;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {"MSG(12)", {12}},
        {"MSG(\t12 \n)", {12}},
        {"MSG(12, 3)", {}},
        {"XMSG(12) MSG (12)", {}},
        {"message_text(123456) message_text(1234567)", {123456}},
        {"message_(5) my_message_text(5) message_text(5a)", {}},
        {"message_a(1, message_b(\n2\n), MSG(3))", {1, 2, 3}},
        {"message_load_text(0) CMessageFile::ShowError(0, t)", {}},
        {"box.AskYesNo(7, t) box->AskYesNo(8, t) AskYesNo(9)", {7}},
        {"CMessageFile::ShowError(8) XCMessageFile::ShowError(9) ::ShowError(10)", {8}},
        {"CMessageFile::GetText(9, s) list.GetText(10, s) CMessageFile::LoadIntoValue( 11 )", {9, 11}},
        {"message_text(", {}},
        {"message_text(12", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<Reference> found;
        scan_source(c.text, "a.cpp", &found);
        std::vector<int> numbers;
        for (const Reference& r : found)
            numbers.push_back(r.number);
        // Compared as lists, so the order in the text and repeated finds count as well.
        EXPECT_EQ(numbers, c.numbers);
    }
}

TEST(MessageReferences, EveryNamedNumberIsInTheCatalogue) {
    bool ok = false;
    datafiles::MessageCatalogue cat =
        datafiles::parse_messages(datafiles::read_file(test_source_dir() + "/data/messages.txt", &ok));
    ASSERT_TRUE(ok);
    // The tests directory is not in the list: the made-up numbers in the cases above would be
    // reported as missing from the catalogue.
    for (const char* dir : {"core", "shell", "runtime", "forms", "files", "tools"})
        for (const Reference& r : scan_for_message_numbers(fs::path(test_source_dir()) / dir))
            EXPECT_TRUE(cat.texts.count(r.number)) << r.file << " names message " << r.number;
}
