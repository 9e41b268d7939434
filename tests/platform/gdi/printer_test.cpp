#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/base/file_replace.h"
#include "platform/base/global_memory.h"
#include "platform/base/process.h"
#include "platform/gdi/ole_picture.h"
#include "platform/gdi/printing.h"
#include "platform/registry/registry.h"
#include "platform/testing/driver.h"
#include "tests/platform/canvas.h"
#include "tests/support/file_held_elsewhere.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

namespace fs = std::filesystem;

namespace {

// No print server (its socket does not exist), a registry of our own that names the PDF folder.
class Printing : public ::testing::Test {
protected:
    TempDir dir;
    ScopedEnv no_server{"CUPS_SERVER", dir / "no-print-server.sock"};
    ScopedEnv registry{"OSTREL_REGISTRY_DIR", dir / "registry"};
    std::string folder = dir / "printed";

    void SetUp() override {
        HKEY key;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Brennik\\Ostrel\\Print", 0, nullptr, 0,
                                 KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueEx(key, "PDF Folder", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                                static_cast<DWORD>(folder.size() + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // The settings of the PDF printer with these changes.
    DEVMODE settings(short paper, short orientation = DMORIENT_PORTRAIT) {
        DEVMODE in{};
        in.dmSize = sizeof in;
        in.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
        in.dmPaperSize = paper;
        in.dmOrientation = orientation;
        DEVMODE out{};
        EXPECT_EQ(DocumentProperties(nullptr, nullptr, const_cast<LPSTR>("PDF file"), &out, &in,
                                     DM_IN_BUFFER | DM_OUT_BUFFER),
                  IDOK_PROPERTIES);
        return out;
    }

    // Prints a page with one letter to the PDF printer, into `output` or the PDF folder: EndDoc's result.
    static int PrintPage(const char* name, const char* output = nullptr) {
        HDC dc = CreateDC(nullptr, "PDF file", nullptr, nullptr);
        DOCINFO doc{sizeof(DOCINFO), name, output, nullptr, 0};
        EXPECT_GT(StartDoc(dc, &doc), 0);
        StartPage(dc);
        TextOut(dc, 100, 100, "x", 1);
        EndPage(dc);
        const int ended = EndDoc(dc);
        DeleteDC(dc);
        return ended;
    }

    std::vector<std::string> printed_files() const {
        std::vector<std::string> names;
        if (fs::exists(folder))
            for (const auto& e : fs::directory_iterator(folder))
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The output of a poppler tool run on a file.
    std::string run_tool(const char* tool, const std::string& pdf, std::vector<std::string> args) {
        std::string out = dir / "tool.out";
        std::vector<const char*> argv{tool};
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        argv.push_back(pdf.c_str());
        argv.push_back(out.c_str());
        argv.push_back(nullptr);
        pid_t pid = process_start(argv.data());
        EXPECT_GT(pid, 0) << tool;
        EXPECT_EQ(process_wait(pid), 0) << tool;
        return read_file(out);
    }
};

// A word's box in a page of `pdftotext -bbox` output, in points from the top-left.
bool word_box(const std::string& html, const std::string& word, double* x, double* y) {
    std::regex re("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>" + word + "</word>");
    std::smatch m;
    if (!std::regex_search(html, m, re)) return false;
    *x = std::stod(m[1]);
    *y = std::stod(m[2]);
    return true;
}

double points(int tenths_mm) {
    return tenths_mm * 72.0 / 254.0;
}

} // namespace

TEST_F(Printing, WithoutAPrintServerOnlyThePdfPrinterIsListed) {
    DWORD needed = 0, count = 99;
    EXPECT_FALSE(
        EnumPrinters(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, nullptr, 0, &needed, &count));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(count, 0u);
    ASSERT_GT(needed, sizeof(PRINTER_INFO_2));
    std::vector<BYTE> buf(needed);
    ASSERT_TRUE(EnumPrinters(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, buf.data(), needed,
                             &needed, &count));
    ASSERT_EQ(count, 1u);
    auto* p2 = reinterpret_cast<PRINTER_INFO_2*>(buf.data());
    EXPECT_STREQ(p2->pPrinterName, "PDF file");
    EXPECT_EQ(std::string(p2->pPortName), folder);
    EXPECT_TRUE(p2->Attributes & PRINTER_ATTRIBUTE_DEFAULT);
    ASSERT_NE(p2->pDevMode, nullptr);
    EXPECT_EQ(p2->pDevMode->dmSize, sizeof(DEVMODE));
    // The other record levels name it too.
    for (DWORD level : {1u, 4u, 5u}) {
        SCOPED_TRACE(level);
        EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, level, nullptr, 0, &needed, &count);
        std::vector<BYTE> b(needed);
        ASSERT_TRUE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, level, b.data(), needed, &needed, &count));
        LPSTR name = level == 1   ? reinterpret_cast<PRINTER_INFO_1*>(b.data())->pName
                     : level == 4 ? reinterpret_cast<PRINTER_INFO_4*>(b.data())->pPrinterName
                                  : reinterpret_cast<PRINTER_INFO_5*>(b.data())->pPrinterName;
        EXPECT_STREQ(name, "PDF file");
    }
    EXPECT_FALSE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 3, nullptr, 0, &needed, &count));
    char def[64];
    DWORD size = sizeof def;
    ASSERT_TRUE(GetDefaultPrinter(def, &size));
    EXPECT_STREQ(def, "PDF file");
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinter("pdf FILE", &h, nullptr));
    ASSERT_FALSE(GetPrinter(h, 4, nullptr, 0, &needed));
    std::vector<BYTE> one(needed);
    ASSERT_TRUE(GetPrinter(h, 4, one.data(), needed, &needed));
    EXPECT_STREQ(reinterpret_cast<PRINTER_INFO_4*>(one.data())->pPrinterName, "PDF file");
    EXPECT_EQ(DocumentProperties(nullptr, h, nullptr, nullptr, nullptr, 0),
              static_cast<LONG>(sizeof(DEVMODE)));
    EXPECT_TRUE(ClosePrinter(h));
    EXPECT_FALSE(ClosePrinter(h));
    EXPECT_FALSE(OpenPrinter("No such printer", &h, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    EXPECT_EQ(CreateDC(nullptr, "No such printer", nullptr, nullptr), nullptr);
    // Settings: a paper code gives its size in tenths of a millimetre.
    DEVMODE legal = settings(DMPAPER_LEGAL, DMORIENT_LANDSCAPE);
    EXPECT_EQ(legal.dmPaperSize, DMPAPER_LEGAL);
    EXPECT_EQ(legal.dmPaperWidth, 2159);
    EXPECT_EQ(legal.dmPaperLength, 3556);
    EXPECT_EQ(legal.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(legal.dmCopies, 1);
}

TEST_F(Printing, APagePrintedToThePdfPrinterHoldsItsTextWhereItWasPutInTenthsOfAMillimetre) {
    DEVMODE a4 = settings(DMPAPER_A4);
    HDC dc = CreateDC(nullptr, "PDF file", nullptr, &a4);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 210);
    EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), 297);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 4961);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 0);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_TRUE(GetDeviceCaps(dc, RASTERCAPS) & RC_STRETCHDIB);
    EXPECT_FALSE(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE);
    DOCINFO doc{sizeof(DOCINFO), "Print test text", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    SetMapMode(dc, MM_LOMETRIC);
    // A 10-point face, as the print engine sizes it: 4.3 tenths of a millimetre a point.
    HFONT font = CreateFont(-43, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    EXPECT_TRUE(TextOut(dc, 200, -300, "Hello printed world", 19));
    RECT block{1000, -600, 1800, -1200};
    DrawText(dc, "Wrapped words in a block", -1, &block, DT_WORDBREAK | DT_NOPREFIX);
    Rectangle(dc, 100, -100, 2000, -2000);
    SelectObject(dc, old);
    DeleteObject(font);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    ASSERT_EQ(printed_files(), std::vector<std::string>{"Print test text.pdf"});
    std::string pdf = folder + "/Print test text.pdf";
    std::string html = run_tool("pdftotext", pdf, {"-bbox"});
    // An A4 page, titled with the document's name.
    EXPECT_NE(html.find("<page width=\"595.27"), std::string::npos) << html.substr(0, 600);
    EXPECT_NE(html.find("height=\"841.88"), std::string::npos);
    EXPECT_NE(html.find("<title>Print test text</title>"), std::string::npos);
    double x = 0, y = 0;
    ASSERT_TRUE(word_box(html, "Hello", &x, &y)) << html;
    EXPECT_NEAR(x, points(200), 2.0);
    EXPECT_NEAR(y, points(300), 3.0);
    ASSERT_TRUE(word_box(html, "world", &x, &y));
    EXPECT_NEAR(y, points(300), 3.0);
    ASSERT_TRUE(word_box(html, "Wrapped", &x, &y));
    EXPECT_NEAR(x, points(1000), 2.0);
    EXPECT_NEAR(y, points(600), 3.0);
}

TEST_F(Printing, LandscapePagesBitmapsPicturesAndThePreview) {
    DEVMODE letter = settings(DMPAPER_LETTER, DMORIENT_LANDSCAPE);
    HDC dc = CreateDC(nullptr, "PDF file", nullptr, &letter);
    ASSERT_NE(dc, nullptr);
    EXPECT_GT(GetDeviceCaps(dc, PHYSICALWIDTH), GetDeviceCaps(dc, PHYSICALHEIGHT));
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 279);
    DOCINFO doc{sizeof(DOCINFO), "Two pages", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc, &doc), 0);
    // Drawing before a page starts goes nowhere.
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    for (int page = 0; page < 2; ++page) {
        ASSERT_GT(StartPage(dc), 0);
        SetMapMode(dc, MM_LOMETRIC);
        // A bitmap red over blue, stretched upright into 50 x 50 mm at (20 mm, 20 mm) as the print engine
        // does: the destination's height runs downward, against the mapping.
        Canvas bm(4, 4);
        RECT top{0, 0, 4, 2}, bottom{0, 2, 4, 4};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(bm.dc, &top, red);
        FillRect(bm.dc, &bottom, blue);
        SetStretchBltMode(dc, COLORONCOLOR);
        EXPECT_TRUE(StretchBlt(dc, 200, -200, 500, -500, bm.dc, 0, 0, 4, 4, SRCCOPY));
        // Combining with the paper is not offered.
        EXPECT_FALSE(BitBlt(dc, 0, 0, 10, -10, bm.dc, 0, 0, SRCINVERT));
        // A picture in the right half.
        std::string bytes = read_file(test_source_dir() + "/tests/platform/fixtures/pictures/picture.png");
        HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(mem), bytes.data(), bytes.size());
        GlobalUnlock(mem);
        IStream* stream = nullptr;
        CreateStreamOnHGlobal(mem, TRUE, &stream);
        void* pic = nullptr;
        ASSERT_EQ(OleLoadPicture(stream, 0, FALSE, IID_IPicture, &pic), S_OK);
        stream->Release();
        IPicture* picture = static_cast<IPicture*>(pic);
        OLE_XSIZE_HIMETRIC hw;
        OLE_YSIZE_HIMETRIC hh;
        picture->get_Width(&hw);
        picture->get_Height(&hh);
        EXPECT_EQ(picture->Render(dc, 1500, -200, 1000, -500, 0, hh, hw, -hh, nullptr), S_OK);
        picture->Release();
        DeleteObject(red);
        DeleteObject(blue);
        ASSERT_GT(EndPage(dc), 0);
    }
    // The preview of the last page: 279 pixels for 279 mm, so a pixel a millimetre.
    HBITMAP preview = printer_page_bitmap(dc, 279);
    ASSERT_NE(preview, nullptr);
    BITMAP info;
    GetObject(preview, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 279);
    EXPECT_EQ(info.bmHeight, 216);
    HDC pv = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(pv, preview);
    EXPECT_EQ(GetPixel(pv, 45, 30), RGB(255, 0, 0)); // the bitmap's upper half
    EXPECT_EQ(GetPixel(pv, 45, 60), RGB(0, 0, 255)); // its lower half
    EXPECT_EQ(GetPixel(pv, 10, 10), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(pv, 175, 60), RGB(255, 0, 0));     // the picture's left half
    EXPECT_EQ(GetPixel(pv, 225, 60), RGB(0, 0, 255));     // its right half
    EXPECT_EQ(GetPixel(pv, 152, 22), RGB(255, 255, 255)); // its transparent corner
    SelectObject(pv, old);
    DeleteDC(pv);
    DeleteObject(preview);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    // Two pages of letter paper turned sideways: 792 by 612 points.
    std::string html = run_tool("pdftotext", folder + "/Two pages.pdf", {"-bbox"});
    size_t pages = 0;
    for (size_t at = html.find("<page width=\"792"); at != std::string::npos;
         at = html.find("<page width=\"792", at + 1))
        ++pages;
    EXPECT_EQ(pages, 2u) << html.substr(0, 600);
    EXPECT_NE(html.find("height=\"612"), std::string::npos);
}

