#include "files/dialogs.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/field_text.hpp"
#include "data/radio_data.hpp"
#include "platform/dos.hpp"
#include "platform/dos_files.hpp"
#include "screen/areas.hpp"
#include "screen/keys.hpp"
#include "screen/line_editor.hpp"
#include "screen/menus.hpp"
#include "screen/messages.hpp"
#include "screen/text.hpp"

namespace trvpg {

char last_good_spec[file_spec_max + 1] = "";
char listed_directory[data_path_max + 1] = "";
char listed_base[data_path_max + 1] = "";
dir_list load_dir_list{};
dir_list save_dir_list{};
std::int16_t list_selection = -1;
std::string chosen_spec;
std::string chosen_file;

namespace {

namespace dos = platform;

constexpr int listed_label_row = 5;
constexpr int listed_directory_row = 6;
constexpr int input_label_row = 18;
constexpr int input_row = 19;
constexpr int more_marker_row = 16;
constexpr int more_marker_column = 64;
// A full page shows 49 entries; the 50th place holds the marker.
constexpr int shown_of_full_page = dir_list_entries - 1;
static_assert(shown_of_full_page / dir_list_columns + dir_list_first_row == more_marker_row);

// The largest file image a load dialog reads (a radio data file is 856 bytes).
constexpr int file_image_max = radio_data_size;
char file_image[file_image_max];

const key_labels load_labels{{{"HELP", ""},
                              {"DIRECTORY", ""},
                              {"CANCEL", ""},
                              {"CLEAR", ""},
                              {"", ""},
                              {"", ""},
                              {"LOAD", ""},
                              {"", ""},
                              {"", ""}}};
const key_labels save_labels{{{"HELP", ""},
                              {"DIRECTORY", ""},
                              {"CANCEL", ""},
                              {"CLEAR", ""},
                              {"", ""},
                              {"SAVE", ""},
                              {"", ""},
                              {"", ""},
                              {"", ""}}};

// What a running dialog works on.
struct dialog {
    bool saving;
    const char* extension;
    dir_list* list;
    key_code own_key;    // F7 loads, F6 saves
    const char* label;   // of the input line in the file-name dialog
    char* dest;          // load
    const char* source;  // save
    int length;
    int confirm;
    std::int16_t* done;
    file_check_fn check;
};

// What a listing shows of the names that match its pattern.
enum class list_kind { all, directories, plain_directories_and_files };

// Copies text into a buffer of capacity characters plus the NUL; false (buffer unchanged) if
// it does not fit.
bool copy_text(char* buffer, std::size_t capacity, std::string_view text) {
    if (text.size() > capacity) return false;
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return true;
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_letters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return upper(x) == upper(y); });
}

// Name order, letters without regard to case; names equal but for case in byte order.
bool name_before(const std::string& a, const std::string& b) {
    const auto less = [](char x, char y) {
        return static_cast<unsigned char>(upper(x)) < static_cast<unsigned char>(upper(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), less)) return false;
    return a < b;
}

bool has_wildcards(std::string_view text) {
    return text.find_first_of("*?") != text.npos;
}

// The text after the last ':', '\' or '/'.
std::string_view name_part(std::string_view text) {
    const std::size_t cut = text.find_last_of(":\\/");
    return cut == text.npos ? text : text.substr(cut + 1);
}

bool is_root(std::string_view path) {
    return path.size() == 3 && path[1] == ':' && path[2] == '\\';
}

bool drive_not_ready(int err) {
    return err == dos::dos_drive_not_ready || err == dos::dos_invalid_drive ||
           dos::critical_error_code == dos::critical_drive_not_ready;
}

bool is_directory(const std::string& path) {
    dos::dos_find_data find;
    return dos::dos_find_first(path.c_str(), dos::attr_directory, find) == dos::dos_ok &&
           (find.entry.attr & dos::attr_directory);
}

bool is_file(const std::string& path) {
    dos::dos_find_data find;
    return dos::dos_find_first(path.c_str(), 0, find) == dos::dos_ok;
}

// The path up to its last backslash, without it; the path itself when it has none.
std::string cut_at_last_backslash(const std::string& path) {
    const std::size_t cut = path.rfind('\\');
    return cut == path.npos ? path : path.substr(0, cut);
}

void blank_row(int row, int first = 0, int last = platform::video_cols - 1) {
    clear_rect({static_cast<std::int16_t>(row), static_cast<std::int16_t>(first),
                static_cast<std::int16_t>(row), static_cast<std::int16_t>(last)});
}

