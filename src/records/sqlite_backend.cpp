// Records in an SQLite file: WAL mode, so that readers never wait for a writer, and a busy
// timeout, so that two benches on one PC write one after the other.
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "records/backend.hpp"

namespace trvpg {

namespace {

constexpr int wal_retry_ms = 10;

class sqlite_backend : public record_backend {
  public:
    explicit sqlite_backend(sqlite3* db) : db_(db) {}
    ~sqlite_backend() override { sqlite3_close_v2(db_); }

    bool begin(bool, std::string& problem) override {
        // The write lock up front: a deferred transaction that starts reading and then
        // writes can fail at once instead of waiting for the other writer.
        return simple("BEGIN IMMEDIATE", problem);
    }
    bool commit(std::string& problem) override { return simple("COMMIT", problem); }
    void rollback() override {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    bool run(const std::string& sql, const std::vector<std::string>& params,
             std::vector<sql_row>* rows, std::string& problem) override;
    const char* id_column() const override { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }

    bool simple(const char* sql, std::string& problem) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        problem = sqlite3_errmsg(db_);
        return false;
    }

  private:
    sqlite3* db_;
};

bool sqlite_backend::run(const std::string& sql, const std::vector<std::string>& params,
                         std::vector<sql_row>* rows, std::string& problem) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) !=
        SQLITE_OK) {
        problem = sqlite3_errmsg(db_);
        return false;
    }
    bool ok = true;
    for (std::size_t i = 0; i < params.size() && ok; ++i) {
        // Appended, not "$" + a string: GCC 12 misreads the latter in an optimised build.
        std::string name = "$";
        name += std::to_string(i + 1);
        const int index = sqlite3_bind_parameter_index(statement, name.c_str());
        if (index == 0) continue;
        ok = sqlite3_bind_text(statement, index, params[i].data(),
                               static_cast<int>(params[i].size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    int step = SQLITE_DONE;
    while (ok && (step = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!rows) continue;
        sql_row row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            const auto* text = sqlite3_column_text(statement, c);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "",
                             static_cast<std::size_t>(sqlite3_column_bytes(statement, c)));
        }
        rows->push_back(std::move(row));
    }
    if (!ok || step != SQLITE_DONE) {
        problem = sqlite3_errmsg(db_);
        ok = false;
    }
    sqlite3_finalize(statement);
    return ok;
}

}  // namespace

std::unique_ptr<record_backend> open_sqlite_backend(const std::string& path, int busy_timeout_ms,
                                                    std::string& problem) {
    sqlite3* db = nullptr;
    const int opened =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(opened);
        sqlite3_close_v2(db);
        return nullptr;
    }
    auto backend = std::make_unique<sqlite_backend>(db);
    if (sqlite3_db_readonly(db, "main") == 1) {
        problem = "attempt to write a readonly database";
        return nullptr;
    }
    sqlite3_busy_timeout(db, busy_timeout_ms);
    // Switching a new file to WAL while another bench does the same can be refused at once,
    // without the busy handler: tried again within the busy timeout.
    std::vector<sql_row> mode;
    for (int waited = 0;; waited += wal_retry_ms) {
        mode.clear();
        if (backend->run("PRAGMA journal_mode=WAL", {}, &mode, problem)) break;
        if ((sqlite3_errcode(db) & 0xFF) != SQLITE_BUSY || waited >= busy_timeout_ms)
            return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(wal_retry_ms));
    }
    if (mode.empty() || mode[0].empty() || mode[0][0] != "wal") {
        problem = "the database cannot be put in WAL mode";
        return nullptr;
    }
    return backend;
}

}  // namespace trvpg
