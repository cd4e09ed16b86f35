#include "shell/config.hpp"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "files/paths.hpp"
#include "help/help.hpp"
#include "link/settings.hpp"
#include "platform/dos.hpp"
#include "platform/dos_files.hpp"
#include "print/settings.hpp"
#include "radio/settings.hpp"

namespace trvpg {

std::string installed_help_directory = TRVPG_INSTALLED_HELP_DIR;

namespace {

namespace dos = platform;

constexpr std::string_view key_printer_port = "PRINTER_PORT";
constexpr std::string_view key_serial_port = "SERIAL_PORT";
constexpr std::string_view key_help_file_path = "HELP_FILE_PATH";
constexpr std::string_view key_data_file_path = "DATA_FILE_PATH";
// Host settings; their values are taken from the line as written.
constexpr std::string_view key_serial_device = "SERIAL_DEVICE";
constexpr std::string_view key_radio_emulator = "RADIO_EMULATOR";
constexpr std::string_view key_printer_command = "PRINTER_COMMAND";
constexpr std::string_view key_link_trace = "LINK_TRACE";
constexpr std::string_view key_backup_directory = "BACKUP_DIRECTORY";
constexpr std::string_view key_quick_program = "QUICK_PROGRAM";

constexpr std::string_view emulator_fast = "FAST";
constexpr std::string_view setting_yes = "YES";

// The file's lines as a buffered C reader gives them: at most configuration_line_max
// characters, a line feed ending a line and kept in it.
class line_reader {
  public:
    explicit line_reader(int handle) : bytes_(handle) {}

    bool next(std::string& line) {
        line.clear();
        while (static_cast<int>(line.size()) < configuration_line_max) {
            const int c = get();
            if (c < 0) break;
            line += static_cast<char>(c);
            if (c == '\n') break;
        }
        return !line.empty();
    }

  private:
    int get() { return bytes_.get(); }

    dos::dos_byte_reader bytes_;
};

bool token_end(char c) {
    return c == ' ' || c == '\n' || c == '\r';
}

// Position after the token that starts at pos and the spaces after it.
std::size_t skip_token(std::string_view line, std::size_t pos) {
    while (pos < line.size() && !token_end(line[pos]))
        ++pos;
    while (pos < line.size() && line[pos] == ' ')
        ++pos;
    return pos;
}

std::string token_at(std::string_view line, std::size_t pos) {
    std::size_t end = pos;
    while (end < line.size() && !token_end(line[end]))
        ++end;
    return std::string(line.substr(pos, end - pos));
}

// The value: the token after the key and the spaces that follow it.
std::string second_token(std::string_view line) {
    return token_at(line, skip_token(line, 0));
}

std::string third_token(std::string_view line) {
    return token_at(line, skip_token(line, skip_token(line, 0)));
}

// Everything after the key and its spaces, without the line end or trailing blanks.
std::string rest_of_line(std::string_view line) {
    std::string rest(line.substr(skip_token(line, 0)));
    while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r' || rest.back() == ' ' ||
                             rest.back() == '\t')) {
        rest.pop_back();
    }
    return rest;
}

std::string capitals(std::string_view line) {
    std::string caps(line);
    for (char& c : caps) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return caps;
}

// The line begins with the key (given in capitals), without regard to case.
bool starts_with(std::string_view line, std::string_view key) {
    if (line.size() < key.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = line[i];
        if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != key[i]) return false;
    }
    return true;
}

// The two path keys are looked up on the disk, which is slow: only the last line of each
// counts, so their values are kept and checked once, after the whole file.
// ---- radio_emulator_adapter MS [lossy]: the emulated radio behind a modelled USB serial
// adapter that passes on what the port reports every MS milliseconds (1 to 1000), and with
// lossy, only the modem lines' state at each report. Another value leaves the adapter out.
constexpr std::string_view key_radio_emulator_adapter = "RADIO_EMULATOR_ADAPTER";
constexpr std::string_view adapter_lossy = "LOSSY";
constexpr int adapter_longest_ms = 1000;

