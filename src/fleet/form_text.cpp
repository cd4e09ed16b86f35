// The text form of the data: sections from the forms, TOML out and in, and the form checks.
#include "fleet/form_text.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string_view>

#include "data/field_text.hpp"
#include "data/radio_data.hpp"
#include "editors/conversions.hpp"
#include "fleet/toml_items.hpp"
#include "forms/checks.hpp"
#include "forms/form.hpp"
#include "forms/form_numbers.hpp"
#include "forms/rules.hpp"
#include "forms/tables.hpp"
#include "platform/text_escape.hpp"

namespace trvpg {

namespace {

constexpr const char* selected_key = "selected";
constexpr const char* value_key = "value";
constexpr const char* rows_key = "rows";

bool is_table_button(int field) {
    return field_defs[field].kind == input_table_button;
}

// The name of a field within its item: "" for an item's only field, else its prefix without
// blanks and colon.
std::string field_key(const form_item& item, int field) {
    if (item.first == item.last) return "";
    std::string key = field_defs[field].prefix;
    while (!key.empty() && (key.back() == ' ' || key.back() == ':'))
        key.pop_back();
    return key;
}

struct section_def {
    const char* name;
    int form;
};
constexpr section_def radio_sections[] = {{"serial", serial_form_number},
                                          {"personality", personality_form_number}};
constexpr section_def network_sections[] = {{"network", network_form_number}};

std::vector<section_def> sections_of(data_kind kind) {
    if (kind == data_kind::network)
        return {std::begin(network_sections), std::end(network_sections)};
    return {std::begin(radio_sections), std::end(radio_sections)};
}

const table_cell& cell_of(int table, int column) {
    return table_defs[static_cast<std::size_t>(table)].cells[static_cast<std::size_t>(column - 1)];
}

text_item item_from_form(const form_def& form, int number) {
    const form_item& it = form.items[number];
    text_item t{
        number, it.kind == option_on || it.kind == option_off, it.kind == option_on, {}, {}, 0, {}};
    for (int f = it.first; f != 0 && f <= it.last; ++f) {
        if (is_table_button(f)) {
            t.table = field_defs[f].rule;
            const table_state& state = tables[static_cast<std::size_t>(t.table)];
            const int columns = table_defs[static_cast<std::size_t>(t.table)].columns;
            for (int r = 1; r <= state.rows_in_use; ++r) {
                std::vector<std::string> row;
                for (int c = 1; c <= columns; ++c)
                    row.emplace_back(table_cell_value(t.table, r, c));
                t.rows.push_back(row);
            }
        } else {
            t.keys.push_back(field_key(it, f));
            t.values.emplace_back(field_value(f));
        }
    }
    return t;
}

void append_row(std::string& out, int table, const std::vector<std::string>& row) {
    out += "    {";
    for (std::size_t c = 0; c < row.size(); ++c) {
        out += c == 0 ? " " : ", ";
        out +=
            toml_key(cell_of(table, static_cast<int>(c) + 1).heading) + " = " + toml_string(row[c]);
    }
    out += " },\n";
}

std::string rows_text(const text_item& t) {
    std::string out = "[\n";
    for (const auto& row : t.rows)
        append_row(out, t.table, row);
    return out + "]";
}

// The values of an item with more than one field, as an inline table.
std::string values_text(const text_item& t) {
    if (t.values.size() == 1) return toml_string(t.values[0]);
    std::string out = "{";
    for (std::size_t i = 0; i < t.values.size(); ++i) {
        out += i == 0 ? " " : ", ";
        out += toml_key(t.keys[i]) + " = " + toml_string(t.values[i]);
    }
    return out + " }";
}

void append_item(std::string& out, const form_def& form, const text_item& t) {
    const std::string label = toml_key(form.items[t.item].label);
    const bool has_fields = t.table != 0 || !t.values.empty();
    if (t.option && !has_fields) {
        out += label + " = " + (t.selected ? "true" : "false") + "\n";
    } else if (t.option) {
        out += label + "." + selected_key + " = " + (t.selected ? "true" : "false") + "\n";
        if (t.table != 0) {
            out += label + "." + rows_key + " = " + rows_text(t) + "\n";
        } else {
            out += label + "." + value_key + " = " + values_text(t) + "\n";
        }
    } else if (t.table != 0) {
        out += label + " = " + rows_text(t) + "\n";
    } else {
        out += label + " = " + values_text(t) + "\n";
    }
}

// Reading the text.

// The numeric rule of a network form field. The identity items show the network's National
// Network Number and Regional Operator Identity, whose ranges are those of the personality
// form's identity fields.
int network_rule(int field) {
    if (field == fld_relinquish_initial) return field_defs[fld_national_network].rule;
    if (field == fld_relinquish_secondary) return field_defs[fld_regional_operator].rule;
    return field_defs[field].rule;
}

struct reader {
    const std::string& name;
    problem_list& problems;
    text_line_map lines;
    text_item_set unread;  // items the text did not give in a form that can be checked
    int form_number = 0;   // of the section being read
    // Only some items and fields are given: what is left out keeps what the forms hold.
    bool partial = false;

