// The front ends' hook, the digests and the listings of records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "records/listing.hpp"
#include "records/record_operation.hpp"
#include "records/sha256.hpp"
#include "support/scratch.hpp"

namespace trvpg {
namespace {

namespace fs = std::filesystem;

TEST(record_digests, sha256_of_known_texts_and_files) {
    EXPECT_EQ(sha256_hex(std::string("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha256_hex(std::string()),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    const std::string dir = testing::make_scratch_directory("trvpg-records");
    ASSERT_FALSE(dir.empty());
    std::ofstream(dir + "/f", std::ios::binary) << std::string("a\0bc", 4);
    EXPECT_EQ(sha256_of_file(dir + "/f"), sha256_hex(std::string("a\0bc", 4)));
    EXPECT_EQ(sha256_of_file(dir + "/missing"), "");
    fs::remove_all(dir);
    EXPECT_EQ(random_hex(16).size(), 32u);
    EXPECT_NE(random_hex(16), random_hex(16));
}

operation_facts program_facts() {
    operation_facts f;
    f.operation = "program";
    f.result = "ok";
    f.port = "/dev/ttyUSB0";
    f.serial = "TR8400123456";
    f.bytes_written = 812;
    f.image_before = std::vector<std::uint8_t>(1408, 0xFF);
    f.image_after = std::vector<std::uint8_t>(1408, 0x00);
    f.backup_path = "backups/TR8400123456-20260301-080000.IMG";
    f.data_files = {{"C:\\VAN.BMR", std::string(64, '1')}};
    f.manifest = "fleet.toml";
    f.manifest_entry = "van 3";
    return f;
}

TEST(record_operation, the_record_carries_the_facts_and_the_bench) {
    const operation_facts f = program_facts();
    const operation_record r = make_operation_record(f);
    EXPECT_EQ(r.record_key.size(), 32u);
    ASSERT_EQ(r.time.size(), 20u) << r.time;
    EXPECT_EQ(r.time[10], 'T');
    EXPECT_EQ(r.time.back(), 'Z');
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(r.host, host);
    EXPECT_FALSE(r.user.empty());
    EXPECT_EQ(r.sha256_before, sha256_hex(f.image_before));
    EXPECT_EQ(r.sha256_after, sha256_hex(f.image_after));
    EXPECT_NE(r.sha256_before, r.sha256_after);
    EXPECT_EQ(r.version, TRVPG_VERSION);
    EXPECT_EQ(std::tie(r.operation, r.result, r.port, r.serial, r.bytes_written, r.backup_path,
                       r.data_files, r.manifest, r.manifest_entry),
              std::tie(f.operation, f.result, f.port, f.serial, f.bytes_written, f.backup_path,
                       f.data_files, f.manifest, f.manifest_entry));
    operation_facts unknown = f;
    unknown.image_after.clear();
    EXPECT_EQ(make_operation_record(unknown).sha256_after, "");
}

TEST(record_operation, recorded_once_not_at_all_or_with_its_problem) {
    const std::string dir = testing::make_scratch_directory("trvpg-records");
    ASSERT_FALSE(dir.empty());
    // No store named: nothing to do, nothing written.
    EXPECT_EQ(record_operation(program_facts(), records_host_settings{}), "");
    EXPECT_TRUE(fs::is_empty(dir));

    records_host_settings settings;
    settings.location = dir + "/records.db";
    EXPECT_EQ(record_operation(program_facts(), settings), "");
    EXPECT_EQ(record_operation(program_facts(), settings), "");
    std::string problem;
    auto store = open_records(settings.location, problem);
    ASSERT_TRUE(store) << problem;
    std::vector<operation_record> records;
    ASSERT_EQ(list_records(*store, {}, records, problem), records_ok);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NE(records[0].record_key, records[1].record_key);
    EXPECT_EQ(records[0].serial, "TR8400123456");

    settings.location = dir + "/none/records.db";
    const std::string failed = record_operation(program_facts(), settings);
    EXPECT_EQ(failed.rfind("not recorded: ", 0), 0u) << failed;
    fs::remove_all(dir);
}

operation_record hostile_record() {
    operation_record r;
    r.time = "2026-03-01T08:00:00Z";
    r.host = "bench";
    r.port = "COM1";
    r.user =
        "te\x1b]0;owned\x07"
        "ch";
    r.serial = "TR84\r00123456";
    r.operation = "erase";
    r.result = "failed";
    r.detail =
        "said \"no\", twice\nthen \\ \x9b"
        "31m \xc3\xa9";
    r.bytes_written = 3;
    r.data_files = {{"C:\\A,B.BMR", "ff"}};
    return r;
}

// No byte outside printable ASCII, save the line ends the format uses.
void expect_terminal_safe(const std::string& text, const char* format) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE((byte >= 0x20 && byte < 0x7F) || c == '\n' || c == '\r')
            << format << " holds byte " << static_cast<int>(byte);
    }
}

TEST(record_listing, no_stored_byte_reaches_a_terminal_raw) {
    const std::vector<operation_record> records{hostile_record()};
    const std::string text = records_as_text(records);
    expect_terminal_safe(text, "text");
    EXPECT_EQ(text,
              "2026-03-01T08:00:00Z bench:COM1 te\\x1B]0;owned\\x07ch TR84\\x0D00123456 erase "
              "failed 3 bytes: said \"no\", twice\\x0Athen \\x5C \\x9B31m \\xC3\\xA9\n");
    const std::string csv = records_as_csv(records);
    expect_terminal_safe(csv, "csv");
    const std::string json = records_as_json(records);
    expect_terminal_safe(json, "json");
}

TEST(record_listing, csv_quotes_every_field) {
    operation_record r = hostile_record();
    r.user = "tech";
    r.serial = "TR8400123456";
    r.detail = "said \"no\", twice";
    const std::string csv = records_as_csv({r});
    const std::string header = csv.substr(0, csv.find("\r\n"));
    EXPECT_EQ(header.rfind("time,host,port,user,serial,operation,result,detail,", 0), 0u);
    EXPECT_EQ(csv.substr(header.size() + 2),
              "\"2026-03-01T08:00:00Z\",\"bench\",\"COM1\",\"tech\",\"TR8400123456\",\"erase\","
              "\"failed\",\"said \"\"no\"\", twice\",\"3\",\"\",\"\",\"\",\"C:\\A,B.BMR=ff\",\"\","
              "\"\",\"\"\r\n");
}

TEST(record_listing, json_reads_back_as_the_values) {
    operation_record r = hostile_record();
    const nlohmann::json list = nlohmann::json::parse(records_as_json({r, r}));
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 2u);
    const auto& first = list[0];
    EXPECT_EQ(first["user"], r.user);
    EXPECT_EQ(first["serial"], r.serial);
    EXPECT_EQ(first["bytes_written"], 3);
    EXPECT_EQ(first["data_files"][0]["path"], "C:\\A,B.BMR");
    // The lone byte 0x9B is no UTF-8: it comes back as U+FFFD, the rest as it was.
    EXPECT_EQ(first["detail"],
              "said \"no\", twice\nthen \\ \xef\xbf\xbd"
              "31m \xc3\xa9");
    EXPECT_EQ(records_as_json({}), "[]\n");
}

}  // namespace
}  // namespace trvpg