void apply_emulator_adapter(std::string_view raw) {
    const std::string ms = second_token(raw);
    int value = 0;
    const auto [end, error] = std::from_chars(ms.data(), ms.data() + ms.size(), value);
    const bool good = error == std::errc{} && end == ms.data() + ms.size() && value >= 1 &&
                      value <= adapter_longest_ms;
    link_settings.emulator_adapter_ms = good ? value : 0;
    link_settings.emulator_adapter_lossy = good && capitals(third_token(raw)) == adapter_lossy;
}
// ---- end of radio_emulator_adapter

// ---- radio_emulator_fault KIND AT: the emulated radio, from its exchange AT (1 the first
// after the port opens) on, stalls in the middle of a command frame, stops answering, garbles
// its first reply (a wrong check byte) or leaves its first write unstored. Another kind or
// exchange leaves the radio without a fault.
constexpr std::string_view key_radio_emulator_fault = "RADIO_EMULATOR_FAULT";

struct fault_name {
    std::string_view name;
    platform::radio_fault_kind kind;
};
constexpr fault_name fault_names[] = {
    {"STALL", platform::radio_fault_kind::stall},
    {"SILENCE", platform::radio_fault_kind::no_answer},
    {"GARBLE", platform::radio_fault_kind::reply_bad_check},
    {"REFUSE_WRITE", platform::radio_fault_kind::write_not_stick},
};

void apply_emulator_fault(std::string_view raw) {
    link_settings.emulator_fault = platform::radio_fault{};
    const std::string kind = capitals(second_token(raw));
    const std::string at = third_token(raw);
    int exchange = 0;
    const auto [end, error] = std::from_chars(at.data(), at.data() + at.size(), exchange);
    if (error != std::errc{} || end != at.data() + at.size() || exchange < 1) return;
    for (const fault_name& f : fault_names) {
        if (kind != f.name) continue;
        platform::radio_fault& fault = link_settings.emulator_fault;
        fault.kind = f.kind;
        fault.exchange = exchange;
        fault.any_address = true;
        fault.stall = platform::radio_stall_point::frame_byte;
    }
}
// ---- end of radio_emulator_fault

struct keys_seen {
    bool printer = false;
    bool serial = false;
    bool help = false;
    bool data = false;
    std::string help_value;
    std::string data_value;
};

// The line is examined in capitals; only the parts a key uses are turned into capitals.
void apply_line(std::string_view raw, keys_seen& seen) {
    if (starts_with(raw, key_printer_port)) {
        const std::string caps = capitals(raw);
        set_printer_device(caps.find("LPT2") != caps.npos ? "LPT2" : "LPT1");
        seen.printer = true;
    } else if (starts_with(raw, key_serial_port)) {
        const std::string caps = capitals(raw);
        link_set_port(caps.find("COM2") != caps.npos ? 1 : 0);
        seen.serial = true;
    } else if (starts_with(raw, key_help_file_path)) {
        seen.help_value = capitals(second_token(raw));
        seen.help = true;
    } else if (starts_with(raw, key_data_file_path)) {
        seen.data_value = capitals(second_token(raw));
        seen.data = true;
    } else if (starts_with(raw, key_serial_device)) {
        link_settings.serial_device = second_token(raw);
        link_settings.radio_emulator.clear();
        link_settings.emulator_fast = false;
    } else if (starts_with(raw, key_radio_emulator_fault)) {
        apply_emulator_fault(raw);
    } else if (starts_with(raw, key_radio_emulator_adapter)) {
        apply_emulator_adapter(raw);
    } else if (starts_with(raw, key_radio_emulator)) {
        link_settings.radio_emulator = second_token(raw);
        link_settings.emulator_fast = capitals(third_token(raw)) == emulator_fast;
        link_settings.serial_device.clear();
    } else if (starts_with(raw, key_printer_command)) {
        printer_command = rest_of_line(raw);
    } else if (starts_with(raw, key_link_trace)) {
        link_settings.trace_path = second_token(raw);
    } else if (starts_with(raw, key_backup_directory)) {
        radio_settings.backup_directory = second_token(raw);
    } else if (starts_with(raw, key_quick_program)) {
        radio_settings.quick_program = capitals(second_token(raw)) == setting_yes;
    }
}

