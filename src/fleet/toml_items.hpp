// The text reader item by item, for texts that give only some items of the forms (a radio of
// a fleet manifest). It carries the TOML library, so only the sources of fleet/ include it.
#pragma once

#define TOML_HEADER_ONLY 1
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

#include <string>

#include "fleet/form_text.hpp"

namespace trvpg {

// The form and item number of a label of the kind's forms; false when none has it.
bool find_label(data_kind kind, const std::string& label, int& form, int& item);

// Reads value into the item of the forms as they stand, as data_from_toml reads each item,
// except that a field, an option's state or its value left out keeps what the forms hold;
// its problems named by file and the value's lines, which lines receives.
void read_form_item(int form, int item, const toml::node& value, const std::string& file,
                    text_line_map& lines, problem_list& problems);

}  // namespace trvpg
