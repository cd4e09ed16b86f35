// What the tool and the fleet manifests share below the tool: the kinds of data file, the
// problems found in a file, and the loading of a data file with the load dialog's checks.
#pragma once

#include <string>
#include <vector>

namespace trvpg {

enum class data_kind { none, radio, network };
// By the extension of a path, in any case: ".BMR" radio data, ".BMN" network data, and ".IMG"
// (an EEPROM image, as backups and saved reads are) radio data too.
bool is_image_path(const std::string& path);
data_kind data_kind_of(const std::string& path);

// The length of a data file of the kind, and where its set starts in radio_data.
int data_file_length(data_kind kind);
int data_set_position(data_kind kind);

// One thing wrong, named by its file and, for text, the line (0 when there is none).
struct problem {
    std::string file;
    int line;
    std::string text;
};
using problem_list = std::vector<problem>;

// "file:line: text", or "file: text" without a line.
std::string problem_text(const problem& p);

// Loads the data file into its set of radio_data after the checks of the load dialog (length,
// file marker, check character). Unlike the program's load, a radio data file keeps its own
// serial-number identity. An image is no data file: the tool decodes images itself.
// false, with the problem added, when the file is refused.
bool load_data_file(const std::string& path, data_kind kind, problem_list& problems);

}  // namespace trvpg
