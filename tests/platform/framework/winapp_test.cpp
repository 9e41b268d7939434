/*
 * Checks the services around the application object: stored settings and recent files, message
 * boxes, and the wrappers of drawing objects. Settings are written through CWinApp into a scratch
 * registry, then read back both through the application and as the text of the registry file.
 * Message boxes are answered by a responder that records them for the checks. The drawing test
 * reads pixels and object types to see what selecting, detaching and destroying a wrapper did.
 */
#include <gtest/gtest.h>

#include "platform/framework/framework.h"
#include "platform/framework/framework_state.h"
#include "tests/platform/framework/framework_harness.h"

TEST(CWinApp, ProfileValuesAndTheRecentFileListLiveUnderTheProgramsKey) {
    DialogDesktop desk;
    // Built before the application and so destroyed after it, which keeps the registry redirected
    // for the application's whole life.
    ScratchRegistry registry;
    CWinApp app("Profile test");
    // The names come from the path: its last part gives "k5", and the profile and help names add
    // their endings to it. The command line is kept as given, quotes included.
    app.SetCurrentHandles("/opt/ostrel/bin/k5", "EDIT \"My Forms\"");
    EXPECT_STREQ(app.m_pszExeName, "k5");
    EXPECT_STREQ(app.m_pszProfileName, "k5.INI");
    EXPECT_STREQ(app.m_pszHelpFilePath, "/opt/ostrel/bin/k5.HLP");
    EXPECT_STREQ(app.m_lpCmdLine, "EDIT \"My Forms\"");

    // Without a registry key nothing is stored and every value reads as its default.
    EXPECT_FALSE(app.WriteProfileInt("Settings", "Count", 3));
    EXPECT_EQ(app.GetProfileInt("Settings", "Count", 7), 7u);

    // From here the profile name is the application's name instead of the .INI file, and it forms
    // the part of the key just above the section.
    app.SetRegistryKey("Brennik");
    EXPECT_STREQ(app.m_pszProfileName, "Profile test");
    EXPECT_TRUE(app.WriteProfileInt("Settings", "Count", 3));
    EXPECT_TRUE(app.WriteProfileString("Settings", "Name", "value"));
    EXPECT_EQ(app.GetProfileInt("Settings", "Count", 7), 3u);
    EXPECT_EQ(app.GetProfileString("Settings", "Name", "x"), "value");
    EXPECT_EQ(app.GetProfileString("Settings", "Missing", "x"), "x");
    EXPECT_EQ(app.GetProfileInt("Settings", "Name", 9), 9u); // a text is no number
    EXPECT_NE(registry.user_file().find("[HKEY_CURRENT_USER\\Software\\Brennik\\Profile test\\Settings]"),
              std::string::npos)
        << registry.user_file();
    // A null value removes the entry, so the next read falls back to its default.
    EXPECT_TRUE(app.WriteProfileString("Settings", "Name", nullptr));
    EXPECT_EQ(app.GetProfileString("Settings", "Name", "gone"), "gone");

    // The recent-file list: four entries, newest first, an entry named again moves up.
    app.LoadStdProfileSettings(4);
    ASSERT_TRUE(app.m_pRecentFileList);
    // After e.txt the list is e, d, c, b, as a.txt has dropped off the end. C.TXT matches c.txt
    // regardless of case, moves to the front and brings its new spelling.
    for (const char* f : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "C.TXT"})
        app.AddToRecentFileList(f);
    std::vector<std::string> got;
    for (int i = 0; i < 4; ++i)
        got.push_back(static_cast<LPCSTR>((*app.m_pRecentFileList)[i]));
    EXPECT_EQ(got, (std::vector<std::string>{"C.TXT", "e.txt", "d.txt", "b.txt"}));
    app.SaveStdProfileSettings();
    CWinApp* current = AfxGetApp();
    EXPECT_EQ(current, &app);
    // This list is given no application and reads through the current one. The section and the
    // "File%d" pattern must match those of the saved list; numbering starts at 1, so index 0 is
    // File1.
    CRecentFileList again(ID_FILE_MRU_FILE1, "Recent File List", "File%d", 4);
    again.ReadList();
    EXPECT_EQ(again[0], "C.TXT");
    EXPECT_EQ(again[3], "b.txt");
    EXPECT_NE(registry.user_file().find("\"File1\"=\"C.TXT\""), std::string::npos) << registry.user_file();
}

