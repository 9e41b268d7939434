// What the tests of the file dialogs stand on: the shell's test desktop with a fresh vocab in the test's
// folder opened as the program's vocab, class folders of their own, a tool host whose working directory is
// the test's folder, and dialog sessions run as steps of their modal loop.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/config/runtime_config.h"
#include "core/vocab/vocab.h"
#include "forms/creator/item_creator.h"
#include "tests/shell/app/shell_fixture.h"
#include "tools/host/tool_host.h"

// The stand-in tool host with the test's folder as the working directory.
class FolderToolHost : public ToolHost {
public:
    std::string WorkingDirectory() const override { return folder; }
    std::string folder;
};

// The shown boxes, answered with the next scripted answer (else their default button).
struct AnsweredShownBoxes : ShownBoxes {
    int Show(const std::string& title, const std::string& text, UINT style) override {
        const int shown = ShownBoxes::Show(title, text, style);
        if (answers.empty()) return shown;
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    std::vector<int> answers;
};

class FileDialogTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        services_.MessageBoxes(&answered_);
        ShownBoxes::current = &answered_;
        dir_.mkdir("int");
        dir_.mkdir("ext");
        g_runtime_config.internal_file_path = dir_ / "int/";
        g_runtime_config.external_file_path = dir_ / "ext/";
        host_.folder = dir_.path() + "/";
        services_.ToolHost(&host_);
        ASSERT_EQ(vocab_create_empty(dir_ / "olvocab.vdf"), 1);
        CVocab vocab;
        ASSERT_TRUE(vocab.Open(dir_ / "olvocab.vdf", 0));
        set_vocab_handle(vocab.m_handle);
    }
    void TearDown() override {
        if (vocab_handle()) CloseVocab(vocab_handle());
        set_vocab_handle(nullptr);
        ShellTest::TearDown();
    }

    // Runs the dialog with the steps, each one pass of its modal loop; every step must have run.
    template <class Dialog>
    void Session(Dialog& dialog, const std::vector<std::function<void(Dialog&)>>& steps) {
        for (const auto& step : steps)
            desk_.script([&dialog, step] { step(dialog); });
        dialog.DoModal();
        EXPECT_FALSE(desk_.steps_left());
    }

    // Whether the vocab holds an item of that name (OEM), and its kind word.
    DWORD ItemKind(const std::string& name) {
        CVocab vocab;
        return vocab.SearchItem(vocab_handle(), name) ? vocab.m_words[4] : 0;
    }
    // The names in a folder below the test's, sorted.
    std::vector<std::string> Listing(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string Text(LONG number) { return CMessageFile().LoadText(number); }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& b : answered_.boxes)
            texts.push_back(b.text);
        return texts;
    }

    AnsweredShownBoxes answered_;
    FolderToolHost host_;
};

// Steps of a session that every dialog uses.
namespace session {

// Types into a field (replacing its text) and leaves it with Tab.
inline std::function<void(CDialog&)> type(int id, const std::string& text) {
    return [id, text](CDialog& d) {
        d.GotoDlgCtrl(d.GetDlgItem(id));
        d.GetDlgItem(id)->SendMessage(EM_SETSEL, 0, -1);
        DialogDesktop::queue_text(text);
        DialogDesktop::queue_key(VK_TAB);
    };
}
inline std::function<void(CDialog&)> click(int id) {
    return [id](CDialog& d) { DialogDesktop::queue_click(d.GetDlgItem(id)->m_hWnd); };
}
inline std::function<void(CDialog&)> press(UINT vk) {
    return [vk](CDialog&) { DialogDesktop::queue_key(vk); };
}
inline std::string text(CDialog& d, int id) {
    CString t;
    d.GetDlgItemText(id, t);
    return static_cast<LPCSTR>(t);
}
inline bool shown(CDialog& d, int id) {
    return d.GetDlgItem(id)->IsWindowVisible() != FALSE;
}
inline bool enabled(CDialog& d, int id) {
    return d.GetDlgItem(id)->IsWindowEnabled() != FALSE;
}

} // namespace session
