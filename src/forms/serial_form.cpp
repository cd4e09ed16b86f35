// The serial-number form: only the Radio Serial Number is shown; the hidden items carry the
// rest of the serial data for the conversions and the listing.
#include "forms/checks.hpp"
#include "forms/form_defs.hpp"

namespace trvpg {

namespace {

constexpr std::int16_t serial_help_topic = 84;

constexpr form_item hidden(const char* label, std::int16_t field) {
    return {row_hidden, hidden_entry, field, field, 0, list_none, list_none, list_none, label};
}

}  // namespace

constexpr serial_items_array serial_items_start{{
    {},  // no item 0
    hidden("Radio Model Number", fld_model_number),
    {0, entry, fld_serial_number, fld_serial_number, 0, list_none, list_none, list_none,
     "Radio Serial Number"},
    hidden("Security Model Number", fld_security_model),
    hidden("Security Serial Number", fld_security_serial),
    hidden("Security Manufacturer's Number", fld_security_maker),
    hidden("Software Options", fld_software_options),
}};
static_assert(serial_items_start.size() == 7);

serial_items_array serial_items = serial_items_start;

const form_def serial_form{serial_items.data(),
                           "Entry and Edit of Serial Number",
                           serial_item_count,
                           &form_key_labels,
                           serial_char_list,
                           serial_check,
                           nullptr,
                           serial_help_topic};

}  // namespace trvpg
