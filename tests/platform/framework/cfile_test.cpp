/*
 * Exercises CFile, CStdioFile and CTime on real files in a temporary folder and on a clock with a
 * set time. Failures are checked in two forms: Open returns false and fills the caller's
 * CFileException, while the constructor, Seek and Remove throw a pointer that the catcher releases
 * with Delete. Written data is read back with read_file after the wrapper has closed, so the
 * checks see the bytes on disk.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/base/clock.h"
#include "platform/framework/cfile.h"
#include "platform/framework/ctime.h"
#include "tests/support/temp_dir.h"

TEST(CFile, OpenReportsTheCauseWithoutThrowing) {
    TempDir dir;
    dir.write("ro/locked.txt", "x");
    // Write permission is taken away so that the open for writing in the last block has something
    // to be refused by.
    chmod((dir / "ro/locked.txt").c_str(), 0444);
    struct Case {
        const char* name;
        std::string path;
        UINT flags;
        int cause;
    };
    // modeCreate makes a file but not the folders above it, so a missing folder gives the same
    // cause as a missing file.
    const Case cases[] = {
        {"missing file", dir / "none.txt", CFile::modeRead, CFileException::fileNotFound},
        {"missing folder", dir / "no/such/file.txt", CFile::modeCreate | CFile::modeWrite,
         CFileException::fileNotFound},
        {"a folder for a file", dir.path(), CFile::modeReadWrite, CFileException::accessDenied},
        {"empty name", "", CFile::modeRead, CFileException::fileNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFile f;
        CFileException e;
        EXPECT_FALSE(f.Open(c.path.c_str(), c.flags, &e));
        EXPECT_EQ(e.m_cause, c.cause);
        EXPECT_FALSE(f.IsOpen());
        char text[200];
        EXPECT_TRUE(e.GetErrorMessage(text, sizeof text));
        // The message has to name the path; an empty path has nothing to show, so "unnamed" is
        // expected in its place.
        EXPECT_NE(std::string(text).find(c.path.empty() ? "unnamed" : c.path), std::string::npos) << text;
    }
    // The superuser bypasses permission bits, so for that account the open would succeed and the
    // check is skipped.
    if (geteuid() != 0) {
        CFile f;
        CFileException e;
        EXPECT_FALSE(f.Open((dir / "ro/locked.txt").c_str(), CFile::modeWrite, &e));
        EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    }
}

TEST(CFile, ReadWriteSeekAndTheThrowingForms) {
    TempDir dir;
    std::string path = dir / "data.bin";
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
        f.Write("hello world", 11);
        EXPECT_EQ(f.GetLength(), 11u);
        EXPECT_EQ(f.Seek(6, CFile::begin), 6);
        // Of 11 bytes, 5 remain after offset 6; the zeroed buffer ends the string after them.
        char buf[16] = {};
        EXPECT_EQ(f.Read(buf, sizeof buf), 5u);
        EXPECT_STREQ(buf, "world");
        f.SeekToBegin();
        f.Write("J", 1);
        EXPECT_EQ(f.GetPosition(), 1u);
        // The file now holds "Jello world", and cutting it to 5 bytes leaves "Jello".
        f.SetLength(5);
        EXPECT_EQ(f.SeekToEnd(), 5u);
        EXPECT_EQ(f.GetFileName(), "data.bin");
    } // closed by the destructor
    EXPECT_EQ(read_file(path), "Jello");

    // modeNoTruncate keeps the contents.
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        // A newly opened file starts at offset 0, so without this seek the "!" would replace the
        // "J".
        f.SeekToEnd();
        f.Write("!", 1);
    }
    EXPECT_EQ(read_file(path), "Jello!");

    CFileStatus st;
    EXPECT_TRUE(CFile::GetStatus(path.c_str(), st));
    EXPECT_EQ(st.m_size, 6);
    EXPECT_FALSE(CFile::GetStatus((dir / "none").c_str(), st));

    // The constructor, a bad seek, and removing a missing file throw.
    try {
        CFile f((dir / "none").c_str(), CFile::modeRead);
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        e->Delete();
    }
    CFile f(path.c_str(), CFile::modeRead);
    try {
        f.Seek(-10, CFile::begin);
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
        e->Delete();
    }
    try {
        CFile::Remove((dir / "none").c_str());
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        e->Delete();
    }
    CFile::Rename(path.c_str(), (dir / "moved.bin").c_str());
    CFile::Remove((dir / "moved.bin").c_str());
    EXPECT_FALSE(CFile::GetStatus((dir / "moved.bin").c_str(), st));
}

TEST(CStdioFile, TextLinesDropCarriageReturnsAndWriteThemBack) {
    TempDir dir;
    std::string path = dir / "lines.txt";
    dir.write("lines.txt", "one\r\ntwo\nthree\r\n\r\nlast");
    CStdioFile f(path.c_str(), CFile::modeRead | CFile::typeText);
    std::vector<std::string> lines;
    CString line;
    while (f.ReadString(line))
        lines.push_back(static_cast<LPCSTR>(line));
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "", "last"}));
    f.SeekToBegin();
    // Room for four characters and the terminator: "one\n" just fits, while "three" is cut to
    // "thre" and its rest stays unread.
    char buf[5];
    EXPECT_STREQ(f.ReadString(buf, sizeof buf), "one\n");
    EXPECT_STREQ(f.ReadString(buf, sizeof buf), "two\n");
    EXPECT_STREQ(f.ReadString(buf, sizeof buf), "thre");
    // The position counts bytes in the file, dropped carriage return included: 5 for "one\r\n", 4
    // for "two\n" and 4 for "thre".
    EXPECT_EQ(f.GetPosition(), 13u);
    f.Close();

    // Without typeBinary the file is in text mode, so each "\n" goes out as "\r\n"; the binary
    // file below keeps it as it is.
    CStdioFile w((dir / "out.txt").c_str(), CFile::modeCreate | CFile::modeWrite);
    w.WriteString("a\nb\n");
    w.Close();
    EXPECT_EQ(read_file(dir / "out.txt"), "a\r\nb\r\n");
    CStdioFile b((dir / "bin.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    b.WriteString("a\nb\n");
    b.Close();
    EXPECT_EQ(read_file(dir / "bin.txt"), "a\nb\n");
}

TEST(CTime, CurrentTimeComesFromTheClockAndFormatsInTheCLocale) {
    // The calendar fields are read in local time, so the zone is fixed before a CTime is split or
    // built from them.
    setenv("TZ", "UTC", 1);
    tzset();
    VirtualClock clock(1060000000); // 2003-08-04 12:26:40 UTC, a Monday
    ScopedClock use(clock);
    CTime t = CTime::GetCurrentTime();
    EXPECT_EQ(t.GetTime(), 1060000000);
    EXPECT_EQ(t.GetYear(), 2003);
    EXPECT_EQ(t.GetMonth(), 8);
    EXPECT_EQ(t.GetDay(), 4);
    // Days count from Sunday as 1, which makes Monday 2.
    EXPECT_EQ(t.GetDayOfWeek(), 2);
    EXPECT_EQ(t.Format("%a, %b %d, %Y, %X"), "Mon, Aug 04, 2003, 12:26:40");
    EXPECT_EQ(t.Format("%d %B %Y"), "04 August 2003");
    EXPECT_EQ(t.Format(""), "");
    EXPECT_EQ(CTime(2003, 8, 4, 12, 26, 40).GetTime(), 1060000000);
    EXPECT_LT(CTime(2000, 1, 1, 0, 0, 0), t);
}
