// ODBC tables of 1,000,000 rows, on the SQLite driver and on a PostgreSQL server of the benchmark's own
// (started as the ODBC tests start theirs; its rows are skipped when it cannot run here): the data view of
// the ODBC viewer on the headless desktop, on a bulk set opened as the viewer opens it, paged with First,
// Next, Previous and Last (anchors: First, Next and Previous under 200 ms, Last under 3 s) and that opening
// itself; and the get verb on a mock-32 file with a condition on an indexed column (anchor: under 100 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "core/values/scoped_cell.h"
#include "files/odbc/bulk_recordset.h"
#include "files/odbc/odbc_verbs.h"
#include "files/odbc/view_data_dlg.h"
#include "forms/elements/list_view_verbs.h"
#include "platform/controls/controls.h"
#include "platform/dialog/message_box.h"
#include "platform/display/display.h"
#include "platform/framework/winapp.h"
#include "platform/startup/platform_services.h"
#include "tests/files/odbc/odbc_fixture.h"

namespace {

constexpr int kRows = 1000000;
const char* const kDrivers[] = {"SQLite", "PostgreSQL"};

// The statements that fill the table: ids 1 to kRows, 1,000 rows for each city, the city indexed.
std::vector<std::string> fill_statements(const std::string& driver) {
    const std::string rows = std::to_string(kRows);
    std::vector<std::string> statements = {"CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT, city TEXT)"};
    if (driver == "SQLite")
        statements.push_back("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                             rows + ") INSERT INTO big SELECT i, 'name ' || i, 'city ' || (i % 1000) FROM n");
    else
        statements.push_back("INSERT INTO big SELECT i, 'name ' || i, 'city ' || (i % 1000) FROM "
                             "generate_series(1, " +
                             rows + ") AS i");
    statements.push_back("CREATE INDEX big_city ON big (city)");
    return statements;
}

// One driver's table, its connection and the data view on a bulk set of the whole table.
class BenchTable {
public:
    explicit BenchTable(const std::string& driver) : source_(make_odbc_source(driver, &why_)) {
        if (!source_) return;
        COdbcLink link;
        connect_ = link.BuildConnectString(source_->Dsn());
        db_.OpenEx(connect_);
        for (const std::string& sql : fill_statements(driver)) {
            OdbcStatement statement(db_);
            statement.Execute(sql);
        }
        OdbcStatement count(db_);
        count.Execute("SELECT COUNT(*) FROM big");
        rows_ = count.Fetch() ? std::atoi(count.Text(1).value_or("0").c_str()) : 0;
        set_ = std::make_unique<CDynamicBulkSet>(&db_);
        set_->Open(CRecordset::SNAPSHOT, "SELECT * FROM big", CRecordset::READ_ONLY);
        view_ = std::make_unique<CViewDataDlg>();
        view_->m_nMode = VIEW_DATA_MODE_RECORDSET;
        view_->SetRecordset(set_.get());
        view_->Create(IDD_VIEW_DATA);
        // The table holds its rows and the data view shows the first 25 of them.
        const HWND list = view_->m_hWnd ? GetDlgItem(view_->m_hWnd, IDC_VIEW_DATA_LIST) : nullptr;
        const int shown = list ? list_view_row_count(list) : 0;
        const std::string first = list ? list_view_cell(list, 0, 1) : std::string();
        if (rows_ != kRows)
            why_ = "the table holds " + std::to_string(rows_) + " rows";
        else if (shown != int(CBulkRecordsetMod::ROWSET_SIZE) || first != "name 1")
            why_ = "the data view shows " + std::to_string(shown) + " rows, the first \"" + first + "\"";
        else
            ready_ = true;
    }
    ~BenchTable() {
        if (view_) view_->DestroyWindow();
        view_.reset();
        set_.reset();
    }
    bool Ready(benchmark::State& state) {
        if (!ready_) state.SkipWithError(("cannot run here: " + why_).c_str());
        return ready_;
    }
    void Click(int id) {
        SendMessage(view_->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                    LPARAM(GetDlgItem(view_->m_hWnd, id)));
    }
    bool AtStart() const { return set_->IsBOF(); }
    bool AtEnd() const { return set_->IsEOF(); }
    const std::string& Dsn() const { return source_->Dsn(); }
    CDatabase& Database() { return db_; }

private:
    std::string why_;
    std::unique_ptr<OdbcSource> source_;
    std::string connect_;
    int rows_ = 0;
    bool ready_ = false;
    CDatabase db_;
    std::unique_ptr<CDynamicBulkSet> set_;
    std::unique_ptr<CViewDataDlg> view_;
};

std::map<int, std::unique_ptr<BenchTable>>& tables() {
    static std::map<int, std::unique_ptr<BenchTable>> made;
    return made;
}

// What every benchmark stands on: the drivers, the message file, the headless desktop and one table per
// driver, made at the first use.
BenchTable& table(int driver) {
    static ScopedEnv drivers("ODBCSYSINI", odbc_driver_folder());
    static bool started = [] {
        g_app_settings.messageDir = OSTREL_DATA_DIR;
        g_app_settings.programDir = OSTREL_DATA_DIR;
        CMessageFile().Open();
        install_platform_services();
        display_open(DisplayKind::Headless, 1024, 768);
        set_message_box_responder([](const MessageBoxInfo&) { return IDOK; });
        return true;
    }();
    (void)started;
    static CWinApp app("ODBC benchmark");
    std::unique_ptr<BenchTable>& made = tables()[driver];
    if (!made) {
        made = std::make_unique<BenchTable>(kDrivers[driver]);
        // The tables and their data views go before the window system's own state does at the exit.
        static const bool registered = std::atexit([] { tables().clear(); }) == 0;
        (void)registered;
    }
    return *made;
}

void BM_ViewerFirst(benchmark::State& state) {
    BenchTable& t = table(int(state.range(0)));
    if (!t.Ready(state)) return;
    state.SetLabel(kDrivers[state.range(0)]);
    for (auto _ : state) {
        state.PauseTiming();
        t.Click(IDC_VIEW_DATA_LAST);
        state.ResumeTiming();
        t.Click(IDC_VIEW_DATA_FIRST);
    }
}

void BM_ViewerNext(benchmark::State& state) {
    BenchTable& t = table(int(state.range(0)));
    if (!t.Ready(state)) return;
    state.SetLabel(kDrivers[state.range(0)]);
    t.Click(IDC_VIEW_DATA_FIRST);
    for (auto _ : state) {
        t.Click(IDC_VIEW_DATA_NEXT);
        if (t.AtEnd()) {
            state.PauseTiming();
            t.Click(IDC_VIEW_DATA_FIRST);
            state.ResumeTiming();
        }
    }
}

void BM_ViewerPrevious(benchmark::State& state) {
    BenchTable& t = table(int(state.range(0)));
    if (!t.Ready(state)) return;
    state.SetLabel(kDrivers[state.range(0)]);
    t.Click(IDC_VIEW_DATA_LAST);
    for (auto _ : state) {
        t.Click(IDC_VIEW_DATA_PREVIOUS);
        if (t.AtStart()) {
            state.PauseTiming();
            t.Click(IDC_VIEW_DATA_LAST);
            state.ResumeTiming();
        }
    }
}

void BM_ViewerLast(benchmark::State& state) {
    BenchTable& t = table(int(state.range(0)));
    if (!t.Ready(state)) return;
    state.SetLabel(kDrivers[state.range(0)]);
    for (auto _ : state) {
        state.PauseTiming();
        t.Click(IDC_VIEW_DATA_FIRST);
        state.ResumeTiming();
        t.Click(IDC_VIEW_DATA_LAST);
    }
}

// What the viewer's OK costs before the data view shows: a bulk set of the whole table opened as the viewer
// opens it (the drivers' static cursors read every row then).
void BM_ViewerOpen(benchmark::State& state) {
    BenchTable& t = table(int(state.range(0)));
    if (!t.Ready(state)) return;
    state.SetLabel(kDrivers[state.range(0)]);
    for (auto _ : state) {
        CDynamicBulkSet set(&t.Database());
        set.Open(CRecordset::SNAPSHOT, "SELECT * FROM big", CRecordset::READ_ONLY);
        benchmark::DoNotOptimize(set.CellText(0, 0));
    }
}

// The get verb's first row of one city (1,000 rows), sorted by the id.
void BM_GetOnIndexedCondition(benchmark::State& state) {
    BenchTable& t = table(int(state.range(0)));
    if (!t.Ready(state)) return;
    state.SetLabel(kDrivers[state.range(0)]);
    OdbcFile file("big", t.Dsn(), 3);
    ScopedCell reference, condition;
    value_set_int(reference.get(), 4);
    int city = 0;
    for (auto _ : state) {
        value_set_text(condition.get(), "city = 'city " + std::to_string(city++ % 1000) + "'");
        verb_odbc_get(reference.get(), condition.get(), &file.handle);
        if (odbc_file_status() != 0) {
            state.SkipWithError(("the get gave status " + std::to_string(odbc_file_status())).c_str());
            break;
        }
    }
    CloseOdbcConnections();
}

BENCHMARK(BM_ViewerFirst)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewerNext)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewerPrevious)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewerLast)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewerOpen)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GetOnIndexedCondition)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

} // namespace
