// What the print engine's tests stand on: no print server (its socket does not exist), so the PDF printer is
// the only and default printer; a registry of the test's own naming the folder the PDF files go to; the
// cancel box's resources; the message file; and the engine started afresh. Printed documents are read back
// with the poppler tools.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/message_box.h"
#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "platform/base/process.h"
#include "platform/registry/registry.h"
#include "runtime/print/printer.h"
#include "tests/support/print_harness.h"
#include "tests/support/scoped_runtime_services.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

// The boxes shown, by their texts.
class PrintBoxLog : public MessageBoxService {
public:
    int Show(const std::string&, const std::string& text, UINT style) override {
        texts.push_back(text);
        return box_default_result(style);
    }
    void Beep(int, UINT) override {}
    std::vector<std::string> texts;
};

class PrintDesk {
public:
    explicit PrintDesk(bool ownBoxes = true) : ownBoxes_(ownBoxes) {
        set_pdf_folder(folder);
        desk.ProgramResources("print_cancel.rct");
        if (ownBoxes_) services_.MessageBoxes(&boxes);
        g_app_settings.messageDir = test_data_dir();
        g_app_settings.programDir = test_data_dir();
        if (!CMessageFile::IsOpen()) CMessageFile().Open();
        print_engine_reset();
    }
    ~PrintDesk() { print_engine_reset(); }
    PrintDesk(const PrintDesk&) = delete;
    PrintDesk& operator=(const PrintDesk&) = delete;

    std::string pdf(const std::string& document) const { return folder + "/" + document + ".pdf"; }
    bool printed(const std::string& document) const { return std::filesystem::exists(pdf(document)); }

    // The output of a poppler tool run on a printed document (its output file last, or stdout with "-").
    std::string tool(const char* name, const std::string& document, std::vector<std::string> args) const {
        const std::string out = dir / "tool.out";
        std::filesystem::remove(out);
        std::vector<const char*> argv{name};
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        const std::string path = pdf(document);
        argv.push_back(path.c_str());
        argv.push_back(out.c_str());
        argv.push_back(nullptr);
        const pid_t pid = process_start(argv.data());
        EXPECT_GT(pid, 0) << name;
        EXPECT_EQ(process_wait(pid), 0) << name;
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The pages of a document as text, laid out as printed.
    std::vector<std::string> pages(const std::string& document) const {
        const std::string text = tool("pdftotext", document, {"-layout"});
        std::vector<std::string> out;
        std::stringstream in(text);
        for (std::string page; std::getline(in, page, '\f');)
            out.push_back(page);
        return out;
    }
    // The box of a word on page `page` (1 on), in points from the page's top-left corner.
    struct Box {
        double xMin = -1, yMin = -1, xMax = -1, yMax = -1;
    };
    Box word(const std::string& document, int page, const std::string& w) const {
        const std::string html =
            tool("pdftotext", document, {"-bbox", "-f", std::to_string(page), "-l", std::to_string(page)});
        const std::regex re(
            "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">" + w +
            "</word>");
        std::smatch m;
        Box b;
        if (std::regex_search(html, m, re))
            b = {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
        return b;
    }
    // How many boxes showed the text of a message.
    int shown(LONG message) {
        const std::string text = CMessageFile().LoadText(message);
        int n = 0;
        for (const std::string& t : boxes.texts)
            n += t == text;
        return n;
    }

    TempDir dir;
    ScopedEnv no_server{"CUPS_SERVER", dir / "no-print-server.sock"};
    ScopedEnv registry{"OSTREL_REGISTRY_DIR", dir / "registry"};
    ScopedEnv locale{"LC_ALL", "C"};
    std::string folder = dir / "printed";
    DialogDesktop desk;
    PrintBoxLog boxes;

private:
    bool ownBoxes_;
    ScopedSettings settings_;
    ScopedServices services_;
};

// Tenths of a millimetre in points.
inline double points(int tenths) {
    return tenths * 72.0 / 254.0;
}
