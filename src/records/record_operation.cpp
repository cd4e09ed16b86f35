/*
 * Turns the facts of one operation into a full record and adds it to the configured store. The
 * small helpers supply time, host, user and digests, and record_operation then opens the store,
 * adds the record and lets the store close on return.
 */
#include "records/record_operation.hpp"

#include <pwd.h>
#include <unistd.h>

#include <ctime>

#include "records/sha256.hpp"

namespace trvpg {

namespace {

std::string utc_now() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string host_name() {
    // Zero-filled and passed one byte short, so the name ends in a NUL even if it was cut to fit.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

std::string login_name() {
    char name[256] = {};
    if (getlogin_r(name, sizeof name) == 0 && name[0]) return name;
    // No controlling terminal (a service, a pipe): the name of the effective user.
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found)
        return found->pw_name;
    // An account without a passwd entry is recorded by its numeric user id.
    return std::to_string(geteuid());
}

std::string digest_or_empty(const std::vector<std::uint8_t>& image) {
    // Hashing an empty image would give a valid-looking digest, so an unknown image stays an empty
    // string.
    return image.empty() ? "" : sha256_hex(image);
}

}  // namespace

operation_record make_operation_record(const operation_facts& facts) {
    operation_record r;
    r.record_key = random_hex(16);
    r.time = utc_now();
    r.host = host_name();
    r.port = facts.port;
    r.user = login_name();
    r.serial = facts.serial;
    r.operation = facts.operation;
    r.result = facts.result;
    r.detail = facts.detail;
    r.bytes_written = facts.bytes_written;
    r.sha256_before = digest_or_empty(facts.image_before);
    r.sha256_after = digest_or_empty(facts.image_after);
    r.backup_path = facts.backup_path;
    r.data_files = facts.data_files;
    r.manifest = facts.manifest;
    r.manifest_entry = facts.manifest_entry;
    r.version = TRVPG_VERSION;
    return r;
}

std::string record_operation(const operation_facts& facts, const records_host_settings& settings) {
    if (settings.location.empty()) return "";
    const operation_record record = make_operation_record(facts);
    // Checked before the store is opened: the key is what the insert uses to tell records apart.
    if (record.record_key.empty()) return "not recorded: no random record key";
    std::string problem;
    const auto store = open_records(settings.location, settings.busy_timeout_ms, problem);
    if (!store) return "not recorded: " + problem;
    // add_record has already put "not recorded: " before its reason, so it is passed on as it is.
    if (add_record(*store, record, problem) != records_ok) return problem;
    return "";
}

}  // namespace trvpg
