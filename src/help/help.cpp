#include "help/help.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/dos_files.hpp"
#include "screen/areas.hpp"
#include "screen/keys.hpp"
#include "screen/menus.hpp"
#include "screen/messages.hpp"
#include "screen/text.hpp"

namespace trvpg {

char help_directory[help_directory_max + 1] = "";

namespace {

namespace dos = platform;

constexpr int last_help_topic = 85;
// The topics of the radio and network listings on the screen lie above the others; their
// texts ship with the program all the same.
constexpr std::array<int, 2> listing_topics{87, 88};
constexpr int menu_topics = 4;
constexpr int page_lines = 16;
// The page heading has two places for each number; further pages would write over the frame.
constexpr int max_pages = 99;
constexpr int help_line_max = 80;
constexpr int first_text_row = 5;
constexpr int page_number_row = 3;
constexpr int page_number_column = 26;

constexpr const char* no_help_text = "No help available at this point";
// The three spaces take the topic number.
constexpr char help_name_template[] = "TRVPG   .HLP";
constexpr int help_name_number_place = 5;
static_assert(help_name_template[help_name_number_place] == ' ' &&
              help_name_template[help_name_number_place + 2] == ' ' &&
              help_name_template[help_name_number_place + 3] == '.');

// A help menu: what it shows, and the topic behind each of F1-F9 (0 = no help there).
struct help_menu {
    menu_def menu;
    std::array<std::int16_t, 9> sub_topics;
};

// Numbered from 1 by menu topic; entry 0 holds nothing.
const std::array<help_menu, menu_topics + 1> help_menus{{
    {{nullptr, {}, {}}, {}},
    {{"Help for Main Menu",
      {"Keyboard usage", "Not used", "Read (Write) From (To) Radio or Diskette",
       "Entry and Edit of Radio Data", "Print List", "Not Used", "Not Used", "Not Used", "Not Used",
       "Exit Help, Return to Main Menu"},
      {{{" KEYS", ""},
        {"", ""},
        {"LOAD", "SAVE"},
        {" EDIT", ""},
        {" PRINT", ""},
        {"", ""},
        {"", ""},
        {"", ""},
        {"", ""}}}},
     {11, 0, 13, 14, 15, 0, 0, 0, 0}},
    {{"Help for Read/Write Menu",
      {"Not Used", "Load Radio Data from Disk", "Load Network Data from Disk", "Not Used",
       "Save Radio Data to Disk", "Read Radio", "Program Radio", "Erase Radio Eeprom", "Not Used",
       "Exit Help, Return to Read/Write Menu"},
      {{{"", ""},
        {" LOAD", "R DATA"},
        {"LOAD", " NETWORK"},
        {"", ""},
        {"SAVE", " RADIO"},
        {"READ", " RADIO"},
        {" PROGRAM", " RADIO"},
        {" ERASE", " RADIO"},
        {"", ""}}}},
     // Each entry on the key of the menu entry it explains: the menu has nothing on F4.
     {0, 22, 23, 0, 25, 26, 27, 28, 0}},
    {{"Help for Edit Menu",
      {"Not Used", "Entry and Edit of Serial Number", "Entry and Edit of Personality ", "Not Used",
       "Not Used", "Not Used", "Not Used", "Not Used", "Not Used",
       "Exit Help, Return to Edit Menu"},
      {{{"", ""},
        {" EDIT", "SERIAL"},
        {" EDIT", "PERSON"},
        {"", ""},
        {"", ""},
        {"", ""},
        {"", ""},
        {"", ""},
        {"", ""}}}},
     {0, 32, 33, 0, 0, 0, 0, 0, 0}},
    {{"Help for Print Menu",
      {"Not Used", "List Radio Data to Screen", "List Radio Data to Printer",
       "List Network Data to Screen", "List Network Data to Printer", "Not Used", "Not Used",
       "Not Used", "Not Used", "Exit Help, Return to Print Menu"},
      {{{"", ""},
        {"RADIO", " SCREEN"},
        {"RADIO", "PRINTER"},
        {"NET", " SCREEN"},
        {"NET", "PRINTER"},
        {"", ""},
        {"", ""},
        {"", ""},
        {"", ""}}}},
     {0, 42, 43, 44, 45, 0, 0, 0, 0}},
}};

// The screen under the viewer, kept while help is shown.
help_save_buffer saved_screen;

bool topic_with_help(int topic) {
    return (topic >= 1 && topic <= last_help_topic) ||
           std::find(listing_topics.begin(), listing_topics.end(), topic) != listing_topics.end();
}

bool menu_topic(int topic) {
    return topic >= 1 && topic <= menu_topics;
}

// How the user left a help screen.
enum class help_exit { normal, main_menu };

// The directory, a backslash unless it is empty or ends with one, and the file name.
void name_in_directory(const char* directory, const char* name, char* out, std::size_t size) {
    const std::size_t dir_length = std::strlen(directory);
    const bool separator = dir_length > 0 && directory[dir_length - 1] != '\\';
    std::snprintf(out, size, "%s%s%s", directory, separator ? "\\" : "", name);
}

// help_directory and the topic's file name.
void help_file_name(int topic, char* out, std::size_t size) {
    char name[sizeof help_name_template];
    std::strcpy(name, help_name_template);
    char digits[12];
    std::snprintf(digits, sizeof digits, "%03d", topic % 1000);
    std::memcpy(name + help_name_number_place, digits, 3);
    name_in_directory(help_directory, name, out, size);
}

// The lines of an open help file, read from its start: each ended by a line feed, a carriage
// return before the line feed dropped, and only the first help_line_max characters kept. A
// last line without its line feed is no line.
class help_reader {
  public:
    explicit help_reader(int handle) : bytes_(handle) {}