    void add(int line, const std::string& text) { problems.push_back({name, line, text}); }
};

int line_of(const toml::node& node) {
    return static_cast<int>(node.source().begin.line);
}

// A key of the text as a message names it.
std::string key_text(const toml::key& key) {
    // Built piece by piece: the Release build's -O3 sees a false overlap in "text" + string.
    std::string text(1, '"');
    text += platform::shown_value(key.str());
    text += '"';
    return text;
}

// The bytes a TOML string stands for: each character U+0001 to U+00FF is the byte of its
// code, as the export writes bytes outside printable ASCII. false for U+0000 and a character
// beyond U+00FF, which no field can hold.
bool string_bytes(const std::string& utf8, std::string& bytes) {
    bytes.clear();
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        unsigned code = lead;
        if (lead >= 0x80) {
            // Two bytes, 110xxxxx 10xxxxxx, reach U+07FF; only up to U+00FF is a byte.
            if ((lead & 0xE0) != 0xC0 || i + 1 >= utf8.size()) return false;
            code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
            if (code > 0xFF) return false;
        }
        if (code == 0) return false;
        bytes += static_cast<char>(code);
    }
    return true;
}

constexpr int not_a_number = -1;

// The numeric rule of a field that holds a number, which the text may give without quotes;
// not_a_number for the others.
int number_rule(int form, int field) {
    const std::int16_t kind = field_defs[field].kind;
    if (kind != input_number && kind != input_offset && kind != input_decimal &&
        kind != input_one_or_five)
        return not_a_number;
    return form == network_form_number ? network_rule(field) : field_defs[field].rule;
}

// An integer as the fixed-width text the form shows for it: as check_number writes it where
// the rule takes it; a whole number outside the rule zero-filled to the width, as the rule
// writes the numbers it takes; anything else as typed. The form's checks judge it later.
std::string number_text(std::int64_t value, int width, int rule) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) > width) return text;
    char canonical[edit_text_size];
    std::snprintf(canonical, sizeof canonical, "%-*s", width, text.c_str());
    if (check_number(canonical, rule)) return canonical;
    if (value < 0 || rule < 0 || rule >= numeric_rule_count ||
        numeric_rules[static_cast<std::size_t>(rule)].decimals != 0)
        return text;
    std::snprintf(canonical, sizeof canonical, "%0*lld", width, static_cast<long long>(value));
    return canonical;
}

