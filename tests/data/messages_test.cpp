// The message catalogue data/messages.txt: its format, its limits and the texts
// that other parts of the system compare or join.
#include "devtools/datafiles/data_files.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <set>

using datafiles::MessageCatalogue;
using datafiles::parse_messages;

namespace {

// The file is read and parsed on the first call only. Later calls from any test get the same
// constant object, so no test can disturb what another one sees.
const MessageCatalogue& catalogue() {
    static const MessageCatalogue cat = [] {
        bool ok = false;
        std::string content = datafiles::read_file(test_source_dir() + "/data/messages.txt", &ok);
        MessageCatalogue c = parse_messages(content);
        // Noted after parsing, since parse_messages builds the whole object. A file that cannot be
        // read thus shows up as a catalogue error, which IsWellFormed turns into a failure.
        if (!ok) c.errors.push_back("data/messages.txt cannot be read");
        return c;
    }();
    return cat;
}

// A missing number gives an empty string rather than a failure, so tests that must tell a missing
// message from a wrong one ask has() as well.
std::string text_of(int number) {
    auto it = catalogue().texts.find(number);
    return it == catalogue().texts.end() ? std::string() : it->second;
}

bool has(int number) {
    return catalogue().texts.count(number) != 0;
}

// Message numbers of the event names, by event number 0 to 19.
std::vector<int> event_name_numbers() {
    std::vector<int> n;
    // The position in the vector is the event number: events 0 to 10 take messages 410 to 420, and
    // the nine numbers listed after them belong to events 11 to 19, so event 11 is message 431.
    // The order of that list therefore matters.
    for (int e = 0; e <= 10; ++e)
        n.push_back(410 + e);
    for (int m : {431, 432, 433, 434, 463, 464, 475, 540, 541})
        n.push_back(m);
    return n;
}

// Message numbers of the property names, by property number (0 where a property
// has no name).
std::map<int, int> property_name_numbers() {
    // Properties without a name (24 to 26, 37, 44 and 64) get no entry at all, so loops over the
    // map pass them by. The message numbers run in blocks with gaps between them, which is why
    // each range has its own offset.
    std::map<int, int> n;
    for (int p = 0; p <= 6; ++p)
        n[p] = 598 + p;
    n[7] = 665;
    // Property 8 is message 605 and property 23 is message 620; property 7 lies outside the run,
    // at 665.
    for (int p = 8; p <= 23; ++p)
        n[p] = 605 + (p - 8);
    for (int p = 27; p <= 36; ++p)
        n[p] = 624 + (p - 27);
    for (int p = 38; p <= 43; ++p)
        n[p] = 635 + (p - 38);
    n[45] = 642, n[46] = 643, n[47] = 670, n[48] = 671, n[49] = 672, n[50] = 674;
    n[51] = 696, n[52] = 697, n[53] = 708, n[54] = 709, n[55] = 721;
    // Property 56 is message 732 and property 63 is message 739.
    for (int p = 56; p <= 63; ++p)
        n[p] = 732 + (p - 56);
    n[65] = 740;
    for (int p = 66; p <= 72; ++p)
        n[p] = 744 + (p - 66);
    return n;
}

// Message numbers of the element kind names, by element kind (-1 the form).
std::map<int, int> element_name_numbers() {
    std::map<int, int> n;
    // Kinds 0 to 8 take messages 644 to 652. The next run starts at 654, not 653, because 653
    // names the form, which is entered under -1 below.
    for (int k = 0; k <= 8; ++k)
        n[k] = 644 + k;
    for (int k = 9; k <= 18; ++k)
        n[k] = 654 + (k - 9);
    n[19] = 674, n[20] = 692, n[21] = 693, n[22] = 695, n[23] = 707;
    n[24] = 731, n[25] = 730, n[26] = 742, n[27] = 741, n[28] = 743, n[-1] = 653;
    return n;
}

} // namespace