void show_input_label(const char* label) {
    blank_row(input_label_row);
    write_text_normal(input_label_row, 0, label);
}

void blank_input_line() {
    blank_row(input_row);
}

// file_spec = text + " ", bounded: a text too long for the line keeps its directories up to
// the last backslash that fits, so the line still names a directory that exists.
void set_file_spec_from(std::string_view text) {
    const std::size_t max = file_spec_max;
    if (text.size() + 1 <= max) {
        copy_text(file_spec, max, std::string(text) + " ");
    } else if (text.size() == max) {
        copy_text(file_spec, max, text);
    } else {
        std::size_t cut = text.substr(0, max - 1).rfind('\\');
        if (cut == text.npos) cut = max - 2;
        copy_text(file_spec, max, std::string(text.substr(0, cut + 1)) + " ");
    }
}

// Cuts file_spec after its last backslash and adds a space, when it holds a wildcard.
void drop_wildcard_name() {
    const std::string line = file_spec;
    if (!has_wildcards(line)) return;
    blank_input_line();
    const std::size_t cut = line.rfind('\\');
    copy_text(file_spec, file_spec_max,
              (cut == line.npos ? std::string() : line.substr(0, cut + 1)) + " ");
}

void restore_last_good_spec() {
    blank_input_line();
    copy_text(file_spec, file_spec_max, last_good_spec);
}

void take_last_good_spec() {
    copy_text(last_good_spec, file_spec_max, file_spec);
}

void remember_data_path() {
    copy_text(data_path, data_path_max, trimmed(file_spec));
}

// Reads one key and tells whether it was 'Y'; Esc comes back in key.
bool answered_yes(key_code& key) {
    std::uint8_t ch = 0;
    key = read_command_key(ch);
    clear_area(area_prompt);
    return key == key_letter && (ch == 'Y' || ch == 'y');
}

// ---- the listing ------------------------------------------------------------------------

// Trailing spaces removed; listed_base the directory of its names. At dialog start a name
// that is not an existing directory is cut off listed_directory too, so that the listing
// after a load shows the directory of the file.
void prepare_listed_directory(bool start) {
    std::string dir = trimmed(listed_directory);
    std::string base = dir;
    if (is_root(dir)) {
        base = dir.substr(0, 2);
    } else if (has_wildcards(dir) || !is_directory(dir)) {
        base = cut_at_last_backslash(dir);
        if (start && !has_wildcards(dir)) {
            dir = base;
            // Cut down to the drive, the listing is of its root.
            if (dir.size() == 2 && dir[1] == ':') dir += '\\';
        }
    }
    copy_text(listed_directory, data_path_max, dir);
    copy_text(listed_base, data_path_max, base);
}

// The pattern to search for and what of its matches to list, from listed_directory.
list_kind choose_pattern(const char* extension, std::string& pattern) {
    pattern = trimmed(listed_directory);
    if (is_root(pattern)) {
        pattern += "*.*";
        return list_kind::all;
    }
    const std::string_view name = name_part(pattern);
    const std::size_t dot = name.rfind('.');
    if (dot != name.npos && dot + 1 < name.size() && name[dot + 1] == '*') return list_kind::all;
    if (!has_wildcards(pattern)) {
        if (is_directory(pattern)) {
            pattern += "\\*.*";
        } else if (is_file(pattern + "." + extension)) {
            pattern += std::string(".") + extension;
        } else {
            pattern = cut_at_last_backslash(pattern) + "\\*.*";
        }
        return list_kind::all;
    }
    if (dot != name.npos) return list_kind::directories;
    pattern += ".*";
    return list_kind::plain_directories_and_files;
}

// Whether a match belongs in the listing, and its entry text and name.
bool listed_entry(const dos::dos_find_entry& entry, list_kind kind, const char* extension,
                  std::string& text, std::string& name, std::string& file) {
    file.clear();
    const std::string& n = entry.name;
    if (entry.attr & dos::attr_directory) {
        if (n == "." || n == "..") return false;
        if (kind == list_kind::plain_directories_and_files && n.find('.') != n.npos) return false;
        text = " - \\" + n;
        name = n;
        return true;
    }
    if (kind == list_kind::directories || (entry.attr & dos::attr_device)) return false;
    // Any case of the extension: loading such a name finds the file all the same.
    const std::size_t dot = n.rfind('.');
    if (dot == n.npos || dot == 0 || !same_letters(std::string_view(n).substr(dot + 1), extension))
        return false;
    name = n.substr(0, dot);
    file = n;
    text = " - " + name;
    return true;
}

