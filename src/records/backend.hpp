// What the record store needs of a database: transactions and statements with bound
// parameters, every value as text. The SQL itself lives in records.cpp, shared by both.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace trvpg {

using sql_row = std::vector<std::string>;

class record_backend {
  public:
    virtual ~record_backend() = default;
    // Starts a transaction; for_schema also keeps every other session out of schema work
    // until it ends.
    virtual bool begin(bool for_schema, std::string& problem) = 0;
    virtual bool commit(std::string& problem) = 0;
    virtual void rollback() = 0;
    // One statement with $1, $2 ... bound to params; its rows, if any, into rows.
    virtual bool run(const std::string& sql, const std::vector<std::string>& params,
                     std::vector<sql_row>* rows, std::string& problem) = 0;
    // The column definition of an id that numbers the rows in the order they were added.
    virtual const char* id_column() const = 0;
};

// nullptr with the reason in problem when the database cannot be opened.
std::unique_ptr<record_backend> open_sqlite_backend(const std::string& path, int busy_timeout_ms,
                                                    std::string& problem);
std::unique_ptr<record_backend> open_postgresql_backend(const std::string& url,
                                                        std::string& problem);

}  // namespace trvpg
