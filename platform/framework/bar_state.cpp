// The frame's bar state in the profile: one section per control bar, "<profile>-Bar<n>", and a summary,
// "<profile>-Summary", with the number of bars ("Bars") and the screen's size when it was saved ("ScreenCX",
// "ScreenCY"). A bar's section holds its id ("BarID"), whether it is shown ("Visible"), horizontal ("Horz")
// and floating ("Floating"), its place ("XPos", "YPos": the small frame's top-left corner on the screen while
// it floats, its place in its dock bar while docked) and, for a dock bar, its rows: "Bars" entries "Bar#<i>",
// each a bar's id or 0 at the end of a row. A floating bar also keeps the dock bar it came from
// ("MRUDockID"). A value that equals what a missing one reads as (shown, horizontal, docked, 0) is left out.
//
// Loading puts back what it can: bars that no longer exist, ids named twice and bars that do not allow
// docking are passed over; a floating bar is kept on the screen; counts are capped, so a damaged profile
// cannot make the frame loop or misplace its bars.
#include <algorithm>
#include <map>

#include "platform/framework/control_bar.h"
#include "platform/framework/frame.h"
#include "platform/framework/winapp.h"

namespace {

// At most this many bars, and entries in a dock bar, are read.
constexpr int kMaxBars = 256;

CString bar_section(LPCSTR profile, int n) {
    CString section;
    section.Format("%s-Bar%d", profile, n);
    return section;
}

CString summary_section(LPCSTR profile) {
    CString section;
    section.Format("%s-Summary", profile);
    return section;
}

int profile_int(CWinApp* app, LPCSTR section, LPCSTR entry, int def) {
    return static_cast<int>(app->GetProfileInt(section, entry, def));
}

// Puts a value in the profile, written only where the profile holds another: each write rewrites the
// registry's file, and most of a frame's bars are where they were last time. A value equal to what loading
// takes for a missing one is not kept at all.
void put_int(CWinApp* app, LPCSTR section, LPCSTR entry, int value, int missing) {
    const int now = profile_int(app, section, entry, value ^ 1);
    if (value != missing) {
        if (now != value) app->WriteProfileInt(section, entry, value);
        return;
    }
    const bool present = now != (value ^ 1) || profile_int(app, section, entry, value) != value;
    if (present) app->WriteProfileString(section, entry, nullptr);
}

// What one bar's section says.
struct BarInfo {
    CControlBar* bar = nullptr;
    bool visible = true;
    bool horizontal = true;
    bool floating = false;
    CPoint pos;
    UINT mru_dock = 0;
    std::vector<UINT> rows; // dock bars only
};

} // namespace

void CFrameWnd::SaveBarState(LPCSTR profile) {
    CWinApp* app = AfxGetApp();
    if (!app || !profile) return;
    int n = 0;
    for (CControlBar* bar : GetControlBars()) {
        CString section = bar_section(profile, n++);
        const bool floating = bar->IsFloating() && !bar->IsDockBar();
        put_int(app, section, "BarID", bar->GetDlgCtrlID(), 0);
        put_int(app, section, "Visible", (bar->GetStyle() & WS_VISIBLE) ? 1 : 0, 1);
        put_int(app, section, "Horz", (bar->m_dwStyle & CBRS_ORIENT_HORZ) ? 1 : 0, 1);
        put_int(app, section, "Floating", floating ? 1 : 0, 0);
        CPoint pos;
        if (floating) {
            CRect r;
            bar->m_pDockBar->GetParent()->GetWindowRect(&r);
            pos = r.TopLeft();
        } else if (bar->m_pDockBar) {
            const bool horizontal = bar->m_pDockBar->IsHorizontal();
            pos = horizontal ? CPoint(bar->m_nDockPos, 0) : CPoint(0, bar->m_nDockPos);
        }
        put_int(app, section, "XPos", pos.x, 0);
        put_int(app, section, "YPos", pos.y, 0);
        put_int(app, section, "MRUDockID",
                floating && bar->m_pDockContext ? static_cast<int>(bar->m_pDockContext->m_uMRUDockID) : 0, 0);
        auto* dock = DYNAMIC_DOWNCAST(CDockBar, bar);
        put_int(app, section, "Bars", dock ? static_cast<int>(dock->m_arrBars.size()) : 0, 0);
        if (dock) {
            for (size_t i = 0; i < dock->m_arrBars.size(); ++i) {
                CString entry;
                entry.Format("Bar#%d", static_cast<int>(i));
                put_int(app, section, entry, dock->m_arrBars[i] ? dock->m_arrBars[i]->GetDlgCtrlID() : 0, 0);
            }
        }
    }
    CString summary = summary_section(profile);
    put_int(app, summary, "Bars", n, 0);
    put_int(app, summary, "ScreenCX", ::GetSystemMetrics(SM_CXSCREEN), 0);
    put_int(app, summary, "ScreenCY", ::GetSystemMetrics(SM_CYSCREEN), 0);
}