TEST(CWinApp, MessageBoxesOfTheFramework) {
    DialogDesktop desk;
    desk.resources("strings\n    7001 \"From the string table\"\nend\n");
    CWinApp app("Box test");
    std::vector<MessageBoxInfo> seen;
    // Stands in for the user: it copies each box into seen and answers OK, even to the retry box,
    // whose result is ignored.
    set_message_box_responder([&](const MessageBoxInfo& box) {
        seen.push_back(box);
        return IDOK;
    });
    EXPECT_EQ(AfxMessageBox("plain"), IDOK);
    EXPECT_EQ(AfxMessageBox(7001, MB_OK | MB_ICONSTOP), IDOK);
    AfxMessageBox("retry", MB_RETRYCANCEL);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].caption, "Box test"); // the application's name as the title
    EXPECT_EQ(seen[0].type & MB_ICONMASK,
              MB_ICONEXCLAMATION); // a box without an icon gets the exclamation mark
    EXPECT_EQ(seen[1].text, "From the string table");
    EXPECT_EQ(seen[1].type & MB_ICONMASK, MB_ICONSTOP);
    // The exclamation mark is the default for a plain OK box; a retry and cancel box gets no icon.
    EXPECT_EQ(seen[2].type & MB_ICONMASK, 0u);

    // A file exception reports its text the same way.
    CFileException e(CFileException::fileNotFound, 2, "C:\\DATA\\MISSING.VDF");
    e.ReportError();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3].text, "The file C:\\DATA\\MISSING.VDF does not exist.");
}

TEST(GdiWrappers, SelectionGivesThePreviousObjectAndOwnedObjectsAreDeleted) {
    DialogDesktop desk;
    CWinApp app("Gdi");
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "paint", WS_POPUP | WS_VISIBLE, 0, 0, 100, 60, nullptr, nullptr));
    CClientDC dc(&w);
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* old = dc.SelectObject(&red);
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(old->IsKindOf(RUNTIME_CLASS(CPen)));
    EXPECT_EQ(dc.SelectObject(old), &red); // the program's own pen comes back as itself
    dc.MoveTo(0, 5);
    CPen* stock = dc.SelectObject(&red);
    dc.LineTo(50, 5);
    // red is declared after dc and therefore destroyed before it, so it has to be out of the
    // context by then.
    dc.SelectObject(stock);
    EXPECT_EQ(dc.GetPixel(10, 5), RGB(255, 0, 0));
    dc.FillSolidRect(CRect(60, 0, 70, 10), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(65, 5), RGB(0, 0, 255));
    // The first colour draws the top and left edges, the second the bottom and right. The
    // rectangle's far edges are excluded, so its last pixel is (9, 29).
    dc.Draw3dRect(CRect(0, 20, 10, 30), RGB(255, 255, 255), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(0, 20), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(9, 29), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetTextExtent(CString("")).cx, 0);

    // An object deletes what it created; Detach lets go of it.
    HGDIOBJ handle;
    {
        CBrush brush(RGB(1, 2, 3));
        // The bare handle is kept so that it can be asked about after the brush has gone.
        handle = brush.m_hObject;
        EXPECT_EQ(CBrush::FromHandle(static_cast<HBRUSH>(handle)), &brush);
        EXPECT_NE(GetObjectType(handle), 0u);
    }
    EXPECT_EQ(GetObjectType(handle), 0u);
    CBrush kept(RGB(4, 5, 6));
    HGDIOBJ detached = kept.Detach();
    EXPECT_NE(GetObjectType(detached), 0u);
    // After Detach the wrapper no longer deletes the brush, so the test must.
    DeleteObject(detached);

    // A palette of two colours.
    struct {
        // LOGPALETTE has room for one entry only; the second must follow it directly in memory, as
        // CreatePalette reads the entries as one array.
        LOGPALETTE head;
        PALETTEENTRY more;
    } two{{0x300, 2, {{255, 0, 0, 0}}}, {0, 0, 255, 0}};
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(&two.head));
    EXPECT_EQ(palette.GetEntryCount(), 2);
    // Blue differs by 10 in green and 55 in blue, red by 255 in red alone, so index 1 is nearest.
    EXPECT_EQ(palette.GetNearestPaletteIndex(RGB(0, 10, 200)), 1u);
    CPalette* before = dc.SelectPalette(&palette, FALSE);
    dc.RealizePalette();
    // Putting the earlier palette back also frees this one from the context before its wrapper is
    // destroyed.
    EXPECT_EQ(dc.SelectPalette(before, FALSE), &palette);

    CFont font;
    // The size is in tenths of a point: 80 is 8 points, and 8 * 96 / 72 = 10.67 rounds to 11. The
    // minus sign marks a character height, not a cell height.
    ASSERT_TRUE(font.CreatePointFont(80, "MS Sans Serif"));
    LOGFONT lf{};
    font.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -11); // 8 points at 96 dots per inch
    w.DestroyWindow();
}