int shown_entries(const dir_list& list) {
    return list.full ? shown_of_full_page : list.count;
}

int entry_row(int i) {
    return dir_list_first_row + i / dir_list_columns;
}
int entry_column(int i) {
    return dir_entry_width * (i % dir_list_columns);
}

void show_listing_heading() {
    clear_area(area_body);
    write_text_normal(listed_label_row, 0, "Listed Directory:");
    write_text_normal(listed_directory_row, 0, listed_directory);
}

void show_page(const dir_list& list) {
    show_listing_heading();
    for (int i = 0; i < shown_entries(list); ++i)
        write_text_normal(entry_row(i), entry_column(i), list.entries[i]);
    if (list.full) write_text_normal(more_marker_row, more_marker_column, "........");
}

// Marks the last cell of an entry whose name was cut to fit.
constexpr char cut_mark = '~';

void put_entry(dir_list& list, int i, const std::string& text, const std::string& name,
               const std::string& file) {
    std::memset(list.entries[i], ' ', dir_entry_width);
    std::memcpy(list.entries[i], text.data(), std::min<std::size_t>(text.size(), dir_entry_width));
    if (text.size() > dir_entry_width) list.entries[i][dir_entry_width - 1] = cut_mark;
    list.entries[i][dir_entry_width] = '\0';
    // A name too long to remember cannot be chosen; it is shown, cut to the entry.
    if (!copy_text(list.names[i], dir_name_max, name)) list.names[i][0] = '\0';
    if (!copy_text(list.files[i], dir_name_max, file)) list.files[i][0] = '\0';
}

// Lists listed_directory page by page. Returns key_esc when the user left with Esc at the
// paging question, else 0 with the last page shown in the dialog's list.
key_code list_directory(const dialog& d) {
    dir_list& list = *d.list;
    list.count = 0;
    list.full = 0;
    std::string pattern;
    const list_kind kind = choose_pattern(d.extension, pattern);

    // A directory has no order of its own worth showing: the listing is in name order.
    struct listed {
        std::string text;
        std::string name;
        std::string file;
    };
    std::vector<listed> matches;
    dos::critical_error_code = 0;
    dos::dos_find_data find;
    for (int err = dos::dos_find_first(pattern.c_str(), dos::attr_directory, find);
         err == dos::dos_ok; err = dos::dos_find_next(find)) {
        listed m;
        if (listed_entry(find.entry, kind, d.extension, m.text, m.name, m.file))
            matches.push_back(m);
    }
    std::sort(matches.begin(), matches.end(),
              [](const listed& a, const listed& b) { return name_before(a.name, b.name); });
    if (matches.empty()) {
        show_listing_heading();
        write_text_normal(input_label_row, 0, "Directory:");
        return 0;
    }

    std::size_t next = 0;
    for (;;) {
        // A full page's 50th entry opens the next page.
        if (list.full) {
            std::memcpy(list.entries[0], list.entries[dir_list_entries - 1],
                        sizeof list.entries[0]);
            std::memcpy(list.names[0], list.names[dir_list_entries - 1], sizeof list.names[0]);
            std::memcpy(list.files[0], list.files[dir_list_entries - 1], sizeof list.files[0]);
            list.count = 1;
        } else {
            list.count = 0;
        }
        list.full = 0;
        for (int i = list.count; i < dir_list_entries; ++i)
            put_entry(list, i, "", "", "");
        while (next < matches.size() && list.count < dir_list_entries) {
            put_entry(list, list.count++, matches[next].text, matches[next].name,
                      matches[next].file);
            ++next;
        }
        list.full = list.count == dir_list_entries ? 1 : 0;
        show_page(list);
        if (!list.full) break;

        show_message(" More files Y/N", area_prompt);
        key_code key = key_none;
        const bool yes = answered_yes(key);
        if (key == key_esc) return key_esc;
        if (!yes) break;
    }
    write_text_normal(input_label_row, 0, "Directory:");
    return 0;
}

// ---- refusals ------------------------------------------------------------------------------

// Cells of the second line of a refusal: area_error_detail after its indent.
constexpr std::size_t reason_width = area_cells(area_error_detail) - 1;

// A listed name that would make the input line too long, and the way round it.
constexpr std::string_view too_long_reason = "path over 59: map a drive in DURAZ.CFG";
static_assert(too_long_reason.size() <= reason_width);

// A refused name: the status whose message area_form_error shows, and beneath it why.
struct refusal {
    file_status status;
    std::string reason;
};

