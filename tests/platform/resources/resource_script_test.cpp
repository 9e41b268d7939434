/*
 * Script text goes in at one end and loaded resources come out at the other: resource_build_add
 * parses a text into a ResourceBuild, resource_build_finish turns the build into binary resources,
 * and register_resource_module puts them behind a module handle. The tests then read through the
 * Win32 calls FindResource, LoadResource, LockResource and LoadString and compare with bytes
 * worked out by hand. One build can take several texts in turn, so names and string numbers are
 * shared between them. A text with a mistake must return -1 with a message naming its line.
 */
#include "platform/resources/resource_script.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/resources/dialog_template.h"
#include "tests/support/temp_dir.h"

namespace {

// Gives the low n bytes of v, lowest first, so le(40, 4) is 28 00 00 00 in hex. n must not exceed
// 4, because shifting a 32-bit value by 32 or more bits is undefined.
std::string le(DWORD v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

// A 2 x 1 bitmap of 24 bits with `gap` unused bytes between the header and the pixels.
std::string bmp_file(size_t gap) {
    // These fields add up to the 40 bytes that the first one announces. The 8 near the end is the
    // size of the pixel data built next.
    std::string info = le(40, 4) + le(2, 4) + le(1, 4) + le(1, 2) + le(24, 2) + le(0, 4) + le(8, 4) +
                       le(0, 4) + le(0, 4) + le(0, 4) + le(0, 4);
    // Two pixels of 3 bytes make 6, and bitmap rows are padded to a multiple of 4, hence 8. The
    // explicit length keeps the two zero bytes, where a plain C string would stop.
    std::string pixels = std::string("\x01\x02\x03\x04\x05\x06\x00\x00", 8);
    // The distance from the start of the file to the pixels: 14 bytes of file header, 40 of info
    // header, then the gap. A gap of 6 gives 60 and a file of 68 bytes.
    DWORD off = static_cast<DWORD>(14 + info.size() + gap);
    return "BM" + le(off + 8, 4) + le(0, 4) + le(off, 4) + info + std::string(gap, '\xEE') + pixels;
}

// Copies the resource out, so the result stays usable after the module is unregistered.
std::vector<BYTE> bytes_of(HMODULE m, WORD type, WORD id) {
    HRSRC r = FindResource(m, MAKEINTRESOURCE(id), MAKEINTRESOURCE(type));
    // A missing resource comes back empty, so the caller's comparison fails instead of a null
    // pointer being read.
    if (!r) return {};
    const BYTE* p = static_cast<const BYTE*>(LockResource(LoadResource(m, r)));
    return std::vector<BYTE>(p, p + SizeofResource(m, r));
}

// Spells expected data as 16-bit units, low byte first: 0x8002 becomes 02 80. Values must fit 16
// bits, as higher bits are dropped.
std::vector<BYTE> words(std::initializer_list<unsigned> ws) {
    std::vector<BYTE> b;
    for (unsigned w : ws) {
        b.push_back(static_cast<BYTE>(w & 0xFF));
        b.push_back(static_cast<BYTE>(w >> 8));
    }
    return b;
}

// A raw string, so \", \t and \xE9 reach the script parser as written and its own escape handling
// is exercised. The é and € in the strings block are real characters instead.
const char* kText = R"(# every kind of resource
define IDC_NAME 101
define IDM_OPEN 0x8002

dialog 149 0 0 350 250
    caption "Options \"all\""
    style WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
    font 8 "MS Sans Serif"
    control Button IDOK "OK" 10 220 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP
    control Edit IDC_NAME "" 10 10 100 12 ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | ~WS_VISIBLE exstyle WS_EX_CLIENTEDGE
    control Static IDC_STATIC @300 10 30 0 0 SS_BITMAP
    control "SysTabControl32" 222 "Caf\xE9" 1 4 -348 245
end

menu 100
    popup "&File"
        item "&Open...\tCtrl+O" IDM_OPEN
        separator
        popup "Recent"
            item "1" 40001 checked
        end
    end
    item "&Help" 57666 help
end

accelerators 200
    "O" IDM_OPEN virtkey control
    VK_F1 57666
    "^c" 57634
end

strings
    1 "one"
    17 "seventeen"
    54001 "Options é €"
end

bitmap 300 "pics/one.bmp"
wave 5 "sounds/start.wav"
)";

} // namespace

