/*
 * Runs units of work on PostgreSQL through a bounded pool of connections. Write and Read take a
 * connection, open a transaction with explicit SQL and hand the connection to the callback as its
 * Transaction; afterwards they finish and return it, or roll back, drop or retry according to the
 * exception caught. SQL is translated on the way and, apart from definitions, prepared once per
 * connection. The mutex guards only the idle list and the open count: a taken connection belongs
 * to its taker until given back or forgotten.
 */
#include "server/store/postgres_store.hpp"

#include <chrono>
#include <pqxx/pqxx>
#include <random>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "server/store/postgres_dialect.hpp"

namespace Velmora::Server {
namespace {

// Attempts of one write before its conflicts count as a failure.
constexpr int kWriteAttempts = 60;

// A unique key, or a table, column, index or function of a migration, that a concurrent transaction
// created first: running the whole transaction again sees its outcome (serialization
// failures and deadlocks have their own exception types).
bool IsConflict(const pqxx::sql_error& error) {
    const std::string& state = error.sqlstate();
    return state == "23505" || state == "42P07" || state == "42701" || state == "42710" ||
           state == "42723";
}

void Backoff(int attempt) {
    thread_local std::minstd_rand random{std::random_device{}()};
    // The ceiling doubles from 400 microseconds at attempt 1 to 25,600 at attempt 7; from attempt
    // 8 on, 51,200 is cut to 50,000. The pause is drawn between zero and the ceiling, so writers
    // that collided are unlikely to wake together.
    int ceiling_us = std::min(50000, 200 << std::min(attempt, 8));
    std::uniform_int_distribution<int> pause(0, ceiling_us);
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
}

bool IsDefinition(std::string_view sql) {
    return sql.rfind("CREATE ", 0) == 0 || sql.rfind("ALTER ", 0) == 0 ||
           sql.rfind("DROP ", 0) == 0;
}

Value FieldValue(const pqxx::field& field, pqxx::oid type) {
    if (field.is_null()) return std::monostate{};
    const char* text = field.c_str();
    switch (type) {
        case 16:  // bool
            return int64_t{text[0] == 't' ? 1 : 0};
        case 20:  // int8
        case 21:  // int2
        case 23:  // int4
            return static_cast<int64_t>(std::stoll(text));
        case 700:  // float4
        case 701:  // float8
            return std::stod(text);
        case 1700: {  // numeric: SUM of integers is integral
            std::string number(text, field.size());
            if (number.find_first_of(".eE") == std::string::npos) {
                return static_cast<int64_t>(std::stoll(number));
            }
            return std::stod(number);
        }
        default:
            return std::string(text, field.size());
    }
}

}  // namespace

// One server connection with its prepared statements, and the transaction it runs.
class PostgresConnection : public Transaction {
  public:
    explicit PostgresConnection(const std::string& url) : connection_(url) {}

    void Begin(const char* statement) {
        // A nontransaction sends no BEGIN of its own, so the statement passed in sets the
        // isolation level, and Finish or Abandon has to end what it opened.
        work_.emplace(connection_);
        work_->exec(statement);
    }
    void Finish(const char* statement) {
        // If this throws, work_ stays set and the caller can still use Abandon; a COMMIT refused
        // for a serialization conflict takes that path.
        work_->exec(statement);
        work_.reset();
    }
    void Abandon() noexcept {
        try {
            if (work_ && connection_.is_open()) work_->exec("ROLLBACK");
        } catch (const std::exception&) {
        }
        work_.reset();
    }
    bool IsOpen() const { return connection_.is_open(); }
    Dialect SqlDialect() const override { return Dialect::kPostgres; }

    int64_t Execute(std::string_view sql, const Params& params) override {
        return static_cast<int64_t>(Run(sql, params).affected_rows());
    }

