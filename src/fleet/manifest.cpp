// Fleet manifests read from their TOML text, and each radio's data built and checked.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string_view>

#include "data/field_text.hpp"
#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "files/data_files.hpp"
#include "fleet/fleet.hpp"
#include "fleet/form_text.hpp"
#include "fleet/toml_items.hpp"
#include "forms/form.hpp"
#include "forms/form_numbers.hpp"
#include "records/sha256.hpp"

namespace trvpg {

// Reads a manifest's TOML and builds, for each radio it lists, the complete radio data with its
// digest and text. read_manifest comes first: it keeps the file names, the serial numbers and the
// parsed document, which build_fleet walks again for the radios' own items. build_fleet loads the
// common data into the global radio_data, then for each radio lays it down afresh, puts the
// radio's items over it through the forms and checks the result. Since radio_data and the forms
// are shared, radios are built one after another.
struct manifest_document {
    toml::table root;
};

namespace {

constexpr const char* fleet_key = "fleet";
constexpr const char* radio_key = "radio";
constexpr const char* data_key = "data";
constexpr const char* network_key = "network";
constexpr const char* serial_key = "serial";
constexpr const char* serial_label = "Radio Serial Number";
constexpr const char* address_label = "Individual Address";

// The parser counts lines from 1, which leaves 0 free to mean a problem of a file as a whole.
int line_of(const toml::node& node) {
    return static_cast<int>(node.source().begin.line);
}

// A path of the manifest taken relative to the manifest's directory.
std::string beside(const std::string& manifest, const std::string& path) {
    // An absolute path is kept. Otherwise common.BMR named by a manifest in the directory fleets
    // becomes common.BMR in fleets, while a manifest given by its bare name has no parent
    // directory and leaves the path unchanged.
    const std::filesystem::path p(path);
    if (p.is_absolute()) return path;
    const std::filesystem::path dir = std::filesystem::path(manifest).parent_path();
    return dir.empty() ? path : (dir / p).string();
}

// Holds references only, so it must not outlive the path and the problem list it was made from.
struct manifest_reader {
    const std::string& path;
    problem_list& problems;
    void add(int line, const std::string& text) { problems.push_back({path, line, text}); }
};

// Without a usable [fleet] table both file names stay empty, and build_fleet then refuses to
// start.
void read_fleet_table(manifest_reader& in, const toml::node* node, fleet_manifest& m) {
    if (node == nullptr || !node->is_table()) {
        in.add(node ? line_of(*node) : 0,
               "a [fleet] table naming the radio data and the network data is wanted");
        return;
    }
    const toml::table& fleet = *node->as_table();
    for (const auto& [key, value] : fleet) {
        if (key.str() != data_key && key.str() != network_key)
            in.add(line_of(value), "unknown key \"" + std::string(key.str()) + "\" in [fleet]");
    }
    // On failure out and line stay untouched, so an empty name marks a file that was not properly
    // given and the kind checks below pass over it. A missing key has no line of its own and is
    // told at the line of the [fleet] table.
    const auto file_of = [&](const char* key, std::string& out, int& line) {
        const toml::node* value = fleet.get(key);
        if (value == nullptr || !value->is_string() || value->value_or(std::string()).empty()) {
            in.add(value ? line_of(*value) : line_of(fleet),
                   std::string("[fleet] ") + key + ": a file name in quotes is wanted");
            return;
        }
        out = beside(in.path, value->value<std::string>().value_or(""));
        line = line_of(*value);
    };
    file_of(data_key, m.data, m.data_line);
    file_of(network_key, m.network, m.network_line);
    // The two kind checks differ on purpose of their inputs: radio data may come as a data file or
    // as text, so here just the network kind is refused, while the network file must be exactly of
    // the network kind.
    if (!m.data.empty() && data_kind_of(m.data) == data_kind::network)
        in.add(m.data_line, "[fleet] data: radio data (a .BMR file or its text) is wanted");
    if (!m.network.empty() && data_kind_of(m.network) != data_kind::network)
        in.add(m.network_line, "[fleet] network: a network data file (.BMN) is wanted");
}

void read_radio_tables(manifest_reader& in, const toml::node* node, fleet_manifest& m) {
    // A manifest without radios is accepted and leaves the list empty.
    if (node == nullptr) return;
    const toml::array* radios = node->as_array();
    // Past this test each element is known to be a table, which the unchecked as_table() in the
    // loop relies on.
    if (radios == nullptr || !radios->is_array_of_tables()) {
        in.add(line_of(*node), "radios are wanted as [[radio]] tables");
        return;
    }
    std::map<std::string, int> seen;
    for (const toml::node& r : *radios) {
        const toml::table& t = *r.as_table();
        fleet_radio radio{"", line_of(t)};
        const toml::node* serial = t.get(serial_key);
        if (serial == nullptr || !serial->is_string()) {
            in.add(serial ? line_of(*serial) : radio.line,
                   "[[radio]]: its serial number is wanted, as serial = \"...\"");
        } else {
            radio.serial = serial->value<std::string>().value_or("");
            const auto [at, fresh] = seen.emplace(radio.serial, line_of(*serial));
            if (!fresh)
                in.add(line_of(*serial), "serial number " + toml_string(radio.serial) +
                                             " given twice: also on line " +
                                             std::to_string(at->second));
        }
        // Added even when the serial number is missing: build_fleet uses the same index for this
        // list and for the document's array, so leaving one out would pair later radios with the
        // wrong tables.
        m.radios.push_back(radio);
    }
}

}  // namespace

bool read_manifest(const std::string& text, const std::string& path, fleet_manifest& manifest,
                   problem_list& problems) {
    // The caller's list may already hold problems, so success is judged by whether it grew, not by
    // whether it is empty.
    const std::size_t before = problems.size();
    manifest = fleet_manifest{};
    manifest.path = path;
    // As the text format's reader: printable ASCII only, and no NUL.
    const auto outside = std::find_if(text.begin(), text.end(), [](char c) {
        return c == '\0' || static_cast<unsigned char>(c) >= 0x80;
    });
    if (outside != text.end()) {
        const int line = 1 + static_cast<int>(std::count(text.begin(), outside, '\n'));
        problems.push_back({path, line,
                            *outside == '\0' ? "a NUL character is not text"
                                             : "only ASCII text is read (a byte beyond it)"});
        return false;
    }
    auto document = std::make_shared<manifest_document>();
    try {
        document->root = toml::parse(std::string_view(text), path);
    } catch (const toml::parse_error& e) {
        problems.push_back({path, static_cast<int>(e.source().begin.line),
                            "not TOML: " + std::string(e.description())});
        return false;
    }
    manifest_reader in{path, problems};
    for (const auto& [key, value] : document->root) {
        if (key.str() != fleet_key && key.str() != radio_key)
            in.add(line_of(value), "unknown table [" + std::string(key.str()) + "]");
    }
    read_fleet_table(in, document->root.get(fleet_key), manifest);
    read_radio_tables(in, document->root.get(radio_key), manifest);
    // Kept for build_fleet, which reads the radios' items from these nodes. It is set even when
    // the tables had problems, but not when parsing failed.
    manifest.document = document;
    return problems.size() == before;
}

namespace {

// Problems of a file the manifest names, told at the manifest's line that names it.
void named_by_manifest(const fleet_manifest& m, int line, const std::string& file,
                       problem_list& found, problem_list& problems) {
    for (const problem& p : found) {
        if (p.file == file && p.line == 0) {
            problems.push_back({m.path, line, file + ": " + p.text});
        } else {
            problems.push_back(p);
        }
    }
}

// The network data and the common radio data into radio_data, the radio data checked with the
// forms' rules; false with the problems added.
bool load_common_data(const fleet_manifest& m, const fleet_services& services,
                      problem_list& problems) {
    problem_list found;
    // A failure here ends the loading before the radio data is looked at, so its problems are told
    // alone.
    if (!load_data_file(m.network, data_kind::network, found)) {
        named_by_manifest(m, m.network_line, m.network, found, problems);
        return false;
    }
    if (data_kind_of(m.data) == data_kind::radio) {
        if (load_data_file(m.data, data_kind::radio, found)) {
            data_to_forms(data_kind::radio);
            check_forms(data_kind::radio, m.data, nullptr, found);
            // check_forms leaves accepted values in canonical form in the forms, and this brings
            // them back into radio_data. With a problem found the forms are not written back.
            if (found.empty()) forms_to_data(data_kind::radio);
        }
    } else {
        std::string text;
        // The result of data_from_toml is not needed, because the list of found problems decides
        // at the end.
        if (services.read_text(m.data, text, found))
            data_from_toml(text, m.data, data_kind::radio, found);
    }
    named_by_manifest(m, m.data_line, m.data, found, problems);
    return found.empty();
}

// Both parts are trimmed and joined by one space, so that padding does not make equal addresses
// differ when check_addresses compares them as text.
std::string address_of() {
    return trimmed(field_value(fld_individual_pfix)) + " " +
           trimmed(field_value(fld_individual_ident));
}

// One radio's items over the forms as the common data filled them.
void read_radio_items(const fleet_manifest& m, const toml::table& table, text_line_map& lines,
                      problem_list& problems) {
    int form = 0;
    int item = 0;
    for (const auto& [key, value] : table) {
        const std::string label(key.str());
        if (label == serial_key) {
            // The short key stands for the serial number item of the forms. A value that is no
            // string is passed over because read_radio_tables has already reported it.
            if (find_label(data_kind::radio, serial_label, form, item) && value.is_string())
                read_form_item(form, item, value, m.path, lines, problems);
        } else if (label == serial_label) {
            problems.push_back({m.path, line_of(value),
                                std::string("the radio's serial number is given as ") + serial_key +
                                    " = \"...\", not as \"" + serial_label + "\""});
        } else if (find_label(data_kind::radio, label, form, item)) {
            read_form_item(form, item, value, m.path, lines, problems);
        } else {
            problems.push_back(
                {m.path, line_of(value), "\"" + label + "\" is not a label of the radio's forms"});
        }
    }
}

void build_radio(const fleet_manifest& m, const fleet_services& services, const toml::table& table,
                 built_radio& radio, problem_list& problems) {
    const std::size_t before = problems.size();
    // The forms still hold the previous radio's values, so they are filled again from the common
    // data that build_fleet has just put into radio_data. Items the radio's table does not name
    // keep their common values.
    data_to_forms(data_kind::radio);
    text_line_map lines;
    read_radio_items(m, table, lines, problems);
    // Each stage runs only if the one before added no problem, so radio_data is not rewritten from
    // forms with unread or refused values.
    if (problems.size() != before) return;
    check_forms(data_kind::radio, m.path, &lines, problems);
    // What the radio's items made wrong in the common data is told at the radio's table.
    for (std::size_t i = before; i < problems.size(); ++i) {
        if (problems[i].line == 0) problems[i].line = radio.line;
    }
    if (problems.size() != before) return;
    forms_to_data(data_kind::radio);
    // The check character as a saved file would hold it, so that the data and its digest do
    // not depend on whether the common data came as a file or as its text.
    char check[2];
    compute_check_character(check_radio_data, radio_data, serial_data_position(), check);
    put_radio_field(sf_check_character, serial_set, check);
    // Runs after the check character is in place, so it sees the data in its finished state.
    services.check_programming(m.path, radio.line, problems);
    if (problems.size() != before) return;
    // Reached only when all stages passed. A radio that returned earlier has no address, data,
    // digest or text filled in.
    radio.ok = true;
    radio.address = address_of();
    int form = 0;
    int item = 0;
    find_label(data_kind::radio, address_label, form, item);
    // Row 0 stands for the item itself. If the radio's table did not give the address, it came
    // from the common data, and the radio's own line is used for messages about it.
    const auto given = lines.find({form, item, 0});
    radio.address_line = given == lines.end() ? radio.line : given->second;
    // A copy is needed because the next radio is built in the same global buffer.
    radio.data.assign(radio_data, radio_data + radio_data_size);
    radio.digest = sha256_hex(std::string(radio_data, radio_data_size));
    radio.text = sections_to_toml(sections_from_data(data_kind::radio),
                                  "radio " + radio.serial + " of " + m.path);
}

void check_addresses(const fleet_manifest& m, const std::vector<built_radio>& radios,
                     problem_list& problems) {
    std::map<std::string, const built_radio*> first;
    for (const built_radio& r : radios) {
        // A radio that failed has no address yet, and several of them would otherwise clash on the
        // empty text.
        if (!r.ok) continue;
        // The first radio with an address stays in the map, so a third one with it is also told
        // against the first.
        const auto [at, fresh] = first.emplace(r.address, &r);
        if (fresh) continue;
        problems.push_back({m.path, r.address_line,
                            std::string(address_label) + " " + r.address + " of the radio " +
                                r.serial + " is also that of the radio " + at->second->serial +
                                " (line " + std::to_string(at->second->line) + ")"});
    }
}

}  // namespace

bool build_fleet(const fleet_manifest& m, const fleet_services& services,
                 std::vector<built_radio>& radios, problem_list& problems) {
    const std::size_t before = problems.size();
    radios.clear();
    if (!m.document || m.data.empty() || m.network.empty()) return false;
    if (!load_common_data(m, services, problems)) return false;
    const std::vector<char> common(radio_data, radio_data + radio_data_size);
    // Null when the manifest has no radios, but then m.radios is empty too and the loop does not
    // use it.
    const toml::array* tables = m.document->root.get_as<toml::array>(radio_key);
    for (std::size_t i = 0; i < m.radios.size(); ++i) {
        built_radio radio;
        radio.serial = m.radios[i].serial;
        radio.line = m.radios[i].line;
        // Each radio starts from the common data, so one radio's items cannot carry over into the
        // next.
        std::memcpy(radio_data, common.data(), common.size());
        if (!radio.serial.empty())
            build_radio(m, services, *tables->get(i)->as_table(), radio, problems);
        radios.push_back(std::move(radio));
    }
    // Leaves radio_data with the common data, not with that of the last radio built.
    std::memcpy(radio_data, common.data(), common.size());
    check_addresses(m, radios, problems);
    return problems.size() == before;
}

// The pointer refers into radios and holds only while that vector is unchanged; null means the
// serial number is not listed.
const built_radio* fleet_entry(const std::vector<built_radio>& radios, const std::string& serial) {
    for (const built_radio& r : radios) {
        if (r.serial == serial) return &r;
    }
    return nullptr;
}

// Goes once round the list, starting behind the radio named by after. With A, B, C and after B,
// start is 2 and the order tried is C, A, B. An unknown after starts at the first radio, and null
// comes back when all are done or the list is empty.
const built_radio* next_radio(const std::vector<built_radio>& radios,
                              const std::vector<std::string>& done, const std::string& after) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < radios.size(); ++i) {
        if (radios[i].serial == after) start = i + 1;
    }
    for (std::size_t k = 0; k < radios.size(); ++k) {
        const built_radio& r = radios[(start + k) % radios.size()];
        if (std::find(done.begin(), done.end(), r.serial) == done.end()) return &r;
    }
    return nullptr;
}

}  // namespace trvpg
