// The conversions between radio_data and the values of the personality, serial-number and
// network forms: what a form shows is filled from the record before it runs, and stored back
// after.
#pragma once

namespace trvpg {

// Sets the option kinds, value texts and table rows of the personality form (number 1) from
// personality_data; every piece the conversion owns is set, whatever the last run left.
void personality_to_form(int form_number);
// Writes every personality field back from the form, except the network identity value when
// neither identity option is on. A table count always matches the rows written.
void form_to_personality(int form_number);

// Fills the six value texts of the serial-number form from serial_data.
void serial_to_form();
// Stores the Radio Serial Number, the one serial field the form edits.
void form_to_serial();
// Stores all six values, the identity included that the program itself takes only from a
// radio, a file or the defaults: for a radio data file made from its text form.
void form_to_serial_identity();

// The network data form filled from network_data.
void network_to_form(int form_number);
// network_data written back from the network form: what network_to_form fills, with the
// identity kind "D" and the value unchanged when neither identity option is on. The set code,
// file marker and check character are not touched.
void form_to_network(int form_number);

// Whether the personality record, and the network record, hold an identity ("D" holds none):
// a record without one has no page in the listings.
bool personality_enabled();
bool network_enabled();

}  // namespace trvpg