void show_refusal(const refusal& r) {
    show_file_error(r.status);
    clear_area(area_error_detail);
    if (!r.reason.empty()) show_message(r.reason.c_str(), area_error_detail);
}

// "what: NAME" in at most reason_width characters, the end of the name kept.
std::string named_reason(const std::string& what, std::string name) {
    const std::size_t room = reason_width - std::min(reason_width, what.size() + 2);
    if (name.size() > room) name = room > 2 ? ".." + name.substr(name.size() - (room - 2)) : "";
    return name.empty() ? what : what + ": " + name;
}

// Why a DOS search for the file name found nothing usable.
std::string search_reason(int err, const std::string& name) {
    if (err == dos::dos_no_more_files || err == dos::dos_file_not_found)
        return named_reason("no such file", name);
    if (err == dos::dos_path_not_found) return "no such directory";
    if (err == dos::dos_access_denied) return "not permitted";
    return "";
}

// ---- the highlight ------------------------------------------------------------------------

void set_entry_attribute(int i, bool on) {
    const int first = entry_column(i);
    const int last = first + dir_highlight_cells - 1;
    if (on) {
        highlight_span(entry_row(i), first, last);
    } else {
        unhighlight_span(entry_row(i), first, last);
    }
}

// The entry a cursor key moves the highlight to, from `from` (-1: none), with last the index
// of the last selectable entry.
int moved_selection(key_code key, int from, int last) {
    const int n = dir_list_columns;
    const int row = from / n;
    const int column = from % n;
    const int last_row = last / n;
    switch (key) {
        case key_up:
            if (from < 0) return last;
            if (row > 0) return from - n;
            if (last_row * n + column <= last) return last_row * n + column;
            return (last_row - 1) * n + column;
        case key_down:
            if (from < 0) return 0;
            return from + n <= last ? from + n : column;
        case key_tab:
            if (from < 0) return 0;
            return (column == n - 1 || from == last) ? row * n : from + 1;
        case key_back_tab:
            if (from < 0) return last;
            return column == 0 ? std::min(row * n + n - 1, last) : from - 1;
        default:
            return from;
    }
}

void move_highlight(const dialog& d, key_code key) {
    const dir_list& list = *d.list;
    const int last = shown_entries(list) - 1;
    if (last < 0) return;
    const int to = moved_selection(key, list_selection, last);
    if (list_selection >= 0) set_entry_attribute(list_selection, false);
    list_selection = static_cast<std::int16_t>(to);
    set_entry_attribute(to, true);

    const std::string line = std::string(listed_base) + "\\" + list.names[to] + " ";
    if (list.names[to][0] == '\0' || !copy_text(file_spec, file_spec_max, line)) {
        const bool too_long = line.size() > file_spec_max;
        show_refusal({file_bad_file_name, too_long ? std::string(too_long_reason) : ""});
        return;
    }
    chosen_spec = trimmed(line);
    chosen_file = list.files[to][0] == '\0' ? "" : std::string(listed_base) + "\\" + list.files[to];
    blank_input_line();
}

// ---- checks --------------------------------------------------------------------------------

// The form of a file name: drive, colon, backslash, and a name part without '.', '*', '?'.
bool file_name_form_ok(const std::string& line) {
    return line.size() >= 3 && line[1] == ':' && line[2] == '\\' &&
           name_part(line).find_first_of(".*?") == std::string_view::npos;
}

// The DOS name of the file the input line names: the file chosen from the listing while the
// line still reads as that choice gave it, else the line and the extension.
std::string named_file(const dialog& d) {
    const std::string line = trimmed(file_spec);
    if (!chosen_file.empty() && line == chosen_spec) return chosen_file;
    return line + "." + d.extension;
}

// The names in the file's directory that equal its last component but for case, in name
// order. A typed name that two of them match names neither: the program does not guess.
std::vector<std::string> names_in_any_case(const std::string& file) {
    std::vector<std::string> names;
    const std::string_view wanted = name_part(file);
    const std::string pattern = file.substr(0, file.size() - wanted.size()) + "*.*";
    dos::dos_find_data find;
    for (int err = dos::dos_find_first(pattern.c_str(), 0, find); err == dos::dos_ok;
         err = dos::dos_find_next(find)) {
        if (same_letters(find.entry.name, wanted)) names.push_back(find.entry.name);
    }
    std::sort(names.begin(), names.end(), name_before);
    return names;
}

