/*
 * Drives the rich edit control under both of its window classes, with messages sent straight to it
 * and with typed keys, and checks what the control holds and what its parent hears. Input goes in
 * through the desktop object, and notifications come back in the host's list of notes, which the
 * tests clear before a step so that the next comparison sees that step alone. The first two tests
 * deal with notifications and with a parent that edits the text while being notified. The others
 * deal with character offsets, searching, formatting and colours, where the last one reads pixels
 * back from the window.
 */
#include "platform/controls/rich_edit.h"

#include <cstring>

#include "tests/platform/control_host.h"

namespace {

constexpr int RICH = 636;

// Keeps the order of arrival and drops notes from other controls, so a whole sequence can be
// compared at once.
std::vector<int> codes(const std::vector<Note>& notes) {
    std::vector<int> out;
    for (const Note& n : notes)
        if (n.id == RICH) out.push_back(n.code);
    return out;
}

// The range is half open and an end of -1 means the end of the text. The buffer has room for 63
// characters and the terminator, so a caller must not ask for a longer range.
std::string range_text(HWND re, LONG a, LONG b) {
    char buf[64] = {};
    TEXTRANGE tr{{a, b}, buf};
    SendMessage(re, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&tr));
    return buf;
}

} // namespace

TEST(RichEdit, TheEventMaskDecidesWhichChangesTheParentHears) {
    DialogDesktop desk;
    ControlHost host;
    // The same steps run for both classes. The window is destroyed at the end of each pass, so the
    // next one starts with a fresh control under the same id.
    for (const char* cls : {RICHEDIT_CLASS10A, RICHEDIT_CLASSA}) {
        SCOPED_TRACE(cls);
        HWND re = host.add(cls, RICH, "", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 22);
        SetFocus(re);
        // Cleared after the focus was set, since gaining it is reported even without a mask.
        host.notes.clear();
        desk.type("ab");
        // Without a mask only the focus notifications get through.
        EXPECT_TRUE(codes(host.notes).empty());
        EXPECT_EQ(text_of(re), "ab");
        // The answer is the mask that was replaced: nothing at first, then ENM_CHANGE at the next
        // call.
        EXPECT_EQ(SendMessage(re, EM_SETEVENTMASK, 0, ENM_CHANGE), static_cast<LRESULT>(ENM_NONE));
        desk.type("c");
        EXPECT_EQ(codes(host.notes), (std::vector<int>{EN_CHANGE}));
        EXPECT_EQ(SendMessage(re, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_UPDATE),
                  static_cast<LRESULT>(ENM_CHANGE));
        EXPECT_EQ(SendMessage(re, EM_GETEVENTMASK, 0, 0), static_cast<LRESULT>(ENM_CHANGE | ENM_UPDATE));
        host.notes.clear();
        desk.type("d");
        SetWindowText(re, "new");
        // Two pairs: one for the typed "d" and one for SetWindowText, which is reported just as
        // typing is. The update comes before the change in both.
        EXPECT_EQ(codes(host.notes), (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
        host.notes.clear();
        // The mask now names changes and updates alone, yet losing and regaining the focus is
        // still reported.
        SetFocus(host.hwnd());
        SetFocus(re);
        EXPECT_EQ(codes(host.notes), (std::vector<int>{EN_KILLFOCUS, EN_SETFOCUS}));
        DestroyWindow(re);
    }
}

TEST(RichEdit, AParentMayUpperCaseTheLineFromInsideTheChange) {
    DialogDesktop desk;
    ControlHost host;
    HWND re = host.add(RICHEDIT_CLASS10A, RICH, "", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 22);
    SendMessage(re, EM_SETEVENTMASK, 0, ENM_CHANGE);
    SendMessage(re, EM_EXLIMITTEXT, 0, 31);
    // SetWindowText raises EN_CHANGE again from inside this handler. The nested call finds the
    // text already in upper case and returns, which ends the recursion. The selection is read
    // before the text is replaced and put back afterwards, so the next key lands where the user
    // was: after "v" the caret is at 1, the text becomes "V", and the caret returns to 1.
    host.on_command = [](int, int code, HWND c) {
        if (code != EN_CHANGE) return;
        std::string t = text_of(c), up = t;
        for (char& ch : up)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (up == t) return;
        CHARRANGE sel{};
        SendMessage(c, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&sel));
        SetWindowText(c, up.c_str());
        SendMessage(c, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&sel));
    };
    SetFocus(re);
    desk.type("verb one");
    EXPECT_EQ(text_of(re), "VERB ONE");
    CHARRANGE sel{};
    SendMessage(re, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&sel));
    EXPECT_EQ(sel.cpMin, 8);
    EXPECT_EQ(sel.cpMax, 8);
    // The limit holds for typing, and the parent hears that the text is full.
    host.notes.clear();
    // Eight characters are already there, so 23 of the 40 fit below the limit of 31.
    desk.type(std::string(40, 'x'));
    EXPECT_EQ(text_of(re).size(), 31u);
    EXPECT_NE(std::find(host.notes.begin(), host.notes.end(), Note{RICH, EN_MAXTEXT}), host.notes.end());
    // A read-only line takes nothing.
    SendMessage(re, EM_SETREADONLY, TRUE, 0);
    // Read-only stops the user's keys, while the program can still replace the text. The new text
    // is in upper case already, so the handler leaves it alone.
    SetWindowText(re, "FIXED");
    desk.type("y");
    EXPECT_EQ(text_of(re), "FIXED");
    EXPECT_TRUE(GetWindowLong(re, GWL_STYLE) & ES_READONLY);
}

