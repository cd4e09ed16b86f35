// The databases the records tests write into: SQLite files in a scratch directory, and fresh
// databases on the private PostgreSQL server that the test set-up starts.
#pragma once

#include <ostream>
#include <string>

#include "records/records.hpp"

namespace trvpg::testing {

// Why the PostgreSQL tests cannot run (the server package is missing); empty when they can.
std::string postgresql_missing();
// The URL of a new, empty database on the private server, owned by owner (the superuser when
// empty).
std::string new_postgresql_database(const std::string& owner = "");
// A URL for the same server and database, as another user.
std::string postgresql_url(const std::string& database, const std::string& user = "");
// Runs one statement as the server's superuser, in the database named (or "postgres"); false,
// with the test failed, when it fails.
bool postgresql_admin(const std::string& sql, const std::string& database = "postgres");
// Runs statements on an SQLite file through a connection of its own; false, with the test
// failed, when they fail.
bool sqlite_exec(const std::string& path, const std::string& sql);
// The database of a URL made by new_postgresql_database.
std::string database_of(const std::string& url);

}  // namespace trvpg::testing

namespace trvpg {
// A record in a test's failure message, field by field.
void PrintTo(const operation_record& r, std::ostream* out);
}  // namespace trvpg
