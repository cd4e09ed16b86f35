// The radio operations as both front ends drive them: each is one call on the open line that
// draws nothing, reports its progress to the sink it is given and returns its outcome.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "link/link.hpp"
#include "radio/progress.hpp"

namespace trvpg {

// Results of the operations: 0 when the work is done, a negative reason when it is not.
constexpr std::int16_t operation_done = 0;
constexpr std::int16_t operation_link_failed = -1;     // a link operation failed
constexpr std::int16_t operation_invalid_eeprom = -2;  // byte 0 of the radio is not 0
constexpr std::int16_t operation_not_programmed = -3;  // the radio holds no data to read
constexpr std::int16_t operation_data_refused = -4;    // radio_data may not be programmed
constexpr std::int16_t operation_other_radio = -5;     // the radio's serial number differs
constexpr std::int16_t operation_backup_failed = -6;   // nothing written: no backup was made
constexpr std::int16_t operation_differs = -7;  // the radio reads back unlike what was written

// The width of the detail line on the screen.
constexpr int outcome_detail_width = 38;

struct radio_outcome {
    std::int16_t result = operation_done;
    // What the screen shows for the result ("Radio communication failed", "Backup failed",
    // ...), nullptr when the work is done; the line beneath it (the port and what went wrong,
    // the address, the row that clashes), at most outcome_detail_width characters.
    const char* message = nullptr;
    std::string detail;
    // The failing link operation's result, the address read back unlike the wanted image, the
    // host's errno of a failed backup: for a caller that words the failure itself.
    std::int16_t link_result = link_ok;
    int differing_address = -1;
    int backup_error = 0;
    std::string backup_path;   // where what the radio held was saved, when it was
    int written = 0;           // bytes written (write operations in a whole programming run)
    std::string radio_serial;  // the radio's serial number, when it was read
    // The radio's whole EEPROM before and after the work, where it is known.
    std::optional<codeplug_bytes> before;
    std::optional<codeplug_bytes> after;

    bool done() const { return result == operation_done; }
};

// The EEPROM read into codeplug_image and decoded into radio_data, which is then the data the
// radio holds. radio_data is left as it was unless the whole read succeeded.
radio_outcome read_operation(const progress_sink& sink);
// radio_data checked and programmed into the radio: the whole run, or with quick_program
// only the bytes that differ; with a backup directory set, what the radio held is saved
// first. Nothing is written when a check fails. The sink is told progress_phase::checking
// once radio_data passed its checks and before the radio is asked anything.
radio_outcome program_operation(const progress_sink& sink);
// The radio's data cleared, after a backup when a backup directory is set.
radio_outcome erase_operation(const progress_sink& sink);
// A saved image written back into the radio of the same serial number (restore_codeplug).
radio_outcome restore_operation(const codeplug_bytes& image, const progress_sink& sink);

// radio_data checked as programming checks it, then the radio's serial number and EEPROM as
// programming asks them, the whole EEPROM read (before) and compared with what programming
// radio_data would leave in it (after, programmed_image): done when the two are equal, else
// operation_differs with the first differing address. Nothing is written.
radio_outcome verify_operation(const progress_sink& sink);
// The radio's serial number (12 reads) against serial field 4: done, operation_link_failed or
// operation_other_radio, with radio_serial the radio's when all of it was read.
radio_outcome serial_number_operation();

// The steps each would report, as far as they are known before the radio is asked.
int program_steps_known();
int erase_steps_known();

}  // namespace trvpg
