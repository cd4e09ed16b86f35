// The record store on both databases: what goes in comes out, the same in each; one record
// is kept once, also when two processes write at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "records/records.hpp"
#include "records/servers.hpp"
#include "support/scratch.hpp"

namespace trvpg {
namespace {

namespace fs = std::filesystem;

// Fills every field but the key, serial and time with fixed values, so two calls with the same
// arguments give equal records. The backup path and manifest entry follow the serial:
// "TR8400000001" gives "backups/TR8400000001.img" and "van TR8400000001".
operation_record sample(const std::string& key, const std::string& serial,
                        const std::string& time) {
    operation_record r;
    r.record_key = key;
    r.time = time;
    r.host = "bench-2";
    r.port = "/dev/ttyUSB0";
    r.user = "tech";
    r.serial = serial;
    r.operation = "program";
    r.result = "ok";
    r.bytes_written = 1408;
    r.sha256_before = std::string(64, 'a');
    r.sha256_after = std::string(64, 'b');
    r.backup_path = "backups/" + serial + ".img";
    r.data_files = {{"C:\\VANS\\VAN1.BMR", std::string(64, 'c')},
                    {"C:\\VANS\\NET.BMN", std::string(64, 'd')}};
    r.manifest = "fleet.toml";
    r.manifest_entry = "van " + serial;
    r.version = "1.0.0";
    return r;
}

// Records with values a store could mangle: quotes, a SQL-looking value, control bytes,
// bytes beyond ASCII, empty fields.
std::vector<operation_record> samples() {
    // Keys k1 to k4 are in rising order of time as well as of adding. The tests compare whole
    // lists in order, so a new sample belongs at the end with a later time.
    std::vector<operation_record> records;
    records.push_back(sample("k1", "TR8400000001", "2026-03-01T08:00:00Z"));
    records.push_back(sample("k2", "TR8400000002", "2026-03-01T09:00:00Z"));
    operation_record odd = sample("k3", "TR8400000001", "2026-03-02T10:30:00Z");
    odd.operation = "erase";
    odd.result = "failed";
    // Pasted unescaped into SQL text, the single quote would end the literal early and the rest
    // would run as a statement.
    odd.detail = "it's \"stuck\"'); DROP TABLE operation_records; --";
    odd.user = "t\x1b[2Jch\n\t\xc3\xa9";
    // An empty list has to come back empty, not as one entry with an empty path.
    odd.data_files.clear();
    odd.manifest.clear();
    odd.manifest_entry.clear();
    odd.sha256_after.clear();
    odd.bytes_written = 0;
    records.push_back(odd);
    operation_record later = sample("k4", "TR8400000002", "2026-03-03T07:00:00Z");
    later.manifest = "other.toml";
    records.push_back(later);
    return records;
}

// Runs each TEST_P once per database, on a location made afresh in SetUp. The location is empty
// when PostgreSQL is chosen but not installed, so a test body starts with SKIP_WITHOUT_SERVER
// before it opens anything.
class store_test : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        dir = testing::make_scratch_directory("trvpg-records");
        ASSERT_FALSE(dir.empty());
        location = new_location();
    }
    void TearDown() override { fs::remove_all(dir); }
    // Compared as std::string, since comparing two const char* would compare addresses.
    bool postgresql() const { return std::string(GetParam()) == "postgresql"; }
    std::string new_location() {
        if (!postgresql()) return dir + "/records-" + std::to_string(++made) + ".db";
        if (!testing::postgresql_missing().empty()) return "";
        return testing::new_postgresql_database();
    }
    // Returns null on failure, with the test already marked failed. A function that returns a
    // value cannot use ASSERT_*, so callers must check the store themselves before using it. A
    // successful open must also leave problem empty.
    std::unique_ptr<record_store> open(const std::string& where) {
        std::string problem;
        auto store = open_records(where, problem);
        EXPECT_TRUE(store) << problem;
        EXPECT_EQ(problem, "");
        return store;
    }
    std::vector<operation_record> list(record_store& store, const record_filter& filter = {}) {
        std::vector<operation_record> records;
        std::string problem;
        EXPECT_EQ(list_records(store, filter, records, problem), records_ok) << problem;
        return records;
    }
    std::string dir;
    std::string location;
    int made = 0;
};

// Skips only where the server package is not installed.
#define SKIP_WITHOUT_SERVER()                                                          \
    do {                                                                               \
        if (postgresql() && !testing::postgresql_missing().empty())                    \
            GTEST_SKIP() << "no PostgreSQL server: " << testing::postgresql_missing(); \
    } while (0)

