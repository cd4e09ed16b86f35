/*
 * Renders a list of operation records as plain lines, CSV or JSON, each as one string for the
 * caller to write out. The plain and CSV forms pass stored text through printable, which turns
 * control and non-ASCII bytes into visible escapes, so a line break inside a value cannot split a
 * record. CSV adds its own quoting on top, while JSON leaves all escaping to the library's dump.
 * None of the three forms includes the record key.
 */
#include "records/listing.hpp"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace trvpg {

namespace {

// Joins the files into one CSV cell as path=digest pairs with a space between them, for instance
// "a.bin=12 b.bin=34"; no files give an empty cell.
std::string files_field(const std::vector<data_file_hash>& files) {
    std::string text;
    for (const auto& f : files) {
        if (!text.empty()) text += ' ';
        text += f.path + '=' + f.sha256;
    }
    return text;
}

std::string csv_field(const std::string& value) {
    std::string text = "\"";
    // Escaping comes first and quoting second: a quote is printable, so it arrives here unchanged
    // and is doubled, and a"b becomes "a""b". Backslashes stay single in this form.
    for (const char c : printable(value, false)) {
        if (c == '"') text += '"';
        text += c;
    }
    return text + '"';
}

}  // namespace

std::string printable(const std::string& value, bool backslash) {
    std::string text;
    for (const char c : value) {
        // Plain char may be signed; without the cast a byte such as 0xE9 would be negative, pass
        // the wrong comparison and print as more than two hex digits.
        const auto byte = static_cast<unsigned char>(c);
        // Escaping the backslash itself, as \x5C, keeps a stored backslash followed by x0A
        // distinct from a real line feed, which is written \x0A.
        if (byte < 0x20 || byte >= 0x7F || (backslash && c == '\\')) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            text += escape;
        } else {
            text += c;
        }
    }
    return text;
}

std::string records_as_text(const std::vector<operation_record>& records) {
    std::string text;
    for (const auto& r : records) {
        text += printable(r.time) + ' ' + printable(r.host) + ':' + printable(r.port) + ' ' +
                printable(r.user) + ' ' + printable(r.serial.empty() ? "-" : r.serial) + ' ' +
                printable(r.operation) + ' ' + printable(r.result) + ' ' +
                std::to_string(r.bytes_written) + " bytes";
        if (!r.detail.empty()) text += ": " + printable(r.detail);
        text += '\n';
    }
    return text;
}

std::string records_as_csv(const std::vector<operation_record>& records) {
    std::string text =
        "time,host,port,user,serial,operation,result,detail,bytes_written,sha256_before,"
        "sha256_after,backup,data_files,manifest,manifest_entry,version\r\n";
    for (const auto& r : records) {
        // These sixteen values follow the order of the header names above; a new column has to be
        // added at the same place in both.
        const std::string fields[] = {r.time,
                                      r.host,
                                      r.port,
                                      r.user,
                                      r.serial,
                                      r.operation,
                                      r.result,
                                      r.detail,
                                      std::to_string(r.bytes_written),
                                      r.sha256_before,
                                      r.sha256_after,
                                      r.backup_path,
                                      files_field(r.data_files),
                                      r.manifest,
                                      r.manifest_entry,
                                      r.version};
        bool first = true;
        for (const auto& f : fields) {
            if (!first) text += ',';
            text += csv_field(f);
            first = false;
        }
        text += "\r\n";
    }
    return text;
}

std::string records_as_json(const std::vector<operation_record>& records) {
    // Made an array explicitly, because a default json value is null: no records must print as []
    // and not as null. The file list below needs the same.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& r : records) {
        nlohmann::json files = nlohmann::json::array();
        for (const auto& f : r.data_files)
            files.push_back({{"path", f.path}, {"sha256", f.sha256}});
        // bytes_written stays a JSON number here, while the CSV form turns it into quoted text.
        list.push_back({{"time", r.time},
                        {"host", r.host},
                        {"port", r.port},
                        {"user", r.user},
                        {"serial", r.serial},
                        {"operation", r.operation},
                        {"result", r.result},
                        {"detail", r.detail},
                        {"bytes_written", r.bytes_written},
                        {"sha256_before", r.sha256_before},
                        {"sha256_after", r.sha256_after},
                        {"backup", r.backup_path},
                        {"data_files", files},
                        {"manifest", r.manifest},
                        {"manifest_entry", r.manifest_entry},
                        {"version", r.version}});
    }
    // Stored values are not always UTF-8: a broken sequence becomes U+FFFD.
    return list.dump(2, ' ', true, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace trvpg
