// The message service over a real message file: texts by number and language, the message-number
// prefix, missing messages, damaged files, the boxes and the names by number.
#include <cstring>

#include "core/base/message_box.h"
#include "core/records/vdf_engine.h"
#include "core/values/standard_cells.h"
#include "devtools/datafiles/data_builders.h"
#include "platform/base/paths.h"
#include "tests/core/vocab/store_test_support.h"

namespace {

using datafiles::message_record;
using datafiles::RecordBytes;

// Builds a small message file on disk for each test and checks what the texts, boxes and names
// read from it look like. The CMessageFile objects are mostly temporaries, yet a file opened
// through one serves the next, so the open file is state they share. SetUp only builds the file: a
// test that wants texts must open it first, and one that builds another file must open again.
// Boxes and beeps are recorded in boxes_, which a test clears before it counts anew.
class MessageFileTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // 100100 holds the text of message 100 in language 1; the other records have no language
        // version. The texts are stored in the OEM character set, where the byte 0x84 is the a
        // with two dots.
        Build({message_record(100, "Plain hundred"), message_record(100100, "Hundert"),
               message_record(410, "Initialization"), message_record(605, "K\x84se"),
               message_record(51151, "Normal end"), message_record(51201, "Information"),
               message_record(51202, "Warning"), message_record(51203, "Error"),
               message_record(51207, "Note"), message_record(51208, "Settings"),
               message_record(51209, "Check the settings"), message_record(51210, "Confirm"),
               message_record(51211, "Go on?"), message_record(51216, "Question"),
               message_record(53149, "Unknown status"), message_record(54380, "Block device busy")});
    }
    void Build(const std::vector<RecordBytes>& records) {
        // An earlier Open() may still hold the file at this path, so it is closed before the file
        // is made again.
        CMessageFile().Close();
        std::string error;
        ASSERT_TRUE(datafiles::build_message_file(path("OLMSG.VDF"), records, &error)) << error;
    }
    // Open() gives 1 for a file it could open and 0 for one that is not there.
    void Open() { ASSERT_EQ(CMessageFile().Open(), 1); }
};

TEST_F(MessageFileTest, TextsByLanguageWithFallbackAndPrefix) {
    Open();
    // Language 8 finds the texts of language 1. Language 2 has no version of message 100 and
    // language 1 none of 51203, so both fall back to the plain number. The number prefix is put
    // before the missing text too, giving "99missing message".
    struct Case {
        int language;
        int numbers;
        LONG number;
        const char* text;
        bool missingBox;
    } cases[] = {
        {0, 0, 100, "Plain hundred", false},   {1, 0, 100, "Hundert", false},
        {8, 0, 100, "Hundert", false},         {2, 0, 100, "Plain hundred", false},
        {1, 0, 51203, "Error", false},         {0, 0, 99, "missing message", true},
        {1, 0, 99, "missing message", true},   {0, 1, 51203, "51203Error", false},
        {0, 1, 99, "99missing message", true},
    };
    for (const Case& c : cases) {
        g_app_settings.language = c.language;
        g_app_settings.messageNumbers = c.numbers;
        boxes_.boxes.clear();
        CMessageFile messages;
        EXPECT_EQ(messages.GetText(c.number), c.text) << c.language << " " << c.number;
        EXPECT_EQ(messages.m_language, c.language == 8 ? 1 : c.language);
        // A missing message shows one box even in language 1, where both the language's number and
        // the plain one are without a record.
        ASSERT_EQ(boxes_.boxes.size(), c.missingBox ? 1u : 0u) << c.number;
        if (c.missingBox) {
            EXPECT_EQ(boxes_.boxes[0].title, "Ostrel - Missing Message");
            EXPECT_EQ(boxes_.boxes[0].text,
                      "The message number 99 is missing.\r\n\nAre you using the most current "
                      "OLMSG.VDF file?");
            EXPECT_EQ(boxes_.boxes[0].style, BOX_ICON_WARNING | BOX_OK);
        }
    }
}

