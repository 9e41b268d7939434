// The properties a verb reads from a running form's elements are what the controls show: the user types into
// the edit fields, checks a box and a radio button and picks a day on the month calendar in the real k5,
// and a verb then reads every readable property of an element of every kind.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "tests/shell/main/k5_run_fixture.h"

namespace {

// One element of the form: its kind's word, name, place and size (dialog units) and further lines.
struct FormElement {
    const char* kind;
    const char* name;
    int x, y, cx, cy;
    std::string more;
};

const std::vector<FormElement>& form_elements() {
    static const std::vector<FormElement> elements = {
        {"Pushbutton", "P DONE", 5, 5, 40, 14, "Text=Done\r\nTag=tag DONE\r\n"},
        {"Pushbutton", "P OFF", 50, 5, 40, 14, "Text=Off\r\nTag=tag OFF\r\n"},
        {"Radio button", "P RADIO", 95, 5, 50, 10, "Text=Radio\r\nTag=tag RADIO\r\n"},
        {"Check box", "P CHECK", 150, 5, 50, 10, "Text=Check\r\nTag=tag CHECK\r\n"},
        {"Text field", "P CAPTION", 205, 5, 50, 10, "Text=Label\r\n"},
        {"Edit field", "P EDIT", 5, 25, 60, 12, "Tag=tag EDIT\r\n"},
        {"Edit field", "P LOCKED", 70, 25, 60, 12, "Text=fixed\r\n"},
        {"Multi line edit field", "P MEMO", 135, 25, 60, 24, ""},
        {"Rich edit field", "P RICH", 200, 25, 60, 12, "Tag=tag RICH\r\n"},
        {"List box", "P LIST", 5, 55, 60, 30, "Tag=tag LIST\r\n"},
        {"Combo box", "P COMBO", 70, 55, 60, 40, "Tag=tag COMBO\r\n"},
        {"Frame box", "P FRAME", 135, 55, 60, 30, "Text=Frame\r\n"},
        {"Picture window", "P PICTURE", 200, 55, 30, 20, "Style=0\r\n"},
        {"Super text field", "P SUPER", 235, 55, 50, 10, "Text=Super\r\n"},
        {"Tab control", "P TABS", 5, 90, 90, 30, ""},
        {"Grid", "P GRID", 100, 90, 60, 30, "Tag=tag GRID\r\n"},
        {"Progress bar", "P BAR", 165, 90, 60, 8, "Tag=tag BAR\r\n"},
        {"Date and Time picker", "P PICKER", 165, 105, 80, 12, "Tag=tag PICKER\r\n"},
        {"Month calendar", "P CALENDAR", 5, 125, 140, 100, "Tag=tag CALENDAR\r\n"},
        {"List control", "P VIEW", 150, 125, 100, 50, "Tag=tag VIEW\r\n"},
    };
    return elements;
}

std::string element_text(const FormElement& e) {
    return std::string("element=") + e.kind + "\r\nelement name=" + e.name +
           "\r\nparent form=PROPS\r\nHorizontal position=" + std::to_string(e.x) +
           "\r\nVertical position=" + std::to_string(e.y) + "\r\nWidth=" + std::to_string(e.cx) +
           "\r\nHeight=" + std::to_string(e.cy) + "\r\nVisible=1\r\n" + e.more + "\r\n";
}

constexpr int kProperties[] = {0, 1, 2, 3, 8, 15, 18, 29, 43, 73};

// The noun that receives property p of element e.
std::string result_noun(const FormElement& e, int p) {
    return std::string("R ") + e.name + " " + std::to_string(p);
}

// Year and month of the local date now.
std::string this_month() {
    const time_t now = std::time(nullptr);
    struct tm t {};
    localtime_r(&now, &t);
    char text[32];
    std::snprintf(text, sizeof text, "%04d %02d", t.tm_year + 1900, t.tm_mon + 1);
    return text;
}

TEST_F(K5RunModeTest, AVerbReadsWhatTheUserSetInEveryElementKind) {
    TempDir work;
    std::string text = "form=PROPS\r\nnumber of objects=0\r\nWidth=300\r\nHeight=240\r\nText=Props\r\n\r\n";
    for (const FormElement& e : form_elements())
        text += element_text(e);
    // The verb sets what only a verb can: a disabled button, a read-only field, the picker's time, the
    // combo box's items; the focus starts on the calendar.
    const std::string start =
        Line({"COPY", "15", "PROPERTY NUMBER"}) +
        Line({"SET ELEMENT PROPERTY", "P OFF", "PROPERTY NUMBER", "0"}) +
        Line({"COPY", "73", "PROPERTY NUMBER"}) +
        Line({"SET ELEMENT PROPERTY", "P LOCKED", "PROPERTY NUMBER", "1"}) +
        Line({"COPY", "8", "PROPERTY NUMBER"}) +
        Line({"SET ELEMENT PROPERTY", "P PICKER", "PROPERTY NUMBER", "\"2003 05 07 14 30 00"}) +
        Line({"INSERT LIST ITEM", "P COMBO", "\"Gamma", "0"}) + Line({"COPY", "18", "PROPERTY NUMBER"}) +
        Line({"SET ELEMENT PROPERTY", "P CALENDAR", "PROPERTY NUMBER", "1"});
    std::string read;
    for (const FormElement& e : form_elements()) {
        for (int p : kProperties) {
            const std::string noun = result_noun(e, p);
            read += Line({"COPY", "\"-", noun}) + Line({"COPY", std::to_string(p), "PROPERTY NUMBER"}) +
                    Line({"GET ELEMENT PROPERTY", e.name, "PROPERTY NUMBER", noun});
        }
    }
    text += "eventverb=Initialization\r\nparent form=PROPS\r\n" + start + "\r\n" +
            "eventverb=Button clicked\r\nparent form=PROPS\r\nparent element=P DONE\r\n" + read +
            "CLOSE FORM\r\n\r\n";
    ASSERT_NO_FATAL_FAILURE(PrepareRun(text, work, "OSTRUN = PROPS\r\nWRITE NOUNS = YES\r\n"));
    const auto id = [](const char* name) {
        for (size_t i = 0; i < form_elements().size(); ++i)
            if (std::string(form_elements()[i].name) == name) return "id=" + std::to_string(4096 + i);
        return std::string();
    };
    // The calendar has the focus: Home goes to the first of the month shown, 16 days on is the 17th.
    std::string script = "expect-window text=\"Props\"\nkey Home";
    for (int i = 0; i < 16; ++i)
        script += " Right";
    script += "\nclick " + id("P EDIT") + " in=\"Props\"\ntype \"typed here\"\n" + "click " + id("P MEMO") +
              " in=\"Props\"\ntype \"two words\"\n" + "click " + id("P RICH") +
              " in=\"Props\"\ntype \"rich\"\n" + "click " + id("P CHECK") + " in=\"Props\"\n" + "click " +
              id("P RADIO") + " in=\"Props\"\n" + "click text=\"Done\" in=\"Props\"\n" + "expect-exit 30\n";
    const std::string monthBefore = this_month();
    std::string errors;
    ASSERT_EQ(run_k5(work, script, &errors), 0) << errors << read_file(work / "ostrel.log");
    const std::string monthAfter = this_month();
    ASSERT_NO_FATAL_FAILURE(ReopenVocab(work));

    // What each property gives that is the same for every element with a window; "-" is a result left
    // unchanged.
    for (const FormElement& e : form_elements()) {
        SCOPED_TRACE(e.name);
        const std::string kind = e.kind;
        const bool window = kind != "Script";
        const bool grid = kind == "Grid";
        const int places[] = {e.x, e.y, e.cx, e.cy};
        for (int p = 0; p < 4; ++p) {
            SCOPED_TRACE(p);
            const std::string got = Noun(result_noun(e, p));
            if (!window || grid) {
                EXPECT_EQ(got, "-");
            } else if (p == 3 && (kind == "List box" || kind == "Combo box")) {
                // A list box shows whole rows only, a combo box its field without the list that drops.
                EXPECT_GT(std::atoi(got.c_str()), 0) << got;
                EXPECT_LT(std::atoi(got.c_str()), places[p]) << got;
            } else {
                EXPECT_NEAR(std::atoi(got.c_str()), places[p], 1) << got;
            }
        }
        EXPECT_EQ(Noun(result_noun(e, 15)), !window ? "-" : std::string(e.name) == "P OFF" ? "0" : "1");
        EXPECT_EQ(Noun(result_noun(e, 18)), !window ? "-" : std::string(e.name) == "P DONE" ? "1" : "0");
        const bool checkable = kind == "Radio button" || kind == "Check box";
        EXPECT_EQ(Noun(result_noun(e, 29)), checkable ? "1" : "-");
        const bool editable = kind == "Edit field" || kind == "Rich edit field";
        EXPECT_EQ(Noun(result_noun(e, 73)), !editable ? "-" : std::string(e.name) == "P LOCKED" ? "1" : "0");
        const std::string tag = "tag " + std::string(e.name + 2);
        if (e.more.find("Tag=") != std::string::npos) {
            EXPECT_EQ(Noun(result_noun(e, 43)), tag);
        }
    }
    // The text of each kind as its control shows it (a rich edit field starts with one blank, which the
    // typing goes in front of).
    const struct {
        const char* name;
        std::string text;
    } texts[] = {
        {"P DONE", "Done"},      {"P RADIO", "Radio"},     {"P CHECK", "Check"},
        {"P CAPTION", "Label"},  {"P EDIT", "typed here"}, {"P LOCKED", "fixed"},
        {"P MEMO", "two words"}, {"P RICH", "rich "},      {"P FRAME", "Frame"},
        {"P SUPER", "Super"},    {"P GRID", ""},           {"P PICKER", "2003 05 07 14 30 00"},

    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(Noun(std::string("R ") + t.name + " 8"), t.text);
    }
    const std::string picked = Noun("R P CALENDAR 8");
    EXPECT_TRUE(picked == monthBefore + " 17 00 00 00" || picked == monthAfter + " 17 00 00 00") << picked;
}

} // namespace