TEST(RichEdit, LinesSelectionTextRangesAndSearches) {
    DialogDesktop desk;
    ControlHost host;
    HWND re1 = host.add(RICHEDIT_CLASS10A, RICH, "", ES_MULTILINE | WS_BORDER, 10, 10, 200, 80);
    HWND re2 = host.add(RICHEDIT_CLASSA, RICH + 1, "", ES_MULTILINE | WS_BORDER, 10, 100, 200, 80);
    // A line break counts as two characters in the offsets used below. The lines therefore start
    // at 0, 12 and 27, the words "beta" stand at 6, 12 and 33, and the text ends at 37.
    const char* text = "alpha beta\r\nBeta alphabet\r\ngamma beta";
    for (HWND re : {re1, re2})
        SetWindowText(re, text);
    EXPECT_EQ(SendMessage(re1, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(re1, EM_EXLINEFROMCHAR, 0, 14), 1);
    EXPECT_EQ(SendMessage(re1, EM_LINEINDEX, 2, 0), 27);
    // EM_GETLINE takes the room available from the first word of the buffer and then writes the
    // text over it. The string is built from the count returned, not from a terminator.
    char line[32] = {};
    *reinterpret_cast<WORD*>(line) = sizeof line;
    LRESULT n = SendMessage(re1, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line));
    EXPECT_EQ(std::string(line, static_cast<size_t>(n)), "Beta alphabet");
    CHARRANGE sel{6, 10};
    SendMessage(re1, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&sel));
    char selected[16] = {};
    EXPECT_EQ(SendMessage(re1, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(selected)), 4);
    EXPECT_STREQ(selected, "beta");
    EXPECT_EQ(SendMessage(re1, EM_SELECTIONTYPE, 0, 0), SEL_TEXT);
    EXPECT_EQ(range_text(re1, 12, 16), "Beta");
    EXPECT_EQ(range_text(re1, 33, -1), "beta");

    // For a forward search the range runs from the lower offset to the upper one, with -1 for the
    // end of the text. For a backward search cpMin is where it starts and cpMax the lower offset
    // where it stops.
    struct Find {
        const char* name;
        HWND re;
        WPARAM flags;
        CHARRANGE range;
        const char* what;
        LONG found;
    };
    // Starting at 7 skips the "beta" at 6, so ignoring case finds 12 and matching it finds 33. The
    // "alpha" at 17 is part of "alphabet", so a whole-word search from 1 finds nothing. The range
    // from 13 to 30 lies between two matches.
    const Find finds[] = {
        {"forward, any case", re1, FR_DOWN, {7, -1}, "beta", 12},
        {"forward, matching case", re1, FR_DOWN | FR_MATCHCASE, {7, -1}, "beta", 33},
        {"whole words", re1, FR_DOWN | FR_WHOLEWORD, {1, -1}, "alpha", -1},
        {"a word inside another", re1, FR_DOWN, {1, -1}, "alpha", 17},
        {"within the range only", re1, FR_DOWN, {13, 30}, "beta", -1},
        {"version 1 searches forward without FR_DOWN", re1, 0, {0, -1}, "gamma", 27},
        {"version 2 searches backward without FR_DOWN", re2, 0, {37, 0}, "beta", 33},
        {"backward from the middle", re2, 0, {30, 0}, "beta", 12},
        {"backward, whole words", re2, FR_WHOLEWORD, {37, 0}, "alpha", 0},
        {"not there", re2, FR_DOWN, {0, -1}, "delta", -1},
    };
    for (const Find& f : finds) {
        SCOPED_TRACE(f.name);
        FINDTEXTEX ft{f.range, f.what, {0, 0}};
        EXPECT_EQ(SendMessage(f.re, EM_FINDTEXTEX, f.flags, reinterpret_cast<LPARAM>(&ft)), f.found);
        // The control also reports the match as a range, which is compared when there is one:
        // "beta" at 12 gives 12 to 16.
        if (f.found >= 0) {
            EXPECT_EQ(ft.chrgText.cpMin, f.found);
            EXPECT_EQ(ft.chrgText.cpMax, f.found + static_cast<LONG>(std::strlen(f.what)));
        }
    }
}

