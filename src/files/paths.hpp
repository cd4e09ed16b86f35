// The data directory and the file name line that the load and save dialogs work with.
#pragma once

namespace trvpg {

// The current data directory and, after a load or save, the file name last used (drive,
// colon, backslash, directories and base name, no extension). Set at start-up from the
// configuration file.
constexpr int data_path_max = 255;
extern char data_path[data_path_max + 1];

// The dialogs' input line: drive, colon, backslash, directories and a base name without
// extension, usually with one space after it for the cursor. Spaces at the end are not part
// of the file name.
constexpr int file_spec_max = 59;
extern char file_spec[file_spec_max + 1];

// Both empty, as before the configuration file is read.
void reset_paths();

}  // namespace trvpg
