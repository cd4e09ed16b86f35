// Records in a PostgreSQL database that the benches of a workshop share. libpqxx reports
// everything by exceptions: they are caught here and become problem texts. A session that
// breaks is opened again at the next transaction.
#include <pqxx/pqxx>

#include "records/backend.hpp"

namespace trvpg {

namespace {

// The key of the advisory lock that keeps two sessions from creating the schema at once.
constexpr long long schema_lock_key = 0x7472767067;

class postgresql_backend : public record_backend {
  public:
    explicit postgresql_backend(std::string url) : url_(std::move(url)) {}

    bool connect(std::string& problem) {
        try {
            if (!connection_ || !connection_->is_open())
                connection_ = std::make_unique<pqxx::connection>(url_);
            return true;
        } catch (const std::exception& e) {
            connection_.reset();
            problem = e.what();
            return false;
        }
    }

    bool begin(bool for_schema, std::string& problem) override {
        work_.reset();
        if (!connect(problem)) return false;
        try {
            work_ = std::make_unique<pqxx::work>(*connection_);
            if (for_schema) work_->exec_params("SELECT pg_advisory_xact_lock($1)", schema_lock_key);
            return true;
        } catch (const std::exception& e) {
            failed(e, problem);
            return false;
        }
    }

    bool commit(std::string& problem) override {
        if (!work_) {
            problem = "no transaction";
            return false;
        }
        try {
            work_->commit();
            work_.reset();
            return true;
        } catch (const std::exception& e) {
            failed(e, problem);
            return false;
        }
    }

    void rollback() override {
        try {
            if (work_) work_->abort();
        } catch (const std::exception&) {
        }
        work_.reset();
    }

    bool run(const std::string& sql, const std::vector<std::string>& params,
             std::vector<sql_row>* rows, std::string& problem) override {
        if (!work_) {
            problem = "no transaction";
            return false;
        }
        try {
            const pqxx::result result =
                work_->exec_params(sql, pqxx::prepare::make_dynamic_params(params));
            if (rows) {
                for (const auto& r : result) {
                    sql_row row;
                    for (const auto& field : r)
                        row.emplace_back(field.is_null() ? "" : field.c_str());
                    rows->push_back(std::move(row));
                }
            }
            return true;
        } catch (const std::exception& e) {
            failed(e, problem);
            return false;
        }
    }

    const char* id_column() const override {
        return "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY";
    }

  private:
    // The transaction is gone after any error; a lost session is opened again next time.
    void failed(const std::exception& e, std::string& problem) {
        problem = e.what();
        while (!problem.empty() && (problem.back() == '\n' || problem.back() == ' '))
            problem.pop_back();
        try {
            work_.reset();
        } catch (const std::exception&) {
        }
        if (dynamic_cast<const pqxx::broken_connection*>(&e) || !connection_ ||
            !connection_->is_open())
            connection_.reset();
    }

    std::string url_;
    std::unique_ptr<pqxx::connection> connection_;
    std::unique_ptr<pqxx::work> work_;
};

}  // namespace

std::unique_ptr<record_backend> open_postgresql_backend(const std::string& url,
                                                        std::string& problem) {
    auto backend = std::make_unique<postgresql_backend>(url);
    if (!backend->connect(problem)) {
        while (!problem.empty() && (problem.back() == '\n' || problem.back() == ' '))
            problem.pop_back();
        return nullptr;
    }
    return backend;
}

}  // namespace trvpg
