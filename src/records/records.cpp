/*
 * Keeps operation records in one SQL table, behind a backend interface that runs the same
 * statements on SQLite or PostgreSQL. open_records picks the backend from the location and brings
 * the schema up to date before it hands out a store, so adding and reading can count on the
 * current tables. Values are bound and read back by position, which ties the column list, the
 * parameters and the row mapping together. Adding and reading each use a transaction of their own,
 * roll it back on failure and put the reason in problem.
 */
#include "records/records.hpp"

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "records/backend.hpp"
#include "records/settings.hpp"

namespace trvpg {

namespace {

// The schema, as one ordered list of steps for both databases: a database at version n gets
// the steps of every later version, each version in a transaction of its own. "@id@" is the
// backend's numbering id column.
struct schema_step {
    int version;
    const char* sql;
};
// Steps of one version run in the order listed, so the table comes before its indexes.
constexpr schema_step schema_steps[] = {
    {1,
     "CREATE TABLE operation_records ("
     "id @id@, "
     "record_key TEXT NOT NULL UNIQUE, "
     "recorded_at TEXT NOT NULL, "
     "host TEXT NOT NULL, "
     "port TEXT NOT NULL, "
     "user_name TEXT NOT NULL, "
     "serial TEXT NOT NULL, "
     "operation TEXT NOT NULL, "
     "result TEXT NOT NULL, "
     "detail TEXT NOT NULL, "
     "bytes_written BIGINT NOT NULL, "
     "sha256_before TEXT NOT NULL, "
     "sha256_after TEXT NOT NULL, "
     "backup_path TEXT NOT NULL, "
     "data_files TEXT NOT NULL, "
     "manifest TEXT NOT NULL, "
     "manifest_entry TEXT NOT NULL, "
     "program_version TEXT NOT NULL)"},
    {1, "CREATE INDEX operation_records_by_serial ON operation_records (serial, recorded_at)"},
    {1, "CREATE INDEX operation_records_by_manifest ON operation_records (manifest, serial, id)"},
};
// Taken from the last step, so new steps belong at the end, with versions that rise without a gap:
// update_schema looks for exactly the stored version plus one.
constexpr int schema_version = schema_steps[std::size(schema_steps) - 1].version;

constexpr const char* create_version_table =
    "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";
// Each upgrade adds a row instead of changing one, so the highest value is the current version; an
// empty table gives 0.
constexpr const char* select_version = "SELECT COALESCE(MAX(version), 0) FROM schema_version";
constexpr const char* insert_version = "INSERT INTO schema_version (version) VALUES ($1)";

// The columns of a record, in the order of the parameters of insert_record and of the rows
// the selects give.
constexpr const char* record_columns =
    "record_key, recorded_at, host, port, user_name, serial, operation, result, detail, "
    "bytes_written, sha256_before, sha256_after, backup_path, data_files, manifest, "
    "manifest_entry, program_version";
// Has to equal the number of names in record_columns, since record_of_row rejects a row of any
// other width.
constexpr std::size_t record_column_count = 17;

// A key that is already present makes the insert do nothing and still succeed, so repeating a
// record is not an error.
const std::string insert_record =
    std::string("INSERT INTO operation_records (") + record_columns +
    ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17) "
    "ON CONFLICT (record_key) DO NOTHING";
// An empty parameter switches its condition off. The casts give PostgreSQL a type for a parameter
// that is compared with a bare literal. Times compare as text, so a since of "2024-05-01" admits
// "2024-05-01T08:00:00Z": the shorter prefix sorts first.
const std::string select_records = std::string("SELECT ") + record_columns +
                                   " FROM operation_records"
                                   " WHERE (CAST($1 AS TEXT) = '' OR serial = $1)"
                                   " AND (CAST($2 AS TEXT) = '' OR recorded_at >= $2) ORDER BY id";
// "Latest" means the highest id for the serial within the manifest, that is, the order of
// insertion and not the recorded time. Records with an empty serial count together as one radio.
const std::string select_latest_per_radio =
    std::string("SELECT ") + record_columns +
    " FROM operation_records r WHERE r.manifest = $1 AND r.id = (SELECT MAX(s.id) FROM "
    "operation_records s WHERE s.manifest = r.manifest AND s.serial = r.serial) "
    "ORDER BY r.serial";

std::string with_id_column(std::string sql, const char* id) {
    const std::string_view mark = "@id@";
    // Replaces the first mark only; a step without one, such as an index, comes back unchanged.
    if (const auto at = sql.find(mark); at != sql.npos) sql.replace(at, mark.size(), id);
    return sql;
}

std::string files_json(const std::vector<data_file_hash>& files) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& f : files)
        list.push_back({{"path", f.path}, {"sha256", f.sha256}});
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::vector<data_file_hash> files_of_json(const std::string& text) {
    std::vector<data_file_hash> files;
    // With exceptions turned off, malformed text gives a discarded value, which is not an array,
    // so the record is still read but with no files.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) return files;
    for (const auto& f : list) {
        if (!f.is_object()) continue;
        data_file_hash file;
        // A missing or non-string member leaves its field empty, and the entry itself is kept.
        if (f.contains("path") && f["path"].is_string()) file.path = f["path"];
        if (f.contains("sha256") && f["sha256"].is_string()) file.sha256 = f["sha256"];
        files.push_back(file);
    }
    return files;
}