namespace {

int g_delivered = 0;
bool g_go_on = true;
int g_asked = 0;

LRESULT counting_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER) ++g_delivered;
    return DefWindowProc(h, m, w, l);
}

// The print engine's kind of abort procedure: it delivers every waiting message.
BOOL pumping_abort_proc(HDC, int) {
    ++g_asked;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return g_go_on;
}

} // namespace

TEST_F(Printing, TheAbortProcedurePumpsMessagesAndCanStopTheDocument) {
    TestDesktop desk;
    WNDCLASS wc{};
    wc.lpfnWndProc = counting_proc;
    wc.lpszClassName = "PrintCounter";
    RegisterClass(&wc);
    HWND w = CreateWindow("PrintCounter", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HDC dc = CreateDC(nullptr, "PDF file", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(SetAbortProc(dc, pumping_abort_proc), 1);
    g_delivered = g_asked = 0;
    g_go_on = true;
    DOCINFO doc{sizeof(DOCINFO), "Stopped", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    PostMessage(w, WM_USER, 0, 0);
    EXPECT_GT(EndPage(dc), 0);
    EXPECT_EQ(g_delivered, 1);
    // Asked to stop at the end of the next page: the document is abandoned and nothing is written.
    g_go_on = false;
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(EndPage(dc), SP_APPABORT);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    EXPECT_TRUE(printed_files().empty());
    // Abandoned by the program itself: nothing either, and the page calls fail until a new document starts.
    g_go_on = true;
    ASSERT_GT(StartDoc(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    EXPECT_EQ(AbortDoc(dc), SP_ERROR);
    EXPECT_TRUE(printed_files().empty());
    // A context deleted in the middle of a document leaves nothing behind.
    ASSERT_GT(StartDoc(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    DeleteDC(dc);
    EXPECT_TRUE(printed_files().empty());
    DestroyWindow(w);
}

TEST_F(Printing, DocumentsNeverOverwriteEachOther) {
    auto print = [](const char* name, const char* output = nullptr) {
        EXPECT_GT(PrintPage(name, output), 0);
    };
    print("Report");
    print("Report");
    print("a/b: c");
    print("");
    std::vector<std::string> want{"Document.pdf", "Report (2).pdf", "Report.pdf", "a_b_ c.pdf"};
    EXPECT_EQ(printed_files(), want);
    // A document given a file of its own goes there.
    std::string own = dir / "own.pdf";
    print("Elsewhere", own.c_str());
    EXPECT_TRUE(fs::exists(own));
    EXPECT_EQ(printed_files(), want);
}

// A document is made whole beside where it ends: a print killed half way leaves nothing the next print does
// not remove, and a file of the program's own that another program has open is left as it was.
TEST_F(Printing, ADocumentReplacesNoFileInUseAndLeavesNothingWhenKilled) {
    const std::string own = dir / "own.pdf";
    for (const char* output : {static_cast<const char*>(nullptr), own.c_str()}) {
        SCOPED_TRACE(output ? "to its own file" : "to the PDF folder");
        const pid_t killed = fork();
        if (killed == 0) {
            HDC dc = CreateDC(nullptr, "PDF file", nullptr, nullptr);
            DOCINFO doc{sizeof(DOCINFO), "Killed", output, nullptr, 0};
            if (StartDoc(dc, &doc) > 0 && StartPage(dc) > 0) EndPage(dc);
            raise(SIGKILL);
        }
        ASSERT_EQ(waitpid(killed, nullptr, 0), killed);
        EXPECT_GT(PrintPage("After", output), 0);
    }
    EXPECT_EQ(printed_files(), std::vector<std::string>{"After.pdf"});
    EXPECT_TRUE(fs::exists(own));
    EXPECT_FALSE(fs::exists(own + FILE_SCRATCH_SUFFIX));

    dir.write("own.pdf", "kept");
    FileHeldElsewhere other([&] {
        return file_open_shared(
                   own, [&] { return ::open(own.c_str(), O_RDWR | O_CLOEXEC); },
                   [](int fd) { ::close(fd); }) >= 0;
    });
    ASSERT_TRUE(other.Holding());
    EXPECT_EQ(PrintPage("Elsewhere", own.c_str()), SP_ERROR);
    EXPECT_EQ(read_file(own), "kept");
    EXPECT_FALSE(fs::exists(own + FILE_SCRATCH_SUFFIX));
}
