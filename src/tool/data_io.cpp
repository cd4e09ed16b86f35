// Data files named on the command line: host paths, loaded and saved through the program's
// own file operations and checks.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/defaults.hpp"
#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "files/data_files.hpp"
#include "forms/checks.hpp"
#include "forms/form.hpp"
#include "forms/tables.hpp"
#include "link/codeplug_file.hpp"
#include "print/listing.hpp"
#include "print/output.hpp"
#include "radio/radio.hpp"
#include "tool/tool.hpp"

namespace trvpg {

// Goes to standard error, which keeps a listing or TOML text on standard output free of messages.
void report_problems(const problem_list& problems) {
    for (const problem& p : problems)
        std::fprintf(stderr, "%s\n", problem_text(p).c_str());
}

// The loaded data and the state of the forms are shared by the whole process, so work on a file
// begins here. diff_files comes through once for each file, so that nothing of the first is left
// when the second is loaded.
void start_tool_session() {
    compute_field_offsets();
    set_default_data();
    reset_forms();
    reset_checks();
    reset_tables();
    reset_output();
    reset_listing();
}

// Fills bytes and leaves decoding to the caller, because diff needs the raw image as the base for
// programming.
bool load_image_bytes(const std::string& path, codeplug_bytes& bytes, problem_list& problems) {
    if (const int err = load_codeplug_file(path, bytes); err != 0) {
        std::string text = codeplug_file_problem(err);
        if (err == codeplug_file_wrong_size)
            text += ": an EEPROM image is exactly " + std::to_string(codeplug_size) + " bytes";
        problems.push_back({path, 0, text});
        return false;
    }
    // A file of the right size can still hold no usable radio data, so its state is tested before
    // anyone decodes it.
    switch (image_codeplug_state(bytes)) {
        case check_invalid_eeprom:
            problems.push_back({path, 0, "Invalid Eeprom: byte 0 of the image is not 0"});
            return false;
        case check_not_programmed:
            problems.push_back(
                {path, 0, "Radio not programmed: the image is of an erased radio (byte 10 is 0)"});
            return false;
        default:
            return true;
    }
}

bool load_radio_data(const std::string& path, data_kind kind, problem_list& problems) {
    // Only radio data has an image form; with the network kind, even an image path goes to
    // load_data_file.
    if (kind == data_kind::radio && is_image_path(path)) {
        codeplug_bytes bytes{};
        if (!load_image_bytes(path, bytes, problems)) return false;
        decode_image(bytes);
        return true;
    }
    return load_data_file(path, kind, problems);
}

// Changes radio_data as well as the file: the check character is worked out afresh and stored
// there first, because the save writes straight from that memory. Storing it later would leave the
// old character in the file.
bool save_data_file(const std::string& path, data_kind kind, problem_list& problems) {
    // An image is what a radio's EEPROM holds, never the bytes of a data file.
    if (is_image_path(path)) {
        problems.push_back({path, 0, "the output must be a .BMR or .BMN data file"});
        return false;
    }
    char check[2];
    if (kind == data_kind::radio) {
        compute_check_character(check_radio_data, radio_data, serial_data_position(), check);
        put_radio_field(sf_check_character, serial_set, check);
    } else {
        compute_check_character(check_network_data, radio_data, 0, check);
        put_network_field(nf_check_character, check);
    }
    // One buffer holds both kinds; the position and length of the kind pick out the part that is
    // written.
    const file_status status =
        save_named_file(path.c_str(), radio_data + data_set_position(kind), data_file_length(kind));
    if (status == file_ok) return true;
    problems.push_back({path, 0, file_status_messages[static_cast<std::size_t>(status)]});
    return false;
}

}  // namespace trvpg