TEST_F(MessageFileTest, TextsAreEmptyWhileTheFileIsClosedAndOemUntilLoaded) {
    // The file is built but not opened yet. The single box counted below is that of ShowError, so
    // this lookup gives an empty text without a missing-message box.
    EXPECT_EQ(CMessageFile().GetText(51203), "");
    CMessageFile().ShowError(51202);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    // The title is itself a message, so it is empty as well while the file is closed.
    EXPECT_EQ(boxes_.boxes[0].title, "");
    EXPECT_EQ(boxes_.boxes[0].text, "");

    CMessageFile messages;
    ASSERT_EQ(messages.Open(), 1);
    EXPECT_EQ(messages.m_path, path_join(dir_, "OLMSG.VDF"));
    // GetText keeps the stored OEM byte 0x84, while LoadText turns it into 0xE4, the same letter
    // in the Windows character set. LoadIntoValue below fills the cell with the OEM bytes.
    EXPECT_EQ(messages.GetText(605), "K\x84se");
    EXPECT_EQ(messages.LoadText(605), "K\xe4se");
    ValueCell* cell = value_new();
    EXPECT_EQ(messages.LoadIntoValue(605, cell), 1);
    EXPECT_EQ(std::string(cell->buffer, cell->length), "K\x84se");
    value_delete(cell);
}

TEST_F(MessageFileTest, MissingFileShowsTheFixedBoxAndGivesZero) {
    std::filesystem::remove(path("OLMSG.VDF"));
    // Despite the words of the box, Open() returns here and leaves it to the caller to end the
    // program.
    EXPECT_EQ(CMessageFile().Open(), 0);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    // This text cannot come from the message file, which is the very thing that is missing.
    EXPECT_EQ(boxes_.boxes[0].text,
              "Message file\r\n\nFile OLMSG.VDF not found.\r\nOstrel will now abort and gracefully crash.");
    EXPECT_FALSE(CMessageFile::IsOpen());
}

TEST_F(MessageFileTest, FileOfAnotherKindEndsTheProgramWithCode20) {
    std::filesystem::remove(path("OLMSG.VDF"));
    std::string error;
    // The replacement is a properly built file of the same format with no records, so it is
    // refused for its kind and not for damage.
    ASSERT_TRUE(datafiles::build_standards_file(path("OLMSG.VDF"), {}, &error)) << error;
    // run_guarded hands back the exit code as its result, so the test goes on after the program's
    // end was asked for.
    EXPECT_EQ(run_guarded([] { return CMessageFile().Open(); }), MESSAGE_EXIT_UNREADABLE);
    EXPECT_FALSE(CMessageFile::IsOpen());
}

TEST_F(MessageFileTest, TextsAreReadFromTheFileOnceUntilItIsOpenedAgain) {
    Open();
    // A reference follows the engine's counter as it grows; afterFirst below is a copy that keeps
    // its value at that moment.
    const uint64_t& unitsRead = vdf_state().io.unitsRead;
    EXPECT_EQ(CMessageFile().GetText(100), "Plain hundred");
    EXPECT_EQ(CMessageFile().GetText(99), "missing message");
    const uint64_t afterFirst = unitsRead;
    // Asked again, found and missing texts alike come without a read; a missing one still says so.
    boxes_.boxes.clear();
    EXPECT_EQ(CMessageFile().GetText(100), "Plain hundred");
    EXPECT_EQ(CMessageFile().GetText(99), "missing message");
    EXPECT_EQ(unitsRead, afterFirst);
    // Only the search is saved for a missing message: the second request still shows its box.
    EXPECT_EQ(boxes_.boxes.size(), 1u);
    // A file opened again is read again.
    Build({message_record(100, "New hundred"), message_record(99, "Ninety-nine")});
    Open();
    EXPECT_EQ(CMessageFile().GetText(100), "New hundred");
    // Message 99 was remembered as missing before. Finding it now shows that opening also drops
    // the remembered misses, not just the remembered texts.
    EXPECT_EQ(CMessageFile().GetText(99), "Ninety-nine");
}

