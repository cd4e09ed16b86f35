#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "link/link.hpp"
#include "radio/radio.hpp"
#include "support/codeplug_model.hpp"
#include "support/radio_fixture.hpp"
#include "support/radio_samples.hpp"

namespace trvpg {
namespace {

using platform::radio_eeprom;
using platform::radio_fault;
using platform::radio_fault_kind;
using platform::radio_frame;
using testing::channel_entry;
using testing::codeplug_model;
using testing::set_n;
using testing::set_p;

// A radio whose bytes around the nibble and bit items are not zero, so that the halves and
// bits that must be kept are seen to be kept.
radio_eeprom used_radio() {
    radio_eeprom image = platform::radio_erased_image();
    image[0x044E] = 0x37;
    image[0x0453] = 0x5A;
    image[0x00ED] = 0x6D;
    image[0x00EE] = 0x99;
    image[0x00EB] = 0x1F;
    image[0x00EC] = 0xFC;
    image[0x0466] = 0xF5;
    image[0x026F] = 0x81;
    image[0x0471] = 3;
    image[0x0281 + 6] = 0xEE;
    image[0x027F] = 0x44;  // channel record 0, element 3: never written
    image[0x048F] = 0x12;
    image[0x0491] = 0x34;
    image[0x000A] = 5;
    return image;
}

class codeplug_test : public testing::radio_screen_test {
  protected:
    void SetUp() override {
        radio_screen_test::SetUp();
        before = used_radio();
        new_radio(&before);
    }
    // Runs the routine on an open line and returns its result.
    std::int16_t run(std::int16_t (*routine)()) {
        EXPECT_EQ(link_open(), link_ok);
        EXPECT_EQ(link_connect(), link_ok);
        radio->clear_frames();
        const std::int16_t r = routine();
        link_close();
        return r;
    }
    std::vector<radio_frame> writes() const {
        std::vector<radio_frame> w;
        for (const auto& f : radio->frames()) {
            if (f.command == 8) w.push_back(f);
        }
        return w;
    }
    codeplug_model programmed() const {
        codeplug_model m(before);
        m.program();
        return m;
    }
    void expect_like(const codeplug_model& m) {
        EXPECT_EQ(writes(), m.writes);
        EXPECT_EQ(image_file(), m.image);
    }
    radio_eeprom before{};
};

TEST_F(codeplug_test, programming_writes_every_item_in_order) {
    ASSERT_EQ(run(program_codeplug), 0);
    expect_like(programmed());
    EXPECT_EQ(static_cast<int>(writes().size()), static_cast<int>(programmed().writes.size()));
    // Untouched by programming: the marker byte, reserved bytes, elements 3 and 4 of a
    // channel record, the bytes between the address parts, the serial number.
    const radio_eeprom after = image_file();
    for (const int a : {0x0000, 0x048C, 0x048D, 0x04B7, 0x027F, 0x0280, 0x048F, 0x0491}) {
        EXPECT_EQ(after[a], before[a]) << std::hex << a;
    }
    EXPECT_EQ(std::string(after.begin() + 0x0513, after.begin() + 0x051F), "TR8400123456");
}

TEST_F(codeplug_test, progress_counts_to_the_total_known_before_the_first_write) {
    for (auto* routine : {program_codeplug, erase_codeplug}) {
        const int total =
            routine == program_codeplug ? program_operation_count() : erase_operation_count();
        const int presents = display.presents;
        ASSERT_EQ(run(routine), 0);
        const std::string done = std::to_string(total) + " of " + std::to_string(total);
        EXPECT_NE(testing::row_text(14).find("[" + std::string(40, '#') + "]  " + done),
                  std::string::npos)
            << testing::row_text(14);
        // Every step is on the terminal at once.
        EXPECT_GE(display.presents - presents, total);
    }
}

struct edge_case {
    const char* name;
    std::function<void()> change;
    std::function<void(const radio_eeprom&)> check;
};

TEST_F(codeplug_test, programming_edge_cases) {
    const edge_case cases[] = {
        {"P4 = 40 fills all 32 records",
         [] {
             set_p(4, "40");
             for (int i = 0; i < 32; ++i)
                 set_p(5 + i, channel_entry(100 + i));
         },
         [](const radio_eeprom& e) {
             EXPECT_EQ(e[0x0279], 40);
             EXPECT_EQ(e[0x027C + 6 * 31], 32);
             EXPECT_EQ(e[0x027D + 6 * 31] * 256 + e[0x027E + 6 * 31], 131);
         }},
        {"offset 0100 gives channel 0101 as 1", [] { set_p(3, "0100"); },
         [](const radio_eeprom& e) { EXPECT_EQ(e[0x027D] * 256 + e[0x027E], 1); }},
        {"offset 0102 gives 0xFFFF", [] { set_p(3, "0102"); },
         [](const radio_eeprom& e) { EXPECT_EQ(e[0x027D] * 256 + e[0x027E], 0xFFFF); }},
        {"channel limits minus 57",
         [] {
             set_n(7, "0057");
             set_n(8, "0060");
         },
         [](const radio_eeprom& e) {
             EXPECT_EQ(e[0x0269] * 256 + e[0x026A], 0);
             EXPECT_EQ(e[0x026B] * 256 + e[0x026C], 3);
         }},
        {"access authorisation off writes count 0 and ten zero words",
         [] {
             set_p(38, "N");
             set_p(39, "05");
         },
         [](const radio_eeprom& e) {
             EXPECT_EQ(e[0x0472], 0);
             for (int a = 0x0473; a <= 0x0486; ++a)
                 EXPECT_EQ(e[a], 0);
         }},
        {"access classes A, F, Z",
         [] {
             set_p(40, "A123");
             set_p(41, "F123");
             set_p(42, "Z123");
         },
         [](const radio_eeprom& e) {
             EXPECT_EQ(e[0x0473] * 256 + e[0x0474], 0x007B);
             EXPECT_EQ(e[0x0475] * 256 + e[0x0476], 0x407B);
             EXPECT_EQ(e[0x0477] * 256 + e[0x0478], 0x807B);
         }},
        {"alert tone 02.5", [] { set_p(73, "N"); },
         [](const radio_eeprom& e) { EXPECT_EQ(e[0x0454], 25); }},
        {"alert tone continuous", [] { set_p(73, "Y"); },
         [](const radio_eeprom& e) { EXPECT_EQ(e[0x0454], 0xFF); }},
        {"PABX 42", [] {}, [](const radio_eeprom& e) { EXPECT_EQ(e[0x00F5], 0x42); }},
        {"PABX off", [] { set_p(111, "N"); },
         [](const radio_eeprom& e) { EXPECT_EQ(e[0x00F5], 0xFF); }},
        {"samples 032 period 020", [] {},
         [](const radio_eeprom& e) { EXPECT_EQ(e[0x00F8], 0x65); }},
        {"samples 003 has no code", [] { set_p(134, "003"); },
         [](const radio_eeprom& e) { EXPECT_EQ(e[0x00F8], 0x60); }},
        {"status 03 goes to the third slot",
         [] {
             set_p(77, "01");
             set_p(78, "03THIRD SLOT TEXT ");
         },
         [](const radio_eeprom& e) {
             EXPECT_EQ(e[0x0125], 16);
             EXPECT_EQ(e[0x0126], 'T');
             EXPECT_EQ(e[0x0101], 0);
         }},
        {"emergency by 999 leaves the delay bit", [] { set_p(101, "N"); },
         [](const radio_eeprom& e) {
             EXPECT_EQ(e[0x00ED] >> 4 & 1, 1);
             EXPECT_EQ(e[0x00ED] >> 5 & 1, 0x6D >> 5 & 1);
         }},
        {"each nibble write re-reads the radio",
         [] {
             set_p(67, "3");
             set_p(68, "9");
         },
         [](const radio_eeprom& e) { EXPECT_EQ(e[0x044E], 0x39); }},
        {"status number outside 1 to 10 is skipped",
         [] {
             set_p(77, "12");
             set_p(78, "00NOT WRITTEN     ");
             set_p(79, "11NOT WRITTEN     ");
         },
         [](const radio_eeprom& e) {
             EXPECT_EQ(e[0x0101], 0);
             EXPECT_EQ(e[0x0101 + 18 * 4], 16);  // status 05 of the third entry
             EXPECT_EQ(e[0x01B5], 16);           // the outgoing area starts as programmed
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::set_bench_radio();
        new_radio(&before);
        c.change();
        if (std::string(c.name) == "status number outside 1 to 10 is skipped") {
            ASSERT_EQ(run(program_codeplug), 0);
            c.check(image_file());
            continue;  // the model knows only numbers 1 to 10
        }
        ASSERT_EQ(run(program_codeplug), 0);
        expect_like(programmed());
        c.check(image_file());
    }
}

TEST_F(codeplug_test, programming_stops_at_the_failing_operation) {
    // The entry byte of the third channel record does not stick.
    radio->set_fault({radio_fault_kind::write_not_stick, 0, 0x027C + 12});
    EXPECT_EQ(run(program_codeplug), 1);
    const codeplug_model m = programmed();
    const auto failing =
        std::find(m.writes.begin(), m.writes.end(), radio_frame{8, 0x027C + 12, 3});
    ASSERT_NE(failing, m.writes.end());
    const std::vector<radio_frame> wanted(m.writes.begin(), failing + 1);
    EXPECT_EQ(writes(), wanted);
    // The first two records are complete, the rest of the radio as it was.
    codeplug_model partial(before);
    for (auto it = m.writes.begin(); it != failing; ++it)
        partial.byte(it->address, it->data);
    EXPECT_EQ(image_file(), partial.image);
}

TEST_F(codeplug_test, erasing_clears_every_item_in_order) {
    ASSERT_EQ(run(program_codeplug), 0);
    before = image_file();
    new_radio(&before);
    ASSERT_EQ(run(erase_codeplug), 0);
    codeplug_model m(before);
    m.erase();
    expect_like(m);
    const radio_eeprom after = image_file();
    EXPECT_EQ(after[0x0471], 2);     // item 101 kept
    EXPECT_EQ(after[0x0453], 0x0A);  // 0x5A with its high nibble cleared
    EXPECT_EQ(after[0x044E], 0x00);  // 0x37 after the two nibble writes
    EXPECT_EQ(after[0x0469], 42);    // security numbers belong to the radio
}

TEST_F(codeplug_test, erase_failure_in_the_outgoing_status_area_leaves_the_network_items) {
    ASSERT_EQ(run(program_codeplug), 0);
    before = image_file();
    before[0x0200] = 0x55;  // a byte of the outgoing area that is not yet zero
    new_radio(&before);
    radio->set_fault({radio_fault_kind::write_not_stick, 0, 0x0200});
    EXPECT_EQ(run(erase_codeplug), 1);
    const radio_eeprom after = image_file();
    EXPECT_EQ(after[0x01B5], 0);     // cleared before the failure
    EXPECT_EQ(after[0x0200], 0x55);  // the failing byte
    EXPECT_EQ(after[0x0201], before[0x0201]);
    EXPECT_EQ(after[0x0488], 3);  // network items as before
    EXPECT_EQ(after[0x026B], before[0x026B]);
}

}  // namespace
}  // namespace trvpg
