// The Read/Write menu records its radio operations: the data files a programming run came
// from, the operation's name and result, and a failure to record beneath the message.
#include "shell/operation_records.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <span>

#include "data/field_text.hpp"
#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "files/data_files.hpp"
#include "files/paths.hpp"
#include "link/link.hpp"
#include "platform/serial_emulator.hpp"
#include "radio/settings.hpp"
#include "records/records.hpp"
#include "records/settings.hpp"
#include "records/sha256.hpp"
#include "screen/areas.hpp"
#include "screen/messages.hpp"
#include "shell/read_write_menu.hpp"
#include "support/disk_fixture.hpp"
#include "support/radio_fixture.hpp"
#include "support/radio_samples.hpp"

namespace trvpg {
namespace {

using testing::row_text;

// The menu on a temporary disk with C:\FLEET as the data directory, the emulated radio on the
// line and the records in records.db at the top of the disk.
class recorded_menu_test : public testing::disk_test {
  protected:
    void SetUp() override {
        disk_test::SetUp();
        screen_init();
        testing::set_bench_radio();
        menu_level = 2;
        make_dir("fleet");
        std::strcpy(data_path, "C:\\FLEET");
        clock.step = 1;
        platform::set_clock(&clock);
        radio = std::make_unique<platform::emulated_radio>(disk.host("RADIO.IMG"), true);
        link_use_device(radio.get());
        records_settings.location = disk.host("records.db");
    }
    void TearDown() override {
        testing::reset_link_globals();
        radio.reset();
        disk_test::TearDown();
    }
    // The menu entry (and the name typed into its dialog), until the menu waits for the next
    // key with the entry's messages on the screen.
    void run(int key, const char* name = nullptr) {
        press_f(key);
        if (name) {
            press_f(4);
            type(name);
            press_enter();
            if (key == 2) type("Y");  // "Current settings to be overwritten?"
            press_f(10);
        }
        EXPECT_THROW(read_write_menu(), testing::script_exhausted);
    }
    std::vector<operation_record> recorded() {
        std::string problem;
        std::vector<operation_record> records;
        const auto store = open_records(records_settings.location, problem);
        EXPECT_TRUE(store) << problem;
        if (store) {
            EXPECT_EQ(list_records(*store, {}, records, problem), records_ok) << problem;
        }
        return records;
    }
    static std::string digest_of(const char* bytes, int length) {
        return sha256_hex(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(bytes), static_cast<std::size_t>(length)));
    }

    testing::stepping_clock clock;
    std::unique_ptr<platform::emulated_radio> radio;
};

TEST_F(recorded_menu_test, a_programming_run_names_the_files_its_data_came_from) {
    write_host_file("fleet/VAN1.BMR", testing::valid_radio_file("DEPOT 7"));
    write_host_file("fleet/NET1.BMN", testing::valid_network_file("0060"));
    const data_file_hash van1{"C:\\FLEET\\VAN1.BMR", sha256_of_file(disk.host("fleet/VAN1.BMR"))};
    const data_file_hash net1{"C:\\FLEET\\NET1.BMN", sha256_of_file(disk.host("fleet/NET1.BMN"))};
    run(2, "C:\\FLEET\\VAN1");
    run(3, "C:\\FLEET\\NET1");
    // Loading leaves the serial number blank; the technician types the radio's.
    testing::set_s(sf_serial_number, "TR8400123456");
    run(7);
    EXPECT_EQ(trimmed(row_text(2, 42)), "Radio successfully programmed");

    // A read replaces what the radio file had loaded; a save names the file saved.
    run(6);
    radio_settings.quick_program = true;
    testing::set_p(pf_initial_text, "QUICK RUN ");
    run(7);
    const data_file_hash as_programmed{
        "radio data as programmed",
        digest_of(radio_data + serial_data_position(), radio_file_length())};
    run(5, "C:\\FLEET\\VAN2");
    radio_settings.quick_program = false;
    run(7);
    const data_file_hash van2{"C:\\FLEET\\VAN2.BMR", sha256_of_file(disk.host("fleet/VAN2.BMR"))};

    const auto records = recorded();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].operation, "program");
    EXPECT_EQ(records[0].data_files, (std::vector<data_file_hash>{van1, net1}));
    EXPECT_EQ(records[1].operation, "read");
    EXPECT_TRUE(records[1].data_files.empty());
    EXPECT_EQ(records[2].operation, "quick program");
    EXPECT_EQ(records[2].data_files, (std::vector<data_file_hash>{as_programmed, net1}));
    EXPECT_EQ(records[3].operation, "program");
    EXPECT_EQ(records[3].data_files, (std::vector<data_file_hash>{van2, net1}));
    for (const operation_record& r : records) {
        EXPECT_EQ(r.result, "ok") << r.operation;
        EXPECT_EQ(r.serial, "TR8400123456") << r.operation;
    }
}

TEST_F(recorded_menu_test, work_that_never_reached_the_radio_is_recorded_with_its_reason) {
    testing::set_s(sf_serial_number, "            ");
    run(7);
    // A radio that does not answer: the device and the reason beneath the message.
    radio->set_fault({platform::radio_fault_kind::no_answer, 1});
    run(6);
    const std::string beneath = trimmed(row_text(3, 42));
    const auto records = recorded();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].result, "Serial Number not specified");
    EXPECT_EQ(records[0].serial, "");
    EXPECT_EQ(records[0].bytes_written, 0);
    EXPECT_EQ(records[1].operation, "read");
    EXPECT_EQ(records[1].result, "Radio communication failed");
    EXPECT_EQ(records[1].detail, beneath);
    EXPECT_NE(records[1].detail.find("no answer from the radio"), std::string::npos);
    for (const operation_record& r : records) {
        EXPECT_EQ(r.sha256_before, "") << r.operation;
        EXPECT_EQ(r.sha256_after, "") << r.operation;
    }
}

TEST_F(recorded_menu_test, a_failure_to_record_shows_beneath_the_message_and_the_next_one_records) {
    records_settings.location = disk.host("missing/records.db");
    run(7);
    EXPECT_EQ(trimmed(row_text(2, 42)), "Radio successfully programmed");
    const std::string beneath = trimmed(row_text(3, 42));
    EXPECT_EQ(beneath.rfind("Not recorded: ", 0), 0u) << beneath;
    EXPECT_GT(beneath.size(), std::string("Not recorded: ").size());
    EXPECT_LE(beneath.size(), static_cast<std::size_t>(area_cells(area_error_detail) - 1));
    // The radio is programmed all the same.
    EXPECT_NE(radio->eeprom()[0x000A], 0);

    make_dir("missing");
    run(6);
    EXPECT_EQ(trimmed(row_text(2, 42)), "Radio successfully read");
    EXPECT_EQ(row_text(3, 42).find("Not recorded"), std::string::npos) << row_text(3);
    const auto records = recorded();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].operation, "read");
}

}  // namespace
}  // namespace trvpg