TEST_F(MessageFileTest, TextLongerThanItsRecordIsCutToTheRecord) {
    RecordBytes damaged = message_record(5, "abc");
    // Bytes 12 and 13 hold the text's length with the high byte first: 0x0F and 0xFF make 15 * 256
    // + 255 = 4095, while only three bytes of text follow.
    damaged[12] = 0x0F; // the text claims 4095 bytes
    damaged[13] = 0xFF;
    Build({damaged});
    Open();
    EXPECT_EQ(CMessageFile().GetText(5), "abc");
}

TEST_F(MessageFileTest, UnreadableRecordEndsTheProcessWithStatus20) {
    // The file can be built and opened with the 3000-byte text in it; the failure comes when that
    // record is read. The second record is a good one, needed for the last check.
    Build({message_record(7, std::string(3000, 'x')), message_record(51203, "Error")});
    Open();
    // The 0 would be the result if GetText came back, which tells a return from an exit with the
    // expected code.
    EXPECT_EQ(run_guarded([] {
                  CMessageFile().GetText(7);
                  return 0;
              }),
              MESSAGE_EXIT_UNREADABLE);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(
        boxes_.boxes[0].text,
        "There is a problem with reading the message file.\r\n\nOstrel will now abort and gracefully crash");
    // The file is let go, so that texts asked for on the way out are empty instead of failing again.
    EXPECT_FALSE(CMessageFile::IsOpen());
    // This record exists and is readable, so the empty text comes from the closed file alone.
    EXPECT_EQ(CMessageFile().GetText(51203), "");
}

TEST_F(MessageFileTest, BoxesTakeTheirTitlesAndTextsFromMessages) {
    Open();
    struct Case {
        const char* what;
        // Each entry is a lambda without captures, which converts to a plain function pointer;
        // those whose call gives no result return 0.
        int (*show)();
        const char* title;
        const char* text;
        UINT style;
        bool beeps;
        int forced;
        UINT sound;
        int result;
    } cases[] = {
        {"error",
         [] {
             // The given number supplies the text: 51202 reads "Warning", while the title "Error"
             // is message 51203.
             CMessageFile().ShowError(51202);
             return 0;
         },
         "Error", "Warning", BOX_ICON_ERROR | BOX_OK, true, 1, BEEP_SOUND_ERROR, 0},
        {"warning with a text",
         [] {
             CMessageFile().ShowWarning(51203, "Own text");
             return 0;
         },
         "Warning", "Own text", BOX_ICON_WARNING | BOX_OK, true, 0, BEEP_SOUND_ERROR, 0},
        {"information",
         [] {
             CMessageFile().ShowInformation(100);
             return 0;
         },
         "Information", "Plain hundred", BOX_ICON_INFORMATION | BOX_OK, true, 0, BEEP_SOUND_INFORMATION, 0},
        {"question", [] { return CMessageFile().AskYesNo(100); }, "Question", "Plain hundred",
         BOX_ICON_QUESTION | BOX_YES_NO, true, 0, BEEP_SOUND_QUESTION, BOX_RESULT_NO},
        {"confirm", [] { return CMessageFile().ConfirmOkCancel(100); }, "Confirm",
         "Plain hundred\r\n\nGo on?", BOX_ICON_ERROR | BOX_OK_CANCEL | BOX_DEFAULT_BUTTON2, true, 1,
         BEEP_SOUND_WARNING, BOX_RESULT_NO},
        {"detail",
         [] {
             // The detail goes in brackets after an empty line. With an empty detail, as in the
             // next case, the brackets and the line are left out.
             CMessageFile().ShowWarningDetail("Saved", "C:\\X");
             return 0;
         },
         "Note", "Saved\r\n\n[C:\\X]", BOX_ICON_WARNING | BOX_OK, false, 0, 0, 0},
        {"detail without one",
         [] {
             CMessageFile().ShowWarningDetail("Saved", "");
             return 0;
         },
         "Note", "Saved", BOX_ICON_WARNING | BOX_OK, false, 0, 0, 0},
        {"settings",
         [] {
             CMessageFile().ShowSettingsNotice();
             return 0;
         },
         "Settings", "Check the settings", BOX_ICON_ERROR | BOX_OK, true, 0, BEEP_SOUND_WARNING, 0},
    };
    for (const Case& c : cases) {
        boxes_.boxes.clear();
        boxes_.beeps.clear();
        // One answer is laid out for each case, replacing what a case without a question left
        // unused. NO is given even to the OK/Cancel box, which shows that the box's result is
        // passed on unchanged.
        boxes_.answers = {BOX_RESULT_NO};
        const int result = c.show();
        ASSERT_EQ(boxes_.boxes.size(), 1u) << c.what;
        const ScriptedBoxes::Box& box = boxes_.boxes[0];
        EXPECT_EQ(box.title, c.title) << c.what;
        EXPECT_EQ(box.text, c.text) << c.what;
        EXPECT_EQ(box.style, c.style) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        // The two detail boxes are silent, so the beep's sound and force are compared only where
        // one is expected.
        ASSERT_EQ(boxes_.beeps.size(), c.beeps ? 1u : 0u) << c.what;
        if (c.beeps) {
            EXPECT_EQ(boxes_.beeps[0].forced, c.forced) << c.what;
            EXPECT_EQ(boxes_.beeps[0].sound, c.sound) << c.what;
        }
    }
}