// The text of a string node (or, where the field holds a number of the rule, of an integer
// node), padded with blanks to width; false with a problem when it is neither, too wide or
// holds characters that are not printable.
bool fixed_text(reader& in, const toml::node& node, int width, int rule, const std::string& what,
                char* out) {
    std::optional<std::string> value;
    if (rule != not_a_number && node.is_integer()) {
        value = number_text(node.value<std::int64_t>().value_or(0), width, rule);
    } else if (node.is_string()) {
        value.emplace();
        if (!string_bytes(*node.value<std::string>(), *value)) {
            in.add(line_of(node), what + " " + platform::quoted_value(*node.value<std::string>()) +
                                      ": only characters \\u0001 to \\u00FF are taken");
            return false;
        }
    }
    if (!value) {
        in.add(line_of(node), what + ": a text in quotes is wanted");
        return false;
    }
    if (static_cast<int>(value->size()) > width) {
        in.add(line_of(node), what + " " + platform::quoted_value(*value) +
                                  ": wider than its field of " + std::to_string(width) +
                                  " characters");
        return false;
    }
    std::memset(out, ' ', static_cast<std::size_t>(width));
    std::memcpy(out, value->data(), value->size());
    out[width] = '\0';
    return true;
}

void read_rows(reader& in, int number, int table, const toml::node& node,
               const std::string& label) {
    const toml::array* rows = node.as_array();
    if (rows == nullptr) {
        in.add(line_of(node), label + ": a list of rows in [ ] is wanted");
        return;
    }
    const table_def& def = table_defs[static_cast<std::size_t>(table)];
    const int count = static_cast<int>(rows->size());
    if (count > def.max_rows || count < table_min_rows) {
        in.add(line_of(node), label + ": " + std::to_string(count) + " rows; the table holds " +
                                  std::to_string(table_min_rows) + " to " +
                                  std::to_string(def.max_rows));
        return;
    }
    tables[static_cast<std::size_t>(table)].rows_in_use = static_cast<std::int16_t>(count);
    for (int r = 1; r <= count; ++r) {
        const toml::node& row_node = *rows->get(static_cast<std::size_t>(r - 1));
        const std::string row_name = label + " row " + std::to_string(r);
        in.lines[{in.form_number, number, r}] = line_of(row_node);
        const toml::table* cells = row_node.as_table();
        if (cells == nullptr) {
            in.add(line_of(row_node), row_name + ": a row in { } is wanted");
            continue;
        }
        for (const auto& [key, value] : *cells) {
            bool known = false;
            for (int c = 1; c <= def.columns; ++c)
                known = known || key.str() == cell_of(table, c).heading;
            if (!known) in.add(line_of(value), row_name + ": unknown column " + key_text(key));
        }
        for (int c = 1; c <= def.columns; ++c) {
            const table_cell& cell = cell_of(table, c);
            const toml::node* value = cells->get(cell.heading);
            if (value == nullptr) {
                in.add(line_of(row_node), row_name + ": missing column \"" + cell.heading + "\"");
                continue;
            }
            fixed_text(in, *value, cell.width, cell.kind == cell_number ? cell.rule : not_a_number,
                       row_name + " " + cell.heading, table_cell_value(table, r, c));
        }
    }
}

// The value fields of an item from a string (one field) or an inline table (several).
void read_values(reader& in, const form_item& it, const toml::node& node,
                 const std::string& label) {
    if (it.first == it.last) {
        fixed_text(in, node, static_cast<int>(std::strlen(field_value(it.first))),
                   number_rule(in.form_number, it.first), label, field_value(it.first));
        return;
    }
    const toml::table* parts = node.as_table();
    if (parts == nullptr) {
        in.add(line_of(node), label + ": a table of its fields in { } is wanted");
        return;
    }
    for (const auto& [key, value] : *parts) {
        bool known = false;
        for (int f = it.first; f <= it.last; ++f)
            known = known || key.str() == field_key(it, f);
        if (!known) in.add(line_of(value), label + ": unknown field " + key_text(key));
    }
    for (int f = it.first; f <= it.last; ++f) {
        const std::string key = field_key(it, f);
        const toml::node* value = parts->get(key);
        if (value == nullptr) {
            if (!in.partial) in.add(line_of(node), label + ": missing field \"" + key + "\"");
            continue;
        }
        fixed_text(in, *value, static_cast<int>(std::strlen(field_value(f))),
                   number_rule(in.form_number, f), label + " " + key, field_value(f));
    }
}

