// The text form of the data: every item of the serial-number, personality and network forms
// by its label, with the value texts the forms show, the option states and the table rows,
// written and read as TOML; and the checks of the forms over all of it at once.
#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fleet/data_text.hpp"

namespace trvpg {

// One item of a form as the text holds it.
struct text_item {
    int item;  // number in its form
    bool option;
    bool selected;                    // for an option: whether it is on
    std::vector<std::string> keys;    // per value field: "" for an item's only field, else the
                                      // name of its prefix ("PFIX", "IDENT")
    std::vector<std::string> values;  // the value texts, as wide as their fields
    int table;                        // the table of a table button, 0 for none
    std::vector<std::vector<std::string>> rows;  // the rows in use, cells in column order
};

// A form as one table of the text: "serial", "personality" or "network".
struct text_section {
    const char* name;
    int form;
    std::vector<text_item> items;
};

// The sections of a radio data file (serial, personality) or a network data file (network),
// converted from radio_data as the editors and listings convert it.
std::vector<text_section> sections_from_data(data_kind kind);

// The sections as TOML, the items in the forms' order; title is written as a comment.
std::string sections_to_toml(const std::vector<text_section>& sections, const std::string& title);

// A key as TOML writes it: bare when it can be, else a quoted string; and a quoted string.
std::string toml_key(const std::string& key);
std::string toml_string(const std::string& text);

// The forms of the kind filled from radio_data, and radio_data from the forms, as the editors
// convert them.
void data_to_forms(data_kind kind);
void forms_to_data(data_kind kind);

// Where the text gave each item and table row: (form, item, row) to a line, row 0 for the
// item itself.
using text_line_map = std::map<std::tuple<int, int, int>, int>;
// Items by (form, item).
using text_item_set = std::set<std::pair<int, int>>;

// Reads the TOML text into the forms and, when every value passes the forms' checks, into
// radio_data. false with every problem listed in the order of the text, the values of the
// items it could read checked even when others are wrong (radio_data is then not to be
// saved). A string's characters U+0001 to U+00FF are the bytes of their codes.
bool data_from_toml(const std::string& text, const std::string& name, data_kind kind,
                    problem_list& problems);

// The forms' checks over the forms as they stand: characters, numeric rules, value lists,
// single-field checks, option rules and table cell checks of every item that is an entry or
// an option that is on. Accepted values are put in their canonical form. lines may be null;
// the items in unread (when it is not null) are left out, with the option rules that name them.
void check_forms(data_kind kind, const std::string& file, const text_line_map* lines,
                 problem_list& problems, const text_item_set* unread = nullptr);

}  // namespace trvpg
