// diff: the items that differ between two data files, by label, both values side by side.
#include <CLI/CLI.hpp>
#include <memory>

#include "data/field_text.hpp"
#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "fleet/form_text.hpp"
#include "forms/form.hpp"
#include "forms/tables.hpp"
#include "radio/radio.hpp"
#include "tool/commands.hpp"

namespace trvpg {

namespace {

// Each cell is quoted before joining, so the cells "A B" and "C" give a different text from "A"
// and "B C". A row of empty cells still shows its quotes and is not taken for a missing row.
std::string row_text(const std::vector<std::string>& row) {
    std::string text;
    for (const std::string& cell : row) {
        if (!text.empty()) text += ' ';
        text += toml_string(cell);
    }
    return text;
}

// One item can give several pieces: its option state, one for each value, and one for each
// possible table row.
std::vector<data_piece> pieces_of(const text_section& s) {
    std::vector<data_piece> out;
    const form_def& form = form_for_number(s.form);
    for (const text_item& t : s.items) {
        const std::string label = std::string("[") + s.name + "] " + form.items[t.item].label;
        if (t.option) out.push_back({label, t.selected ? "selected" : "not selected"});
        for (std::size_t i = 0; i < t.values.size(); ++i)
            out.push_back(
                {t.keys[i].empty() ? label : label + " " + t.keys[i], toml_string(t.values[i])});
        // Table number 0 means that the item has no table.
        if (t.table == 0) continue;
        const std::size_t rows = table_defs[static_cast<std::size_t>(t.table)].max_rows;
        // Runs to the table's capacity, not to the rows in use, because differing_pieces pairs
        // pieces by position. With room for 3 rows and 1 in use, rows 2 and 3 become empty pieces,
        // and whatever follows the table still lines up with the other file.
        for (std::size_t r = 0; r < rows; ++r)
            out.push_back({label + " row " + std::to_string(r + 1),
                           r < t.rows.size() ? row_text(t.rows[r]) : ""});
    }
    return out;
}

// A radio data file compared with an image of the radio (base): the radio as programming the
// file into it would leave it, read back, so that only what programming changes differs. The
// serial number stays the file's, which programming does not write but requires to match.
bool load_as_programmed(const std::string& path, const codeplug_bytes& base,
                        problem_list& problems) {
    if (!load_radio_data(path, data_kind::radio, problems)) return false;
    // Copied out now, since the new session and the decoding below replace the data it comes from.
    const std::string serial_number = serial(sf_serial_number);
    codeplug_bytes programmed{};
    if (programmed_image(base, programmed) != link_ok) {
        problems.push_back({path, 0, "cannot be worked out as programmed into the image"});
        return false;
    }
    // Clears the file's own data, so that what is compared comes from the programmed image and not
    // from leftovers of the load.
    start_tool_session();
    decode_image(programmed);
    put_radio_field(sf_serial_number, serial_set, serial_number.c_str());
    return true;
}

// Each call takes over the shared radio_data, so the pieces are returned as strings of their own
// that outlast the next load. image_beside is null when the file is to be compared as it stands;
// ok tells a failed load from data without pieces.
std::vector<data_piece> pieces_of_file(const std::string& path, data_kind kind,
                                       problem_list& problems, bool& ok,
                                       const codeplug_bytes* image_beside) {
    start_tool_session();
    ok = image_beside ? load_as_programmed(path, *image_beside, problems)
                      : load_radio_data(path, kind, problems);
    if (!ok) return {};
    return data_pieces(kind);
}

}  // namespace

std::vector<data_piece> data_pieces(data_kind kind) {
    std::vector<data_piece> out;
    for (const text_section& s : sections_from_data(kind)) {
        const std::vector<data_piece> more = pieces_of(s);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

// Pairs by position and not by name, so both lists must come from the same kind of data.
std::string differing_pieces(const std::vector<data_piece>& first,
                             const std::vector<data_piece>& second) {
    std::string out;
    for (std::size_t i = 0; i < first.size() && i < second.size(); ++i) {
        if (first[i].text == second[i].text) continue;
        // Values and rows in use are quoted, so an empty text can only be a row that is not there:
        // a second row found only in the second file shows as "(no row)" on the left.
        const auto shown = [](const std::string& t) { return t.empty() ? "(no row)" : t; };
        out += first[i].name + ": " + shown(first[i].text) + " | " + shown(second[i].text) + "\n";
    }
    return out;
}

int diff_files(const std::string& a, const std::string& b, std::string& out,
               problem_list& problems) {
    const data_kind kind = data_kind_of(a);
    if (kind == data_kind::none || data_kind_of(b) != kind) {
        problems.push_back({b, 0,
                            "compare two radio (.BMR) or two network (.BMN) data files, or radio "
                            "data files and EEPROM images (.IMG)"});
        return exit_usage;
    }
    // A data file beside an image is compared as programming it into that radio leaves it.
    codeplug_bytes image{};
    const bool a_image = is_image_path(a);
    const bool b_image = is_image_path(b);
    // Needed only when exactly one side is an image; two images, or two data files, are each
    // loaded as they are.
    if (a_image != b_image && !load_image_bytes(a_image ? a : b, image, problems))
        return exit_usage;
    bool ok_a = false;
    bool ok_b = false;
    // The image goes to the side that is the data file. For A.BMR and B.IMG, A is worked out as
    // programmed into B's bytes, while B is simply decoded.
    const std::vector<data_piece> first =
        pieces_of_file(a, kind, problems, ok_a, b_image && !a_image ? &image : nullptr);
    const std::vector<data_piece> second =
        pieces_of_file(b, kind, problems, ok_b, a_image && !b_image ? &image : nullptr);
    // Tested after both loads, so that the problems of both files are reported in one run.
    if (!ok_a || !ok_b) return exit_usage;
    out = differing_pieces(first, second);
    return out.empty() ? exit_ok : exit_problem;
}

namespace {

std::function<int()> setup_diff(CLI::App& command) {
    struct options {
        std::string a;
        std::string b;
    };
    // Shared with the returned function, because the parser fills these strings after setup_diff
    // has returned.
    auto o = std::make_shared<options>();
    command.add_option("A", o->a, "the first data file or EEPROM image")->required();
    command
        .add_option("B", o->b,
                    "the second data file, of the same kind; beside an image, a radio data "
                    "file is compared as programming it into that radio would leave it")
        ->required();
    return [o] {
        problem_list problems;
        std::string out;
        int status = diff_files(o->a, o->b, out, problems);
        // A failed write replaces the status, so it cannot be mistaken for a plain "files differ".
        if (!out.empty() && !write_text_output("", out, problems)) status = exit_usage;
        report_problems(problems);
        return status;
    };
}

}  // namespace

extern const tool_command diff_command{
    "diff", "the items that differ between two data files; status 1 when any differs", setup_diff};

}  // namespace trvpg
