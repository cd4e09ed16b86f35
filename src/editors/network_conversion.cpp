// The conversions between network_data and the values of the network data form, which the
// listings show and the tool's text form reads back.
#include <cstring>

#include <array>
#include <cstdint>
#include <string>

#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "editors/conversions.hpp"
#include "forms/form.hpp"
#include "forms/form_numbers.hpp"

namespace trvpg {

namespace {

// A network field and the form field whose value text holds a copy of it.
struct network_copy {
    std::int16_t network;
    std::int16_t form;
};

// The copies, in the order of the network fields.
constexpr std::array<network_copy, 38> network_copies = [] {
    std::array<network_copy, 38> copies{};
    copies[0] = {nf_version_number, fld_network_version};
    // Slot 0 holds the version number, so the run goes to slots 1 to 36: i = 0 pairs
    // nf_area_length with fld_area_length, i = 35 the two nz2_time_shared fields. This works only
    // while both enumerations list the run in the same order without gaps.
    for (int i = 0; i <= nf_nz2_time_shared - nf_area_length; ++i)
        copies[static_cast<std::size_t>(i + 1)] = {static_cast<std::int16_t>(nf_area_length + i),
                                                   static_cast<std::int16_t>(fld_area_length + i)};
    copies[37] = {nf_fallback_system_id, fld_fallback_system_id};
    return copies;
}();
static_assert(network_copies[36].network == nf_nz2_time_shared &&
              network_copies[36].form == fld_nz2_time_shared);

// The option items set by a "Y" in their network field.
struct network_flag {
    std::int16_t network;
    std::int16_t item;
};
constexpr std::array<network_flag, 5> network_flags{{
    {nf_pressel_on, net_pressel_on},
    {nf_pressel_off, net_pressel_off},
    {nf_pressel_periodic, net_pressel_periodic},
    {nf_pressel_group, net_pressel_group},
    {nf_registration, net_registration},
}};

// Writes width + 1 bytes, the last a NUL, so the value text must have room for one character more
// than the field.
void set_spaces(int field, int width) {
    char* value = field_value(field);
    std::memset(value, ' ', static_cast<std::size_t>(width));
    value[width] = '\0';
}

}  // namespace

bool personality_enabled() {
    return radio_field(pf_identity_kind, personality_set) != identity_none;
}

bool network_enabled() {
    return network_field(nf_identity_kind) != identity_none;
}

void network_to_form(int form_number) {
    const form_def& form = form_for_number(form_number);
    // The code below only turns options on, so every kind is cleared first; otherwise an option
    // from the previous record would stay on.
    form.items[net_national_network].kind = option_off;
    form.items[net_regional_operator].kind = option_off;
    for (const network_flag& flag : network_flags)
        form.items[flag.item].kind = option_off;

    // These texts remain when the record holds no identity of that kind. The national branch
    // replaces just the first character and relies on the NUL placed here.
    std::strcpy(field_value(fld_relinquish_initial), "0");
    std::strcpy(field_value(fld_relinquish_secondary), "000");
    for (const network_copy& copy : network_copies)
        set_spaces(copy.form, field_length(copy.network, 0));

    const std::string kind = network_field(nf_identity_kind);
    const std::string identity = network_field(nf_identity_value);
    if (kind == identity_national) {
        form.items[net_national_network].kind = option_on;
        // Only the third character of a national identity is shown: "007" gives "7".
        field_value(fld_relinquish_initial)[0] = identity[2];
    } else if (kind == identity_regional) {
        form.items[net_regional_operator].kind = option_on;
        get_network_field(nf_identity_value, field_value(fld_relinquish_secondary));
    }

    for (const network_copy& copy : network_copies)
        get_network_field(copy.network, field_value(copy.form));
    for (const network_flag& flag : network_flags) {
        // Any text but "Y" leaves the option off, and form_to_network then stores it as "N", so a
        // blank flag does not survive a round trip.
        if (network_field(flag.network) == "Y") form.items[flag.item].kind = option_on;
    }
}

void form_to_network(int form_number) {
    const form_def& form = form_for_number(form_number);
    // The national option is tested first and wins if both identity options are on.
    if (form.items[net_national_network].kind == option_on) {
        put_network_field(nf_identity_kind, identity_national);
        // Rebuilds the three-character value around the one character the form holds: "7" is
        // stored as "007", with the digit at index 2 where network_to_form looks for it.
        const char value[] = {'0', '0', field_value(fld_relinquish_initial)[0], '\0'};
        put_network_field(nf_identity_value, value);
    } else if (form.items[net_regional_operator].kind == option_on) {
        put_network_field(nf_identity_kind, identity_regional);
        put_network_field(nf_identity_value, field_value(fld_relinquish_secondary));
    } else {
        // Only the kind changes here, which is enough for network_enabled to return false.
        put_network_field(nf_identity_kind, identity_none);
    }
    // Both directions walk the same two tables, so an entry added to network_copies or
    // network_flags is loaded and stored alike.
    for (const network_copy& copy : network_copies)
        put_network_field(copy.network, field_value(copy.form));
    for (const network_flag& flag : network_flags)
        put_network_field(flag.network, form.items[flag.item].kind == option_on ? "Y" : "N");
}

}  // namespace trvpg
