#include <gtest/gtest.h>

#include <set>

#include "platform/base/handle_table.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/driver.h"

namespace {

struct Thing {
    int value;
    explicit Thing(int v) : value(v) {}
};
typedef struct HTHING__* HTHING;
typedef struct HOTHER__* HOTHER;

} // namespace

TEST(HandleTable, StaleAndForeignHandlesLookUpToNothing) {
    HandleTable<Thing, HTHING> things(HandleKind::Menu);
    HandleTable<Thing, HOTHER> others(HandleKind::Accelerators);
    HTHING a = things.add(std::make_unique<Thing>(1));
    HOTHER o = others.add(std::make_unique<Thing>(2));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(things.get(a)->value, 1);
    // The same slot in a table of another kind is not this table's handle.
    EXPECT_EQ(things.get(reinterpret_cast<HTHING>(o)), nullptr);
    EXPECT_EQ(things.get(nullptr), nullptr);
    EXPECT_EQ(things.get(reinterpret_cast<HTHING>(uintptr_t{5})), nullptr);

    std::unique_ptr<Thing> gone = things.take(a);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->value, 1);
    EXPECT_EQ(things.get(a), nullptr);
    EXPECT_EQ(things.take(a), nullptr);
    EXPECT_EQ(things.size(), 0u);
    // A new object in the freed slot does not answer to the old handle.
    HTHING b = things.add(std::make_unique<Thing>(3));
    EXPECT_NE(b, a);
    EXPECT_EQ(things.get(a), nullptr);
    EXPECT_EQ(things.get(b)->value, 3);
}

TEST(HandleTable, FreedSlotsAreReusedOldestFirstAndHandlesStayBelow2To31) {
    HandleTable<Thing, HTHING> things(HandleKind::Accelerators);
    std::vector<HTHING> hs;
    for (int i = 0; i < 4; ++i)
        hs.push_back(things.add(std::make_unique<Thing>(i)));
    things.take(hs[1]);
    things.take(hs[3]);
    // A handle freed and reused at once would come back after 2047 rounds; oldest-first reuse spreads the
    // rounds over every free slot.
    std::set<uintptr_t> seen;
    for (int round = 0; round < 3000; ++round) {
        HTHING h = things.add(std::make_unique<Thing>(round));
        ASSERT_TRUE(seen.insert(reinterpret_cast<uintptr_t>(h)).second) << round;
        EXPECT_LT(reinterpret_cast<uintptr_t>(h), uintptr_t{1} << 31);
        EXPECT_EQ(things.get(hs[1]), nullptr);
        EXPECT_EQ(things.get(hs[3]), nullptr);
        things.take(h);
    }
    EXPECT_EQ(things.handles(), (std::vector<HTHING>{hs[0], hs[2]}));
}

TEST(HandleTable, WindowsContextsAndDrawingObjectsRefuseStaleHandlesAndEachOthers) {
    TestDesktop desk;
    HWND w = CreateWindow("#32770", "w", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    HDC dc = GetDC(w);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    ASSERT_TRUE(IsWindow(w));
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(dc)), static_cast<DWORD>(OBJ_DC));
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    // A handle of one kind is no handle of another.
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(dc)));
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(brush)));
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(w)), 0u);
    EXPECT_EQ(GetTextColor(reinterpret_cast<HDC>(brush)), CLR_INVALID);

    ReleaseDC(w, dc);
    DeleteObject(brush);
    DestroyWindow(w);
    // New objects take the freed slots; the old handles stay dead.
    HWND w2 = CreateWindow("#32770", "w2", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    HDC dc2 = GetDC(w2);
    HBRUSH brush2 = CreateSolidBrush(RGB(4, 5, 6));
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(dc)), 0u);
    EXPECT_EQ(GetObjectType(brush), 0u);
    EXPECT_FALSE(SetWindowText(w, "x"));
    EXPECT_TRUE(IsWindow(w2));
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(dc2)), static_cast<DWORD>(OBJ_DC));
    EXPECT_EQ(GetObjectType(brush2), static_cast<DWORD>(OBJ_BRUSH));
    ReleaseDC(w2, dc2);
    DeleteObject(brush2);
    DestroyWindow(w2);
}
