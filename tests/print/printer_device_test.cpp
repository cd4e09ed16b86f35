/*
 * Checks that the printer device starts as "prn", takes names of up to 10 characters, and still
 * reads as the previous 10-character name after an 11-character one.
 */
#include <gtest/gtest.h>

#include "print/settings.hpp"
#include "support/disk_fixture.hpp"

namespace trvpg {
namespace {

class printer_device_test : public testing::disk_test {};

TEST_F(printer_device_test, a_name_longer_than_10_characters_is_ignored) {
    EXPECT_STREQ(printer_device, "prn");
    set_printer_device("LPT2");
    EXPECT_STREQ(printer_device, "LPT2");
    set_printer_device("0123456789");
    EXPECT_STREQ(printer_device, "0123456789");
    set_printer_device("0123456789A");
    EXPECT_STREQ(printer_device, "0123456789");
}

}  // namespace
}  // namespace trvpg