// The length of the UTF-8 sequence at text[at], or 0 when none starts there.
std::size_t utf8_length(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned min = 0;
    unsigned code = 0;
    // The lead byte fixes the length, the smallest code point that needs that length, and the
    // first payload bits. 0xC0, 0xC1 and anything above 0xF4 can start no valid sequence and fall
    // through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, min = 0x80, code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min = 0x800, code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, min = 0x10000, code = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3Fu);
    }
    // Rejects what the bit pattern alone lets through: overlong forms (E0 80 80 gives 0, below
    // 0x800), surrogates (ED A0 80 gives 0xD800) and values past the Unicode range (F4 90 80 80
    // gives 0x110000).
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

std::vector<std::string> record_params(const operation_record& r) {
    // Paths are converted before they go into JSON. Otherwise the dump would replace a Latin-1
    // byte with U+FFFD, and the character would be lost before the loop below could convert it.
    std::vector<data_file_hash> files;
    for (const auto& f : r.data_files)
        files.push_back({storable_text(f.path), storable_text(f.sha256)});
    // The order is that of record_columns and of $1 to $17 in insert_record.
    std::vector<std::string> params{r.record_key,    r.time,
                                    r.host,          r.port,
                                    r.user,          r.serial,
                                    r.operation,     r.result,
                                    r.detail,        std::to_string(r.bytes_written),
                                    r.sha256_before, r.sha256_after,
                                    r.backup_path,   files_json(files),
                                    r.manifest,      r.manifest_entry,
                                    r.version};
    // Converting the JSON text a second time changes nothing, because valid UTF-8 passes through
    // storable_text as it is.
    for (auto& p : params)
        p = storable_text(p);
    return params;
}

operation_record record_of_row(const sql_row& row) {
    operation_record r;
    // A row of unexpected width gives an empty record, so the indexes below stay in range.
    if (row.size() != record_column_count) return r;
    r.record_key = row[0];
    r.time = row[1];
    r.host = row[2];
    r.port = row[3];
    r.user = row[4];
    r.serial = row[5];
    r.operation = row[6];
    r.result = row[7];
    r.detail = row[8];
    r.bytes_written = std::strtoll(row[9].c_str(), nullptr, 10);
    r.sha256_before = row[10];
    r.sha256_after = row[11];
    r.backup_path = row[12];
    r.data_files = files_of_json(row[13]);
    r.manifest = row[14];
    r.manifest_entry = row[15];
    r.version = row[16];
    return r;
}

// The version the database holds; 0 when it has none yet. false when it cannot be read.
bool stored_version(record_backend& db, int& version, std::string& problem) {
    std::vector<sql_row> rows;
    // Creating the table first lets the select work on a new database too. Both run in the
    // transaction the caller has begun.
    if (!db.run(create_version_table, {}, nullptr, problem) ||
        !db.run(select_version, {}, &rows, problem))
        return false;
    version = rows.empty() || rows[0].empty() ? 0 : std::atoi(rows[0][0].c_str());
    return true;
}

// Brings the schema up to this program's version, one transaction per version, with every
// other session kept out while it does.
int update_schema(record_backend& db, std::string& problem) {
    // One version per pass. A new database reads 0, runs the steps of version 1 and commits, then
    // the next pass reads 1 and returns. The version is read afresh in each pass because the
    // commit ends the transaction, and another session may have moved the schema on.
    for (;;) {
        int version = 0;
        if (!db.begin(true, problem) || !stored_version(db, version, problem)) {
            db.rollback();
            return records_schema_failed;
        }
        if (version > schema_version) {
            db.rollback();
            problem = "the records are of schema version " + std::to_string(version) +
                      ", newer than this program's " + std::to_string(schema_version);
            return records_schema_newer;
        }
        if (version == schema_version) {
            // Nothing needs keeping here, as a database at this version already has its version
            // table; the rollback just ends the transaction.
            db.rollback();
            return records_ok;
        }
        const int next = version + 1;
        bool ok = true;
        for (const schema_step& step : schema_steps) {
            // After a failed step the remaining ones are skipped, which also keeps the first
            // reason in problem.
            if (step.version == next && ok)
                ok = db.run(with_id_column(step.sql, db.id_column()), {}, nullptr, problem);
        }
        // The version row commits together with its steps, so a failure leaves the database at the
        // previous version and the next opening can try again.
        ok = ok && db.run(insert_version, {std::to_string(next)}, nullptr, problem) &&
             db.commit(problem);
        if (!ok) {
            db.rollback();
            return records_schema_failed;
        }
    }
}