// A typed name that matches two or more files differing only in case, named in the reason.
bool ambiguous_name(const std::string& file, refusal& r) {
    if (!chosen_file.empty() && file == chosen_file) return false;
    const std::vector<std::string> names = names_in_any_case(file);
    if (names.size() < 2) return false;
    r = {file_bad_file_name, named_reason("both", names[0] + " " + names[1])};
    return true;
}

// Looks for the file the input line names, for loading.
refusal check_load_name(const dialog& d) {
    const std::string line = trimmed(file_spec);
    if (!file_name_form_ok(line)) return {file_bad_file_name, ""};
    if (name_part(line).empty()) return {file_bad_file_name, "no file name"};
    const std::string file = named_file(d);
    dos::critical_error_code = 0;
    dos::dos_find_data find;
    const int err = dos::dos_find_first(file.c_str(), 0, find);
    if (drive_not_ready(err)) return {file_drive_not_ready, ""};
    if (err != dos::dos_ok) return {file_bad_file_name, search_reason(err, file)};
    refusal r{file_ok, ""};
    ambiguous_name(file, r);
    return r;
}

// Looks for the file the input line names, for saving: file_ok for a new file, file_exists
// for an existing disk file.
refusal check_save_name(const dialog& d) {
    const std::string line = trimmed(file_spec);
    if (!file_name_form_ok(line)) return {file_bad_file_name, ""};
    const std::string file = named_file(d);
    dos::critical_error_code = 0;
    dos::dos_find_data find;
    const int err = dos::dos_find_first(file.c_str(), 0, find);
    if (drive_not_ready(err)) return {file_drive_not_ready, ""};
    if (err == dos::dos_no_more_files) return {file_ok, ""};
    if (err != dos::dos_ok) return {file_bad_file_name, search_reason(err, file)};
    if (find.entry.attr & dos::attr_device) return {file_not_disk_file, ""};
    refusal r{file_exists, ""};
    ambiguous_name(file, r);
    return r;
}

refusal check_directory_name(const dialog& d) {
    const std::string line = trimmed(file_spec);
    if (line.size() < 3 || line[1] != ':' || line[2] != '\\') return {file_bad_directory_name, ""};
    const std::string_view name = name_part(line);
    if (!name.empty() && name[0] == '.') return {file_bad_directory_name, ""};
    dos::critical_error_code = 0;
    dos::dos_find_data find;
    const int err = dos::dos_find_first(line.c_str(), dos::attr_directory, find);
    if (drive_not_ready(err)) return {file_drive_not_ready, ""};
    if (has_wildcards(line)) {
        if (err == dos::dos_path_not_found) return {file_bad_directory_name, "no such directory"};
        return {file_ok, ""};
    }
    if (err == dos::dos_ok || is_root(line)) return {file_ok, ""};
    if (is_file(line + "." + d.extension)) return {file_ok, ""};
    return {file_bad_directory_name,
            err == dos::dos_access_denied ? "not permitted" : "no such directory"};
}

// ---- Enter ---------------------------------------------------------------------------------

// Returns key_esc for a return to the main menu, else 0 (editing goes on).
key_code enter_load(const dialog& d) {
    const refusal found = check_load_name(d);
    if (found.status != file_ok) {
        show_refusal(found);
        return 0;
    }
    const std::string file = named_file(d);
    take_last_good_spec();
    if (d.length <= 0 || d.length > file_image_max) {
        show_file_error(file_no_memory);
        return 0;
    }
    if (file_status status = load_named_file(file.c_str(), file_image, d.length)) {
        show_file_error(status);
        return 0;
    }
    if (d.check && d.check(file_image) != 1) return 0;
    if (*d.done == 1 || d.confirm) {
        show_message("Current settings to be overwritten?", area_question);
        show_message("Please confirm Y/N", area_question2);
        key_code key = key_none;
        const bool yes = answered_yes(key);
        if (key == key_esc) return key_esc;
        if (!yes) return 0;
    }
    show_message("File successfully loaded", area_status);
    *d.done = 1;
    std::memcpy(d.dest, file_image, static_cast<std::size_t>(d.length));
    remember_data_path();
    return 0;
}

