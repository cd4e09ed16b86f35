// serial_data to the serial-number form and back: the form shows the whole identity, only the
// serial number comes back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/defaults.hpp"
#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "editors/conversions.hpp"
#include "forms/form.hpp"
#include "forms/form_numbers.hpp"
#include "support/fixture.hpp"
#include "support/radio_samples.hpp"

namespace trvpg {
namespace {

using testing::s;
using testing::set_s;

// Both conversions work on global state, the record in radio_data and the form field values, so
// that state is reset before and after a test. Each test therefore starts from the default record.
class serial_conversion_test : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::reset_globals();
        reset_forms();
        set_default_data();
    }
    void TearDown() override {
        reset_forms();
        testing::reset_globals();
    }
    static std::string value(int field) { return field_value(field); }
};

TEST_F(serial_conversion_test, the_form_shows_every_serial_field_as_the_record_holds_it) {
    serial_to_form();
    // A blank serial number still arrives as twelve spaces, the full width of the field, not as an
    // empty string.
    EXPECT_EQ(value(fld_serial_number), std::string(12, ' '));
    EXPECT_EQ(value(fld_model_number), "TB8400-5512/00");
    set_s(sf_model_number, "TB8400-9900/01");
    set_s(sf_serial_number, "TR8400123456");
    set_s(sf_security_model, "05");
    set_s(sf_security_serial, "123456");
    set_s(sf_security_maker, "042");
    set_s(sf_software_options, "007");
    // What a previous run left in the form is replaced.
    std::strcpy(field_value(fld_security_model), "99");
    serial_to_form();
    EXPECT_EQ(value(fld_model_number), "TB8400-9900/01");
    EXPECT_EQ(value(fld_serial_number), "TR8400123456");
    EXPECT_EQ(value(fld_security_model), "05");
    EXPECT_EQ(value(fld_security_serial), "123456");
    EXPECT_EQ(value(fld_security_maker), "042");
    EXPECT_EQ(value(fld_software_options), "007");
    const form_def& form = form_for_number(serial_form_number);
    // Form items are counted from 1 to count inclusive, and first gives the field number. A length
    // equal to the width shows that each value fills its field exactly, with the terminator right
    // behind it.
    for (int i = 1; i <= form.count; ++i) {
        const int f = form.items[i].first;
        EXPECT_EQ(static_cast<int>(std::strlen(field_value(f))), field_defs[f].width) << f;
    }
}

TEST_F(serial_conversion_test, only_the_serial_number_is_stored_back) {
    serial_to_form();
    // The snapshot has an explicit length and covers the whole serial set, so a stray write to a
    // field with no check of its own would also show.
    const std::string before(radio_data + serial_data_position(),
                             static_cast<std::size_t>(serial_data_length()));
    std::strcpy(field_value(fld_serial_number), "84A000123456");
    std::strcpy(field_value(fld_model_number), "XXXXXXXXXXXXXX");
    std::strcpy(field_value(fld_security_serial), "999999");
    std::strcpy(field_value(fld_software_options), "999");
    form_to_serial();
    EXPECT_EQ(s(sf_serial_number), "84A000123456");
    // Only twelve bytes of the snapshot change, at the offset of the serial number. Comparing the
    // whole set then proves that the three other edited form fields never reached the record.
    std::string expected = before;
    expected.replace(static_cast<std::size_t>(serial_field_table[sf_serial_number].offset), 12,
                     "84A000123456");
    EXPECT_EQ(std::string(radio_data + serial_data_position(),
                          static_cast<std::size_t>(serial_data_length())),
              expected);
    // A value cut short reaches the record padded, never with its terminator.
    std::strcpy(field_value(fld_serial_number), "8400");
    // Four characters and eight spaces make up the twelve bytes, so nothing of the previous
    // number, 84A000123456, survives behind the short one.
    form_to_serial();
    EXPECT_EQ(s(sf_serial_number), "8400        ");
}

}  // namespace
}  // namespace trvpg
