// The load and save dialogs: a page of the data directory in five columns with a highlight
// that the cursor keys move, the file name line, the checks of a name, and the questions
// before current data or an existing file are replaced.
#pragma once

#include <cstdint>
#include <string>

#include "files/data_files.hpp"
#include "files/paths.hpp"
#include "screen/key_codes.hpp"

namespace trvpg {

// A copy of file_spec taken when a dialog starts and whenever a name has passed its check;
// F3 (CANCEL) puts it back.
extern char last_good_spec[file_spec_max + 1];
// The text whose listing is on the screen (it may hold wildcards), and the directory
// its names belong to, without a trailing backslash ("C:" for the root). Both can hold all of
// data_path.
extern char listed_directory[data_path_max + 1];
extern char listed_base[data_path_max + 1];

constexpr int dir_list_entries = 50;
constexpr int dir_entry_width = 16;
// The entries of one row of the listing, and its rows on the screen.
constexpr int dir_list_columns = 5;
constexpr int dir_list_first_row = 7;
// Cells that the highlight covers, from an entry's first column.
constexpr int dir_highlight_cells = 13;
// Longest host name an entry remembers in full.
constexpr int dir_name_max = 255;

// One page of a listing: " - NAME" for a file (base name only) or " - \NAME" for a
// directory, padded to 16 characters, and the full name that choosing the entry puts on the
// input line (a host name can be longer than the entry shows), and for a file its whole name
// as the directory holds it, extension included: the file that choosing the entry loads or
// replaces, whatever other names differ from it only in case.
struct dir_list {
    char entries[dir_list_entries][dir_entry_width + 1];
    char names[dir_list_entries][dir_name_max + 1];
    char files[dir_list_entries][dir_name_max + 1];
    std::int16_t count;  // entries on the page
    std::int16_t full;   // 1 when the page holds 50 entries and the directory may hold more
};
// The load dialogs share one page, the save dialog has its own.
extern dir_list load_dir_list;
extern dir_list save_dir_list;
// The highlighted entry of the page on the screen, -1 for none.
extern std::int16_t list_selection;
// The input line that the last file chosen from a listing gave (without its trailing spaces)
// and the DOS path of that file; both empty when none was chosen. While the input line still
// reads chosen_spec, loading and saving work on chosen_file.
extern std::string chosen_spec;
extern std::string chosen_file;

// The dialogs' names, listings and selection back to their start-up values.
void reset_dialogs();

// Runs the load dialog for a file of that extension and length. A file that passes `check`
// (when given) and, if asked, the question "Current settings to be overwritten?" is copied to
// dest; *done is then 1. With confirm 0 the question is asked only for a second file in the
// same dialog. Returns key_f10, or key_esc for a return to the main menu.
key_code load_dialog(char* dest, int length, const char* extension, int confirm, std::int16_t* done,
                     file_check_fn check);

// Runs the save dialog: writes length bytes of source as the chosen name plus extension,
// after "Overwrite existing file? (Y/N)" for an existing file; *done is 1 after a save.
// Returns key_f10 or key_esc.
key_code save_dialog(const char* source, int length, const char* extension, std::int16_t* done,
                     file_check_fn check);

}  // namespace trvpg