key_code enter_save(const dialog& d) {
    const refusal checked = check_save_name(d);
    const file_status found = checked.status;
    if (found != file_ok && found != file_exists) {
        show_refusal(checked);
        return 0;
    }
    const std::string file = named_file(d);
    take_last_good_spec();
    if (d.check && d.check(d.source) != 1) return 0;
    if (found == file_exists) {
        show_message("Overwrite existing file? (Y/N)", area_question);
        key_code key = key_none;
        const bool yes = answered_yes(key);
        if (key == key_esc) return key_esc;
        if (!yes) return 0;
    }
    if (file_status status = save_named_file(file.c_str(), d.source, d.length)) {
        show_file_error(status);
        return 0;
    }
    show_message("File successfully saved", area_status);
    *d.done = 1;
    remember_data_path();
    return 0;
}

// ---- the two dialogs on the input line -----------------------------------------------------

key_code edit_file_spec() {
    if (file_spec[0] == '\0') copy_text(file_spec, file_spec_max, " ");
    char_list chars{};
    chars_file_name(chars);
    int position = static_cast<int>(std::strlen(file_spec)) - 1;
    return edit_field(input_row, 0, position, file_spec_max, file_spec, chars);
}

bool is_cursor_key(key_code key) {
    return key == key_up || key == key_down || key == key_tab || key == key_back_tab;
}

// Edits the file name until F2, F10, Esc or the dialog's own key, and returns that key.
key_code file_name_dialog(const dialog& d) {
    show_input_label(d.label);
    for (;;) {
        const key_code key = edit_file_spec();
        clear_area(area_error_detail);
        if (key == key_f3) {
            restore_last_good_spec();
            drop_wildcard_name();
        } else if (is_cursor_key(key)) {
            move_highlight(d, key);
        } else if (key == key_enter) {
            if (const key_code end = d.saving ? enter_save(d) : enter_load(d)) return end;
        } else if (key == key_f2 || key == key_f10 || key == key_esc || key == d.own_key) {
            return key;
        } else {
            show_file_error(file_invalid_key);
        }
    }
}

// Edits a directory name and lists it, until F2, F10, Esc or the dialog's own key.
key_code directory_dialog(const dialog& d) {
    show_input_label("Directory:");
    for (;;) {
        const key_code key = edit_file_spec();
        clear_area(area_error_detail);
        if (key == key_enter) {
            const refusal checked = check_directory_name(d);
            if (checked.status != file_ok) {
                show_refusal(checked);
                continue;
            }
            take_last_good_spec();
            copy_text(listed_directory, data_path_max, file_spec);
            list_selection = -1;
            prepare_listed_directory(false);
            if (list_directory(d) == key_esc) return key_esc;
        } else if (key == key_f3) {
            restore_last_good_spec();
        } else if (key == d.own_key) {
            drop_wildcard_name();
            return key;
        } else if (is_cursor_key(key)) {
            move_highlight(d, key);
        } else if (key == key_f2 || key == key_f10 || key == key_esc) {
            return key;
        } else {
            show_file_error(file_invalid_key);
        }
    }
}

key_code run_dialog(const dialog& d) {
    show_key_labels(d.saving ? save_labels : load_labels);
    clear_area(area_body);
    copy_text(listed_directory, data_path_max, data_path);
    prepare_listed_directory(true);
    set_file_spec_from(trimmed(data_path));
    take_last_good_spec();
    list_selection = -1;
    // A choice belongs to the listing it was made in.
    chosen_spec.clear();
    chosen_file.clear();
    *d.done = 0;
    if (list_directory(d) == key_esc) return key_esc;

    key_code key = file_name_dialog(d);
    for (;;) {
        if (key == key_esc || key == key_f10) return key;
        key = key == key_f2 ? directory_dialog(d) : file_name_dialog(d);
    }
}

}  // namespace

key_code load_dialog(char* dest, int length, const char* extension, int confirm, std::int16_t* done,
                     file_check_fn check) {
    std::int16_t unused = 0;
    const dialog d{false,  extension, &load_dir_list,        key_f7, "Load File:", dest, nullptr,
                   length, confirm,   done ? done : &unused, check};
    return run_dialog(d);
}

key_code save_dialog(const char* source, int length, const char* extension, std::int16_t* done,
                     file_check_fn check) {
    std::int16_t unused = 0;
    const dialog d{true,   extension, &save_dir_list,        key_f6, "Save File: ", nullptr, source,
                   length, 0,         done ? done : &unused, check};
    return run_dialog(d);
}

void reset_dialogs() {
    last_good_spec[0] = '\0';
    listed_directory[0] = '\0';
    listed_base[0] = '\0';
    load_dir_list = dir_list{};
    save_dir_list = dir_list{};
    list_selection = -1;
    chosen_spec.clear();
    chosen_file.clear();
    std::memset(file_image, 0, sizeof file_image);
}

}  // namespace trvpg
