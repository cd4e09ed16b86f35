// Which page of a listing can be listed, with the form filled from the data just before.
#include "editors/conversions.hpp"
#include "forms/form_numbers.hpp"
#include "print/listing.hpp"

namespace trvpg {

int prepare_listing_page(int form_number) {
    switch (form_number) {
        case serial_form_number:
            serial_to_form();
            return 1;
        case personality_form_number:
            if (!personality_enabled()) return 0;
            personality_to_form(form_number);
            return 1;
        case network_form_number:
            if (!network_enabled()) return 0;
            network_to_form(form_number);
            return 1;
        default:
            return 0;
    }
}

}  // namespace trvpg
