// The PDF printer of the real k5 under test: a registry in the working folder naming the folder the PDF
// files go to, and the text of a printed document as the poppler tool reads it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/base/process.h"
#include "tests/support/temp_dir.h"

// Names "printed" in the working folder as the PDF folder (the registry's "registry/user.reg") and
// returns it. The caller also points CUPS_SERVER at a socket that does not exist, so that no print
// server is reached.
inline std::string use_pdf_printer(const TempDir& work) {
    const std::string printed = work / "printed";
    work.mkdir("registry");
    std::string folder;
    for (char c : printed)
        folder += c == '\\' ? std::string("\\\\") : std::string(1, c);
    work.write("registry/user.reg",
               "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Brennik\\Ostrel\\Print]\r\n"
               "\"PDF Folder\"=\"" +
                   folder + "\"\r\n");
    return printed;
}

// The text of the poppler tool's reading of a PDF file.
inline std::string pdf_text(const TempDir& work, const std::string& pdf) {
    const std::string out = work / "pdf.txt";
    const char* argv[] = {"pdftotext", "-layout", pdf.c_str(), out.c_str(), nullptr};
    const pid_t pid = process_start(argv);
    EXPECT_GT(pid, 0);
    EXPECT_EQ(process_wait(pid), 0);
    return read_file(out);
}

inline std::string menu_line(unsigned id) {
    return "menu id=" + std::to_string(id) + "\n";
}
