// A session at the bench, recorded: the full-screen program's operations driven through its
// Read/Write menu in this process and the tool's restore run as a program, once into SQLite and
// once into PostgreSQL. Both stores hold the same rows, and the digests in them are those of the
// emulated radio's image file before and after each operation.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "config/config.hpp"
#include "data/fields.hpp"
#include "platform/serial_emulator.hpp"
#include "radio/settings.hpp"
#include "records/records.hpp"
#include "records/servers.hpp"
#include "records/sha256.hpp"
#include "screen/areas.hpp"
#include "screen/messages.hpp"
#include "shell/read_write_menu.hpp"
#include "support/fixture.hpp"
#include "support/radio_samples.hpp"
#include "support/scratch.hpp"

namespace trvpg {
namespace {

namespace fs = std::filesystem;

// The digests of the radio's image file around one operation.
struct around {
    std::string before;
    std::string after;
};

struct session {
    std::string dir;
    std::vector<operation_record> records;
    std::vector<around> images;  // one for each operation, in the order of the records
};

std::set<std::string> files_in(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

class session_test : public testing::screen_test {
  protected:
    void SetUp() override {
        screen_test::SetUp();
        old_cwd = fs::current_path();
    }
    void TearDown() override {
        fs::current_path(old_cwd);
        for (const std::string& dir : dirs)
            fs::remove_all(dir);
        screen_test::TearDown();
    }

    // One Read/Write menu entry on the screen (with the answer to its question), then F10.
    void on_screen(session& s, int key, const char* answer = nullptr) {
        const std::string before = sha256_of_file("RADIO.IMG");
        press_f(key);
        if (answer) type(answer);
        press_f(10);
        EXPECT_EQ(read_write_menu(), key_f10);
        s.images.push_back({before, sha256_of_file("RADIO.IMG")});
    }

    void restore_with_the_tool(session& s, const std::string& image) {
        const std::string before = sha256_of_file("RADIO.IMG");
        const std::string command =
            std::string(TRVPG_TOOL_BINARY) + " restore --quiet " + image + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        s.images.push_back({before, sha256_of_file("RADIO.IMG")});
    }

    // Reads, programs whole and quick, a program refused by the radio, an erase and a restore,
    // on an erased radio in a new directory whose DURAZ.CFG records into location.
    session run_session(const std::string& location) {
        session s;
        s.dir = testing::make_scratch_directory("trvpg-session");
        EXPECT_FALSE(s.dir.empty());
        dirs.push_back(s.dir);
        // Every global as at start-up, as a new run of the program has them.
        testing::reset_globals();
        platform::set_console(&keys);
        platform::set_display(&display);
        fs::current_path(s.dir);
        fs::create_directory("backups");
        std::ofstream("DURAZ.CFG") << "radio_emulator RADIO.IMG fast\r\n"
                                      "backup_directory backups\r\n"
                                      "records "
                                   << location << "\r\n";
        EXPECT_TRUE(platform::write_radio_image("RADIO.IMG", platform::radio_erased_image()));
        read_configuration();
        screen_init();
        testing::set_bench_radio();
        menu_level = 2;

        on_screen(s, 7);  // program, a whole run after a backup
        on_screen(s, 6);  // read
        testing::set_s(sf_serial_number, "TR8400999999");
        on_screen(s, 7);  // refused: the radio is another one
        testing::set_s(sf_serial_number, "TR8400123456");
        radio_settings.quick_program = true;
        testing::set_p(pf_initial_text, "QUICK RUN ");
        on_screen(s, 7);  // quick program
        const std::set<std::string> kept = files_in("backups");
        on_screen(s, 8, "y");  // erase
        // The erase's backup (the radio as quick programming left it) goes back in.
        for (const std::string& name : files_in("backups"))
            if (!kept.count(name)) fs::copy_file("backups/" + name, "VAN.IMG");
        restore_with_the_tool(s, "VAN.IMG");
        on_screen(s, 6);  // read what the restore wrote

        std::string problem;
        const auto store = open_records(location, problem);
        EXPECT_TRUE(store) << problem;
        if (store) {
            EXPECT_EQ(list_records(*store, {}, s.records, problem), records_ok) << problem;
        }
        return s;
    }

    fs::path old_cwd;
    std::vector<std::string> dirs;
};

// What a record holds of the session, in the order the operations ran.
void expect_session_recorded(const session& s) {
    struct expected {
        const char* operation;
        const char* result;
        bool before_known;
        bool after_known;
        bool writes;
    };
    const expected rows[] = {
        {"program", "ok", true, false, true},
        {"read", "ok", true, true, false},
        {"program", "Serial Number Inconsistancy", false, false, false},
        {"quick program", "ok", true, true, true},
        {"erase", "ok", true, false, true},
        {"restore", "ok", true, true, true},
        {"read", "ok", true, true, false},
    };
    ASSERT_EQ(s.records.size(), std::size(rows));
    ASSERT_EQ(s.images.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const operation_record& r = s.records[i];
        const expected& e = rows[i];
        SCOPED_TRACE(std::to_string(i) + ": " + e.operation);
        EXPECT_EQ(r.operation, e.operation);
        EXPECT_EQ(r.result, e.result);
        EXPECT_EQ(r.port, "RADIO.IMG");
        EXPECT_EQ(r.sha256_before, e.before_known ? s.images[i].before : "");
        EXPECT_EQ(r.sha256_after, e.after_known ? s.images[i].after : "");
        EXPECT_EQ(r.bytes_written > 0, e.writes) << r.bytes_written;
        if (e.writes) {
            EXPECT_FALSE(r.backup_path.empty());
        } else {
            EXPECT_EQ(s.images[i].before, s.images[i].after) << "the radio changed";
        }
        // Every backup holds what the radio held before the operation.
        if (!r.backup_path.empty()) {
            EXPECT_EQ(sha256_of_file(s.dir + "/" + r.backup_path), s.images[i].before);
        }
    }
    EXPECT_NE(s.records[3].sha256_before, s.records[3].sha256_after);
    EXPECT_EQ(s.records[0].serial, "TR8400123456");
    EXPECT_EQ(s.records[5].data_files,
              (std::vector<data_file_hash>{{"VAN.IMG", sha256_of_file(s.dir + "/VAN.IMG")}}));
    // The radio ends as the quick run left it: the restore put back what the erase cleared.
    EXPECT_EQ(s.images[6].after, s.images[3].after);
}

// A record without what differs from one run to the next: its key, time and bench, and the
// time in the backup's name.
operation_record without_run(operation_record r) {
    r.record_key.clear();
    r.time.clear();
    r.host.clear();
    r.backup_path = r.backup_path.empty() ? "" : "made";
    return r;
}

TEST_F(session_test, both_databases_hold_the_same_rows_of_a_mixed_session) {
    const session lite = run_session("records.db");
    expect_session_recorded(lite);
    if (const std::string missing = testing::postgresql_missing(); !missing.empty())
        GTEST_SKIP() << "no PostgreSQL server: " << missing;
    const std::string url = testing::new_postgresql_database();
    ASSERT_FALSE(url.empty());
    const session pg = run_session(url);
    expect_session_recorded(pg);
    ASSERT_EQ(pg.records.size(), lite.records.size());
    for (std::size_t i = 0; i < lite.records.size(); ++i)
        EXPECT_EQ(without_run(pg.records[i]), without_run(lite.records[i])) << i;
}

}  // namespace
}  // namespace trvpg