TEST_F(MessageFileTest, NamesAndClosingTextsByNumber) {
    Open();
    CMessageFile messages;
    // Event 0 is read from message 410, and property 8 below from message 605, converted to the
    // Windows character set.
    EXPECT_EQ(messages.EventName(0), "Initialization");
    EXPECT_EQ(messages.EventName(20), "");
    EXPECT_EQ(messages.PropertyName(8), "K\xe4se");
    // These numbers give a fixed text of their own instead of "missing message".
    for (LONG p : {24L, 37L, 44L, 64L, -1L, 73L})
        EXPECT_EQ(messages.PropertyName(p), "property name not found") << p;
    EXPECT_EQ(messages.ElementName(29), "element name not found");
    EXPECT_EQ(messages.ElementName(-2), "element name not found");
    // Code 0 takes its text from message 51151. The texts for 4 and 20 are not in the built file,
    // so they come from the program, as does the general one that 1 and 36 get.
    EXPECT_EQ(messages.ExitCodeText(0), "Normal end");
    EXPECT_EQ(messages.ExitCodeText(1), "Generic Error (startup return message)");
    EXPECT_EQ(messages.ExitCodeText(36), "Generic Error (startup return message)");
    EXPECT_EQ(messages.ExitCodeText(4), "Terminated by operator, ABORTING");
    EXPECT_EQ(messages.ExitCodeText(20), "Ostrel aborted.  Message error");
}

TEST_F(MessageFileTest, ErrorTextsAndFileStatusesFillTheirSystemNouns) {
    Open();
    // The class decides what a code means. Block device code 3 is read from message 54380; the
    // other texts are not in the built file and so are fixed in the program. A file system code
    // without a text, such as 99, gets a general one, and class 6 gives an empty text.
    struct Case {
        int code;
        int errorClass;
        const char* text;
    } cases[] = {
        {2, ERROR_CLASS_FILE_SYSTEM, "FILE NOT FOUND"},
        {-1, ERROR_CLASS_FILE_SYSTEM, "END OF FILE"},
        {99, ERROR_CLASS_FILE_SYSTEM, "UNKNOWN DOS ERROR"},
        {5, ERROR_CLASS_SERVER, "Unable to connect to Vastorn."},
        {22, ERROR_CLASS_PROGRAM, "Mode argument is invalid"},
        {3, ERROR_CLASS_BLOCK_DEVICE, "Block device busy"},
        {104, ERROR_CLASS_BLOCK_DEVICE, "Wrong first status check"},
        {-3, ERROR_CLASS_TELEPHONY, "Request queue is full"},
        {0, 6, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CMessageFile().ErrorText(c.code, c.errorClass), c.text) << c.code;
        // The text and code must also land in the global cells, replacing those of the case
        // before.
        EXPECT_EQ(std::string(error_text_cell->buffer, error_text_cell->length), c.text);
        EXPECT_EQ(value_to_long(error_code_cell), c.code);
    }
    // The text for status 1 is not in the built file, while 22 and -1 share message 53149.
    EXPECT_EQ(CMessageFile().SetFileStatus(1), "record not found");
    EXPECT_EQ(CMessageFile().SetFileStatus(22), "Unknown status");
    EXPECT_EQ(CMessageFile().SetFileStatus(-1), "Unknown status");
    // Cell 28 holds the number as it was passed, even one without a text, and cell 16 the text of
    // that last call.
    EXPECT_EQ(value_to_long(&g_standard_noun_table.cells[28]), -1);
    EXPECT_EQ(std::string(g_standard_noun_table.cells[16].buffer, g_standard_noun_table.cells[16].length),
              "Unknown status");
    // The noun table is global, so it is reset lest the values set here reach later tests.
    standard_nouns_reset();
}

