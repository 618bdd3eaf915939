#include "server/store/sqlite_store.hpp"

#include <sqlite3.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace Velmora::Server {

std::optional<Row> Transaction::QueryOne(std::string_view sql, const Params& params) {
    auto rows = Query(sql, params);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

int64_t Transaction::QueryInt(std::string_view sql, const Params& params, int64_t fallback) {
    auto rows = Query(sql, params);
    if (rows.empty()) return fallback;
    const Value& first = rows.front().First();
    if (auto* i = std::get_if<int64_t>(&first)) return *i;
    if (auto* d = std::get_if<double>(&first)) return static_cast<int64_t>(*d);
    return fallback;
}

namespace {

// SQLite's memory statistics take one process-wide lock on every allocation, which
// the request threads then queue on. They can only be turned off before the library
// starts (the first open).
void TurnOffMemoryStatistics() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

}  // namespace

class SqliteConnection : public Transaction {
  public:
    explicit SqliteConnection(const std::filesystem::path& file) {
        TurnOffMemoryStatistics();
        if (sqlite3_open_v2(file.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw std::runtime_error("cannot open database " + file.string() + ": " + message);
        }
        sqlite3_busy_timeout(db_, 10000);
        Run("PRAGMA journal_mode=WAL");
        // FULL: an acknowledged commit survives a power cut, not only a crash of the process.
        Run("PRAGMA synchronous=FULL");
        Run("PRAGMA foreign_keys=ON");
    }

    ~SqliteConnection() override {
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    void Run(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error("database: " + message);
        }
    }

    int64_t Execute(std::string_view sql, const Params& params) override {
        sqlite3_stmt* statement = Prepare(sql, params);
        int code;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        sqlite3_reset(statement);
        if (code != SQLITE_DONE) Fail();
        return sqlite3_changes(db_);
    }

    std::vector<Row> Query(std::string_view sql, const Params& params) override {
        sqlite3_stmt* statement = Prepare(sql, params);
        int columns = sqlite3_column_count(statement);
        auto names = std::make_shared<std::vector<std::string>>();
        for (int i = 0; i < columns; ++i) {
            names->push_back(sqlite3_column_name(statement, i));
        }
        std::vector<Row> rows;
        int code;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            std::vector<Value> values;
            values.reserve(columns);
            for (int i = 0; i < columns; ++i) values.push_back(ColumnValue(statement, i));
            rows.emplace_back(names, std::move(values));
        }
        sqlite3_reset(statement);
        if (code != SQLITE_DONE) Fail();
        return rows;
    }

  private:
    sqlite3_stmt* Prepare(std::string_view sql, const Params& params) {
        std::string key(sql);
        auto found = statements_.find(key);
        sqlite3_stmt* statement = nullptr;
        if (found == statements_.end()) {
            if (sqlite3_prepare_v2(db_, key.c_str(), static_cast<int>(key.size()), &statement,
                                   nullptr) != SQLITE_OK) {
                throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(db_) +
                                         " in: " + key.substr(0, 120));
            }
            statements_.emplace(key, statement);
        } else {
            statement = found->second;
        }
        sqlite3_clear_bindings(statement);
        for (size_t i = 0; i < params.size(); ++i)
            Bind(statement, static_cast<int>(i + 1), params[i]);
        return statement;
    }

    static void Bind(sqlite3_stmt* statement, int index, const Value& value) {
        if (auto* i = std::get_if<int64_t>(&value)) {
            sqlite3_bind_int64(statement, index, *i);
        } else if (auto* d = std::get_if<double>(&value)) {
            sqlite3_bind_double(statement, index, *d);
        } else if (auto* s = std::get_if<std::string>(&value)) {
            sqlite3_bind_text(statement, index, s->data(), static_cast<int>(s->size()),
                              SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(statement, index);
        }
    }

    static Value ColumnValue(sqlite3_stmt* statement, int index) {
        switch (sqlite3_column_type(statement, index)) {
            case SQLITE_INTEGER:
                return static_cast<int64_t>(sqlite3_column_int64(statement, index));
            case SQLITE_FLOAT:
                return sqlite3_column_double(statement, index);
            case SQLITE_NULL:
                return std::monostate{};
            default: {
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
                return std::string(text ? text : "", sqlite3_column_bytes(statement, index));
            }
        }
    }

    [[noreturn]] void Fail() {
        throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(db_));
    }

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

SqliteStore::SqliteStore(const std::filesystem::path& file)
    : file_(file), writer_(std::make_unique<SqliteConnection>(file)) {}

SqliteStore::~SqliteStore() = default;

void SqliteStore::Write(const std::function<bool(Transaction&)>& work) {
    std::lock_guard lock(write_mutex_);
    writer_->Run("BEGIN IMMEDIATE");
    bool commit = false;
    try {
        commit = work(*writer_);
    } catch (...) {
        writer_->Run("ROLLBACK");
        throw;
    }
    writer_->Run(commit ? "COMMIT" : "ROLLBACK");
}

void SqliteStore::Read(const std::function<void(Transaction&)>& work) {
    auto reader = TakeReader();
    reader->Run("BEGIN");
    try {
        work(*reader);
    } catch (...) {
        reader->Run("ROLLBACK");
        ReturnReader(std::move(reader));
        throw;
    }
    reader->Run("COMMIT");
    ReturnReader(std::move(reader));
}

void SqliteStore::Checkpoint() {
    std::lock_guard lock(write_mutex_);
    writer_->Run("PRAGMA wal_checkpoint(TRUNCATE)");
}

std::unique_ptr<SqliteConnection> SqliteStore::TakeReader() {
    {
        std::lock_guard lock(readers_mutex_);
        if (!readers_.empty()) {
            auto reader = std::move(readers_.back());
            readers_.pop_back();
            return reader;
        }
    }
    return std::make_unique<SqliteConnection>(file_);
}

void SqliteStore::ReturnReader(std::unique_ptr<SqliteConnection> reader) {
    std::lock_guard lock(readers_mutex_);
    readers_.push_back(std::move(reader));
}

}  // namespace Velmora::Server
