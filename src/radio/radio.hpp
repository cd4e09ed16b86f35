// Radio operations: the read, program and erase drivers of the Read/Write menu, their checks,
// and the work routines that turn codeplug bytes into radio_data fields and back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "link/link.hpp"
#include "radio/operations.hpp"
#include "radio/progress.hpp"

namespace trvpg {

// Drivers: open the link, make sure a radio answers, check, work, report, close. Each hands
// back the outcome it showed, for the caller to record; a port that did not open or a radio
// that did not answer is a link failure with the device and the reason in its detail.
radio_outcome read_radio();
radio_outcome program_radio();
radio_outcome erase_radio();

// Results of the checks below: 0 when the check passed, a negative reason when it did not.
constexpr std::int16_t check_passed = 0;
constexpr std::int16_t check_link_failed = -1;  // the radio did not answer a read
// check_codeplug_state and check_eeprom: byte 0 is not 0.
constexpr std::int16_t check_invalid_eeprom = -2;
// check_codeplug_state: byte 10 is 0.
constexpr std::int16_t check_not_programmed = -3;
// check_serial_number_match: a character of the radio's serial number differs.
constexpr std::int16_t check_other_serial_number = -2;
// check_required_data.
constexpr std::int16_t check_no_serial_number = -1;
constexpr std::int16_t check_no_personality_kind = -2;
constexpr std::int16_t check_no_network_kind = -3;
constexpr std::int16_t check_kinds_differ = -4;
// check_channel_numbers: a channel outside the network's range.
constexpr std::int16_t check_channel_out_of_range = -1;
// check_access_authorisation: an area or zone entry beyond its sub-field.
constexpr std::int16_t check_access_beyond_field = -1;
// check_text_characters: a text the radio would show holds a control character.
constexpr std::int16_t check_control_character = -1;

// The checks of the radio's state on the open line: check_passed, check_link_failed,
// check_invalid_eeprom or check_not_programmed.
std::int16_t check_codeplug_state();
// 0 = all 1408 bytes in codeplug_image; otherwise the first failing link_read_block result.
std::int16_t read_codeplug();
// The same checks on an image of the whole EEPROM (a backup): check_passed,
// check_invalid_eeprom or check_not_programmed.
std::int16_t image_codeplug_state(const codeplug_bytes& bytes);
// radio_data as a read of a radio holding bytes leaves it: the bytes in codeplug_image,
// decoded, and the serial number the image holds in serial field 4.
void decode_image(const codeplug_bytes& bytes);
// The checks of radio_data before programming. Each may put into detail (when given) what
// clashes: the item or table row and its values, short enough for the detail line.
std::int16_t check_required_data(std::string* detail = nullptr);
std::int16_t check_channel_numbers(std::string* detail = nullptr);
std::int16_t check_access_authorisation(std::string* detail = nullptr);
// The texts programming writes (the initial text, the status texts in use) hold no byte below
// 0x20 and no 0x7F before the NUL that ends them.
std::int16_t check_text_characters(std::string* detail = nullptr);
// The message of a check_required_data result, nullptr for check_passed.
const char* required_data_problem(std::int16_t result);

// Why programming refuses radio_data: the message programming shows (nullptr when it may go
// on to the radio) and the line beneath it.
struct data_problem {
    const char* message = nullptr;
    std::string detail;
    explicit operator bool() const { return message != nullptr; }
};
// The first of the checks above that the data fails.
data_problem programming_data_problem();
// check_passed, check_link_failed or check_other_serial_number.
std::int16_t check_serial_number_match();
// check_passed, check_link_failed or check_invalid_eeprom.
std::int16_t check_eeprom();
// The link result of the read that made the last of these checks return check_link_failed.
std::int16_t checked_link_result();

// Turns codeplug_image into the personality fields and serial fields 5 to 7.
void decode_codeplug();
// Write radio_data into the radio / clear the radio, item by item; 0, or 1 when a link
// operation failed (the routine stopped there).
std::int16_t program_codeplug();
std::int16_t erase_codeplug();
// The same within a larger operation, reporting each link operation to sink with `before`
// steps done ahead of these, of `whole` in all; link_ok, or the result of the link operation
// that failed, so that the caller can say what went wrong.
std::int16_t program_codeplug_within(int before, int whole, const progress_sink& sink);
std::int16_t erase_codeplug_within(int before, int whole, const progress_sink& sink);
// The link operations each would make, counted without touching the line.
int program_operation_count();
int erase_operation_count();

// The block reads of a whole codeplug.
constexpr int codeplug_blocks = codeplug_size / block_length;

// The whole EEPROM into bytes with 176 block reads, reported to sink as steps of phase from
// `before` of `whole`. 0, or the first failing link_read_block result.
std::int16_t read_whole_codeplug(codeplug_bytes& bytes, int before, int whole,
                                 const progress_sink& sink, progress_phase phase);

// The outcome of work that reads, writes and compares a whole codeplug.
struct image_outcome {
    std::int16_t link_result = 0;  // the first failing link operation, 0 when none failed
    int differing_address = -1;    // the first address read back unlike the wanted image
    int written = 0;               // bytes written
    int differing = -1;            // bytes that differed, to be written; -1 before it is known
    bool ok() const { return link_result == 0 && differing_address < 0; }
};

// What write_differences does once its writes are done. Each write is read back by the link,
// so a radio whose bytes were just read holds wanted after them; an image brought from
// elsewhere is worth a whole read of the radio to compare it with.
enum class after_writes {
    trust_verified_writes,  // nothing more
    read_back_whole,        // the whole codeplug read back and compared with wanted
};

// Writes into the radio every byte where wanted differs from now (what the radio holds), each
// with a verified write in address order, then does what `after` says. The sink counts the
// writes (and the read back) from `before`.
image_outcome write_differences(const codeplug_bytes& now, const codeplug_bytes& wanted, int before,
                                const progress_sink& sink, after_writes after);
// The bytes of a radio that holds now after program_codeplug, worked out on an in-memory
// emulated radio; 0, or the failing result of that run.
std::int16_t programmed_image(const codeplug_bytes& now, codeplug_bytes& wanted);
// Programming by write_differences from a whole read of the radio (now), just taken on this
// line, to programmed_image, trusting the verified writes.
image_outcome quick_program_codeplug(const codeplug_bytes& now, int before,
                                     const progress_sink& sink);

// The radio's serial number as the EEPROM holds it (12 bytes at 0x0513).
std::string image_serial_number(const codeplug_bytes& bytes);

// With a backup directory set: saves bytes (the whole EEPROM as just read) there. 0, or the
// host's errno; path receives the file's path.
int save_backup(const codeplug_bytes& bytes, std::string& path);

// Writes a saved image back into the radio on the open line: the radio's serial number must be
// the image's (else restore_other_radio, before any write), the whole radio is read (and saved
// as a backup when a backup directory is set; restore_backup_failed, with the errno in
// backup_error, before any write), every byte that differs written and the whole codeplug read
// back and compared (restore_link_failed, the details in outcome). 0 when the radio holds the
// image.
constexpr std::int16_t restore_other_radio = 1;
constexpr std::int16_t restore_backup_failed = 2;
constexpr std::int16_t restore_link_failed = 3;
struct restore_report {
    image_outcome outcome;
    int backup_error = 0;
    std::string backup_path;
    std::string radio_serial;
    std::optional<codeplug_bytes> before;  // what the radio held, once it was read
};
std::int16_t restore_codeplug(const codeplug_bytes& image, restore_report& report,
                              const progress_sink& sink);

}  // namespace trvpg