void read_fields(reader& in, const form_def& form, int number, const toml::node& node,
                 const std::string& label) {
    const form_item& it = form.items[number];
    if (is_table_button(it.first)) {
        read_rows(in, number, field_defs[it.first].rule, node, label);
    } else {
        read_values(in, it, node, label);
    }
}

void read_item(reader& in, const form_def& form, int number, const toml::node& node) {
    form_item& it = form.items[number];
    const std::string label = it.label;
    const bool option = it.kind == option_on || it.kind == option_off;
    if (!option) {
        read_fields(in, form, number, node, label);
        return;
    }
    if (it.first == 0) {
        const std::optional<bool> on = node.value<bool>();
        if (!node.is_boolean() || !on) {
            in.add(line_of(node), label + ": true or false is wanted");
            return;
        }
        it.kind = *on ? option_on : option_off;
        return;
    }
    const toml::table* parts = node.as_table();
    const char* fields_key = is_table_button(it.first) ? rows_key : value_key;
    if (parts == nullptr) {
        in.add(line_of(node), label + ": " + selected_key + " and " + fields_key + " are wanted");
        return;
    }
    for (const auto& [key, value] : *parts) {
        if (key.str() != selected_key && key.str() != fields_key)
            in.add(line_of(value), label + ": unknown key " + key_text(key));
    }
    const toml::node* selected = parts->get(selected_key);
    if (selected == nullptr && in.partial) {
        // The option keeps its state.
    } else if (selected == nullptr || !selected->is_boolean()) {
        in.add(selected ? line_of(*selected) : line_of(node),
               label + "." + selected_key + ": true or false is wanted");
    } else {
        it.kind = selected->value<bool>().value_or(false) ? option_on : option_off;
    }
    const toml::node* fields = parts->get(fields_key);
    if (fields == nullptr) {
        if (!in.partial) in.add(line_of(node), label + ": missing " + fields_key);
        return;
    }
    read_fields(in, form, number, *fields, label);
}

void read_section(reader& in, const section_def& section, const toml::table& root) {
    const form_def& form = form_for_number(section.form);
    const toml::node* node = root.get(section.name);
    const toml::table* items = node == nullptr ? nullptr : node->as_table();
    if (items == nullptr) {
        if (node == nullptr) {
            in.add(0, std::string("missing table [") + section.name + "]");
        } else {
            in.add(line_of(*node), std::string("[") + section.name + "] must be a table");
        }
        for (int i = 1; i <= form.count; ++i)
            in.unread.insert({section.form, i});
        return;
    }
    in.form_number = section.form;
    for (const auto& [key, value] : *items) {
        bool known = false;
        for (int i = 1; i <= form.count; ++i)
            known = known || key.str() == form.items[i].label;
        if (!known)
            in.add(line_of(value), "unknown label " + key_text(key) + " in [" + section.name + "]");
    }
    for (int i = 1; i <= form.count; ++i) {
        const toml::node* value = items->get(form.items[i].label);
        if (value == nullptr) {
            in.add(line_of(*node), std::string("missing label \"") + form.items[i].label +
                                       "\" in [" + section.name + "]");
            in.unread.insert({section.form, i});
            continue;
        }
        in.lines[{section.form, i, 0}] = line_of(*value);
        const std::size_t before = in.problems.size();
        read_item(in, form, i, *value);
        if (in.problems.size() != before) in.unread.insert({section.form, i});
    }
}

// Checking the forms.

struct checker {
    const std::string& file;
    const text_line_map* lines;
    const text_item_set* unread;
    problem_list& problems;

    bool checked(int form, int item) const {
        return unread == nullptr || unread->count({form, item}) == 0;
    }

    int line(int form, int item, int row) const {
        if (lines == nullptr) return 0;
        auto found = lines->find({form, item, row});
        if (found == lines->end() && row != 0) found = lines->find({form, item, 0});
        return found == lines->end() ? 0 : found->second;
    }
    void add(int form, int item, int row, const std::string& text) {
        problems.push_back({file, line(form, item, row), text});
    }
};