    bool next(char (&line)[help_line_max + 1]) {
        int length = 0;
        for (;;) {
            const int c = get();
            if (c < 0) return false;
            if (c == '\n') break;
            if (length < help_line_max + 1) line[length++] = static_cast<char>(c);
        }
        // A carriage return is part of the line ending only right before the line feed.
        if (length > 0 && length <= help_line_max && line[length - 1] == '\r') --length;
        if (length > help_line_max) length = help_line_max;
        line[length] = '\0';
        return true;
    }

  private:
    int get() { return bytes_.get(); }

    dos::dos_byte_reader bytes_;
};

// An open help file; closed again when it goes out of scope.
class help_file {
  public:
    explicit help_file(const char* name) : name_(name) { open(); }
    ~help_file() { close(); }
    help_file(const help_file&) = delete;
    help_file& operator=(const help_file&) = delete;

    bool is_open() const { return handle_ >= 0; }
    int handle() const { return handle_; }

    // Back to the start of the file: opened again, since the file services have no seek.
    bool rewind() {
        close();
        open();
        return is_open();
    }

  private:
    void open() {
        int h = -1;
        if (dos::dos_open(name_, dos::dos_read_access, h) == dos::dos_ok) handle_ = h;
    }
    void close() {
        if (handle_ >= 0) dos::dos_close(handle_);
        handle_ = -1;
    }