void CFrameWnd::LoadBarState(LPCSTR profile) {
    CWinApp* app = AfxGetApp();
    if (!app || !profile) return;
    int n = std::clamp(profile_int(app, summary_section(profile), "Bars", 0), 0, kMaxBars);
    std::map<UINT, CControlBar*> by_id;
    for (CControlBar* bar : GetControlBars())
        by_id.emplace(static_cast<UINT>(bar->GetDlgCtrlID()), bar);

    std::vector<BarInfo> infos;
    for (int i = 0; i < n; ++i) {
        CString section = bar_section(profile, i);
        auto found = by_id.find(static_cast<UINT>(profile_int(app, section, "BarID", 0)));
        if (found == by_id.end()) continue;
        BarInfo info;
        info.bar = found->second;
        info.visible = profile_int(app, section, "Visible", 1) != 0;
        info.horizontal = profile_int(app, section, "Horz", 1) != 0;
        info.floating = profile_int(app, section, "Floating", 0) != 0;
        info.pos = CPoint(profile_int(app, section, "XPos", 0), profile_int(app, section, "YPos", 0));
        info.mru_dock = static_cast<UINT>(profile_int(app, section, "MRUDockID", 0));
        if (info.bar->IsDockBar()) {
            int entries = std::clamp(profile_int(app, section, "Bars", 0), 0, kMaxBars);
            for (int e = 0; e < entries; ++e) {
                CString entry;
                entry.Format("Bar#%d", e);
                info.rows.push_back(static_cast<UINT>(profile_int(app, section, entry, 0)));
            }
        }
        infos.push_back(info);
    }

    // The rows of each dock bar first, with each bar's place along its row; then the floating bars.
    auto info_of = [&infos](const CControlBar* bar) -> const BarInfo* {
        for (const BarInfo& info : infos)
            if (info.bar == bar) return &info;
        return nullptr;
    };
    for (const BarInfo& info : infos) {
        auto* dock = DYNAMIC_DOWNCAST(CDockBar, info.bar);
        if (!dock || dock->m_bFloating) continue;
        std::vector<CControlBar*> rows;
        for (UINT id : info.rows) {
            if (id == 0) {
                rows.push_back(nullptr);
                continue;
            }
            auto found = by_id.find(id);
            CControlBar* bar = found == by_id.end() ? nullptr : found->second;
            // Only a bar that may dock on this side goes into it.
            if (!bar || bar->IsDockBar() || !bar->m_pDockContext ||
                !(bar->m_dwDockStyle & dock->m_dwStyle & CBRS_ALIGN_ANY))
                continue;
            if (const BarInfo* own = info_of(bar))
                bar->m_nDockPos =
                    std::max(0, static_cast<int>(dock->IsHorizontal() ? own->pos.x : own->pos.y));
            rows.push_back(bar);
        }
        // Bars docked here now that the profile puts nowhere stay, in new rows after the others.
        std::vector<CControlBar*> kept(dock->m_arrBars);
        for (CControlBar* bar : kept)
            if (bar && std::find(rows.begin(), rows.end(), bar) == rows.end()) {
                bool elsewhere = false;
                for (const BarInfo& other : infos)
                    elsewhere = elsewhere || (other.floating && other.bar == bar) ||
                                (other.bar != dock && other.bar->IsDockBar() &&
                                 std::find(other.rows.begin(), other.rows.end(),
                                           static_cast<UINT>(bar->GetDlgCtrlID())) != other.rows.end());
                if (!elsewhere) {
                    rows.push_back(nullptr);
                    rows.push_back(bar);
                }
            }
        // Small frames left empty by the move go.
        std::vector<CWnd*> emptied;
        for (CControlBar* bar : rows)
            if (bar && bar->IsFloating()) emptied.push_back(bar->m_pDockBar->GetParent());
        dock->SetRows(rows);
        for (CControlBar* bar : rows)
            if (bar && bar->m_pDockContext)
                bar->m_pDockContext->m_uMRUDockID = static_cast<UINT>(dock->GetDlgCtrlID());
        for (CWnd* mini : emptied)
            if (auto* frame = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, mini); frame && !frame->GetBar())
                frame->DestroyWindow();
    }
    CRect screen(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    for (const BarInfo& info : infos) {
        if (!info.floating || info.bar->IsDockBar() || !info.bar->m_pDockContext) continue;
        if (info.mru_dock) info.bar->m_pDockContext->m_uMRUDockID = info.mru_dock;
        // Kept where at least its corner shows.
        CPoint at(std::clamp(info.pos.x, screen.left, std::max(screen.left, screen.right - 32)),
                  std::clamp(info.pos.y, screen.top, std::max(screen.top, screen.bottom - 32)));
        FloatControlBar(info.bar, at, info.horizontal ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
    }
    // A bar the profile took out of its row and put nowhere goes back to a side.
    for (const auto& [id, bar] : by_id)
        if (!bar->IsDockBar() && bar->m_pDockContext && !bar->m_pDockBar &&
            DYNAMIC_DOWNCAST(CDockBar, bar->GetParent()))
            DockControlBar(bar);
    for (const BarInfo& info : infos)
        if (!info.bar->IsDockBar()) info.bar->ShowWindow(info.visible ? SW_SHOWNOACTIVATE : SW_HIDE);
    for (CControlBar* bar : GetControlBars())
        if (bar->IsFloating() && !bar->IsDockBar())
            if (auto* mini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, bar->m_pDockBar->GetParent()))
                mini->RecalcLayout();
    RecalcLayout();
}