    std::vector<Row> Query(std::string_view sql, const Params& params) override {
        pqxx::result result = Run(sql, params);
        auto names = std::make_shared<std::vector<std::string>>();
        std::vector<pqxx::oid> types;
        for (pqxx::row::size_type i = 0; i < result.columns(); ++i) {
            names->push_back(result.column_name(i));
            types.push_back(result.column_type(i));
        }
        std::vector<Row> rows;
        rows.reserve(result.size());
        for (const pqxx::row& source : result) {
            std::vector<Value> values;
            values.reserve(types.size());
            for (size_t i = 0; i < types.size(); ++i) {
                values.push_back(
                    FieldValue(source[static_cast<pqxx::row::size_type>(i)], types[i]));
            }
            rows.emplace_back(names, std::move(values));
        }
        return rows;
    }

    bool TryClaim(int64_t key) override {
        // The lock is held until the transaction ends, so COMMIT or ROLLBACK releases it. The call
        // does not wait when another session holds the key.
        return QueryInt("SELECT pg_try_advisory_xact_lock(?)", {key}) == 1;
    }

  private:
    pqxx::result Run(std::string_view sql, const Params& params) {
        auto [text, used] = PostgresDialect::Translate(sql, params);
        if (used == 0 && IsDefinition(text)) return work_->exec(text);
        size_t count = std::min(used, params.size());
        // Sized up front and never grown, because bound keeps pointers into these strings until
        // the statement has run.
        std::vector<std::string> texts(count);
        // One entry per parameter, where a null pointer means SQL NULL: with $3 used and two
        // values given, the third is sent as NULL.
        std::vector<const char*> bound(used, nullptr);
        for (size_t i = 0; i < count; ++i) {
            if (std::holds_alternative<std::monostate>(params[i])) continue;
            texts[i] = AsText(params[i]);
            bound[i] = texts[i].c_str();
        }
        return work_->exec_prepared(Prepared(text), pqxx::prepare::make_dynamic_params(bound));
    }

    const std::string& Prepared(const std::string& text) {
        // The key is the translated text, casts included, so a query bound first with an integer
        // and later with a real gets two statements. Entries are never removed, which keeps the
        // size-based names unique within the connection.
        auto found = statements_.find(text);
        if (found != statements_.end()) return found->second;
        std::string name = "s" + std::to_string(statements_.size() + 1);
        connection_.prepare(name, text);
        return statements_.emplace(text, std::move(name)).first->second;
    }

    static std::string AsText(const Value& value) {
        if (auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
        if (auto* d = std::get_if<double>(&value)) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.17g", *d);
            return buffer;
        }
        return std::get<std::string>(value);
    }