    const char* name_;
    int handle_ = -1;
};

// Lines from where the file stands to its end.
int count_lines(const help_file& file) {
    if (!file.is_open()) return 0;
    help_reader reader(file.handle());
    char line[help_line_max + 1];
    int lines = 0;
    while (reader.next(line))
        ++lines;
    return lines;
}

void invalid_key() {
    show_message("Invalid key", area_error);
}

// Reads the next key that a help screen accepts. Esc asks whether to go back to the main
// menu; a withdrawn Esc reads on.
key_code help_key(bool (*accepted)(key_code, int), int context) {
    for (;;) {
        std::uint8_t ch = 0;
        key_code k = read_key(ch);
        if (k == key_none) continue;
        if (k == key_esc) {
            if (confirm_return(k) == 1) return key_esc;
            continue;
        }
        if (accepted(k, context)) return k;
        invalid_key();
    }
}

bool menu_key_accepted(key_code k, int) {
    return k >= key_f1 && k <= key_f10;
}

bool text_key_accepted(key_code k, int pages) {
    if (k == key_f10) return true;
    return (k == key_page_down || k == key_page_up) && pages > 1;
}

void show_page(help_file& file, int page, int pages) {
    clear_area(area_body);
    char heading[32];
    std::snprintf(heading, sizeof heading, "Page %2d of %-2d", page, pages);
    write_text_normal(page_number_row, page_number_column, heading);
    if (!file.rewind()) return;
    help_reader reader(file.handle());
    char line[help_line_max + 1];
    for (int skip = (page - 1) * page_lines; skip > 0; --skip) {
        if (!reader.next(line)) return;
    }
    for (int row = 0; row < page_lines && reader.next(line); ++row)
        write_text_normal(first_text_row + row, 0, line);
}

// Shows the help text of the topic page by page. Returns false, after "No help available at
// this point" and with the screen untouched, when the topic has no text.
bool show_help_text(int topic, help_exit& exit) {
    exit = help_exit::normal;
    char name[help_directory_max + 16];
    help_file_name(topic, name, sizeof name);
    help_file file(name);
    const int lines = count_lines(file);
    if (lines == 0) {
        show_message(no_help_text, area_error);
        return false;
    }
    for (int area : help_areas)
        clear_area(area);
    show_message("Help Text", area_title);
    const int pages = std::min((lines + page_lines - 1) / page_lines, max_pages);
    int page = 1;
    for (;;) {
        show_page(file, page, pages);
        const key_code k = help_key(text_key_accepted, pages);
        if (k == key_esc) {
            exit = help_exit::main_menu;
            return true;
        }
        if (k == key_f10) return true;
        if (k == key_page_down) page = page == pages ? 1 : page + 1;
        if (k == key_page_up) page = page == 1 ? pages : page - 1;
    }
}

help_exit run_help_menu(const help_menu& help) {
    show_menu(help.menu);
    for (;;) {
        const key_code k = help_key(menu_key_accepted, 0);
        if (k == key_esc) return help_exit::main_menu;
        if (k == key_f10) return help_exit::normal;
        const int topic = help.sub_topics[static_cast<std::size_t>(k - key_f1)];
        if (topic == 0) {
            invalid_key();
            continue;
        }
        help_exit exit = help_exit::normal;
        if (!show_help_text(topic, exit)) continue;
        if (exit == help_exit::main_menu) return exit;
        show_menu(help.menu);
    }
}

}  // namespace

int help_texts_present(const char* directory) {
    char pattern[sizeof help_name_template];
    std::strcpy(pattern, help_name_template);
    std::memset(pattern + help_name_number_place, '?', 3);
    char path[help_directory_max + sizeof pattern + 2];
    name_in_directory(directory, pattern, path, sizeof path);
    dos::dos_find_data find;
    return dos::dos_find_first(path, 0, find) == dos::dos_ok ? 1 : 0;
}

void reset_help() {
    help_directory[0] = '\0';
    saved_screen = help_save_buffer{};
}

int set_help_directory(const char* path) {
    if (std::strlen(path) > static_cast<std::size_t>(help_directory_max)) {
        show_message("Help text path name too long", area_error);
        return 0;
    }
    std::strcpy(help_directory, path);
    return 1;
}

key_code show_help() {
    help_active = 1;
    const int topic = help_topic;
    if (!topic_with_help(topic)) {
        show_message(no_help_text, area_error);
        help_active = 0;
        return key_f10;
    }
    if (!menu_topic(topic)) {
        // A file that holds no line is refused before the screen is covered, so that the
        // message stays in sight instead of vanishing under the restored screen.
        char name[help_directory_max + 16];
        help_file_name(topic, name, sizeof name);
        const help_file file(name);
        if (count_lines(file) == 0) {
            show_message(no_help_text, area_error);
            help_active = 0;
            return key_f10;
        }
    }
    save_help_areas(saved_screen);
    help_exit exit = help_exit::normal;
    if (menu_topic(topic)) {
        exit = run_help_menu(help_menus[static_cast<std::size_t>(topic)]);
    } else {
        show_help_text(topic, exit);
    }
    if (exit == help_exit::main_menu) {
        help_active = 0;
        return key_esc;
    }
    for (int area : {area_header_left, area_header_right, area_body, area_key_labels})
        clear_area(area);
    restore_help_areas(saved_screen);
    help_active = 0;
    return key_f10;
}

}  // namespace trvpg
