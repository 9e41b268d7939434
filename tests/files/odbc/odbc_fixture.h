// Data sources for the ODBC tests: the drivers registered in an odbcinst.ini of the test's own (ODBCSYSINI),
// SQLite databases in temporary folders with their DSN files, and user files of mock flag 32 whose nouns the
// verbs fill.
#pragma once

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <memory>
#include <string>
#include <vector>

#include "core/base/message_box.h"
#include "core/files/file_handle.h"
#include "core/util/convert.h"
#include "core/values/standard_cells.h"
#include "core/values/value_cell.h"
#include "files/odbc/odbc_database.h"
#include "files/odbc/odbc_link.h"
#include "tests/support/scoped_services.h"
#include "tests/support/temp_dir.h"

// The drivers the tests use, registered once a test program in a folder of its own.
inline const std::string& odbc_driver_folder() {
    static TempDir folder;
    static const bool written = [] {
        folder.write("odbcinst.ini", "[SQLite3]\n"
                                     "Driver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n"
                                     "[PostgreSQL]\n"
                                     "Driver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbca.so\n");
        folder.write("odbc.ini", "");
        return true;
    }();
    (void)written;
    return folder.path();
}

// The message boxes shown, by text.
class RecordedOdbcBoxes : public MessageBoxService {
public:
    int Show(const std::string&, const std::string& text, UINT) override {
        texts.push_back(text);
        return 1;
    }
    int ShowPlain(const char* text) override {
        texts.push_back(text);
        return 1;
    }
    std::vector<std::string> texts;
};

// A database of the tests' own and its DSN file.
class OdbcSource {
public:
    virtual ~OdbcSource() = default;
    const std::string& Dsn() const { return dsn_; }
    const TempDir& Folder() const { return folder_; }
    // Runs statements on a connection of the test's own.
    void Run(const std::vector<std::string>& statements) const {
        CDatabase db;
        ASSERT_TRUE(db.OpenEx(connect_));
        for (const std::string& sql : statements) {
            OdbcStatement statement(db);
            statement.Execute(sql);
        }
    }
    // The rows of a query, each row's column texts joined by "|" ("NULL" for NULL).
    std::vector<std::string> Rows(const std::string& sql) const {
        CDatabase db;
        EXPECT_TRUE(db.OpenEx(connect_));
        CRecordset set(&db);
        set.Open(CRecordset::FORWARD_ONLY, sql);
        std::vector<std::string> rows;
        for (; !set.IsEOF(); set.MoveNext()) {
            std::string row;
            for (short c = 0; c < set.GetODBCFieldCount(); ++c)
                row += (c ? "|" : "") + set.Value(static_cast<size_t>(c)).value_or("NULL");
            rows.push_back(row);
        }
        return rows;
    }

protected:
    // Writes the DSN file of the [ODBC] lines given and keeps the connect string they make.
    void SetSource(const std::string& lines, const std::string& connect) {
        dsn_ = folder_ / "shop.dsn";
        folder_.write("shop.dsn", "[ODBC]\r\n" + lines);
        connect_ = connect;
    }

private:
    TempDir folder_;
    std::string dsn_;
    std::string connect_;
};

// A SQLite database in a temporary folder.
class SqliteSource : public OdbcSource {
public:
    SqliteSource() {
        const std::string database = Folder() / "shop.db";
        SetSource("DRIVER=SQLite3\r\nDatabase=" + database + "\r\n", "Driver=SQLite3;Database=" + database);
    }
};

// A PostgreSQL server of the test program's own: a cluster in a temporary folder, run by an unprivileged user
// when the tests run as root, listening on 127.0.0.1 and a free port. The program stops it when it ends, and
// a watchman process stops it should the program end without doing so.
class PostgresServer {
public:
    // The server, started at the first call; null (with the reason in *why) when it cannot run here.
    static PostgresServer* Get(std::string* why);
    int Port() const { return port_; }
    ~PostgresServer();

private:
    PostgresServer() = default;
    bool Start(std::string* why);

    TempDir folder_;
    int port_ = 0;
    std::string user_;
    bool running_ = false;
};

// A database of its own on the tests' PostgreSQL server.
class PostgresSource : public OdbcSource {
public:
    explicit PostgresSource(PostgresServer* server);
};

// The data source a parameterised test runs on: "SQLite" or "PostgreSQL"; null, with the reason, when it
// cannot run here.
std::unique_ptr<OdbcSource> make_odbc_source(const std::string& driver, std::string* why);

// A user file of mock flag 32 on `table` of a DSN file, with a key-number noun and `fields` data nouns.
class OdbcFile {
public:
    OdbcFile(const std::string& table, const std::string& dsn, DWORD fields, BYTE mockFlag = 32)
        : cells_(fields), pointers_(fields) {
        handle = FileHandle{};
        handle.fileMode = mockFlag;
        value_init(&handle.fileNameCell);
        value_set_text(&handle.fileNameCell, table + ";" + dsn);
        value_init(&keyNumber_);
        value_set_int(&keyNumber_, 0);
        handle.keyNumberCell = &keyNumber_;
        for (DWORD i = 0; i < fields; ++i) {
            value_init(&cells_[i]);
            value_set_empty_text(&cells_[i]);
            pointers_[i] = &cells_[i];
        }
        handle.fieldCount = fields;
        handle.fieldCells = pointers_.data();
    }
    ~OdbcFile() {
        value_free_buffer(&handle.fileNameCell);
        value_free_buffer(&keyNumber_);
        for (ValueCell& cell : cells_)
            value_free_buffer(&cell);
    }
    OdbcFile(const OdbcFile&) = delete;
    OdbcFile& operator=(const OdbcFile&) = delete;

