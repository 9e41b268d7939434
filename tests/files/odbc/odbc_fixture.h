// Data sources for the ODBC tests: the drivers registered in an odbcinst.ini of the test's own (ODBCSYSINI),
// SQLite databases in temporary folders with their DSN files, and user files of mock flag 32 whose nouns the
// verbs fill.
#pragma once

#include <gtest/gtest.h>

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
                                     "Driver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\n");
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

// A SQLite database in a temporary folder and its DSN file.
class SqliteSource {
public:
    SqliteSource() {
        database_ = folder_ / "shop.db";
        dsn_ = folder_ / "shop.dsn";
        folder_.write("shop.dsn", "[ODBC]\r\nDRIVER=SQLite3\r\nDatabase=" + database_ + "\r\n");
    }
    const std::string& Dsn() const { return dsn_; }
    const TempDir& Folder() const { return folder_; }
    // Runs statements on a connection of the test's own.
    void Run(const std::vector<std::string>& statements) const {
        CDatabase db;
        ASSERT_TRUE(db.OpenEx("Driver=SQLite3;Database=" + database_));
        for (const std::string& sql : statements) {
            OdbcStatement statement(db);
            statement.Execute(sql);
        }
    }
    // The rows of a query, each row's column texts joined by "|" ("NULL" for NULL).
    std::vector<std::string> Rows(const std::string& sql) const {
        CDatabase db;
        EXPECT_TRUE(db.OpenEx("Driver=SQLite3;Database=" + database_));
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

private:
    TempDir folder_;
    std::string database_;
    std::string dsn_;
};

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