TEST_F(MessageFileTest, MessageTextBuiltinTakesALanguageForOneLookup) {
    Open();
    ValueCell* number = value_new();
    ValueCell* language = value_new();
    ValueCell* result = value_new();
    value_set_int(number, 100);
    value_set_int(language, 1);
    EXPECT_EQ(verb_get_message_text(number, language, result), 1);
    EXPECT_EQ(std::string(result->buffer, result->length), "Hundert");
    // The language counts for the one call only: the program's setting is 0 again afterwards.
    EXPECT_EQ(g_app_settings.language, 0);
    // With -1 the verb gives the plain text, and the result cell's earlier "Hundert" is replaced.
    value_set_int(language, -1);
    verb_get_message_text(number, language, result);
    EXPECT_EQ(std::string(result->buffer, result->length), "Plain hundred");
    value_delete(number);
    value_delete(language);
    value_delete(result);
}

TEST_F(MessageFileTest, LanguagesAndNumbersBeyondTheKeyRangeFallBackSafely) {
    // Whatever a verb passes, the key of a number in a language is formed without overflow; a key
    // that no record has falls back to the plain number.
    Open();
    // Language 1 finds message 100 at 1 * 100000 + 100 = 100100. Reckoned the same way, language
    // 30000 would need 3000000100, more than a 32-bit LONG holds. The last two rows have no record
    // under the plain number either, so they end as missing.
    struct Case {
        LONG number;
        LONG language;
        const char* text;
    } cases[] = {
        {100, 30000, "Plain hundred"},
        {100, 2147483647, "Plain hundred"},
        {2147483647, 1, "missing message"},
        {-2147483647 - 1, 1, "missing message"},
    };
    ValueCell* number = value_new();
    ValueCell* language = value_new();
    ValueCell* result = value_new();
    for (const Case& c : cases) {
        value_set_int(number, c.number);
        value_set_int(language, c.language);
        EXPECT_EQ(verb_get_message_text(number, language, result), 1);
        EXPECT_EQ(std::string(result->buffer, result->length), c.text) << c.number << " " << c.language;
        // The setting must be back at 0 after large languages too, or the next case would start
        // from a wrong one.
        EXPECT_EQ(g_app_settings.language, 0);
    }
    value_delete(number);
    value_delete(language);
    value_delete(result);
}

TEST_F(MessageFileTest, HelpersOfTheCoreReachTheServiceThroughTheSeam) {
    Open();
    // The wrapper takes titles and texts from the message file and shows its boxes through boxes_,
    // where they are counted below.
    MessageFileBoxes withFile(boxes_);
    services_.MessageBoxes(&withFile);
    EXPECT_EQ(message_load_text(605), "K\xe4se");
    message_show_error(51202);
    message_show_warning("Careful");
    // The plain boxes are put back before withFile ends with this test; otherwise the services
    // would keep a pointer to a destroyed object.
    services_.MessageBoxes(&boxes_);
    ASSERT_EQ(boxes_.boxes.size(), 2u);
    EXPECT_EQ(boxes_.boxes[0].title, "Error");
    EXPECT_EQ(boxes_.boxes[0].text, "Warning");
    EXPECT_EQ(boxes_.boxes[1].title, "Warning");
    EXPECT_EQ(boxes_.boxes[1].text, "Careful");
}

} // namespace