// Help from the installed help texts, when the current directory holds none of its own.
void use_installed_help() {
    if (help_texts_present("")) return;
    const std::string dir = dos::dos_path_of_host(installed_help_directory);
    if (dir.empty() || check_directory_path(dir.c_str(), "HLP") != path_is_directory) return;
    if (help_texts_present(dir.c_str())) set_help_directory(dir.c_str());
}

}  // namespace

void reset_installed_help_directory() {
    installed_help_directory = TRVPG_INSTALLED_HELP_DIR;
}

void read_configuration() {
    link_settings = link_host_settings{};
    reset_radio_settings();
    printer_command.clear();
    keys_seen seen;

    int handle = 0;
    if (dos::dos_open(configuration_file_name, dos::dos_read_access, handle) == dos::dos_ok) {
        line_reader reader(handle);
        std::string line;
        while (reader.next(line)) {
            // The line ends, as C text does, at its first NUL.
            apply_line(std::string_view(line.c_str()), seen);
        }
        dos::dos_close(handle);
    }

    if (seen.help) {
        if (check_directory_path(seen.help_value.c_str(), "HLP") != path_is_directory) {
            seen.help_value.clear();
        }
        set_help_directory(seen.help_value.c_str());
    }
    if (seen.data && set_data_path(seen.data_value.c_str()) == path_invalid) {
        set_default_data_path();
    }

    if (!seen.printer) set_printer_device("LPT1");
    if (!seen.serial) link_set_port(0);
    if (!seen.help) {
        set_help_directory("");
        use_installed_help();
    }
    if (!seen.data) set_default_data_path();
}

int check_directory_path(const char* path, const char* extension) {
    dos::critical_error_code = 0;
    const std::size_t n = std::strlen(path);
    if (n < 3 || path[1] != ':' || path[2] != '\\' || n > checked_path_max) return path_invalid;
    const std::string_view p(path, n);
    const std::size_t cut = p.find_last_of(":\\/");
    if (cut + 1 < n && p[cut + 1] == '.') return path_invalid;

    dos::dos_find_data find;
    int err = dos::dos_find_first(path, dos::attr_directory, find);
    if (dos::critical_error_code == dos::critical_drive_not_ready ||
        err == dos::dos_drive_not_ready || err == dos::dos_invalid_drive) {
        return path_invalid;
    }
    if (err == dos::dos_ok && find.entry.attr == dos::attr_directory) return path_is_directory;
    if (err == dos::dos_no_more_files && n == 3) return path_is_directory;

    const std::string file = std::string(p) + "." + extension;
    err = dos::dos_find_first(file.c_str(), 0, find);
    if (err == dos::dos_file_not_found || err == dos::dos_path_not_found) return path_invalid;
    if (err != dos::dos_ok) return path_dos_error;
    return path_names_file;
}

int set_data_path(const char* path) {
    const int result = check_directory_path(path, "I80");
    data_path[0] = '\0';
    if (result != path_invalid) {
        std::strncat(data_path, path, data_path_max);
    }
    if (result == path_dos_error) {
        if (char* last = std::strrchr(data_path, '\\')) last[1] = '\0';
    }
    return result;
}

void set_default_data_path() {
    std::string path = std::string(1, dos::dos_current_drive()) + ":\\";
    const std::string dir = dos::dos_current_directory();
    // A host directory too deep for data_path leaves the dialogs starting at the root.
    if (path.size() + dir.size() <= static_cast<std::size_t>(data_path_max)) path += dir;
    std::strcpy(data_path, path.c_str());
}

}  // namespace trvpg
