#include "config/config.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "files/paths.hpp"
#include "help/help.hpp"
#include "link/settings.hpp"
#include "platform/dos.hpp"
#include "platform/dos_files.hpp"
#include "platform/text_escape.hpp"
#include "print/settings.hpp"
#include "radio/settings.hpp"
#include "records/settings.hpp"

namespace trvpg {

std::string installed_help_directory = TRVPG_INSTALLED_HELP_DIR;
std::vector<drive_problem> drive_problems;

const char* const configuration_keys[setting_count] = {
    "printer_port",         "serial_port",    "help_file_path",  "data_file_path",
    "serial_device",        "radio_emulator", "printer_command", "link_trace",
    "backup_directory",     "quick_program",  "records",         "radio_emulator_adapter",
    "radio_emulator_fault",
};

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
constexpr std::string_view key_drive = "DRIVE";
// The record of radio operations: "records PATH" (an SQLite file) or "records URL" (a
// postgresql:// server), as written; the last line wins.
constexpr std::string_view key_records = "RECORDS";
// Testing and training aids of the emulated radio; both begin like radio_emulator, so they
// are looked for before it.
constexpr std::string_view key_radio_emulator_adapter = "RADIO_EMULATOR_ADAPTER";
constexpr std::string_view key_radio_emulator_fault = "RADIO_EMULATOR_FAULT";

constexpr std::string_view emulator_fast = "FAST";
constexpr std::string_view setting_yes = "YES";
constexpr std::string_view setting_no = "NO";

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

// The text without the line end and the blanks before it.
std::string_view without_line_end(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                             text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// The value of every key that names a host path or a command: everything after the key and
// its spaces, spaces within kept, without the line end or trailing blanks.
std::string host_value(std::string_view line) {
    return std::string(without_line_end(line.substr(skip_token(line, 0))));
}

// What follows the key's own characters, without the spaces before it or the line end and
// blanks after it: the value as a message quotes it, whatever is glued to the key.
std::string value_after_key(std::string_view line, std::string_view key) {
    std::string_view rest = line.substr(std::min(key.size(), line.size()));
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    return std::string(without_line_end(rest));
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

// radio_emulator_adapter MS [lossy]: the emulated radio behind a modelled USB serial adapter
// that passes on what the port reports every MS milliseconds (1 to 1000), and with lossy, only
// the modem lines' state at each report. Another value leaves the adapter out.
constexpr std::string_view adapter_lossy = "LOSSY";
constexpr int adapter_longest_ms = 1000;

bool apply_emulator_adapter(std::string_view raw) {
    const std::string ms = second_token(raw);
    int value = 0;
    const auto [end, error] = std::from_chars(ms.data(), ms.data() + ms.size(), value);
    const bool good = error == std::errc{} && end == ms.data() + ms.size() && value >= 1 &&
                      value <= adapter_longest_ms;
    link_settings.emulator_adapter_ms = good ? value : 0;
    const std::string lossy = capitals(third_token(raw));
    link_settings.emulator_adapter_lossy = good && lossy == adapter_lossy;
    return good && (lossy.empty() || lossy == adapter_lossy);
}

// radio_emulator_fault KIND AT: the emulated radio, from its exchange AT (1 the first after
// the port opens) on, stalls in the middle of a command frame, stops answering, garbles its
// first reply (a wrong check byte) or leaves its first write unstored. Another kind or
// exchange leaves the radio without a fault.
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

bool apply_emulator_fault(std::string_view raw) {
    link_settings.emulator_fault = platform::radio_fault{};
    const std::string kind = capitals(second_token(raw));
    const std::string at = third_token(raw);
    int exchange = 0;
    const auto [end, error] = std::from_chars(at.data(), at.data() + at.size(), exchange);
    if (error != std::errc{} || end != at.data() + at.size() || exchange < 1) return false;
    for (const fault_name& f : fault_names) {
        if (kind != f.name) continue;
        platform::radio_fault& fault = link_settings.emulator_fault;
        fault.kind = f.kind;
        fault.exchange = exchange;
        fault.any_address = true;
        fault.stall = platform::radio_stall_point::frame_byte;
        return true;
    }
    return false;
}

// "drive LETTER PATH": the host directory PATH (the rest of the line, spaces and case kept)
// becomes that drive. A line that maps nothing is kept for the start-up report; its reason
// is returned ("" when the drive was mapped).
std::string map_drive(std::string_view raw) {
    const std::size_t letter_at = skip_token(raw, 0);
    const std::string letter = token_at(raw, letter_at);
    const std::string path(without_line_end(raw.substr(skip_token(raw, letter_at))));
    const char drive = letter.size() == 1 ? capitals(letter)[0] : '?';
    if (drive < dos::dos_first_mapped_drive || drive > dos::dos_last_mapped_drive) {
        drive_problems.push_back({drive, path, "not a drive letter D to Z"});
    } else if (path.empty()) {
        drive_problems.push_back({drive, path, "no directory after the letter"});
    } else if (dos::dos_map_drive(drive, path) != dos::dos_ok) {
        drive_problems.push_back({drive, path, "no such directory"});
    } else {
        return "";
    }
    std::string line = std::string("drive ").append(platform::shown_value(letter));
    if (!path.empty()) line.append(" ").append(platform::shown_value(path));
    return line.append(": ").append(drive_problems.back().reason);
}

// The two path keys are looked up on the disk, which is slow: only the last line of each
// counts, so their values are kept and checked once, after the whole file.
struct keys_seen {
    bool printer = false;
    bool serial = false;
    bool help = false;
    bool data = false;
    std::string help_value;
    std::string data_value;
    std::string help_text;
    std::string data_text;
};

// The line without its line end, as the report shows it.
std::string line_text(std::string_view raw) {
    std::string text(raw);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// "key VALUE: why", the key as the file's notes write it.
// Built piece by piece: the Release build's -O3 sees a false overlap in "text" + string.
std::string value_reason(int setting, std::string_view value, const char* why) {
    std::string reason = configuration_keys[setting];
    if (!value.empty()) reason.append(" ").append(platform::shown_value(value));
    return reason.append(": ").append(why);
}

bool is_note(std::string_view raw) {
    const std::size_t first = raw.find_first_not_of(" \t\r\n");
    return first == raw.npos || raw[first] == '#';
}

// The keys a line may begin with, in the order of the settings.
constexpr std::string_view setting_keys[setting_count] = {
    key_printer_port,         key_serial_port,    key_help_file_path,  key_data_file_path,
    key_serial_device,        key_radio_emulator, key_printer_command, key_link_trace,
    key_backup_directory,     key_quick_program,  key_records,         key_radio_emulator_adapter,
    key_radio_emulator_fault,
};

// The lines of one reading: where each setting came from and what could not be used.
struct line_context {
    int number = 0;
    std::string_view raw;
    configuration_report& report;

    void set(int setting) { report.origin[setting] = number; }
    // The line's value for setting cannot be used, and why: "KEY VALUE: why".
    void unusable(int setting, const char* why) const {
        const std::string value = value_after_key(raw, setting_keys[setting]);
        report.unused.push_back(
            {number, line_text(raw), value_reason(setting, value, why), setting});
    }
    void unknown(std::string reason) const {
        report.unused.push_back({number, line_text(raw), std::move(reason), no_setting});
    }
    // A key whose value is a host path or command: an empty one sets nothing usable.
    void set_value(int setting, const std::string& value) {
        set(setting);
        if (value.empty()) unusable(setting, "no value after the key");
    }
};

// Why a line that is no note names no key: a key behind blanks, or a word that is no key.
std::string unknown_key_reason(std::string_view raw) {
    const std::size_t first = raw.find_first_not_of(" \t");
    const std::string word = token_at(raw, first);
    if (first > 0) {
        for (const std::string_view key : setting_keys) {
            if (starts_with(word, key))
                return std::string("blanks before the key ")
                    .append(platform::shown_value(word))
                    .append(" hide it");
        }
    }
    return std::string("unknown key ").append(platform::shown_value(word));
}

// The emulated radio's image and, when its last word is "fast", the unpaced line.
void set_radio_emulator(std::string_view raw) {
    std::string path = host_value(raw);
    const std::size_t last = path.find_last_of(' ');
    link_settings.emulator_fast = false;
    if (last != path.npos && capitals(std::string_view(path).substr(last + 1)) == emulator_fast) {
        link_settings.emulator_fast = true;
        path.erase(path.find_last_not_of(' ', last) + 1);
    }
    link_settings.radio_emulator = path;
}

// The line is examined in capitals; only the parts a key uses are turned into capitals.
void apply_line(line_context& at, keys_seen& seen) {
    const std::string_view raw = at.raw;
    if (starts_with(raw, key_printer_port)) {
        const std::string caps = capitals(raw);
        const bool second = caps.find("LPT2") != caps.npos;
        set_printer_device(second ? "LPT2" : "LPT1");
        if (!second && caps.find("LPT1") == caps.npos)
            at.unusable(setting_printer_port, "neither LPT1 nor LPT2, LPT1 used");
        seen.printer = true;
        at.set(setting_printer_port);
    } else if (starts_with(raw, key_serial_port)) {
        const std::string caps = capitals(raw);
        const bool second = caps.find("COM2") != caps.npos;
        link_set_port(second ? 1 : 0);
        if (!second && caps.find("COM1") == caps.npos)
            at.unusable(setting_serial_port, "neither COM1 nor COM2, COM1 used");
        seen.serial = true;
        at.set(setting_serial_port);
    } else if (starts_with(raw, key_help_file_path)) {
        seen.help_value = capitals(second_token(raw));
        seen.help_text = line_text(raw);
        seen.help = true;
        at.set(setting_help_file_path);
    } else if (starts_with(raw, key_data_file_path)) {
        seen.data_value = capitals(second_token(raw));
        seen.data_text = line_text(raw);
        seen.data = true;
        at.set(setting_data_file_path);
    } else if (starts_with(raw, key_serial_device)) {
        link_settings.serial_device = host_value(raw);
        link_settings.radio_emulator.clear();
        link_settings.emulator_fast = false;
        at.set_value(setting_serial_device, link_settings.serial_device);
        at.report.origin[setting_radio_emulator] = 0;
    } else if (starts_with(raw, key_radio_emulator_fault)) {
        at.set(setting_radio_emulator_fault);
        if (!apply_emulator_fault(raw))
            at.unusable(setting_radio_emulator_fault, "not a fault kind and exchange, no fault");
    } else if (starts_with(raw, key_radio_emulator_adapter)) {
        at.set(setting_radio_emulator_adapter);
        if (!apply_emulator_adapter(raw))
            at.unusable(setting_radio_emulator_adapter, "not a report interval in ms, no adapter");
    } else if (starts_with(raw, key_radio_emulator)) {
        set_radio_emulator(raw);
        link_settings.serial_device.clear();
        at.set_value(setting_radio_emulator, link_settings.radio_emulator);
        at.report.origin[setting_serial_device] = 0;
    } else if (starts_with(raw, key_printer_command)) {
        printer_command = host_value(raw);
        at.set_value(setting_printer_command, printer_command);
    } else if (starts_with(raw, key_link_trace)) {
        link_settings.trace_path = host_value(raw);
        at.set_value(setting_link_trace, link_settings.trace_path);
    } else if (starts_with(raw, key_backup_directory)) {
        radio_settings.backup_directory = host_value(raw);
        at.set_value(setting_backup_directory, radio_settings.backup_directory);
    } else if (starts_with(raw, key_quick_program)) {
        // Only "yes" or "no", in any case; anything else leaves whole programming runs.
        const std::string value = capitals(host_value(raw));
        radio_settings.quick_program = value == setting_yes;
        at.set(setting_quick_program);
        if (value != setting_yes && value != setting_no)
            at.unusable(setting_quick_program, "neither yes nor no, no used");
    } else if (starts_with(raw, key_drive) && raw.size() > key_drive.size() &&
               token_end(raw[key_drive.size()])) {
        if (std::string problem = map_drive(raw); !problem.empty()) {
            at.unknown(std::move(problem));
        } else {
            const std::size_t letter_at = skip_token(raw, 0);
            at.report.drives.push_back(
                {capitals(token_at(raw, letter_at))[0],
                 std::string(without_line_end(raw.substr(skip_token(raw, letter_at)))), at.number});
        }
    } else if (starts_with(raw, key_records) && raw.size() > key_records.size() &&
               token_end(raw[key_records.size()])) {
        records_settings.location = host_value(raw);
        at.set_value(setting_records, records_settings.location);
    } else if (!is_note(raw)) {
        at.unknown(unknown_key_reason(raw));
    }
}

// Help from the installed help texts, when the current directory holds none of its own.
void use_installed_help() {
    if (help_texts_present("")) return;
    const std::string dir = dos::dos_path_of_host(installed_help_directory);
    if (dir.empty() || check_directory_path(dir.c_str(), "HLP") != path_is_directory) return;
    if (help_texts_present(dir.c_str())) set_help_directory(dir.c_str());
}

// The unused line most likely to keep the radio from answering: the first that names no key
// or is for the link, else the first of all.
void tell_link_of_unused_line(const configuration_report& report) {
    const auto for_link = [](const unused_line& u) {
        return u.setting == no_setting || u.setting == setting_serial_port ||
               u.setting == setting_serial_device || u.setting == setting_radio_emulator ||
               u.setting == setting_link_trace;
    };
    auto chosen = std::find_if(report.unused.begin(), report.unused.end(), for_link);
    if (chosen == report.unused.end()) chosen = report.unused.begin();
    if (chosen == report.unused.end()) return;
    link_settings.unused_configuration_line = report.file + ":" + std::to_string(chosen->line);
    link_settings.unused_configuration_reason = chosen->reason;
}

}  // namespace

void reset_installed_help_directory() {
    installed_help_directory = TRVPG_INSTALLED_HELP_DIR;
}

configuration_report read_configuration(const char* file) {
    link_settings = link_host_settings{};
    reset_radio_settings();
    reset_records_settings();
    printer_command.clear();
    dos::reset_drive_map();
    drive_problems.clear();
    keys_seen seen;
    configuration_report report;
    report.file = file;

    int handle = 0;
    if (dos::dos_open(file, dos::dos_read_access, handle) == dos::dos_ok) {
        report.opened = true;
        line_reader reader(handle);
        std::string line;
        int number = 1;
        while (reader.next(line)) {
            // The line ends, as C text does, at its first NUL.
            line_context at{number, std::string_view(line.c_str()), report};
            apply_line(at, seen);
            // A line longer than the reader takes goes on as the next piece of the same line.
            if (line.back() == '\n') ++number;
        }
        dos::dos_close(handle);
    }

    if (seen.help) {
        if (check_directory_path(seen.help_value.c_str(), "HLP") != path_is_directory) {
            report.unused.push_back(
                {report.origin[setting_help_file_path], seen.help_text,
                 value_reason(setting_help_file_path, second_token(seen.help_text),
                              "not a directory, help from the current "
                              "directory"),
                 setting_help_file_path});
            seen.help_value.clear();
        }
        set_help_directory(seen.help_value.c_str());
    }
    if (seen.data && set_data_path(seen.data_value.c_str()) == path_invalid) {
        set_default_data_path();
        report.unused.push_back({report.origin[setting_data_file_path], seen.data_text,
                                 value_reason(setting_data_file_path, second_token(seen.data_text),
                                              "not a directory, the current directory used"),
                                 setting_data_file_path});
    }

    if (!seen.printer) set_printer_device("LPT1");
    if (!seen.serial) link_set_port(0);
    if (!seen.help) {
        set_help_directory("");
        use_installed_help();
    }
    if (!seen.data) set_default_data_path();
    std::stable_sort(report.unused.begin(), report.unused.end(),
                     [](const unused_line& a, const unused_line& b) { return a.line < b.line; });
    tell_link_of_unused_line(report);
    return report;
}

std::string setting_in_force(int setting) {
    std::string value;
    switch (setting) {
        case setting_printer_port:
            value = printer_device;
            break;
        case setting_serial_port:
            value = serial_port_number == 1 ? "COM2" : "COM1";
            break;
        case setting_help_file_path:
            value = help_directory;
            break;
        case setting_data_file_path:
            value = data_path;
            break;
        case setting_serial_device:
            value = link_settings.serial_device;
            break;
        case setting_radio_emulator:
            value = link_settings.radio_emulator;
            if (!value.empty() && link_settings.emulator_fast) value += " fast";
            break;
        case setting_printer_command:
            value = printer_command;
            break;
        case setting_link_trace:
            value = link_settings.trace_path;
            break;
        case setting_backup_directory:
            value = radio_settings.backup_directory;
            break;
        case setting_quick_program:
            value = radio_settings.quick_program ? "yes" : "no";
            break;
        case setting_records:
            value = records_settings.location;
            break;
        case setting_radio_emulator_adapter:
            if (link_settings.emulator_adapter_ms > 0) {
                value = std::to_string(link_settings.emulator_adapter_ms);
                if (link_settings.emulator_adapter_lossy) value += " lossy";
            }
            break;
        case setting_radio_emulator_fault:
            for (const fault_name& f : fault_names) {
                if (link_settings.emulator_fault.exchange > 0 &&
                    link_settings.emulator_fault.kind == f.kind) {
                    value = capitals(f.name) + " " +
                            std::to_string(link_settings.emulator_fault.exchange);
                }
            }
            break;
        default:
            break;
    }
    return platform::shown_value(value);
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
