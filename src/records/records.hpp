// The record of radio operations: one row for every read, program, quick program, verify,
// erase and restore, kept in an SQLite file or a shared PostgreSQL database with one schema.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace trvpg {

// Results of the record store.
constexpr int records_ok = 0;
constexpr int records_open_failed = -1;    // no such database, or it cannot be reached
constexpr int records_schema_failed = -2;  // the schema cannot be created or brought up to date
constexpr int records_schema_newer = -3;   // written by a newer program than this one
constexpr int records_write_failed = -4;   // the record was not added
constexpr int records_read_failed = -5;    // the records could not be listed

struct data_file_hash {
    std::string path;
    std::string sha256;  // lower-case hex
};

struct operation_record {
    std::string record_key;  // unique per record, so that one record is never kept twice
    std::string time;        // UTC, "YYYY-MM-DDTHH:MM:SSZ"
    std::string host;        // the bench: its host name
    std::string port;        // and the port (serial device or emulated radio) of the radio
    std::string user;        // login name
    std::string serial;
    std::string operation;  // "read", "program", "quick program", "verify", "erase", "restore"
    std::string result;     // "ok" or what went wrong, in a word or two
    std::string detail;     // the detail line's reason
    long long bytes_written = 0;
    std::string sha256_before;  // of the EEPROM image; empty when unknown
    std::string sha256_after;
    std::string backup_path;
    std::vector<data_file_hash> data_files;
    std::string manifest;
    std::string manifest_entry;
    std::string version;  // of the program that recorded it
    bool operator==(const operation_record&) const = default;
};

bool operator==(const data_file_hash& a, const data_file_hash& b);

struct record_filter {
    std::string serial;  // only this radio; empty for all
    std::string since;   // only records at or after this UTC time or date; empty for all
};

// The backend of a store: an SQLite connection or a PostgreSQL session.
class record_backend;

class record_store {
  public:
    explicit record_store(std::unique_ptr<record_backend> backend);
    ~record_store();
    record_store(const record_store&) = delete;
    record_store& operator=(const record_store&) = delete;
    record_backend& backend() { return *backend_; }

  private:
    std::unique_ptr<record_backend> backend_;
};

// True for a location that names a PostgreSQL server ("postgresql://" or "postgres://").
bool is_postgresql_url(const std::string& location);

// Opens the store at an SQLite path or PostgreSQL URL, creating its schema on first use and
// bringing an older one up to date. nullptr, with the reason in problem, when it cannot.
std::unique_ptr<record_store> open_records(const std::string& path_or_url, std::string& problem);
// As open_records, with the time an SQLite writer waits for another one.
std::unique_ptr<record_store> open_records(const std::string& path_or_url, int busy_timeout_ms,
                                           std::string& problem);

// A value as both databases keep it: UTF-8, a byte that starts no UTF-8 sequence read as
// Latin-1, a NUL as U+FFFD.
std::string storable_text(const std::string& value);

// Adds one record in one transaction, each value as storable_text gives it. A record whose key is
// already kept is not added again.
int add_record(record_store& store, const operation_record& record, std::string& problem);
// The records that pass the filter, oldest first.
int list_records(record_store& store, const record_filter& filter,
                 std::vector<operation_record>& records, std::string& problem);
// The latest record of each radio (serial number) in the manifest, by serial number.
int latest_per_radio(record_store& store, const std::string& manifest,
                     std::vector<operation_record>& records, std::string& problem);

// The schema version this program writes and reads.
int records_schema_version();

}  // namespace trvpg
