// Text files through the framework's CStdioFile: a file of any bytes read line by line in text mode, as
// whole lines and in pieces of a small buffer, then the lines written back in text mode and read again.
// Every read takes a line or reports the end, the lines never hold more bytes than the file, and the lines
// written read back the same.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/framework/cfile.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::vector<std::string> read_lines(const std::string& path, size_t size) {
    std::vector<std::string> lines;
    CStdioFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::typeText)) fuzz_fail("a text file does not open");
    size_t taken = 0;
    CString line;
    while (file.ReadString(line)) {
        if (lines.size() > size) fuzz_fail("reading lines never reaches the end");
        const std::string text(static_cast<LPCSTR>(line), size_t(line.GetLength()));
        if (text.find('\n') != std::string::npos) fuzz_fail("a line read holds its line feed");
        taken += text.size() + 1;
        if (taken > size + 1) fuzz_fail("the lines hold more bytes than the file");
        lines.push_back(text);
    }
    file.Close();
    return lines;
}

// The same file in pieces of at most max - 1 bytes, each ending at a line feed or where the buffer is full.
void read_pieces(const std::string& path, size_t size, UINT max) {
    CStdioFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::typeText)) fuzz_fail("a text file does not open");
    std::vector<char> buffer(max + 1, '\x7f');
    size_t pieces = 0;
    while (file.ReadString(buffer.data(), max)) {
        if (++pieces > size + 1) fuzz_fail("reading pieces never reaches the end");
        if (std::memchr(buffer.data(), '\0', max) == nullptr) fuzz_fail("a piece is not terminated");
        if (buffer[max] != '\x7f') fuzz_fail("a piece overran its buffer");
    }
    file.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const UINT max = 1 + data[0] % 40;
    const std::string path = fuzz_write_file("text.txt", data + 1, size - 1);
    const std::vector<std::string> lines = read_lines(path, size - 1);
    read_pieces(path, size - 1, max);

    // Lines without a NUL or a carriage return at their end come back as they were written.
    const std::string copy = fuzz_path("copy.txt");
    std::vector<std::string> written;
    {
        CStdioFile file;
        if (!file.Open(copy.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText))
            fuzz_fail("a text file cannot be made");
        for (const std::string& line : lines) {
            if (line.find('\0') != std::string::npos || (!line.empty() && line.back() == '\r')) continue;
            file.WriteString((line + "\n").c_str());
            written.push_back(line);
        }
        file.Close();
    }
    if (read_lines(copy, size * 2 + 1) != written) fuzz_fail("lines written read back differently");
    return 0;
}
