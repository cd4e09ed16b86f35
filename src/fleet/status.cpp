// Each radio of a manifest against the record of radio operations: programmed with the data the
// manifest now gives it, with older data, failed, or not yet.
#include <algorithm>
#include <map>

#include "fleet/fleet.hpp"

namespace trvpg {

namespace {

// The label of an item line of the text format: the quoted or bare key before its value or
// before ".selected", ".value" and ".rows"; empty for a line that starts no item.
std::string item_label(const std::string& line) {
    // A space or a closing bracket at the start marks a further line of a table's rows, not a new
    // item.
    if (line.empty() || line[0] == ' ' || line[0] == ']' || line[0] == '#' || line[0] == '[')
        return "";
    if (line[0] == '"') {
        std::string label;
        for (std::size_t i = 1; i < line.size() && line[i] != '"'; ++i) {
            // The backslash of an escape is dropped and the character after it kept, so an escaped
            // quote does not end the label.
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            label += line[i];
        }
        return label;
    }
    // A bare key ends at the first of these characters: both Name = and Name.rows = give Name.
    return line.substr(0, line.find_first_of(". ="));
}

// Each item's lines of the text by label, and the labels in the text's order.
void items_of(const std::string& text, std::map<std::string, std::string>& items,
              std::vector<std::string>& order) {
    // Carried from line to line, so that rows which bear no label are added to the item above
    // them.
    std::string label;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::string starts = item_label(line);
        if (!starts.empty()) {
            label = starts;
            // An item may have several labelled lines, such as .selected and .value, but its label
            // enters the order once.
            if (items.find(label) == items.end()) order.push_back(label);
        } else if (line.empty() || line[0] == '[' || line[0] == '#') {
            // A blank line, table header or comment closes the item, so the title comment does not
            // count as a difference.
            label.clear();
            continue;
        }
        if (!label.empty()) items[label] += line + "\n";
    }
}

// A record without data files gives an empty text, which matches no digest of a radio that was
// built.
std::string recorded_digest(const operation_record& record) {
    return record.data_files.empty() ? "" : record.data_files.front().sha256;
}

bool programmed(const operation_record& record) {
    return record.result == "ok";
}

}  // namespace

// fleet_status compares a radio's digest with the first hash of its record, so the digest has to
// be the first entry.
std::vector<data_file_hash> fleet_data_files(const fleet_manifest& manifest,
                                             const built_radio& radio) {
    return {{manifest.path + " [[radio]] " + radio.serial, radio.digest}};
}

std::vector<std::string> changed_items(const std::string& before, const std::string& now) {
    std::map<std::string, std::string> old_items;
    std::map<std::string, std::string> new_items;
    std::vector<std::string> old_order;
    std::vector<std::string> order;
    items_of(before, old_items, old_order);
    items_of(now, new_items, order);
    for (const std::string& label : old_order) {
        // Items that are gone from the new text follow after those it has, in their old order.
        if (new_items.find(label) == new_items.end()) order.push_back(label);
    }
    std::vector<std::string> changed;
    for (const std::string& label : order) {
        // A label missing on one side reads as empty text, so added and removed items count as
        // changed. From A=1, B=2 to A=1, C=3 the result is C, B.
        if (old_items[label] != new_items[label]) changed.push_back(label);
    }
    return changed;
}

std::vector<radio_status> fleet_status(const std::vector<built_radio>& radios,
                                       const std::vector<operation_record>& latest) {
    std::vector<radio_status> statuses;
    for (const built_radio& r : radios) {
        radio_status s;
        s.serial = r.serial;
        s.data_ok = r.ok;
        const auto found =
            std::find_if(latest.begin(), latest.end(),
                         [&](const operation_record& x) { return x.serial == r.serial; });
        // Without a record the state keeps its initial value.
        if (found == latest.end()) {
            statuses.push_back(s);
            continue;
        }
        s.record = *found;
        // The result is tested before the digest, so a failed operation counts as failed even if
        // its data is what the manifest gives now.
        if (!programmed(*found)) {
            s.state = fleet_state::failed;
        } else if (r.ok && recorded_digest(*found) == r.digest) {
            s.state = fleet_state::programmed;
        } else {
            s.state = fleet_state::older_data;
            // A radio that did not pass has no text, and comparing with that would list every
            // recorded item as changed.
            if (r.ok) s.changed = changed_items(found->manifest_entry, r.text);
        }
        statuses.push_back(s);
    }
    // Records of radios the manifest does not list come after those it does, in the order of
    // latest.
    for (const operation_record& x : latest) {
        if (fleet_entry(radios, x.serial) != nullptr) continue;
        radio_status s;
        s.serial = x.serial;
        s.state = fleet_state::not_listed;
        s.record = x;
        statuses.push_back(s);
    }
    return statuses;
}

std::string status_line(const radio_status& s) {
    const operation_record& r = s.record;
    // Built for each state, but for a radio without a record it is left unused, since the fields
    // are blank.
    const std::string at = r.time + " at " + r.host + " " + r.port + " by " + r.user;
    std::string line = s.serial + ": ";
    switch (s.state) {
        case fleet_state::programmed:
            line += "programmed " + at;
            break;
        case fleet_state::older_data:
            line += "programmed with older data " + at;
            // The list is empty when the radio's data did not pass, or when the digests differ but
            // the texts show no difference; the clause is then left out.
            if (!s.changed.empty()) {
                line += "; changed since:";
                for (std::size_t i = 0; i < s.changed.size(); ++i)
                    line += (i == 0 ? " " : ", ") + s.changed[i];
            }
            break;
        case fleet_state::failed:
            // The message as the screen showed it, and the line beneath it where there was one.
            line += "failed " + at + ": " + r.result;
            if (!r.detail.empty()) line += " (" + r.detail + ")";
            break;
        case fleet_state::not_yet:
            line += "not yet programmed";
            break;
        case fleet_state::not_listed:
            line += "no longer in the manifest; last " + r.operation + " " + r.result + " " + at;
            break;
    }
    // A radio that is not listed has no data in the manifest to speak of.
    if (!s.data_ok && s.state != fleet_state::not_listed)
        line += " (its data in the manifest does not pass its checks)";
    return line;
}

}  // namespace trvpg