TEST_P(store_test, records_come_back_as_added_and_filtered) {
    SKIP_WITHOUT_SERVER();
    auto store = open(location);
    ASSERT_TRUE(store);
    const auto records = samples();
    std::string problem;
    for (const auto& r : records)
        ASSERT_EQ(add_record(*store, r, problem), records_ok) << problem;
    // Compares order and every field that operator== covers, with the default filter letting all
    // four samples through.
    EXPECT_EQ(list(*store), records);

    struct filter_case {
        record_filter filter;
        std::vector<std::string> keys;
    };
    // Each filter is a serial and a since, where an empty one does not restrict. The bound is
    // inclusive: 09:00:00Z still gives k2, recorded at exactly that time. A bare date is a prefix
    // of that day's times and sorts before them as text, so "2026-03-02" takes in k3 at 10:30. The
    // last serial, put between quotes in SQL text, would make the condition true for every row; it
    // must match none.
    const filter_case cases[] = {
        {{"TR8400000001", ""}, {"k1", "k3"}},
        {{"", "2026-03-02"}, {"k3", "k4"}},
        {{"", "2026-03-01T09:00:00Z"}, {"k2", "k3", "k4"}},
        {{"TR8400000002", "2026-03-02"}, {"k4"}},
        {{"TR8400000009", ""}, {}},
        {{"' OR ''='", ""}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> keys;
        for (const auto& r : list(*store, c.filter))
            keys.push_back(r.record_key);
        EXPECT_EQ(keys, c.keys) << c.filter.serial << " " << c.filter.since;
    }
}

TEST_P(store_test, latest_record_of_each_radio_in_a_manifest) {
    SKIP_WITHOUT_SERVER();
    auto store = open(location);
    ASSERT_TRUE(store);
    std::string problem;
    // Radio ...01 has a, c and d, and radio ...02 has b. For fleet.toml the answer is c and b: c
    // replaces a although it is a verify and not a program, and d, the latest of all, belongs to
    // another manifest.
    auto older = sample("a", "TR8400000001", "2026-03-01T08:00:00Z");
    auto other = sample("b", "TR8400000002", "2026-03-01T08:10:00Z");
    auto newer = sample("c", "TR8400000001", "2026-03-01T08:20:00Z");
    newer.operation = "verify";
    auto elsewhere = sample("d", "TR8400000001", "2026-03-01T08:30:00Z");
    elsewhere.manifest = "other.toml";
    for (const auto& r : {older, other, newer, elsewhere})
        ASSERT_EQ(add_record(*store, r, problem), records_ok) << problem;
    std::vector<operation_record> latest;
    ASSERT_EQ(latest_per_radio(*store, "fleet.toml", latest, problem), records_ok) << problem;
    EXPECT_EQ(latest, (std::vector<operation_record>{newer, other}));
    // latest still holds the two rows of the call before, so this also checks that the call
    // empties its output when nothing matches.
    ASSERT_EQ(latest_per_radio(*store, "none.toml", latest, problem), records_ok);
    EXPECT_TRUE(latest.empty());
}

TEST_P(store_test, a_record_is_kept_once_and_the_schema_created_once) {
    SKIP_WITHOUT_SERVER();
    const auto r = sample("once", "TR8400000001", "2026-03-01T08:00:00Z");
    std::string problem;
    {
        // The inner scope closes this store before the location is opened again below.
        auto store = open(location);
        ASSERT_TRUE(store);
        EXPECT_EQ(add_record(*store, r, problem), records_ok) << problem;
        // Adding a key that is already there counts as success, so a caller may repeat an add
        // without getting an error.
        EXPECT_EQ(add_record(*store, r, problem), records_ok) << problem;
    }
    // Opened again, the schema is found up to date and the record is there once.
    auto store = open(location);
    ASSERT_TRUE(store);
    EXPECT_EQ(list(*store), std::vector<operation_record>{r});
}

TEST_P(store_test, two_processes_record_side_by_side) {
    SKIP_WITHOUT_SERVER();
    constexpr int writers = 2;
    constexpr int each = 40;
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
        // The parent has not opened the store yet, so the children inherit no connection to it.
        // Opening it before the fork would have them share one.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Each process opens the store itself, as a bench does; the first ones create
            // the schema at the same time.
            std::string problem;
            auto store = open_records(location, 20000, problem);
            if (!store) {
                std::fprintf(stderr, "%s\n", problem.c_str());
                // _exit keeps the child from returning into the test runner or running the
                // parent's exit handlers. Codes 10 and 11 tell a failed open from a failed add;
                // the parent prints the raw wait status, where 10 shows as 2560 on Linux.
                _exit(10);
            }
            for (int i = 0; i < each; ++i) {
                // The writer's number is part of the key, so the keys run from w0-0 to w1-39 and
                // never collide between the processes.
                const auto r = sample("w" + std::to_string(w) + "-" + std::to_string(i),
                                      "TR840000000" + std::to_string(w), "2026-03-01T08:00:00Z");
                if (add_record(*store, r, problem) != records_ok) {
                    std::fprintf(stderr, "%s\n", problem.c_str());
                    _exit(11);
                }
            }
            // No destructor runs here, so the store is not closed in an orderly way: the rows
            // counted below must have been kept by the time add_record returned.
            _exit(0);
        }
        children.push_back(pid);
    }
    // Both writers must have ended before the rows are listed, or the count could fall short.
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    auto store = open(location);
    ASSERT_TRUE(store);
    std::map<std::string, int> seen;
    for (const auto& r : list(*store))
        ++seen[r.record_key];
    // The map's size counts distinct keys, 2 * 40 = 80, which shows that none was lost; the loop
    // after it shows that none has a second row.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(writers * each));
    for (const auto& [key, count] : seen)
        EXPECT_EQ(count, 1) << key;
}