std::string field_name(const form_item& it, int field) {
    const std::string key = field_key(it, field);
    return key.empty() ? it.label : std::string(it.label) + " " + key;
}

std::string prompt_of(int field) {
    return field_defs[field].prompt;
}

// Why the personality check refused a value, in words.
std::string refusal_text(int field, int refusals) {
    if (refusals & (refused_by_rule | refused_not_listed))
        return "not accepted (" + prompt_of(field) + ")";
    if (refusals & refused_not_above_offset)
        return std::string("must exceed the Numeric Offset ") + field_value(fld_numeric_offset);
    if (refusals & refused_out_of_order) {
        switch (field) {
            case fld_minimum_volume:
                return "must not exceed the Maximum Volume, Default Volume or Alert Tone Level";
            case fld_maximum_volume:
                return "must not be below the Minimum Volume, Default Volume or Alert Tone "
                       "Level";
            default:
                return "must lie from the Minimum Volume to the Maximum Volume";
        }
    }
    return "not accepted (" + prompt_of(field) + ")";
}

// The characters a field takes, by form.
bool chars_allowed(int form, int field, const char* text) {
    char_list list{};
    if (form == personality_form_number) {
        personality_char_list(field, list);
    } else if (form == serial_form_number) {
        serial_char_list(field, list);
    } else {
        chars_digit_space(list);
    }
    return check_chars(list, text).passed();
}

void check_field(checker& out, int form, int item, int field) {
    const form_item& it = form_for_number(form).items[item];
    char text[edit_text_size];
    std::strcpy(text, field_value(field));
    const std::string name = field_name(it, field) + " " + platform::shown_value(trimmed(text));
    if (form == serial_form_number) {
        if (field_defs[field].kind == input_alnum && !chars_allowed(form, field, text))
            out.add(form, item, 0,
                    name + ": letters and digits only, all " + std::to_string(std::strlen(text)) +
                        " of them");
        return;
    }
    if (!chars_allowed(form, field, text)) {
        out.add(form, item, 0, name + ": characters not allowed (" + prompt_of(field) + ")");
        return;
    }
    if (form == network_form_number) {
        if (check_number(text, network_rule(field))) {
            std::strcpy(field_value(field), text);
        } else {
            out.add(form, item, 0, name + ": not accepted (" + prompt_of(field) + ")");
        }
        return;
    }
    const int refusals = personality_value_refusals(field, text);
    if (refusals == 0) {
        std::strcpy(field_value(field), text);
    } else {
        out.add(form, item, 0, name + ": " + refusal_text(field, refusals));
    }
}

// The columns that tell the rows of a table apart: the group addresses by PFIX and IDENT
// together, every other table by the one column checked.
bool same_rows(int table, int row, int other, int column, const char* text) {
    const bool pair = table == table_group_addresses;
    for (int c = pair ? 1 : column; c <= (pair ? 2 : column); ++c) {
        const char* mine = c == column ? text : table_cell_value(table, row, c);
        if (std::strcmp(mine, table_cell_value(table, other, c)) != 0) return false;
    }
    return true;
}

// The first row above row that holds the same as row with text in the column, or 0. The rows
// above are checked already, their numbers in the form check_number leaves.
int same_row_above(int table, int row, int column, const char* text) {
    const table_cell& cell = cell_of(table, column);
    char canonical[edit_text_size];
    std::strcpy(canonical, text);
    if (cell.kind == cell_number) check_number(canonical, cell.rule);
    for (int r = 1; r < row; ++r) {
        if (same_rows(table, row, r, column, canonical)) return r;
    }
    return 0;
}

// Why a cell was refused, in words: the table's message, what the form shows beneath it, the
// prompt of the cell unless the value was only the same as that of another row.
std::string cell_refusal_text(const check_result& result, const table_cell& cell, int same_as) {
    std::string why = trimmed(result.message);
    const std::string detail = trimmed(result.detail.data());
    if (!detail.empty()) why += ": " + detail;
    if ((result.refusals & ~refused_duplicate) != 0) why += " (" + std::string(cell.prompt) + ")";
    if (same_as != 0) why += ": duplicate of row " + std::to_string(same_as);
    return why;
}

