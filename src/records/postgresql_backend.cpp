// Records in a PostgreSQL database that the benches of a workshop share. libpqxx reports
// everything by exceptions: they are caught here and become problem texts. A session that
// breaks is opened again at the next transaction.
#include <pqxx/pqxx>

#include "records/backend.hpp"

namespace trvpg {

namespace {

// The key of the advisory lock that keeps two sessions from creating the schema at once.
constexpr long long schema_lock_key = 0x7472767067;

// Bounds on every wait for the server, unless the URL sets its own: a connection attempt,
// and data sent that the server does not acknowledge.
constexpr const char* bounded_waits[] = {"connect_timeout=10", "tcp_user_timeout=15000"};

std::string with_bounded_waits(std::string url) {
    for (const char* setting : bounded_waits) {
        const std::string_view text = setting;
        // Appended, not "&" + a string: GCC 12 misreads the latter in an optimised build.
        std::string name = "&";
        name += text.substr(0, text.find('=') + 1);
        const std::size_t query = url.find('?');
        // Built piece by piece: the Release build's -O3 sees a false overlap in "text" + string.
        std::string settings(1, '&');
        if (query != url.npos) settings.append(url, query + 1);
        std::string wanted(1, '&');
        wanted += name;
        if (query != url.npos && settings.find(wanted) != settings.npos) continue;
        url += (query == url.npos ? '?' : '&');
        url += setting;
    }
    return url;
}

// libpq's messages run over several lines: one line, for the screen and standard error.
std::string one_line(const char* text) {
    std::string line;
    for (const char* c = text; *c; ++c) {
        const bool blank = *c == '\n' || *c == '\r' || *c == '\t' || *c == ' ';
        if (!blank) {
            line += *c;
        } else if (!line.empty() && line.back() != ' ') {
            line += ' ';
        }
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

class postgresql_backend : public record_backend {
  public:
    explicit postgresql_backend(const std::string& url) : url_(with_bounded_waits(url)) {}

    bool connect(std::string& problem) {
        try {
            if (!connection_ || !connection_->is_open())
                connection_ = std::make_unique<pqxx::connection>(url_);
            return true;
        } catch (const std::exception& e) {
            connection_.reset();
            problem = one_line(e.what());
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
        problem = one_line(e.what());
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
    if (!backend->connect(problem)) return nullptr;
    return backend;
}

}  // namespace trvpg