    pqxx::connection connection_;
    std::optional<pqxx::nontransaction> work_;
    std::unordered_map<std::string, std::string> statements_;
};

// A pool size of 0 is raised to 1, since Take would otherwise wait forever.
PostgresStore::PostgresStore(std::string url, size_t pool_size)
    : url_(std::move(url)), pool_size_(std::max<size_t>(1, pool_size)) {
    Give(Take());  // fails now, with a readable message, when the server is not there
}

// Defined here, where PostgresConnection is complete; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
PostgresStore::~PostgresStore() = default;

void PostgresStore::Write(const std::function<bool(Transaction&)>& work) {
    for (int attempt = 1;; ++attempt) {
        std::unique_ptr<PostgresConnection> connection = Take();
        bool committing = false;
        try {
            connection->Begin("BEGIN ISOLATION LEVEL SERIALIZABLE");
            // The callback may run up to 60 times, each in a new transaction, so whatever it
            // changes outside the database must bear repeating. Returning false rolls back and
            // still ends the call normally.
            bool commit = work(*connection);
            // Becomes true only after the callback has asked for a commit, so a connection lost
            // earlier, or during a ROLLBACK, is retried knowing that nothing was committed.
            committing = commit;
            connection->Finish(commit ? "COMMIT" : "ROLLBACK");
            Give(std::move(connection));
            return;
        } catch (const pqxx::broken_connection& error) {
            Forget(std::move(connection));
            // A commit sent on a connection that broke may or may not have happened.
            if (committing) throw std::runtime_error("database connection lost during a commit");
            if (attempt >= kWriteAttempts) Unreachable(error);
            Backoff(attempt);
        } catch (const pqxx::serialization_failure& error) {
            // Caught ahead of sql_error, its base class, whose handler would give up at once
            // because IsConflict does not list this state.
            Conflict(std::move(connection), error, attempt);
        } catch (const pqxx::deadlock_detected& error) {
            Conflict(std::move(connection), error, attempt);
        } catch (const pqxx::sql_error& error) {
            connection->Abandon();
            Give(std::move(connection));
            if (!IsConflict(error) || attempt >= kWriteAttempts) {
                throw std::runtime_error(std::string("database: ") + error.what());
            }
            Backoff(attempt);
        } catch (...) {
            connection->Abandon();
            Give(std::move(connection));
            throw;
        }
    }
}

void PostgresStore::Read(const std::function<void(Transaction&)>& work) {
    for (int attempt = 1;; ++attempt) {
        std::unique_ptr<PostgresConnection> connection = Take();
        try {
            // Losing the connection is retried even during the COMMIT, as a read-only transaction
            // has nothing to lose. The callback may therefore run again and should start its
            // results afresh.
            connection->Begin("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
            work(*connection);
            connection->Finish("COMMIT");
            Give(std::move(connection));
            return;
        } catch (const pqxx::broken_connection& error) {
            Forget(std::move(connection));
            if (attempt >= kWriteAttempts) Unreachable(error);
            Backoff(attempt);
        } catch (const pqxx::failure& error) {
            connection->Abandon();
            Give(std::move(connection));
            throw std::runtime_error(std::string("database: ") + error.what());
        } catch (...) {
            connection->Abandon();
            Give(std::move(connection));
            throw;
        }
    }
}

void PostgresStore::Conflict(std::unique_ptr<PostgresConnection> connection,
                             const std::exception& error, int attempt) {
    connection->Abandon();
    Give(std::move(connection));
    if (attempt >= kWriteAttempts) {
        throw std::runtime_error(std::string("database: still conflicting: ") + error.what());
    }
    Backoff(attempt);
}

void PostgresStore::Unreachable(const std::exception& error) {
    throw std::runtime_error(std::string("database unreachable: ") + error.what());
}

std::unique_ptr<PostgresConnection> PostgresStore::Take() {
    {
        std::unique_lock lock(mutex_);
        returned_.wait(lock, [this] { return !idle_.empty() || open_ < pool_size_; });
        if (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            return connection;
        }
        // The slot is counted before the lock is released, so threads connecting at the same time
        // cannot exceed pool_size_. Connecting itself runs unlocked, which lets others take and
        // give meanwhile.
        ++open_;
    }
    try {
        return std::make_unique<PostgresConnection>(url_);
    } catch (const std::exception& error) {
        {
            std::lock_guard lock(mutex_);
            --open_;
        }
        returned_.notify_one();
        // libpq's message names the host, never the password.
        throw std::runtime_error(std::string("cannot connect to PostgreSQL: ") + error.what());
    }
}

void PostgresStore::Give(std::unique_ptr<PostgresConnection> connection) {
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }
    returned_.notify_one();
}

void PostgresStore::Forget(std::unique_ptr<PostgresConnection> connection) {
    connection.reset();
    {
        std::lock_guard lock(mutex_);
        // With 4 open, of which 2 are idle and 1 is in use elsewhere, the count goes to 3 here and
        // to 1 below. The idle size has to be subtracted before the list is cleared.
        --open_;
        // The server went away: the idle connections broke with this one.
        open_ -= idle_.size();
        idle_.clear();
    }
    // Several slots may have come free at once, so every waiter is woken, not just one.
    returned_.notify_all();
}

}  // namespace Velmora::Server
