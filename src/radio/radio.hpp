// Radio operations: the read, program and erase drivers of the Read/Write menu, their checks,
// and the work routines that turn codeplug bytes into radio_data fields and back.
#pragma once

#include <cstdint>

namespace trvpg {

// Drivers: open the link, make sure a radio answers, check, work, report, close.
void read_radio();
void program_radio();
void erase_radio();

// 0 = readable; -1 link failure; -2 byte 0 is not 0; -3 byte 10 is 0.
std::int16_t check_codeplug_state();
// 0 = all 1408 bytes in codeplug_image; otherwise the first failing link_read_block result.
std::int16_t read_codeplug();
// 0; -1 serial number not given; -2 personality kind not set; -3 network kind not set;
// -4 the two kinds differ.
std::int16_t check_required_data();
// 0; -1 a channel outside the network's range.
std::int16_t check_channel_numbers();
// 0; -1 an area or zone entry beyond its sub-field.
std::int16_t check_access_authorisation();
// The message of a check_required_data result, nullptr for 0.
const char* required_data_problem(std::int16_t result);
// The first of the checks above that the data fails, as the message programming shows for
// it; nullptr when programming may go on to the radio.
const char* programming_data_problem();
// 0 equal; -1 link failure; -2 a character differs.
std::int16_t check_serial_number_match();
// 0 byte 0 is 0; -1 link failure; -2 it is not.
std::int16_t check_eeprom();

// Turns codeplug_image into the personality fields and serial fields 5 to 7.
void decode_codeplug();
// Write radio_data into the radio / clear the radio, item by item; 0, or 1 when a link
// operation failed (the routine stopped there).
std::int16_t program_codeplug();
std::int16_t erase_codeplug();
// The link operations each would make, counted without touching the line.
int program_operation_count();
int erase_operation_count();

}  // namespace trvpg