void check_table(checker& out, int form, int item, int table) {
    const table_def& def = table_defs[static_cast<std::size_t>(table)];
    const std::string label = form_for_number(form).items[item].label;
    for (int r = 1; r <= tables[static_cast<std::size_t>(table)].rows_in_use; ++r) {
        for (int c = 1; c <= def.columns; ++c) {
            const table_cell& cell = cell_of(table, c);
            char text[edit_text_size];
            std::strcpy(text, table_cell_value(table, r, c));
            const std::string name = label + " row " + std::to_string(r) + " " + cell.heading +
                                     " " + platform::shown_value(trimmed(text));
            char_list list{};
            def.cell_char_list_callback(table, c, list);
            if (!check_chars(list, text).passed()) {
                out.add(form, item, r, name + ": characters not allowed (" + cell.prompt + ")");
                continue;
            }
            int redraw = 0;
            const check_result result = def.cell_check_callback(check_on_key, redraw, r, c, text);
            if (result.passed()) {
                std::strcpy(table_cell_value(table, r, c), text);
                continue;
            }
            // Two rows that are the same are told once, at the lower one, which names the
            // upper; for the group addresses at IDENT, the second of the pair.
            const int same_as = result.duplicate() ? same_row_above(table, r, c, text) : 0;
            const bool only_duplicate = (result.refusals & ~refused_duplicate) == 0;
            if (only_duplicate && (same_as == 0 || (table == table_group_addresses && c == 1)))
                continue;
            out.add(form, item, r, name + ": " + cell_refusal_text(result, cell, same_as));
        }
    }
}

void check_options(checker& out, const form_def& form, int number) {
    for (int i = 1; i <= form.count; ++i) {
        if (form.items[i].kind != option_on || !out.checked(number, i)) continue;
        bool required = false;
        const int other = option_conflict(form, i, required);
        if (other == 0 || !out.checked(number, other)) continue;
        // Each pair of options that exclude each other is told once.
        if (!required && other < i && option_conflict(form, other, required) == i && !required)
            continue;
        out.add(number, i, 0,
                std::string(form.items[i].label) +
                    (required ? ": needs " : ": cannot be selected together with ") +
                    form.items[other].label);
    }
}

void check_form(checker& out, int number) {
    const form_def& form = form_for_number(number);
    for (int i = 1; i <= form.count; ++i) {
        const form_item& it = form.items[i];
        if ((it.kind != entry && it.kind != option_on) || !out.checked(number, i)) continue;
        for (int f = it.first; f != 0 && f <= it.last; ++f) {
            if (is_table_button(f)) {
                check_table(out, number, i, field_defs[f].rule);
            } else {
                check_field(out, number, i, f);
            }
        }
    }
    check_options(out, form, number);
}

}  // namespace

void data_to_forms(data_kind kind) {
    if (kind == data_kind::network) {
        network_to_form(network_form_number);
    } else {
        serial_to_form();
        personality_to_form(personality_form_number);
    }
}

void forms_to_data(data_kind kind) {
    if (kind == data_kind::network) {
        form_to_network(network_form_number);
    } else {
        form_to_serial_identity();
        form_to_personality(personality_form_number);
    }
}

std::string toml_key(const std::string& key) {
    bool bare = !key.empty();
    for (const char c : key) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        bare = bare && ok;
    }
    return bare ? key : toml_string(key);
}

std::string toml_string(const std::string& text) {
    // Bytes outside printable ASCII are kept as their code, one character each. Built piece by
    // piece: the Release build's -O3 sees a false overlap in "text" + string.
    std::string quoted(1, '"');
    quoted += platform::escaped_text(text, true);
    quoted += '"';
    return quoted;
}

