// Data files named on the command line or in a fleet manifest: host paths, loaded through the
// program's own file operations and checks.
#include "fleet/data_text.hpp"

#include <cctype>
#include <cstring>

#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "files/data_files.hpp"

namespace trvpg {

namespace {

std::string upper(std::string s) {
    // toupper is undefined for a negative char, so each goes through unsigned char first.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool ends_with(const std::string& s, const std::string& end) {
    // The size test must come first: for a shorter s the unsigned subtraction would wrap and
    // compare would throw.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

constexpr const char* image_extension = ".IMG";

}  // namespace

bool is_image_path(const std::string& path) {
    return ends_with(upper(path), image_extension);
}

int data_file_length(data_kind kind) {
    // Any kind but radio, none included, is measured as network, here and in data_set_position.
    return kind == data_kind::radio ? radio_file_length() : network_file_length();
}

int data_set_position(data_kind kind) {
    return kind == data_kind::radio ? serial_data_position() : 0;
}

data_kind data_kind_of(const std::string& path) {
    const std::string name = upper(path);
    if (ends_with(name, std::string(".") + radio_file_extension)) return data_kind::radio;
    // Images count as radio here, yet load_data_file refuses them, so a kind other than none does
    // not mean the path can be loaded.
    if (is_image_path(path)) return data_kind::radio;
    if (ends_with(name, std::string(".") + network_file_extension)) return data_kind::network;
    return data_kind::none;
}

std::string problem_text(const problem& p) {
    std::string text = p.file;
    if (p.line > 0) {
        text += ':';
        text += std::to_string(p.line);
    }
    return text + ": " + p.text;
}

bool load_data_file(const std::string& path, data_kind kind, problem_list& problems) {
    if (is_image_path(path)) {
        problems.push_back({path, 0, "an EEPROM image, not a data file"});
        return false;
    }
    const int length = data_file_length(kind);
    // The file goes into a local buffer first, so one refused below leaves radio_data as it was.
    std::vector<char> image(static_cast<std::size_t>(length), ' ');
    const file_status status = load_named_file(path.c_str(), image.data(), length);
    if (status != file_ok) {
        // The status is the index into the messages, so their order must follow the file_status
        // values.
        problems.push_back({path, 0, file_status_messages[static_cast<std::size_t>(status)]});
        return false;
    }
    const int valid = kind == data_kind::radio ? check_radio_file(image.data())
                                               : check_network_file(image.data());
    // Only a result of exactly 1 passes; any other value refuses the file.
    if (valid != 1) {
        problems.push_back(
            {path, 0, kind == data_kind::radio ? "Invalid radio file" : "Invalid network file"});
        return false;
    }
    // Overwrites just this kind's set: length bytes from its position, the other data staying in
    // place.
    std::memcpy(radio_data + data_set_position(kind), image.data(),
                static_cast<std::size_t>(length));
    return true;
}

}  // namespace trvpg