int read_records(record_store& store, const std::string& sql,
                 const std::vector<std::string>& params, std::vector<operation_record>& records,
                 std::string& problem) {
    record_backend& db = store.backend();
    std::vector<sql_row> rows;
    if (!db.begin(false, problem) || !db.run(sql, params, &rows, problem) || !db.commit(problem)) {
        db.rollback();
        problem = "the records cannot be read: " + problem;
        return records_read_failed;
    }
    // Cleared only after the read has succeeded, so on failure the caller's list is untouched.
    records.clear();
    for (const auto& row : rows)
        records.push_back(record_of_row(row));
    return records_ok;
}

// A password written into the URL would sit in DURAZ.CFG in the clear; libpq finds it in
// ~/.pgpass (or the file PGPASSFILE names) instead.
bool url_holds_password(const std::string& url) {
    // Relies on the caller having checked the scheme with is_postgresql_url, so "://" is present.
    const std::size_t start = url.find("://") + 3;
    const std::size_t end = url.find_first_of("/?", start);
    const std::string authority = url.substr(start, end == url.npos ? url.npos : end - start);
    const std::size_t at = authority.rfind('@');
    // Only a colon before the last '@' counts: "ann:x@db" holds a password, while in "ann@db:5432"
    // the colon belongs to the port.
    if (at != authority.npos && authority.substr(0, at).find(':') != std::string::npos) return true;
    const std::size_t query = url.find('?');
    if (query == url.npos) return false;
    // The added '&' lets the search match password as the first parameter as well as a later one,
    // without matching a longer name that ends in "password".
    const std::string parameters = "&" + url.substr(query + 1);
    return parameters.find("&password=") != std::string::npos;
}

}  // namespace

std::string storable_text(const std::string& value) {
    std::string text;
    for (std::size_t i = 0; i < value.size();) {
        const auto byte = static_cast<unsigned char>(value[i]);
        if (byte == 0) {
            // These three bytes are U+FFFD in UTF-8; PostgreSQL text cannot hold a NUL.
            text += "\xEF\xBF\xBD";
            ++i;
        } else if (byte < 0x80) {
            text += value[i++];
        } else if (const std::size_t length = utf8_length(value, i); length > 0) {
            text.append(value, i, length);
            i += length;
        } else {
            // Latin-1 codes equal their Unicode code points, so two bytes are enough: 0xE9 becomes
            // C3 A9.
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
            ++i;
        }
    }
    return text;
}

bool operator==(const data_file_hash& a, const data_file_hash& b) {
    return a.path == b.path && a.sha256 == b.sha256;
}

record_store::record_store(std::unique_ptr<record_backend> backend)
    : backend_(std::move(backend)) {}
// Defined here because the header only declares record_backend, and unique_ptr needs the complete
// type to delete it.
record_store::~record_store() = default;

int records_schema_version() {
    return schema_version;
}

bool is_postgresql_url(const std::string& location) {
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::unique_ptr<record_store> open_records(const std::string& path_or_url, std::string& problem) {
    return open_records(path_or_url, records_host_settings{}.busy_timeout_ms, problem);
}

std::unique_ptr<record_store> open_records(const std::string& path_or_url, int busy_timeout_ms,
                                           std::string& problem) {
    problem.clear();
    std::unique_ptr<record_backend> db;
    std::string reason;
    if (path_or_url.empty()) {
        reason = "no database named";
    } else if (is_postgresql_url(path_or_url) && url_holds_password(path_or_url)) {
        reason = "the URL holds a password; keep it in ~/.pgpass instead";
    } else if (is_postgresql_url(path_or_url)) {
        db = open_postgresql_backend(path_or_url, reason);
    } else {
        db = open_sqlite_backend(path_or_url, busy_timeout_ms, reason);
    }
    if (!db) {
        problem = "the records cannot be opened: " + reason;
        return nullptr;
    }
    // Every schema failure ends in nullptr, so the caller can tell a newer schema from a failed
    // update only by the text. The backend is released on return.
    if (update_schema(*db, reason) != records_ok) {
        problem = "the records' schema: " + reason;
        return nullptr;
    }
    return std::make_unique<record_store>(std::move(db));
}

int add_record(record_store& store, const operation_record& record, std::string& problem) {
    record_backend& db = store.backend();
    problem.clear();
    if (!db.begin(false, problem) ||
        !db.run(insert_record, record_params(record), nullptr, problem) || !db.commit(problem)) {
        // Any of the three calls may have failed, even begin, so rollback has to cope with there
        // being no open transaction.
        db.rollback();
        problem = "not recorded: " + problem;
        return records_write_failed;
    }
    return records_ok;
}

int list_records(record_store& store, const record_filter& filter,
                 std::vector<operation_record>& records, std::string& problem) {
    // The order matters: serial is $1 and since is $2 in select_records.
    return read_records(store, select_records, {filter.serial, filter.since}, records, problem);
}

int latest_per_radio(record_store& store, const std::string& manifest,
                     std::vector<operation_record>& records, std::string& problem) {
    return read_records(store, select_latest_per_radio, {manifest}, records, problem);
}

}  // namespace trvpg
