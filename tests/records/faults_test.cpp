// Faults of the databases: each gives a clear problem, records nothing twice, and the next
// record goes in once the fault is gone.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "records/records.hpp"
#include "records/servers.hpp"
#include "support/scratch.hpp"

namespace trvpg {
namespace {

namespace fs = std::filesystem;

operation_record sample(const std::string& key) {
    operation_record r;
    r.record_key = key;
    r.time = "2026-03-01T08:00:00Z";
    r.serial = "TR8400123456";
    r.operation = "read";
    r.result = "ok";
    return r;
}

std::vector<std::string> keys_in(const std::string& location) {
    std::string problem;
    auto store = open_records(location, problem);
    EXPECT_TRUE(store) << problem;
    std::vector<std::string> keys;
    if (!store) return keys;
    std::vector<operation_record> records;
    EXPECT_EQ(list_records(*store, {}, records, problem), records_ok) << problem;
    for (const auto& r : records)
        keys.push_back(r.record_key);
    return keys;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

#define SKIP_WITHOUT_SERVER()                                                          \
    do {                                                                               \
        if (!testing::postgresql_missing().empty())                                    \
            GTEST_SKIP() << "no PostgreSQL server: " << testing::postgresql_missing(); \
    } while (0)

class faults_test : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = testing::make_scratch_directory("trvpg-records");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    std::string dir;
};

// Adds a record in a child process that, when the tests run as root (whom no file mode
// stops), gives up root first. Its exit status: 0 when the record went in, 1 when the
// store refused it with a problem that names read-only, 2 otherwise.
int add_as_unprivileged(const std::string& path, const std::string& key) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::string problem;
        auto store = open_records(path, problem);
        if (store && add_record(*store, sample(key), problem) == records_ok) _exit(0);
        _exit(contains(problem, "readonly") ? 1 : 2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(faults_test, a_read_only_sqlite_file) {
    const std::string path = dir + "/records.db";
    EXPECT_EQ(keys_in(path), std::vector<std::string>{});
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(add_as_unprivileged(path, "refused"), 1);
    // Writable again, for everyone, as for the unprivileged writer.
    fs::permissions(dir, fs::perms::all);
    fs::permissions(path, fs::perms::all);
    EXPECT_EQ(add_as_unprivileged(path, "kept"), 0);
    EXPECT_EQ(keys_in(path), std::vector<std::string>{"kept"});
}

TEST_F(faults_test, a_locked_sqlite_file_past_its_timeout) {
    const std::string path = dir + "/records.db";
    std::string problem;
    auto store = open_records(path, 100, problem);
    ASSERT_TRUE(store) << problem;
    // Another bench in the middle of its write.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(add_record(*store, sample("while locked"), problem), records_write_failed);
    EXPECT_TRUE(contains(problem, "not recorded") && contains(problem, "locked")) << problem;
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(add_record(*store, sample("after"), problem), records_ok) << problem;
    EXPECT_EQ(keys_in(path), std::vector<std::string>{"after"});
}

TEST_F(faults_test, sqlite_file_in_no_directory) {
    std::string problem;
    EXPECT_FALSE(open_records(dir + "/none/records.db", problem));
    EXPECT_TRUE(contains(problem, "cannot be opened")) << problem;
}

TEST_F(faults_test, a_postgresql_server_that_is_down) {
    // A socket directory with no server in it.
    std::string problem;
    EXPECT_FALSE(open_records("postgresql:///records?host=" + dir, problem));
    EXPECT_TRUE(contains(problem, "cannot be opened") && contains(problem, dir)) << problem;
    EXPECT_FALSE(contains(problem, "\n")) << problem;
}

TEST_F(faults_test, a_password_in_the_url_is_refused) {
    for (const std::string url : {"postgresql://bench:secret@db.example/records",
                                  "postgres:///records?host=/tmp&password=secret"}) {
        std::string problem;
        EXPECT_FALSE(open_records(url, problem)) << url;
        EXPECT_TRUE(contains(problem, "~/.pgpass")) << problem;
    }
}

TEST(postgresql_faults, a_refused_login_then_allowed) {
    SKIP_WITHOUT_SERVER();
    const std::string role = "bench_" + std::to_string(getpid());
    ASSERT_TRUE(testing::postgresql_admin("CREATE ROLE " + role + " NOLOGIN"));
    const std::string url = testing::new_postgresql_database(role);
    ASSERT_FALSE(url.empty());
    std::string problem;
    EXPECT_FALSE(open_records(url, problem));
    EXPECT_TRUE(contains(problem, "not permitted to log in")) << problem;
    ASSERT_TRUE(testing::postgresql_admin("ALTER ROLE " + role + " LOGIN"));
    auto store = open_records(url, problem);
    ASSERT_TRUE(store) << problem;
    EXPECT_EQ(add_record(*store, sample("allowed"), problem), records_ok) << problem;
    EXPECT_EQ(keys_in(url), std::vector<std::string>{"allowed"});
}

TEST(postgresql_faults, a_session_the_server_ends_is_opened_again) {
    SKIP_WITHOUT_SERVER();
    const std::string url = testing::new_postgresql_database();
    ASSERT_FALSE(url.empty());
    std::string problem;
    auto store = open_records(url, problem);
    ASSERT_TRUE(store) << problem;
    ASSERT_EQ(add_record(*store, sample("before"), problem), records_ok) << problem;
    ASSERT_TRUE(testing::postgresql_admin(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" +
        testing::database_of(url) + "'"));
    EXPECT_EQ(add_record(*store, sample("lost"), problem), records_write_failed);
    EXPECT_TRUE(contains(problem, "not recorded")) << problem;
    EXPECT_EQ(add_record(*store, sample("after"), problem), records_ok) << problem;
    EXPECT_EQ(keys_in(url), (std::vector<std::string>{"before", "after"}));
}

}  // namespace
}  // namespace trvpg