TEST(RichEdit, CharacterFormatAndBackgroundColour) {
    DialogDesktop desk;
    ControlHost host;
    HWND re = host.add(RICHEDIT_CLASS10A, RICH, "WWWW", WS_BORDER, 10, 10, 200, 40);
    CHARFORMAT cf{};
    cf.cbSize = sizeof cf;
    // The mask says which members count. Italic is named here but not set in the effects, so it is
    // switched off rather than left as it was.
    cf.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_COLOR;
    cf.dwEffects = CFE_BOLD;
    cf.yHeight = 240; // 12 points
    cf.crTextColor = RGB(255, 0, 0);
    std::strcpy(cf.szFaceName, "Arial");
    ASSERT_TRUE(SendMessage(re, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf)));
    CHARFORMAT got{};
    got.cbSize = sizeof got;
    SendMessage(re, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&got));
    EXPECT_STREQ(got.szFaceName, "Arial");
    EXPECT_EQ(got.yHeight, 240);
    EXPECT_EQ(got.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_AUTOCOLOR), CFE_BOLD);
    EXPECT_EQ(got.crTextColor, RGB(255, 0, 0));
    // Only what the mask names changes.
    CHARFORMAT italic{};
    italic.cbSize = sizeof italic;
    italic.dwMask = CFM_ITALIC;
    italic.dwEffects = CFE_ITALIC;
    // The test has selected nothing, and the change still shows when the default format is read
    // back.
    SendMessage(re, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&italic));
    SendMessage(re, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&got));
    EXPECT_EQ(got.dwEffects & (CFE_BOLD | CFE_ITALIC), CFE_BOLD | CFE_ITALIC);
    EXPECT_STREQ(got.szFaceName, "Arial");

    EXPECT_EQ(static_cast<COLORREF>(SendMessage(re, EM_SETBKGNDCOLOR, 0, RGB(0, 0, 128))),
              GetSysColor(COLOR_WINDOW));
    // Lets the control paint, since the pixels are read from the window itself. The first one is
    // taken well to the right of the short text, where only background shows.
    desk.pump();
    HDC dc = GetDC(re);
    EXPECT_EQ(GetPixel(dc, 150, 30), RGB(0, 0, 128));
    // Some of the text is red.
    bool red = false;
    for (int x = 0; x < 80 && !red; ++x)
        for (int y = 0; y < 30 && !red; ++y)
            red = GetPixel(dc, x, y) == RGB(255, 0, 0);
    ReleaseDC(re, dc);
    EXPECT_TRUE(red);
    // The system's colour again.
    EXPECT_EQ(static_cast<COLORREF>(SendMessage(re, EM_SETBKGNDCOLOR, 1, 0)), RGB(0, 0, 128));
}
