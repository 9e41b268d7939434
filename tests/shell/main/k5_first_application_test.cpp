// The README's "Your first application", step by step through the real k5's menu commands on a new working
// folder: a record file made by Utilities > Create Record File, the verb GREET typed in the item editor from
// the START window, the form HELLO with the pushbutton GREETING made in the form editor, its click event verb
// calling GREET, the form run from Program > Run, and then run by itself as "OSTRUN", ending with exit
// code 30.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/dialogs/create_file_dlg.h"
#include "files/dialogs/file_definition_dlg.h"
#include "shell/app/ide_commands.h"
#include "tests/shell/main/k5_process.h"
#include "tools/formedit/add_item_dlg.h"
#include "tools/formedit/form_editor_dlg.h"

namespace {

std::string id(int n) {
    return " id=" + std::to_string(n);
}
std::string menu(UINT command) {
    return "menu id=" + std::to_string(command) + "\n";
}
// A word typed into the item editor once it asks, ended by Enter.
std::string word(const std::string& text) {
    return "wait-input\ntype \"" + text + "\"\nkey Enter\n";
}

// Clicking the form's button shows GREET's box; OK closes it, and Alt+F4 the form.
const std::string kPressGreet = "expect-window" + id(4096) +
                                " text=\"Greet\"\n"
                                "click" +
                                id(4096) +
                                "\n"
                                "expect-window text=\"Hello from GREET\"\n"
                                "answer OK\n"
                                "key Alt+F4\n";

TEST(K5FirstApplication, TheReadmesStepsMakeAndRunIt) {
    TempDir work;
    prepare_program(work);
    work.write("ostrel.des", "");
    const std::string next = "click text=\"Next >\" class=Button\n";
    const std::string firstRow = " at=4,3";
    const std::string script =
        "advance 4000\n"
        // 1. Utilities > Create Record File: the program generator makes CONTACTS with one index field and
        // two other fields.
        + menu(ID_CREATE_FILE) + "expect-window" + id(IDC_CREATE_GENERATOR) + "\nclick id=1\nexpect-window" +
        id(IDC_DEFINITION_LONG_NAME) + "\ntype \"CONTACTS\"\n" + next + next + next + "click" +
        id(IDC_DEFINITION_INDEX_COUNT) + "\ntype \"1\"\nclick" + id(IDC_DEFINITION_REGULAR_COUNT) +
        "\ntype \"2\"\n" + next + next + "expect-text" + id(IDC_DEFINITION_PROMPT) +
        " \"The file has been created.\"\nkey Escape\nexpect-gone" + id(IDC_DEFINITION_LONG_NAME) +
        "\nkey Escape\nexpect-gone" + id(IDC_CREATE_GENERATOR) +
        "\n"
        // 2. Program > Go to START, "NEW VERB", GREET: the statement MESSAGE BOX "Greeting" "Hello from
        // GREET" 0 ANSWER, the new noun ANSWER made on the question, and F3 saves.
        + menu(ID_GO_TO_START) +
        "expect-window text=\"START\"\ntype \"NEW VERB\"\nkey Enter\ntype \"GREET\"\nkey Enter\n" +
        word("MESSAGE BOX") + word("\\\"Greeting") + word("\\\"Hello from GREET") + word("0") +
        word("ANSWER") +
        "expect-window text=\"ANSWER\\nThis word is unknown. Do you want to create it?\"\nanswer Yes\n"
        "wait-input\nkey F3\nexpect-window text=\"START\"\nclick id=2 in=\"START\"\nexpect-gone "
        "text=\"START\"\n"
        // 3. Program > Form Editor: Add the form HELLO, then the element GREETING of kind Pushbutton, its
        // Text "Greet", and Save.
        + menu(ID_EDIT_FORM) + "expect-window" + id(IDC_FORMED_FORMS) + "\nclick" + id(IDC_FORMED_ADD) +
        "\nexpect-window" + id(IDC_ADD_KINDS) + "\nclick" + id(IDC_ADD_FORM) + "\nclick" + id(IDC_ADD_NAME) +
        "\ntype \"HELLO\"\nclick id=1\nexpect-gone" + id(IDC_ADD_KINDS) + "\nclick" + id(IDC_FORMED_ADD) +
        "\nexpect-window" + id(IDC_ADD_KINDS) + "\nclick" + id(IDC_ADD_ELEMENT) + "\nclick" +
        id(IDC_ADD_KINDS) +
        " at=4,149\n"
        "click" +
        id(IDC_ADD_NAME) + "\ntype \"GREETING\"\nclick id=1\nexpect-gone" + id(IDC_ADD_KINDS) + "\nclick" +
        id(IDC_FORMED_ELEMENTS) + firstRow + "\nexpect-text" + id(IDC_FORMED_KIND_TEXT) +
        " \"Pushbutton\"\nclick" + id(IDC_FORMED_PROPERTIES) + " at=4,97\ntype \"Greet\"\nclick" +
        id(IDC_FORMED_SAVE) +
        "\n"
        // 4. The event "Button clicked" double-clicked: its event verb calls GREET; F3 saves it, Save the
        // form, Close.
        "click" +
        id(IDC_FORMED_EVENTS) + firstRow + "\ndouble-click" + id(IDC_FORMED_EVENTS) + firstRow + "\n" +
        word("GREET") + "wait-input\nkey F3\nexpect-window" + id(IDC_FORMED_EVENTS) + "\nclick" +
        id(IDC_FORMED_SAVE) + "\nclick id=2 in=\"Form Editor\"\nexpect-gone" + id(IDC_FORMED_EVENTS) +
        "\n"
        // 5. Program > Run: Forms, HELLO, Run; the button greets.
        + menu(ID_RUN) + "expect-window id=119\nclick id=116\nclick id=119\ntype \"HELLO\"\nclick id=120\n" +
        kPressGreet + "expect-gone" + id(4096) + "\nquit 0\n";
    std::string errors;
    ASSERT_EQ(run_k5(work, script, &errors), 0) << errors;
    EXPECT_TRUE(std::filesystem::exists(work / "contacts.VDF"));
    EXPECT_TRUE(std::filesystem::exists(work / "contacts.DES"));

    // 6. "OSTRUN = HELLO" in ostrel.des: k5 runs the form by itself and ends with it.
    work.write("ostrel.des", read_file(work / "ostrel.des") + "OSTRUN = HELLO\r\n");
    // Exit code 30 is the normal end of a run: status 0.
    EXPECT_EQ(run_k5(work, kPressGreet + "expect-exit 30\n", &errors), 0) << errors;
}

} // namespace
