// The window, clipboard and help built-ins on the headless desktop: clipboard round trips and refusals,
// the running form window's place, size, caption and tag, and the operation verb with a stand-in media
// player, media files with and without a tag, the main window and the validation commands.
#include "runtime/system/window_verbs.h"

#include "core/util/convert.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab_item.h"
#include "platform/base/global_memory.h"
#include "platform/framework/framework.h"
#include "runtime/interp/verb_interpreter.h"
#include "runtime/system/system_helper.h"
#include "tests/runtime/system/system_fixture.h"

namespace {

// The template RunForm creates, looked up by the id 1. Its font decides how many pixels a dialog
// unit has, so the rectangles expected in FormWindowPlaceAndSizeInDialogUnits depend on it.
const char* kForm = R"(
dialog 1 0 0 120 60
    caption "Form"
    style WS_POPUP | WS_CAPTION
    font 8 "MS Sans Serif"
end
)";

INT_PTR form_proc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// A top-level window of the test, standing in for the main window (each test's desktop has its own
// classes).
HWND make_main_window() {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "SystemTestMain";
    // When a test calls this a second time, as the clipboard test does for its other window, the
    // class exists already; the failed registration is ignored and the window is still made from
    // the first one.
    RegisterClass(&wc);
    return CreateWindow("SystemTestMain", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr,
                        nullptr, nullptr, nullptr);
}

// Adds a main window to the system fixture and, for the tests that call RunForm, a running form.
// In the expectations text_of gives a number as "#" and its digits, so "#0" is the number 0 and ""
// an empty text.
class WindowVerbsTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        host_.mainWindow = make_main_window();
        ASSERT_NE(host_.mainWindow, nullptr);
    }
    // Takes things down in order: the form's window, the interpreter's pointer to the definition,
    // the definition's contents, the main window, then the base. Without RunForm m_hWnd is null
    // and the first step is skipped.
    void TearDown() override {
        if (form_.m_hWnd) {
            // Detach takes the handle out of form_ first, so the wrapper does not hold on to a
            // destroyed window.
            HWND window = form_.Detach();
            DestroyWindow(window);
        }
        interpreter_state().currentForm = nullptr;
        FreeFormItemPart(&definition_);
        if (host_.mainWindow) DestroyWindow(host_.mainWindow);
        SystemTest::TearDown();
    }

    // The running form: a dialog of dialog-font units 6 x 13 at (30, 20) on the screen.
    void RunForm() {
        HMODULE module = desktop_.resources(kForm);
        HWND window = CreateDialogParam(module, MAKEINTRESOURCE(1), nullptr, form_proc, 0);
        ASSERT_NE(window, nullptr);
        // Sets the outer size, caption included, whatever the dialog manager made of 120 x 60
        // units. The window therefore starts as the rectangle {30, 20, 210, 120}.
        MoveWindow(window, 30, 20, 180, 100, TRUE);
        form_.Attach(window);
        host_.formWindow = &form_;
        interpreter_state().currentForm = &definition_;
    }

    // Reads the clipboard without the verbs under test. The two bracketed texts mark failures, so
    // an empty text on the clipboard can still come back as "".
    std::string clipboard() {
        if (!OpenClipboard(nullptr)) return "<cannot open>";
        std::string text = "<none>";
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            // The handle stays the clipboard's property: it is locked, copied and unlocked but not
            // freed, and the copy is made before the clipboard is closed.
            text = static_cast<const char*>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
        return text;
    }

    CWnd form_;
    FormDefinition definition_{};
};

