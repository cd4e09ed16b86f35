// The network data form filled from network_data, and its listing.
#include <gtest/gtest.h>

#include <string>

#include "data/defaults.hpp"
#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "editors/conversions.hpp"
#include "forms/form.hpp"
#include "forms/form_numbers.hpp"
#include "platform/printer.hpp"
#include "print/listing.hpp"
#include "print/output.hpp"
#include "support/fixture.hpp"

namespace trvpg {
namespace {

// Prints into memory and starts from the default data, so a test has to set just the network
// fields it is about. Those fields go into the network data first and reach the listing when
// listing() fills the form from them.
class network_listing_test : public testing::screen_test {
  protected:
    platform::memory_printer printer;

    void SetUp() override {
        screen_test::SetUp();
        platform::set_printer(&printer);
        set_default_data();
    }

    // The network form filled and listed as one page.
    std::string listing() {
        // The form holds copies, so it is filled anew for each listing; a field changed afterwards
        // would not show. Filling also comes before the layout, since it decides which items are
        // on and so what there is to place on the page.
        network_to_form(network_form_number);
        const form_def& form = form_for_number(network_form_number);
        paginate_form(printer_page_height, form, page_table);
        printer.printed.clear();
        set_output_mode(output_printer);
        open_printer();
        write_form_page(1, page_table, form);
        close_printer();
        return printer.printed;
    }

    // Whether a line begins with the text, either at the very start or right after a line feed.
    // The same words further along a line do not count.
    static bool has_line_starting(const std::string& text, const std::string& start) {
        return text.rfind(start, 0) == 0 || text.find("\n" + start) != std::string::npos;
    }
};

TEST_F(network_listing_test, the_identity_item_that_is_on_comes_first) {
    // A regional identity is listed with all its digits, while of a national one only the last
    // digit is listed: "002" gives 2 and "013" gives 3.
    const struct {
        const char* kind;
        const char* value;
        std::string first_line;
        const char* not_listed;
    } cases[] = {
        {"R", "045", "  Regional Operator Identity              045\n",
         "  National Network Number"},
        {"N", "002", "  National Network Number                 2\n",
         "  Regional Operator Identity"},
        {"N", "013", "  National Network Number                 3\n",
         "  Regional Operator Identity"},
    };
    for (const auto& c : cases) {
        put_network_field(nf_identity_kind, c.kind);
        put_network_field(nf_identity_value, c.value);
        put_network_field(nf_version_number, "01");
        const std::string text = listing();
        // first_line already ends its own line, so the line feed added here is the blank line
        // before the next item. The check after this one starts behind it, at size() + 1.
        EXPECT_EQ(text.substr(0, c.first_line.size() + 1), c.first_line + "\n") << c.kind;
        EXPECT_EQ(text.substr(c.first_line.size() + 1)
                      .rfind("  Network Version Number                  01\n", 0),
                  0u)
            << text;
        EXPECT_FALSE(has_line_starting(text, c.not_listed)) << c.kind;
    }

    // Any other kind: neither identity item, the start values in their value texts.
    put_network_field(nf_identity_kind, "X");
    const std::string text = listing();
    EXPECT_TRUE(text.rfind("  Network Version Number", 0) == 0) << text;
    EXPECT_STREQ(field_value(fld_relinquish_initial), "0");
    EXPECT_STREQ(field_value(fld_relinquish_secondary), "000");
}

TEST_F(network_listing_test, every_listed_field_is_a_copy_of_its_network_field) {
    put_network_field(nf_identity_kind, "R");
    // Called for its effect of filling the form; the text it returns is not needed.
    listing();
    // These two fields at either end are compared by name, since they are outside the run that the
    // loop covers.
    EXPECT_EQ(field_value(fld_network_version), network_field(nf_version_number));
    // The form fields from fld_area_length on are in the same order as the network fields from
    // nf_area_length on, so one offset serves both. A field inserted in one run but not in the
    // other would shift every pair after it.
    for (int n = nf_area_length; n <= nf_nz2_time_shared; ++n)
        EXPECT_EQ(field_value(fld_area_length + n - nf_area_length), network_field(n)) << n;
    EXPECT_EQ(field_value(fld_fallback_system_id), network_field(nf_fallback_system_id));
}

TEST_F(network_listing_test, options_follow_the_loaded_file) {
    put_network_field(nf_identity_kind, "N");
    const struct {
        int field;
        const char* label;
    } options[] = {{nf_pressel_on, "  Pressel On"},
                   {nf_pressel_off, "  Pressel Off"},
                   {nf_pressel_periodic, "  Pressel Periodic"},
                   {nf_pressel_group, "  Pressel Group"},
                   {nf_registration, "  Registration"}};
    // All five options are set to N before one is set to Y, so the two listings differ in that
    // option alone and its label can come from no other field.
    for (const auto& o : options) {
        for (const auto& other : options)
            put_network_field(other.field, "N");
        put_network_field(o.field, "Y");
        const std::string with = listing();
        put_network_field(o.field, "N");
        const std::string without = listing();
        EXPECT_TRUE(has_line_starting(with, o.label)) << o.label;
        EXPECT_FALSE(has_line_starting(without, o.label)) << o.label;
    }
}

TEST_F(network_listing_test, values_carry_the_suffixes_of_their_fields) {
    put_network_field(nf_identity_kind, "N");
    put_network_field(nf_area_length, "4");
    put_network_field(nf_td_timeout, "35");
    put_network_field(nf_nt_timeout, "65535");
    const std::string text = listing();
    // Each text ends in a line feed, so it fixes the end of the line too. This is what shows that
    // NT Timeout has no suffix, where TD Timeout has "mins" and the area length has "bits".
    for (const char* line : {"  Length of Area Sub-field                4 bits\n",
                             "  TD Timeout                              35 mins\n",
                             "  NT Timeout                              65535\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace trvpg