TEST(MessageReader, RefusesMalformedLinesAndKeepsGoodOnes) {
    // One input for the reader with the number of texts it must keep and the complaint it must
    // make.
    struct Case {
        std::string content;
        size_t texts;
        std::string error; // part of the first error, empty when none is expected
    };
    // Exactly at the limit. The last two cases use it to pin the boundary: this length is
    // accepted, and one character more is refused.
    const std::string longest(datafiles::kMaxMessageText, 'x');
    const Case cases[] = {
        {"# comment\n\n51201\tOstrel\n", 1, ""},  {"051201\tx\n", 0, "bad message number"},
        {"0\tx\n", 0, "bad message number"},      {"123456\tx\n", 0, "bad message number"},
        {"51201 x\n", 0, "expected a number"},    {"51201\tx\ty\n", 0, "expected a number"},
        {"51201\t\n", 0, "empty text"},           {"51201\tbad \\q escape\n", 0, "bad escape"},
        {"51201\tends in \\\n", 0, "bad escape"}, {"51201\tcaf\xe9\n", 0, "printable ASCII"},
        {"51201\tx\r\n", 0, "carriage return"},   {"51201\ta\n51201\tb\n", 1, "given twice"},
        {"1\t" + longest + "\n", 1, ""},          {"1\t" + longest + "x\n", 0, "longer than"},
    };
    for (const Case& c : cases) {
        MessageCatalogue cat = parse_messages(c.content);
        // The count is checked for refused input too: a malformed line must add no text, while a
        // number given twice still leaves one entry.
        EXPECT_EQ(cat.texts.size(), c.texts) << c.content;
        if (c.error.empty()) {
            EXPECT_TRUE(cat.errors.empty()) << c.content;
        } else {
            // Stops the test here when there is no error, because the next line reads the first
            // element.
            ASSERT_FALSE(cat.errors.empty()) << c.content;
            EXPECT_NE(cat.errors[0].find(c.error), std::string::npos) << cat.errors[0];
        }
    }
}

TEST(MessageReader, DecodesEscapesAndKeepsOuterBlanks) {
    // The doubled backslashes are C++ escapes, so the reader receives a backslash and a letter,
    // and two backslashes for the one it must produce. The blank after the tab and the one before
    // the line end belong to the text and must survive.
    MessageCatalogue cat = parse_messages("7\t a\\r\\n\\tb\\\\ \n");
    ASSERT_TRUE(cat.errors.empty());
    EXPECT_EQ(cat.texts.at(7), " a\r\n\tb\\ ");
}

TEST(MessageCatalogue, IsWellFormed) {
    // Each error becomes a failure of its own, so one run lists everything wrong with the file.
    for (const std::string& e : catalogue().errors)
        ADD_FAILURE() << e;
    // An empty file, or one with comments alone, need not produce an error, so the loop above
    // could pass without a single message.
    EXPECT_FALSE(catalogue().texts.empty());
}

TEST(MessageCatalogue, HoldsTheTextsOtherPartsCompareLiterally) {
    // The vocab text format reads these back as keys, kind words and block words.
    const std::pair<int, const char*> exact[] = {
        {598, "Horizontal position"},
        {599, "Vertical position"},
        {600, "Width"},
        {601, "Height"},
        {603, "Beginning of group"},
        {604, "Tab stop"},
        {605, "Text"},
        {606, "Filename"},
        {608, "Tab positions"},
        {610, "Scroll bars"},
        {611, "Help ID"},
        {612, "Enabled"},
        {613, "Border style"},
        {614, "Length of text"},
        {616, "Visible"},
        {617, "Font name"},
        {618, "Font size"},
        {619, "Font weight"},
        {620, "Font style"},
        {624, "Default button"},
        {625, "Style"},
        {626, "Checked"},
        {627, "Column width"},
        {628, "Exit"},
        {629, "Alignment"},
        {631, "Text input style"},
        {632, "Tab numbers"},
        {633, "Format string"},
        {635, "Wave filename"},
        {636, "Splash delay"},
        {637, "Rows"},
        {638, "Columns"},
        {639, "Row height"},
        {640, "Tag"},
        {664, "Splash filename"},
        {670, "Cell color"},
        {671, "Header color"},
        {672, "Border color"},
        {674, "Vertical popup menu"},
        {697, "Background color"},
        {708, "Text background color"},
        {709, "Text foreground color"},
        {721, "Tooltip"},
        {645, "Radio button"},
        {646, "Check box"},
        {647, "Text field"},
        {648, "Edit field"},
        {649, "Multi line edit field"},
        {650, "List box"},
        {651, "Combo box"},
        {652, "Frame box"},
        {655, "Picture window"},
        {656, "Super text field"},
        {657, "Horizontal menu item"},
        {658, "Vertical menu item"},
        {659, "Vertical menu separator"},
        {660, "Tab control"},
        {661, "Script"},
        {662, "Grid"},
        {692, "Date and Time picker"},
        {693, "Month calendar"},
        {695, "Rich edit field"},
        {707, "List control"},
        {100, "DO"},
        {101, "ELSE"},
        {102, "ENDIF"},
        {55756, "Enable stop with doubleclick of right mouse button "},
        {55742, "Stop when noun value changes"},
        {55743, "Never stop but always display noun value"},
        {55801, "Merge Dialog"},
        {55854, "Remove Names Dialog"},
        {55902, "Exchange occurrencies of"},
    };
    // The whole text is compared, including the blank at the end of message 55756. A missing
    // number yields an empty string, which differs from every text in the list, so it fails here
    // too.
    for (const auto& [number, text] : exact)
        EXPECT_EQ(text_of(number), text) << "message " << number;
}