TEST(ResourceScript, CompilesEveryKindIntoItsBinaryForm) {
    TempDir dir;
    dir.write("pics/one.bmp", bmp_file(6));
    // The length is given because the size field after RIFF holds zero bytes. Its value 4 counts
    // the WAVE mark that follows.
    dir.write("sounds/start.wav", std::string("RIFF\4\0\0\0WAVE", 12));
    ResourceBuild build;
    std::string error;
    ASSERT_EQ(resource_build_add(&build, kText, "all.rct", dir.path(), &error), 0) << error;
    HMODULE m = register_resource_module("compile-test", resource_build_finish(build));

    // The dialog: atoms for predefined classes, WS_CHILD | WS_VISIBLE on every control unless taken away.
    std::vector<BYTE> dlg = bytes_of(m, RT_DIALOG_ID, 149);
    DialogTemplate t;
    ASSERT_EQ(dialog_template_parse(dlg.data(), dlg.size(), &t), DLGT_OK);
    // WS_POPUP, WS_CAPTION, WS_SYSMENU and DS_MODALFRAME combine to 0x80C80080. DS_SETFONT is not
    // in the script's style line; the font statement brings it in.
    EXPECT_EQ(t.style, 0x80C80080u | DS_SETFONT);
    EXPECT_EQ(t.cx, 350);
    EXPECT_EQ(template_text_to_ansi(t.caption), "Options \"all\"");
    EXPECT_EQ(t.point_size, 8);
    EXPECT_EQ(template_text_to_ansi(t.face), "MS Sans Serif");
    ASSERT_EQ(t.items.size(), 4u);
    // WS_CHILD and WS_VISIBLE give 0x50000000, WS_TABSTOP adds 0x10000 and BS_DEFPUSHBUTTON adds
    // 1.
    EXPECT_EQ(t.items[0].style, 0x50010001u);
    EXPECT_EQ(t.items[0].id, 1);
    EXPECT_EQ(t.items[0].window_class.ordinal, 0x80);
    // The ~WS_VISIBLE in the script removes 0x10000000, leaving WS_CHILD with the border, tab stop
    // and ES_AUTOHSCROLL bits.
    EXPECT_EQ(t.items[1].style, 0x40810080u);
    EXPECT_EQ(t.items[1].ex_style, 0x200u);
    EXPECT_EQ(t.items[1].id, 101);
    // An empty title in the script is stored as no title, not as a text of length zero.
    EXPECT_EQ(t.items[1].title.kind, TemplateName::none);
    // IDC_STATIC is -1, which reads back as 0xFFFF in the 16-bit id field.
    EXPECT_EQ(t.items[2].id, 0xFFFF);
    EXPECT_EQ(t.items[2].title.kind, TemplateName::number);
    EXPECT_EQ(t.items[2].title.ordinal, 300);
    EXPECT_EQ(t.items[3].window_class.kind, TemplateName::text);
    EXPECT_EQ(template_text_to_ansi(t.items[3].title.name), "Caf\xE9");
    // Sizes are signed 16-bit values, so a negative width survives the round trip.
    EXPECT_EQ(t.items[3].cx, -348);

    // The menu: header, then items; popups carry no id; the last item of each level has the end flag.
    EXPECT_EQ(bytes_of(m, RT_MENU_ID, 100), words({0,      0,      0x10, '&', 'F', 'i', 'l', 'e', 0, //
                                                   0,      0x8002, '&',  'O', 'p', 'e', 'n', '.', '.',
                                                   '.',    '\t',   'C',  't', 'r', 'l', '+', 'O', 0, //
                                                   0,      0,      0,                           // separator
                                                   0x90,   'R',    'e',  'c', 'e', 'n', 't', 0, //
                                                   0x88,   40001,  '1',  0,                     //
                                                   0x4080, 57666,  '&',  'H', 'e', 'l', 'p', 0}));

    // Accelerators: flags, key, id, padding; the last entry flagged.
    EXPECT_EQ(bytes_of(m, RT_ACCELERATOR_ID, 200),
              words({0x09, 'O', 0x8002, 0, 0x01, 0x70, 57666, 0, 0x80, 3, 57634, 0}));

    // Strings, by number, cut to the buffer.
    char buf[64];
    EXPECT_EQ(LoadString(m, 17, buf, sizeof buf), 9);
    EXPECT_STREQ(buf, "seventeen");
    // The result counts ANSI bytes without the terminator: é and € take one byte each here,
    // although they take two and three in the UTF-8 script.
    EXPECT_EQ(LoadString(m, 54001, buf, sizeof buf), 11);
    EXPECT_STREQ(buf, "Options \xE9 \x80");
    // A buffer of 3 leaves room for two characters and the terminating zero, and the result is the
    // shortened length.
    EXPECT_EQ(LoadString(m, 1, buf, 3), 2);
    EXPECT_STREQ(buf, "on");
    // Strings are stored in blocks of sixteen, numbered n / 16 + 1. String 2 falls in block 1
    // beside string 1, while 500 falls in block 32, which no string here creates.
    EXPECT_EQ(LoadString(m, 2, buf, sizeof buf), 0);   // in a block that exists
    EXPECT_EQ(LoadString(m, 500, buf, sizeof buf), 0); // in one that does not
    // A failed lookup also empties the buffer, so the text of an earlier call does not linger.
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(LoadString(nullptr, 17, buf, sizeof buf), 9); // a null module searches them all

    // The bitmap: the file without its file header and without the gap before the pixels.
    std::string file = bmp_file(6);
    // Keeps the 40-byte info header and the 8 pixel bytes, 48 in all.
    std::string expect = file.substr(14, 40) + file.substr(14 + 40 + 6);
    std::vector<BYTE> bmp = bytes_of(m, RT_BITMAP_ID, 300);
    EXPECT_EQ(std::string(bmp.begin(), bmp.end()), expect);

    // The wave: the file as it is, found by the type's name.
    std::vector<BYTE> wave = bytes_of(m, RT_WAVE_ID, 5);
    EXPECT_EQ(std::string(wave.begin(), wave.end()), std::string("RIFF\4\0\0\0WAVE", 12));
    // Both spellings must match, since type names are compared without regard to case.
    EXPECT_NE(FindResource(m, MAKEINTRESOURCE(5), "WAVE"), nullptr);
    EXPECT_NE(FindResource(m, MAKEINTRESOURCE(5), "wave"), nullptr);

    EXPECT_EQ(build.files.size(), 2u);
    EXPECT_TRUE(unregister_resource_module(m));
}