    void SetKeyNumber(LONG k) { value_set_int(&keyNumber_, k); }
    void SetField(size_t i, const std::string& oem) { value_set_text(&cells_[i], oem); }
    std::string Field(size_t i) { return CConvert().ValueToText(&cells_[i]); }
    // The data nouns joined by "|".
    std::string Fields() {
        std::string out;
        for (size_t i = 0; i < cells_.size(); ++i)
            out += (i ? "|" : "") + Field(i);
        return out;
    }

    FileHandle handle;

private:
    ValueCell keyNumber_;
    std::vector<ValueCell> cells_;
    std::vector<ValueCell*> pointers_;
};

// The file-status number the last verb set.
inline int odbc_file_status() {
    return value_int(file_status_cell);
}

// What every ODBC test stands on: the drivers, recorded boxes and no connection left over.
class OdbcTest : public ::testing::Test {
protected:
    OdbcTest() { services_.MessageBoxes(&boxes_); }
    ~OdbcTest() override { CloseOdbcConnections(); }

    ScopedEnv drivers_{"ODBCSYSINI", odbc_driver_folder()};
    RecordedOdbcBoxes boxes_;
    ScopedCoreServices services_;
};

namespace odbc_fixture_detail {

inline constexpr const char* kPostgresBin = "/usr/lib/postgresql/15/bin";

// A port nobody listens on now.
inline int free_port() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(s);
    return port;
}

// Runs a shell command line, as `user` when one is given; true when it ends with status 0.
inline bool run_as(const std::string& user, const std::string& command) {
    const std::string line = user.empty() ? command : "runuser -u " + user + " -- sh -c '" + command + "'";
    return std::system((line + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace odbc_fixture_detail

inline PostgresServer* PostgresServer::Get(std::string* why) {
    static std::string reason;
    static PostgresServer* server = [] {
        auto* made = new PostgresServer();
        if (made->Start(&reason)) return made;
        delete made;
        return static_cast<PostgresServer*>(nullptr);
    }();
    // Stopped when the program ends.
    static std::unique_ptr<PostgresServer> owner(server);
    *why = reason;
    return server;
}

inline bool PostgresServer::Start(std::string* why) {
    if (!std::filesystem::exists(std::string(odbc_fixture_detail::kPostgresBin) + "/initdb")) {
        *why = "PostgreSQL is not installed (scripts/install-deps installs it)";
        return false;
    }
    // The server refuses to run as root.
    if (geteuid() == 0) {
        user_ = "postgres";
        if (!odbc_fixture_detail::run_as("", "id -u postgres")) {
            *why = "the tests run as root and there is no user postgres to run the server";
            return false;
        }
        if (!odbc_fixture_detail::run_as("", "chown postgres " + folder_.path())) {
            *why = "the server's folder cannot be given to the user postgres";
            return false;
        }
    }
    port_ = odbc_fixture_detail::free_port();
    const std::string data = folder_ / "data";
    if (!odbc_fixture_detail::run_as(user_, std::string(odbc_fixture_detail::kPostgresBin) + "/initdb -D " +
                                                data + " -U tester -A trust -E UTF8 --locale=C --no-sync")) {
        *why = "initdb failed";
        return false;
    }
    if (!odbc_fixture_detail::run_as(
            user_, std::string(odbc_fixture_detail::kPostgresBin) + "/pg_ctl start -w -t 60 -D " + data +
                       " -l " + folder_.path() + "/server.log -o \"-p " + std::to_string(port_) + " -k " +
                       folder_.path() + " -c listen_addresses=127.0.0.1 -c fsync=off\"")) {
        *why = "the server did not start";
        return false;
    }
    running_ = true;
    // A watchman stops the server once this program is gone, also when it ends without stopping it.
    const std::string stop = (user_.empty() ? std::string() : "runuser -u " + user_ + " -- ") +
                             odbc_fixture_detail::kPostgresBin + "/pg_ctl stop -m immediate -D " + data;
    std::system(("setsid sh -c 'while kill -0 " + std::to_string(getpid()) +
                 " 2>/dev/null; do sleep 1; done; " + stop + "' >/dev/null 2>&1 &")
                    .c_str());
    return true;
}

inline PostgresServer::~PostgresServer() {
    if (running_)
        odbc_fixture_detail::run_as(user_, std::string(odbc_fixture_detail::kPostgresBin) +
                                               "/pg_ctl stop -w -t 60 -m immediate -D " + folder_.path() +
                                               "/data");
}

inline PostgresSource::PostgresSource(PostgresServer* server) {
    static int databases = 0;
    const std::string name = "shop" + std::to_string(++databases);
    const std::string server_part =
        "Servername=127.0.0.1\r\nPort=" + std::to_string(server->Port()) + "\r\nUsername=tester\r\n";
    const std::string base =
        "Driver=PostgreSQL;Servername=127.0.0.1;Port=" + std::to_string(server->Port()) + ";Username=tester;";
    CDatabase admin;
    if (admin.OpenEx(base + "Database=postgres")) {
        OdbcStatement drop(admin);
        drop.Execute("DROP DATABASE IF EXISTS " + name);
        OdbcStatement create(admin);
        create.Execute("CREATE DATABASE " + name);
    }
    SetSource("DRIVER=PostgreSQL\r\n" + server_part + "Database=" + name + "\r\n", base + "Database=" + name);
}

inline std::unique_ptr<OdbcSource> make_odbc_source(const std::string& driver, std::string* why) {
    if (driver == "SQLite") return std::make_unique<SqliteSource>();
    PostgresServer* server = PostgresServer::Get(why);
    if (!server) return nullptr;
    return std::make_unique<PostgresSource>(server);
}