TEST(MessageCatalogue, HoldsEveryNumberOfTheFixedGroups) {
    // Only presence is checked for these numbers; their wording may change without failing this
    // test.
    std::vector<int> needed = {51201, 51202, 51203, 51204, 51205, 51206, 51207, 51208, 51209, 51210,
                               51211, 51215, 51216, 51002, 51003, 51004, 51005, 51006, 51007, 51013,
                               51182, 51151, 51153, 51155, 51160, 51177, 53118, 53119, 53120, 53121,
                               53149, 54085, 54086, 54087, 54088, 54089, 54090, 54091, 54092, 51093};
    for (int n = 51162; n <= 51169; ++n)
        needed.push_back(n);
    for (int n : {51171, 51172, 51173, 51174, 51179, 51180, 51181, 51183, 51184, 51185})
        needed.push_back(n);
    for (int n = 54380; n <= 54387; ++n)
        needed.push_back(n);
    // Steps of ten from 53010 to 53090, leaving out 53060: eight numbers.
    for (int n = 53010; n <= 53090; n += 10)
        if (n != 53060) needed.push_back(n);
    for (int n : needed)
        EXPECT_TRUE(has(n)) << "message " << n;
}

TEST(MessageCatalogue, NamesByNumberAreThereAndDistinct) {
    std::set<std::string> events;
    for (int n : event_name_numbers()) {
        EXPECT_TRUE(has(n)) << "event name " << n;
        // insert() reports false when the text is already in the set. Two missing messages would
        // both read as empty and also count as repeated, so the check on the line before tells the
        // two causes apart.
        EXPECT_TRUE(events.insert(text_of(n)).second) << "event name repeated: " << text_of(n);
    }
    // A set apart from the events: names must differ within their own group, not between groups.
    std::set<std::string> kinds;
    for (const auto& [kind, n] : element_name_numbers()) {
        EXPECT_TRUE(has(n)) << "element kind " << kind;
        EXPECT_TRUE(kinds.insert(text_of(n)).second) << "kind name repeated: " << text_of(n);
    }
    // Property 50 shares message 674 with element kind 19; every other name is its own.
    std::set<std::string> names;
    for (const auto& [property, n] : property_name_numbers()) {
        EXPECT_TRUE(has(n)) << "property " << property;
        EXPECT_TRUE(names.insert(text_of(n)).second) << "property name repeated: " << text_of(n);
    }
}

TEST(MessageCatalogue, NoPropertyKeyIsFoundInsideAnotherKeysLine) {
    // Keys are found as the first "key=" anywhere in a block, so no property name
    // may end another key, nor may another key end a property name.
    const std::vector<std::string> head_keys = {"form",        "element",        "element name",
                                                "parent form", "parent element", "number of objects"};
    std::vector<std::string> names;
    for (const auto& entry : property_name_numbers())
        names.push_back(text_of(entry.second));
    // Message 664 is no property's name in the map above, so it is added by hand to be checked
    // like the others.
    names.push_back(text_of(664));
    std::vector<std::string> all = names;
    // Head keys go into the inner list only. They are compared with every property name but not
    // with one another.
    all.insert(all.end(), head_keys.begin(), head_keys.end());
    for (const std::string& name : names)
        for (const std::string& other : all) {
            // A key is naturally found in its own line, so the pair of a name with itself is left
            // out.
            if (name == other) continue;
            // The equals sign ties the match to the end of a key: "Text=" is not in "Text input
            // style=", although "Text" is. The search respects case, so "Style=" is not found in
            // "Font style=" either.
            EXPECT_EQ((other + "=").find(name + "="), std::string::npos) << name << " in " << other;
            // The reverse direction is needed for the head keys, which never take the outer loop's
            // place.
            EXPECT_EQ((name + "=").find(other + "="), std::string::npos) << other << " in " << name;
        }
}

// The reader keeps outer blanks, as DecodesEscapesAndKeepsOuterBlanks checks, so a blank at either
// end of a line's text in the data file reaches these comparisons. Trimming such a line in the
// file would fail here.
TEST(MessageCatalogue, JoinedTextsLeaveRoomForWhatIsJoined) {
    // Texts that a number, name or path follows end in a blank; texts that follow
    // one begin with a blank.
    for (int n : {107,   109,   111,   328,   52115, 112,   113,   114,   115,   246,   247,   55032, 55039,
                  55051, 55062, 55117, 55124, 55178, 55204, 55510, 55555, 55556, 55602, 55605, 55822, 55823,
                  55824, 55839, 55841, 55842, 55843, 55846, 55909, 56509, 56676, 56677, 56681, 54236, 54237})
        EXPECT_EQ(text_of(n).back(), ' ') << "message " << n;
    for (int n : {55840, 56608, 56616, 56617})
        EXPECT_EQ(text_of(n).front(), ' ') << "message " << n;
}