std::vector<text_section> sections_from_data(data_kind kind) {
    data_to_forms(kind);
    std::vector<text_section> sections;
    for (const section_def& s : sections_of(kind)) {
        const form_def& form = form_for_number(s.form);
        text_section section{s.name, s.form, {}};
        for (int i = 1; i <= form.count; ++i)
            section.items.push_back(item_from_form(form, i));
        sections.push_back(section);
    }
    return sections;
}

std::string sections_to_toml(const std::vector<text_section>& sections, const std::string& title) {
    std::string out = "# " + title + "\n";
    for (const text_section& s : sections) {
        out += std::string("\n[") + s.name + "]\n";
        const form_def& form = form_for_number(s.form);
        for (const text_item& t : s.items)
            append_item(out, form, t);
    }
    return out;
}

bool data_from_toml(const std::string& text, const std::string& name, data_kind kind,
                    problem_list& problems) {
    const std::size_t before = problems.size();
    if (text.empty()) {
        problems.push_back({name, 0, "empty input"});
        return false;
    }
    // The TOML library reaches undefined behaviour on some characters beyond ASCII, and the
    // export writes every byte beyond it as an escape: a NUL or a byte beyond ASCII ends the
    // reading at once.
    const auto outside = std::find_if(text.begin(), text.end(), [](char c) {
        return c == '\0' || static_cast<unsigned char>(c) >= 0x80;
    });
    if (outside != text.end()) {
        const int line = 1 + static_cast<int>(std::count(text.begin(), outside, '\n'));
        problems.push_back({name, line,
                            *outside == '\0'
                                ? "NUL byte at line " + std::to_string(line)
                                : "only ASCII text is read (a byte beyond it at line " +
                                      std::to_string(line) + ")"});
        return false;
    }
    toml::table root;
    try {
        root = toml::parse(std::string_view(text), name);
    } catch (const toml::parse_error& e) {
        const std::string why(e.description());
        problems.push_back({name, static_cast<int>(e.source().begin.line),
                            why.find("redefine") != std::string::npos
                                ? "a label or table given twice"
                                : "not TOML: " + platform::escaped_text(why)});
        return false;
    }
    // The forms start from the defaults, so that nothing of an earlier file is left.
    data_to_forms(kind);
    reader in{name, problems, {}, {}};
    const std::vector<section_def> sections = sections_of(kind);
    for (const auto& [key, value] : root) {
        bool known = false;
        for (const section_def& s : sections)
            known = known || key.str() == s.name;
        if (!known)
            in.add(line_of(value), "unknown table [" + platform::shown_value(key.str()) + "]");
    }
    for (const section_def& s : sections)
        read_section(in, s, root);
    // The items the text gave are checked even when others are wrong, so that every problem
    // of the file is told at once.
    check_forms(kind, name, &in.lines, problems, &in.unread);
    if (problems.size() != before) {
        // In the order of the text, as one reads it to mend it.
        std::stable_sort(problems.begin() + static_cast<long>(before), problems.end(),
                         [](const problem& a, const problem& b) { return a.line < b.line; });
        return false;
    }
    forms_to_data(kind);
    return true;
}

void check_forms(data_kind kind, const std::string& file, const text_line_map* lines,
                 problem_list& problems, const text_item_set* unread) {
    checker out{file, lines, unread, problems};
    for (const section_def& s : sections_of(kind))
        check_form(out, s.form);
}

bool find_label(data_kind kind, const std::string& label, int& form, int& item) {
    for (const section_def& s : sections_of(kind)) {
        const form_def& def = form_for_number(s.form);
        for (int i = 1; i <= def.count; ++i) {
            if (label != def.items[i].label) continue;
            form = s.form;
            item = i;
            return true;
        }
    }
    return false;
}

void read_form_item(int form, int item, const toml::node& value, const std::string& file,
                    text_line_map& lines, problem_list& problems) {
    reader in{file, problems, std::move(lines), {}};
    in.form_number = form;
    in.partial = true;
    in.lines[{form, item, 0}] = line_of(value);
    read_item(in, form_for_number(form), item, value);
    lines = std::move(in.lines);
}

}  // namespace trvpg
