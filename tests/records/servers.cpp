#include "records/servers.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <pqxx/pqxx>

namespace trvpg::testing {

namespace {

std::string first_line(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The server that ctest's set-up started; run on its own, the test binary starts one itself.
class postgresql_environment : public ::testing::Environment {
  public:
    void SetUp() override {
        state_ = TRVPG_PG_STATE;
        if (!std::ifstream(state_ + "/host") && !std::ifstream(state_ + "/skip")) {
            state_ += '-';
            state_ += std::to_string(getpid());
            own_ = true;
            const std::string command = "sh " TRVPG_SOURCE_DIR
                                        "/tests/records/postgresql-server start " +
                                        state_ + " >/dev/null";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        }
        host = first_line(state_ + "/host");
        user = first_line(state_ + "/user");
        skip = first_line(state_ + "/skip");
    }
    void TearDown() override {
        if (!own_) return;
        const std::string command =
            "sh " TRVPG_SOURCE_DIR "/tests/records/postgresql-server stop " + state_;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
    std::string host;
    std::string user;
    std::string skip;

  private:
    std::string state_;
    bool own_ = false;
};

postgresql_environment* const environment = static_cast<postgresql_environment*>(
    ::testing::AddGlobalTestEnvironment(new postgresql_environment));

int databases_made = 0;

}  // namespace

std::string postgresql_missing() {
    if (!environment->skip.empty()) return environment->skip;
    if (environment->host.empty()) return "the private PostgreSQL server did not start";
    return "";
}

std::string postgresql_url(const std::string& database, const std::string& user) {
    return "postgresql:///" + database + "?host=" + environment->host +
           "&user=" + (user.empty() ? environment->user : user);
}

bool postgresql_admin(const std::string& sql, const std::string& database) {
    try {
        pqxx::connection admin(postgresql_url(database));
        pqxx::nontransaction work(admin);
        work.exec(sql);
        return true;
    } catch (const std::exception& e) {
        ADD_FAILURE() << sql << ": " << e.what();
        return false;
    }
}

std::string new_postgresql_database(const std::string& owner) {
    const std::string name =
        "records_" + std::to_string(getpid()) + "_" + std::to_string(++databases_made);
    std::string sql = "CREATE DATABASE " + name;
    if (!owner.empty()) sql += " OWNER " + owner;
    if (!postgresql_admin(sql)) return "";
    return postgresql_url(name, owner);
}

bool sqlite_exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
    return ok;
}

std::string database_of(const std::string& url) {
    const std::size_t start = url.find(":///") + 4;
    return url.substr(start, url.find('?') - start);
}

}  // namespace trvpg::testing

namespace trvpg {

void PrintTo(const operation_record& r, std::ostream* out) {
    *out << "{" << ::testing::PrintToString(r.record_key) << " " << ::testing::PrintToString(r.time)
         << " " << ::testing::PrintToString(r.host) << " " << ::testing::PrintToString(r.port)
         << " " << ::testing::PrintToString(r.user) << " " << ::testing::PrintToString(r.serial)
         << " " << ::testing::PrintToString(r.operation) << " "
         << ::testing::PrintToString(r.result) << " " << ::testing::PrintToString(r.detail) << " "
         << r.bytes_written << " " << ::testing::PrintToString(r.sha256_before) << " "
         << ::testing::PrintToString(r.sha256_after) << " "
         << ::testing::PrintToString(r.backup_path);
    for (const auto& f : r.data_files)
        *out << " " << ::testing::PrintToString(f.path) << "=" << f.sha256;
    *out << " " << ::testing::PrintToString(r.manifest) << " "
         << ::testing::PrintToString(r.manifest_entry) << " " << r.version << "}";
}

}  // namespace trvpg