TEST(ResourceScript, FindsByNumberAndReportsWhatIsMissing) {
    ResourceBuild build;
    std::string error;
    ASSERT_EQ(
        resource_build_add(&build, "dialog 7 0 0 10 10\nend\nstrings\n3 \"x\"\nend\n", "a.rct", ".", &error),
        0);
    HMODULE m = register_resource_module("find-test", resource_build_finish(build));
    EXPECT_EQ(find_resource_module("find-test"), m);

    EXPECT_NE(FindResource(m, MAKEINTRESOURCE(7), RT_DIALOG), nullptr);
    // A name of # and decimal digits means the same as the number itself.
    EXPECT_NE(FindResource(m, "#7", RT_DIALOG), nullptr);
    EXPECT_EQ(FindResource(m, MAKEINTRESOURCE(8), RT_DIALOG), nullptr);
    // The error code tells two misses apart: here the module has dialogs but not number 8, while
    // below it has no menus at all.
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(FindResource(m, MAKEINTRESOURCE(7), RT_MENU), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
    EXPECT_EQ(FindResource(m, "seven", RT_DIALOG), nullptr);

    // Taken while the module is still registered, so that the calls after its removal get a handle
    // that was once valid.
    HRSRC r = FindResource(m, MAKEINTRESOURCE(7), RT_DIALOG);
    EXPECT_TRUE(unregister_resource_module(m));
    // Handles of a removed module are stale and never followed.
    EXPECT_EQ(LoadResource(m, r), nullptr);
    EXPECT_EQ(LockResource(static_cast<HGLOBAL>(r)), nullptr);
    EXPECT_EQ(SizeofResource(m, r), 0u);
    EXPECT_EQ(FindResource(m, MAKEINTRESOURCE(7), RT_DIALOG), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(unregister_resource_module(m));
}

TEST(ResourceScript, ReportsTheLineOfEachMistakeAndKeepsNothing) {
    TempDir dir;
    // Forty bytes end inside the headers, which take 54.
    dir.write("short.bmp", bmp_file(0).substr(0, 40));
    dir.write("text.bmp", "hello, this is no bitmap at all, not at all");
    // Opening a FIFO for reading normally blocks until a writer appears, so the compiler has to
    // check the kind of file first or this test would hang. /dev/zero in the table would never
    // reach an end.
    ASSERT_EQ(mkfifo((dir.path() + "/fifo").c_str(), 0600), 0);
    struct Case {
        const char* text;
        const char* message;
    };
    // The number in each message is the line where the mistake shows. An empty menu is reported at
    // its end line, and a repeated number at the second use. The width 40000 is refused because it
    // exceeds 32767, the largest signed 16-bit value.
    const Case cases[] = {
        {"dialog 1 0 0 10 10\n", "a.rct:1: missing 'end'"},
        {"dialog 1 0 0 10 10\n  caption \"x\n", "a.rct:2: text without its closing quote"},
        {"dialog 1 0 0 10 10\n  control Button 1 \"\" 0 0 10\nend\n", "a.rct:2: expected height"},
        {"dialog 1 0 0 10 10\n  control Button 1 \"\" 0 0 10 10 BS_NOSUCH\nend\n",
         "a.rct:2: unknown name 'BS_NOSUCH'"},
        {"dialog 1 0 0 10 10\n  control Button 1 \"\" 0 0 40000 10\nend\n", "a.rct:2: width out of range"},
        {"dialog 1 0 0 10 10\n  control Button 1 \"\" 0 0 10 10 extra words\nend\n",
         "a.rct:2: unknown name 'extra'"},
        {"dialog 1 0 0 10 10\n  style ~WS_VISIBLE\nend\n", "a.rct:2: '~' is only allowed in control styles"},
        {"dialog 1 0 0 10 10\nend\ndialog 1 0 0 5 5\nend\n", "a.rct:3: resource number 1 is given twice"},
        {"dialog 0 0 0 10 10\nend\n", "a.rct:1: a resource number out of range"},
        {"menu 1\nend\n", "a.rct:2: a menu needs at least one item"},
        {"menu 1\n popup \"x\"\n end\nend\n", "a.rct:3: a popup needs at least one item"},
        {"menu 1\n item \"x\" 5 bold\nend\n", "a.rct:2: unknown menu flag 'bold'"},
        {"accelerators 1\n \"ab\" 5\nend\n", "a.rct:2: a key is one character"},
        {"accelerators 1\n \"a\" 5 control\nend\n", "a.rct:2: shift, control and alt need virtkey"},
        {"strings\n 1 \"a\"\n 1 \"b\"\nend\n", "a.rct:3: string 1 is given twice"},
        {"strings\n 1 \"a\\q\"\nend\n", "a.rct:2: unknown escape \\q"},
        {"bitmap 1 \"missing.bmp\"\n", "a.rct:1: cannot read bitmap file 'missing.bmp': it does not exist"},
        // A folder, a FIFO or a device named as the file is refused, not read.
        {"bitmap 7 \".\"\n", "a.rct:1: cannot read bitmap file '.': it is a folder"},
        {"bitmap 7 \"fifo\"\n", "a.rct:1: cannot read bitmap file 'fifo': it is no plain file"},
        {"wave 7 \"/dev/zero\"\n", "a.rct:1: cannot read wave file '/dev/zero': it is no plain file"},
        {"bitmap 1 \"short.bmp\"\n", "a.rct:1: 'short.bmp': the bitmap is cut short"},
        {"bitmap 1 \"text.bmp\"\n", "a.rct:1: 'text.bmp': the bitmap header is not valid"},
        {"icon 1 \"x.ico\"\n", "a.rct:1: unknown statement 'icon'"},
        {"define 1X 5\n", "a.rct:1: a name must not start with a digit"},
    };
    // A fresh build for each case keeps numbers and names from one text out of the next.
    for (const Case& c : cases) {
        ResourceBuild build;
        std::string error;
        EXPECT_EQ(resource_build_add(&build, c.text, "a.rct", dir.path(), &error), -1) << c.text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the error may carry more text after the expected part.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << " gave " << error;
        // Some cases have a valid statement before the mistake, such as the first dialog 1 of the
        // repeated pair. It must not stay in the build either.
        EXPECT_TRUE(build.resources.empty());
        EXPECT_TRUE(build.strings.empty());
    }
}

TEST(ResourceScript, NamesAndStringsCarryAcrossTexts) {
    ResourceBuild build;
    std::string error;
    ASSERT_EQ(
        resource_build_add(&build, "define IDD_MAIN 40\nstrings\n 16 \"a\"\nend\n", "a.rct", ".", &error), 0);
    // IDD_MAIN is defined in a.rct alone, so this works only because the build remembers names
    // between calls.
    ASSERT_EQ(resource_build_add(&build, "dialog IDD_MAIN 0 0 1 1\nend\nstrings\n 31 \"b\"\nend\n", "b.rct",
                                 ".", &error),
              0)
        << error;
    // A later text may not give a string number again.
    EXPECT_EQ(resource_build_add(&build, "strings\n 16 \"c\"\nend\n", "c.rct", ".", &error), -1);
    // The refused third text leaves the build usable: what the first two texts added is still
    // there, and string 16 is still "a".
    std::vector<CompiledResource> all = resource_build_finish(build);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].type, RT_DIALOG_ID);
    EXPECT_EQ(all[0].id, 40);
    // Strings 16 and 31 share block 2: the first and the last of its sixteen slots.
    EXPECT_EQ(all[1].type, RT_STRING_ID);
    // 16 / 16 + 1 and 31 / 16 + 1 both give 2.
    EXPECT_EQ(all[1].id, 2);
    // Each slot is a length word followed by that many units, without a terminator. An unused slot
    // is a single 0, so fourteen zeros stand for strings 17 to 30.
    EXPECT_EQ(all[1].data, words({1, 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 'b'}));
}