TEST_F(WindowVerbsTest, ClipboardRoundTrips) {
    // Texts go to the clipboard in ANSI and come back in OEM.
    const struct {
        // The literals are split after \xe1 because the e that follows is a hex digit and would be
        // taken into the escape. In the last case ö is 0x94 in OEM and 0xF6 in ANSI.
        std::string oem, ansi;
    } cases[] = {{"", ""},
                 {"Kunde 17", "Kunde 17"},
                 {"Gr\x94\xe1"
                  "e \x84",
                  "Gr\xf6\xdf"
                  "e \xe4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oem);
        verb_copy_to_clipboard(text(c.oem));
        EXPECT_EQ(clipboard(), c.ansi);
        EXPECT_EQ(GetClipboardOwner(), host_.mainWindow);
        // Begins as a number, so the paste has to change the cell's type as well as its content.
        ValueCell* pasted = number(5);
        verb_paste_from_clipboard(pasted);
        EXPECT_EQ(text_of(pasted), c.oem);
    }
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(WindowVerbsTest, PastingWithoutTextOrWithTheClipboardTakenLeavesTheCell) {
    // Only a picture on the clipboard: the cell stays as it was.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_BITMAP, CreateBitmap(2, 2, 1, 32, nullptr));
    CloseClipboard();
    ValueCell* cell = text("kept");
    verb_paste_from_clipboard(cell);
    EXPECT_EQ(text_of(cell), "kept");
    EXPECT_TRUE(boxes_.shown.empty());

    // Another window holds the clipboard open: both verbs give the runtime error and change nothing.
    verb_copy_to_clipboard(text("first"));
    HWND other = make_main_window();
    // While one window has the clipboard open, OpenClipboard fails for another. That is the
    // refusal each verb must report, which makes two boxes below.
    ASSERT_TRUE(OpenClipboard(other));
    verb_copy_to_clipboard(text("second"));
    verb_paste_from_clipboard(cell);
    CloseClipboard();
    DestroyWindow(other);
    EXPECT_EQ(text_of(cell), "kept");
    // The refused copy must not have emptied the clipboard. This read opens the clipboard itself,
    // so it has to come after CloseClipboard.
    EXPECT_EQ(clipboard(), "first");
    EXPECT_EQ(boxes_.shown,
              std::vector<std::string>(2, "Ostrel - Runtime error|The clipboard cannot be opened."));
}

TEST_F(WindowVerbsTest, FormWindowPlaceAndSizeInDialogUnits) {
    RunForm();
    struct Case {
        int property;
        LONG value;
        RECT screen; // the window afterwards
        LONG read;   // the property read back
    };
    // The cases run on one window, and each rectangle starts from the one before. Across, a unit
    // is 6/4 pixels: left 50 gives 75. Down, it is 13/8: top 40 gives 65 and height 30 gives
    // 48.75. Reading back rounds too: 49 * 8 / 13 is 30.15 and must give 30.
    const Case cases[] = {
        {2, 100, {30, 20, 180, 120}, 100}, // 100 units are 150 pixels across
        {0, 50, {75, 20, 225, 120}, 50},   // moves, keeping the size
        {1, 40, {75, 65, 225, 165}, 40},   // 40 units are 65 pixels down
        {3, 30, {75, 65, 225, 114}, 30},   // 48.75 pixels round to 49
        {0, 0, {0, 65, 150, 114}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        verb_set_form_window_property(number(c.property), number(c.value));
        RECT r;
        GetWindowRect(form_.m_hWnd, &r);
        EXPECT_EQ(r.left, c.screen.left);
        EXPECT_EQ(r.top, c.screen.top);
        EXPECT_EQ(r.right, c.screen.right);
        EXPECT_EQ(r.bottom, c.screen.bottom);
        ValueCell* read = text("x");
        verb_get_form_window_property(number(c.property), read);
        EXPECT_EQ(text_of(read), "#" + std::to_string(c.read));
    }
}

TEST_F(WindowVerbsTest, FormWindowCaptionAndTag) {
    RunForm();
    verb_set_form_window_property(number(8), text("Bestellung \x81"));
    char title[64] = {};
    GetWindowText(form_.m_hWnd, title, sizeof title);
    // The window holds the caption in ANSI, 0xFC for ü, while the cells give and get OEM, 0x81.
    EXPECT_STREQ(title, "Bestellung \xfc");
    ValueCell* caption = number(0);
    verb_get_form_window_property(number(8), caption);
    EXPECT_EQ(text_of(caption), "Bestellung \x81");

    ValueCell* tag = number(0);
    verb_get_form_window_property(number(43), tag);
    EXPECT_EQ(text_of(tag), ""); // none yet
    verb_set_form_window_property(number(43), text("Marke \x84"));
    verb_get_form_window_property(number(43), tag);
    EXPECT_EQ(text_of(tag), "Marke \x84");
    // Unlike the caption, the tag is kept in the form definition, with its OEM bytes unchanged.
    EXPECT_EQ(GetFormStringProperty(&definition_, 43), "Marke \x84");
}

TEST_F(WindowVerbsTest, FormWindowVerbsWithoutAFormOrWithOtherPropertiesChangeNothing) {
    // RunForm has not been called yet, so even the supported properties must be ignored and the
    // cell left alone.
    for (int property : {0, 1, 2, 3, 8, 43}) {
        SCOPED_TRACE(property);
        verb_set_form_window_property(number(property), number(10));
        ValueCell* read = text("unchanged");
        verb_get_form_window_property(number(property), read);
        EXPECT_EQ(text_of(read), "unchanged");
    }
    RunForm();
    RECT before, after;
    GetWindowRect(form_.m_hWnd, &before);
    // Numbers beside the supported 0 to 3, 8 and 43, this time with a form running.
    for (int property : {4, 7, 9, 42, 44, -1}) {
        SCOPED_TRACE(property);
        verb_set_form_window_property(number(property), number(10));
        ValueCell* read = text("unchanged");
        verb_get_form_window_property(number(property), read);
        EXPECT_EQ(text_of(read), "unchanged");
    }
    GetWindowRect(form_.m_hWnd, &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_EQ(definition_.propertyCount, 0u);
}

// A stand-in for the outside media player: the commands its window receives.
std::vector<std::pair<WPARAM, LPARAM>>& player_messages() {
    // A static, since player_proc is a plain callback without access to the fixture. It outlives a
    // test, so the test clears it before use.
    static std::vector<std::pair<WPARAM, LPARAM>> messages;
    return messages;
}
LRESULT player_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) player_messages().push_back({wParam, lParam});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(WindowVerbsTest, MediaPlayerOperations) {
    // Without the player: its box, and 0 in the result.
    ValueCell* result = text("song.mp3");
    // Operation 2 takes the folder in the first cell and the file name in the second; the second
    // also receives the outcome, 1 or 0.
    verb_system_operation(number(2), text("C:\\MUSIC"), result, number(0), number(0), number(0));
    EXPECT_EQ(text_of(result), "#0");
    EXPECT_EQ(boxes_.shown, std::vector<std::string>{"|Error.  The Winamp program must first be opened."});

    WNDCLASS wc{};
    wc.lpfnWndProc = player_proc;
    wc.lpszClassName = MEDIA_PLAYER_CLASS;
    RegisterClass(&wc);
    HWND player = CreateWindow(MEDIA_PLAYER_CLASS, "Player", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                               nullptr, nullptr);
    player_messages().clear();
    ValueCell* cleared = number(5);
    verb_system_operation(number(1), cleared, number(0), number(0), number(0), number(0));
    result = text("song.mp3");
    verb_system_operation(number(2), text("D:\\"), result, number(0), number(0), number(0));
    ValueCell* playing = number(5);
    verb_system_operation(number(4), playing, number(0), number(0), number(0), number(0));
    // Delivers what is still queued for the player while its window exists; after DestroyWindow
    // those messages would be lost.
    desktop_.pump();
    DestroyWindow(player);
    UnregisterClass(MEDIA_PLAYER_CLASS, nullptr);
    EXPECT_EQ(text_of(cleared), "#1");
    EXPECT_EQ(text_of(result), "#1");
    EXPECT_EQ(text_of(playing), "#1");
    // The character is in wParam and the command in lParam. Operation 1 sends 101; operation 2
    // sends the folder under 103 and then the file name under 100, each closed by a 0; operation 4
    // sends 102.
    const std::vector<std::pair<WPARAM, LPARAM>> expected = {
        {0, 101},   {'D', 103}, {':', 103}, {'\\', 103}, {0, 103},   {'s', 100}, {'o', 100}, {'n', 100},
        {'g', 100}, {'.', 100}, {'m', 100}, {'p', 100},  {'3', 100}, {0, 100},   {0, 102}};
    EXPECT_EQ(player_messages(), expected);
}

TEST_F(WindowVerbsTest, MediaFileTags) {
    const std::string title = "Kleine Nachtmusik";
    std::string tag = "TAG" + title;
    // Zero bytes fill the tag up, so the text read from it ends after the title: "TAG" plus 17
    // characters.
    tag.resize(MEDIA_TAG_SIZE, '\0');
    std::string full = "TAG" + std::string(MEDIA_TAG_SIZE - 3, 'x'); // no zero byte at all
    dir_.write("song.mp3", std::string(1000, '\x55') + tag);
    dir_.write("exact.mp3", tag);
    dir_.write("full.mp3", std::string(10, 'a') + full);
    // 3 + 124 + 1 bytes make a whole tag. The last byte, 0x11, must not show up in the result.
    dir_.write("genre.mp3", std::string(10, 'a') + "TAG" + std::string(124, 'y') + "\x11");
    dir_.write("short.mp3", tag.substr(0, MEDIA_TAG_SIZE - 1));
    dir_.write("untagged.mp3", std::string(2000, 'T'));
    struct Case {
        std::string file;
        std::string result;
    };
    // The last 124 of the 127 characters before the file's last byte (the genre), or the whole text read
    // when it ends sooner.
    const Case cases[] = {
        {dir_ / "song.mp3", "TAG" + title},
        {dir_ / "exact.mp3", "TAG" + title},
        {dir_ / "full.mp3", std::string(124, 'x')},
        {dir_ / "genre.mp3", std::string(124, 'y')},
        {dir_ / "short.mp3", ""}, // shorter than a tag
        {dir_ / "untagged.mp3", ""},
        {dir_ / "missing.mp3", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Begins as a number, so the empty results show that the verb writes an empty text even
        // for a missing file.
        ValueCell* result = number(7);
        verb_system_operation(number(3), text(c.file), result, number(0), number(0), number(0));
        EXPECT_EQ(text_of(result), c.result);
    }
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(WindowVerbsTest, OtherOperations) {
    ValueCell* card = number(0);
    ValueCell* cardGerman = number(0);
    // The first cell gets the message as it is, the second the same message through GermanToOem;
    // the last two texts appear in neither.
    verb_system_operation(number(50), card, cardGerman, number(0), text("not"), text("read"));
    EXPECT_EQ(text_of(card), KvkNotEnabledText(0, 0));
    EXPECT_EQ(text_of(cardGerman), CConvert().GermanToOem(KvkNotEnabledText(0, 0)));

    ValueCell* german = number(0);
    verb_system_operation(number(51),
                          text("Stra\xe1"
                               "e"),
                          german, number(0), number(0), number(0));
    EXPECT_EQ(text_of(german), CConvert().GermanToOem("Stra\xe1"
                                                      "e"));

    verb_system_operation(number(101), number(0), number(0), number(0), number(0), number(0));
    EXPECT_TRUE(IsIconic(host_.mainWindow));
    verb_system_operation(number(102), number(0), number(0), number(0), number(0), number(0));
    EXPECT_FALSE(IsIconic(host_.mainWindow));

    // 201 to 204 become the commands 32819 to 32822, in that order. For 205, 200, 99 and 0 no call
    // may reach the host.
    for (int operation : {201, 202, 203, 204, 205, 200, 99, 0})
        verb_system_operation(number(operation), number(0), number(0), number(0), number(0), number(0));
    verb_system_operation(number(10), number(4711), number(0), number(0), number(0), number(0));
    verb_show_help_context(number(815));
    verb_set_status_text(text("Bereit \x84"));
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"command 32819", "command 32820", "command 32821",
                                                     "command 32822", "help 4711", "help 815"}));
    EXPECT_EQ(pump_.statusTexts, std::vector<std::string>{"Bereit \x84"});
    EXPECT_EQ(pump_.pumps, 1); // served once more after the status line's own pump
    EXPECT_TRUE(boxes_.shown.empty());
}

} // namespace
