// Work on the radio's whole EEPROM at once: reading it, bringing it byte by byte to a wanted
// image, quick programming, backups and restoring a saved image.
#include <vector>

#include "link/codeplug_file.hpp"
#include "link/link.hpp"
#include "radio/codeplug_map.hpp"
#include "radio/radio.hpp"
#include "radio/settings.hpp"

namespace trvpg {

namespace {

// Used both to cut the serial number out of an image and to read it from the radio, so that
// restore_codeplug compares strings of equal length.
constexpr int serial_number_length = 12;

// Wraps the programming run in a function without arguments, the form in which programmed_image
// hands it on.
std::int16_t program_without_bar() {
    return program_codeplug_within(0, 0, no_progress);
}

}  // namespace

// Reads block by block into the matching place in bytes. Progress continues from before: with
// before 0, the first block reports 1 and the last reports codeplug_blocks. On failure the blocks
// already read stay in bytes, so the contents count only when link_ok is returned.
std::int16_t read_whole_codeplug(codeplug_bytes& bytes, int before, int whole,
                                 const progress_sink& sink, progress_phase phase) {
    for (int i = 0; i < codeplug_blocks; ++i) {
        const int address = i * block_length;
        const std::int16_t r =
            link_read_block(static_cast<std::uint16_t>(address), &bytes[address]);
        if (r != link_ok) return r;
        sink.report(before + i + 1, whole, phase);
    }
    return link_ok;
}

image_outcome write_differences(const codeplug_bytes& now, const codeplug_bytes& wanted, int before,
                                const progress_sink& sink, after_writes after) {
    // The addresses are collected before any write because the total must be known first. With
    // before 10, 3 differing bytes and a read back of 16 blocks, whole is 29.
    std::vector<int> differing;
    for (int a = 0; a < codeplug_size; ++a) {
        if (now[a] != wanted[a]) differing.push_back(a);
    }
    const bool read_back = after == after_writes::read_back_whole;
    const int whole =
        before + static_cast<int>(differing.size()) + (read_back ? codeplug_blocks : 0);
    sink.start(progress_phase::writing);
    sink.report(before, whole, progress_phase::writing);
    image_outcome outcome;
    outcome.differing = static_cast<int>(differing.size());
    int done = before;
    for (const int a : differing) {
        outcome.link_result = link_write_byte(static_cast<std::uint16_t>(a), wanted[a]);
        // Bytes written before the failure stay in the radio; written against differing tells the
        // caller how far the work got.
        if (outcome.link_result != link_ok) return outcome;
        ++outcome.written;
        sink.report(++done, whole, progress_phase::writing);
    }
    if (!read_back) return outcome;
    codeplug_bytes back{};
    sink.start(progress_phase::verifying);
    // By now done equals before plus the number of writes, so the blocks read back bring the
    // progress exactly to whole.
    outcome.link_result = read_whole_codeplug(back, done, whole, sink, progress_phase::verifying);
    if (outcome.link_result != link_ok) return outcome;
    for (int a = 0; a < codeplug_size; ++a) {
        if (back[a] != wanted[a]) {
            // A mismatch leaves link_result at link_ok, so callers must look at the address too.
            // Only the first one is kept.
            outcome.differing_address = a;
            break;
        }
    }
    return outcome;
}

std::int16_t programmed_image(const codeplug_bytes& now, codeplug_bytes& wanted) {
    // Starting from the radio's own bytes means that whatever programming does not write compares
    // equal later and is left alone.
    wanted = now;
    return link_on_memory_radio(wanted, program_without_bar);
}

// The now argument must be what the radio holds at this moment: a byte that changed since would be
// compared by its old value and might be skipped.
image_outcome quick_program_codeplug(const codeplug_bytes& now, int before,
                                     const progress_sink& sink) {
    codeplug_bytes wanted{};
    image_outcome outcome;
    outcome.link_result = programmed_image(now, wanted);
    if (outcome.link_result != link_ok) return outcome;
    return write_differences(now, wanted, before, sink, after_writes::trust_verified_writes);
}

std::string image_serial_number(const codeplug_bytes& bytes) {
    const std::uint16_t at = item_address(item_radio_serial);
    // Copies the raw bytes with a fixed length, so a zero byte does not end the string early.
    return std::string(bytes.begin() + at, bytes.begin() + at + serial_number_length);
}

int save_backup(const codeplug_bytes& bytes, std::string& path) {
    return save_backup_file(radio_settings.backup_directory, image_serial_number(bytes), bytes,
                            path);
}

std::int16_t restore_codeplug(const codeplug_bytes& image, restore_report& report,
                              const progress_sink& sink) {
    // The reset matters for a report used twice: radio_serial is built by appending, and old text
    // in it would make the comparison fail.
    report = restore_report{};
    const std::string wanted = image_serial_number(image);
    sink.start(progress_phase::checking);
    // The serial number first, so that a radio of another serial number sees no write.
    for (int i = 0; i < serial_number_length; ++i) {
        std::uint8_t b = 0;
        report.outcome.link_result = link_read_byte(item_address(item_radio_serial, i), b);
        if (report.outcome.link_result != link_ok) return restore_link_failed;
        report.radio_serial += static_cast<char>(b);
    }
    if (report.radio_serial != wanted) return restore_other_radio;
    codeplug_bytes now{};
    // A provisional total of one read now and one read back; write_differences reports a new one
    // once the number of writes is known.
    const int whole = 2 * codeplug_blocks;
    const progress_phase reading = radio_settings.backup_directory.empty()
                                       ? progress_phase::reading
                                       : progress_phase::backing_up;
    sink.start(reading);
    sink.report(0, whole, reading);
    // This read is needed even without a backup, since the writes are chosen by comparing the
    // image with it.
    report.outcome.link_result = read_whole_codeplug(now, 0, whole, sink, reading);
    if (report.outcome.link_result != link_ok) return restore_link_failed;
    if (!radio_settings.backup_directory.empty()) {
        report.backup_error = save_backup(now, report.backup_path);
        // Returning here keeps the radio unwritten when its old contents could not be saved.
        if (report.backup_error != 0) return restore_backup_failed;
    }
    report.before = now;
    // The image comes from elsewhere than this run: the whole radio is read back to confirm it.
    report.outcome =
        write_differences(now, image, codeplug_blocks, sink, after_writes::read_back_whole);
    return report.outcome.ok() ? 0 : restore_link_failed;
}

}  // namespace trvpg