TEST_P(store_test, a_newer_schema_is_refused) {
    SKIP_WITHOUT_SERVER();
    // Opening creates the schema_version table that the INSERT needs. The temporary store is
    // closed again before the row goes in.
    ASSERT_TRUE(open(location));
    const std::string sql = "INSERT INTO schema_version (version) VALUES (" +
                            std::to_string(records_schema_version() + 1) + ")";
    if (postgresql()) {
        ASSERT_TRUE(testing::postgresql_admin(sql, testing::database_of(location)));
    } else {
        ASSERT_TRUE(testing::sqlite_exec(location, sql));
    }
    std::string problem;
    // Calls open_records directly, because the fixture's open would fail the test on the null
    // store expected here.
    EXPECT_FALSE(open_records(location, problem));
    EXPECT_NE(problem.find("newer than this program"), std::string::npos) << problem;
}

INSTANTIATE_TEST_SUITE_P(databases, store_test, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

// The same records, added to each database, give the same rows.
TEST(store_backends, sqlite_and_postgresql_give_the_same_rows) {
    if (const std::string missing = testing::postgresql_missing(); !missing.empty())
        GTEST_SKIP() << "no PostgreSQL server: " << missing;
    const std::string dir = testing::make_scratch_directory("trvpg-records");
    ASSERT_FALSE(dir.empty());
    std::vector<std::vector<operation_record>> rows;
    for (const std::string& where : {dir + "/r.db", testing::new_postgresql_database()}) {
        std::string problem;
        auto store = open_records(where, problem);
        ASSERT_TRUE(store) << problem;
        for (const auto& r : samples())
            ASSERT_EQ(add_record(*store, r, problem), records_ok);
        // The new empty list is filled in place through rows.back(), so rows[0] is SQLite's and
        // rows[1] PostgreSQL's.
        rows.emplace_back();
        ASSERT_EQ(list_records(*store, {}, rows.back(), problem), records_ok) << problem;
    }
    fs::remove_all(dir);
    EXPECT_EQ(rows[0], rows[1]);
    // Without this, both databases could change a value in the same way and still agree.
    EXPECT_EQ(rows[0], samples());
}

// Bytes that are no UTF-8 (a DOS path in code page 437, a NUL) are kept alike by both.
TEST(store_backends, bytes_beyond_utf8_are_kept_alike) {
    const std::string dir = testing::make_scratch_directory("trvpg-records");
    ASSERT_FALSE(dir.empty());
    std::vector<std::string> where{dir + "/r.db"};
    // SQLite is checked even without a server; the skip comes at the end, once that half has run.
    if (testing::postgresql_missing().empty()) where.push_back(testing::new_postgresql_database());
    operation_record r = sample("bytes", "TR8400000001", "2026-03-01T08:00:00Z");
    // The length of 12 is needed because the text would otherwise end at the NUL. The literal is
    // split because \x takes in every hex digit that follows, and the 5 would join \x9c.
    r.detail = std::string(
        "a\0b \x9c"
        "5 \xc3\xa9 \xe2\x82",
        12);
    r.data_files = {{"C:\\\x8e\x99.BMR", "ff"}};
    operation_record expected = r;
    // The NUL becomes U+FFFD (ef bf bd). A byte outside valid UTF-8 becomes the code point of the
    // same number: 9c turns into c2 9c, and the cut-off sequence e2 82 into c3 a2 c2 82. The valid
    // c3 a9 stays as it is.
    expected.detail =
        "a\xef\xbf\xbd"
        "b \xc2\x9c"
        "5 \xc3\xa9 \xc3\xa2\xc2\x82";
    // Paths follow the same rule: 8e and 99 become U+008E and U+0099, not the letters they stand
    // for in code page 437.
    expected.data_files[0].path = "C:\\\xc2\x8e\xc2\x99.BMR";
    for (const std::string& location : where) {
        std::string problem;
        auto store = open_records(location, problem);
        ASSERT_TRUE(store) << problem;
        ASSERT_EQ(add_record(*store, r, problem), records_ok) << location << ": " << problem;
        std::vector<operation_record> records;
        ASSERT_EQ(list_records(*store, {}, records, problem), records_ok) << problem;
        EXPECT_EQ(records, std::vector<operation_record>{expected}) << location;
    }
    fs::remove_all(dir);
    if (where.size() == 1)
        GTEST_SKIP() << "no PostgreSQL server: " << testing::postgresql_missing();
}

}  // namespace
}  // namespace trvpg
