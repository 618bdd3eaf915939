/*
 * Runs transactions against a SQLite file and hands each caller back its result once the outcome
 * is settled. A write travels as a pointer to a PendingWrite on the caller's stack: Write queues
 * it, WriterLoop runs it in a group, FlusherLoop syncs the log, and Finish sets its done flag and
 * wakes the caller. A group that committed nothing skips the flush. Reads bypass this path and
 * borrow a pooled connection. queue_mutex_ guards the hand-offs between threads, writer_mutex_ the
 * write connection's transactions, and readers_mutex_ the pool. Each connection also keeps its
 * prepared statements for reuse.
 */
#include "server/store/sqlite_store.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace Velmora::Server {

// Query collects the whole result before the first row is picked, so a statement that can match
// many rows should limit itself.
std::optional<Row> Transaction::QueryOne(std::string_view sql, const Params& params) {
    auto rows = Query(sql, params);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

// A floating-point value is cut toward zero, so 2.9 gives 2 and -2.9 gives -2. Text yields the
// fallback just as a missing row does.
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
    // Connections can be opened by several reading threads at once, and sqlite3_config is not
    // thread-safe, so the call is made exactly once.
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

}  // namespace

// One database handle with its statement cache. It is opened without SQLite's own mutex, so two
// threads must not run statements on it at the same time; the store ensures this with
// writer_mutex_ for the writer and by lending each reader to one caller.
class SqliteConnection : public Transaction {
  public:
    explicit SqliteConnection(const std::filesystem::path& file) {
        TurnOffMemoryStatistics();
        if (sqlite3_open_v2(file.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails, and that handle owns the
            // message. The text is therefore copied before the close; a null handle means it could
            // not be allocated.
            std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw std::runtime_error("cannot open database " + file.string() + ": " + message);
        }
        // Waits up to 10 seconds for a lock held by another connection before a statement fails as
        // busy.
        sqlite3_busy_timeout(db_, 10000);
        Run("PRAGMA journal_mode=WAL");
        // An acknowledged commit survives a power cut, not only a crash of the process: the
        // store flushes the log itself after each group of commits (SqliteStore::FlushLog)
        // and answers no write before. NORMAL keeps the log consistent through a power
        // cut and leaves that flush to the store.
        Run("PRAGMA synchronous=NORMAL");
        Run("PRAGMA foreign_keys=ON");
    }

    ~SqliteConnection() override {
        // Statements go first, because sqlite3_close refuses to close a handle that still has
        // unfinalized ones.
        for (auto& [sql, prepared] : statements_) sqlite3_finalize(prepared.statement);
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

    // Checkpoints are left to the store's checkpointer thread.
    void LeaveCheckpointsToStore() {
        // This must come before the hook is set: SQLite implements automatic checkpoints through
        // the same single hook, so calling it afterwards would remove ours.
        sqlite3_wal_autocheckpoint(db_, 0);
        // The hook runs after each commit in WAL mode, on the committing thread, with the number
        // of pages now in the log. The atomic lets the flusher read that number without the
        // writer's lock.
        sqlite3_wal_hook(
            db_,
            [](void* pages, sqlite3*, const char*, int count) {
                static_cast<std::atomic<int>*>(pages)->store(count);
                return SQLITE_OK;
            },
            &log_pages_);
    }
    int LogPages() const { return log_pages_.load(); }

    // SQLite turns autocommit off at BEGIN and on again when the transaction ends, including when
    // an error ended it.
    bool InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

    // For the way out of a failure that is already being reported.
    void RunQuietly(const char* sql) noexcept { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

    int64_t Execute(std::string_view sql, const Params& params) override {
        sqlite3_stmt* statement = Prepare(sql, params);
        int code;
        // Rows are stepped over and dropped, so a statement that returns some still runs to its
        // end.
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        // Resetting ends the statement's hold on the database and readies it for the next bind.
        // After a failed step it reports the same error again, so Fail still finds the right
        // message.
        sqlite3_reset(statement);
        if (code != SQLITE_DONE) Fail();
        // SQLite updates this count only for INSERT, UPDATE and DELETE; after BEGIN or a savepoint
        // statement it is still that of an earlier change.
        return sqlite3_changes(db_);
    }

    std::vector<Row> Query(std::string_view sql, const Params& params) override {
        // The reference stays valid while the cache grows, since an unordered_map does not move
        // its elements when it rehashes.
        Statement& prepared = PrepareWithNames(sql, params);
        sqlite3_stmt* statement = prepared.statement;
        auto columns = static_cast<int>(prepared.names->size());
        std::vector<Row> rows;
        int code;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            std::vector<Value> values;
            values.reserve(columns);
            for (int i = 0; i < columns; ++i) values.push_back(ColumnValue(statement, i));
            rows.emplace_back(prepared.names, std::move(values));
        }
        sqlite3_reset(statement);
        if (code != SQLITE_DONE) Fail();
        return rows;
    }

  private:
    // A prepared statement and its column names, kept for the connection's life.
    struct Statement {
        sqlite3_stmt* statement = nullptr;
        std::shared_ptr<const std::vector<std::string>> names;
    };
    // Looks statements up by their text without copying it.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };

    sqlite3_stmt* Prepare(std::string_view sql, const Params& params) {
        return PrepareWithNames(sql, params).statement;
    }

    // Finds or prepares the statement for this exact text and binds the parameters. Nothing is
    // evicted, so values belong in params: spliced into the SQL, each new value would add another
    // cached statement.
    Statement& PrepareWithNames(std::string_view sql, const Params& params) {
        auto found = statements_.find(sql);
        if (found == statements_.end()) {
            sqlite3_stmt* statement = nullptr;
            // The length is passed because a string_view need not end in a zero byte.
            if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement,
                                   nullptr) != SQLITE_OK) {
                throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(db_) +
                                         " in: " + std::string(sql.substr(0, 120)));
            }
            auto names = std::make_shared<std::vector<std::string>>();
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                names->push_back(sqlite3_column_name(statement, i));
            }
            found =
                statements_.emplace(std::string(sql), Statement{statement, std::move(names)}).first;
        }
        sqlite3_stmt* statement = found->second.statement;
        // A reset keeps old bindings, so without this a placeholder that gets no parameter would
        // reuse the previous call's value instead of NULL.
        sqlite3_clear_bindings(statement);
        // SQLite numbers placeholders from 1, so params[0] goes to index 1.
        for (size_t i = 0; i < params.size(); ++i)
            Bind(statement, static_cast<int>(i + 1), params[i]);
        return found->second;
    }

    static void Bind(sqlite3_stmt* statement, int index, const Value& value) {
        if (auto* i = std::get_if<int64_t>(&value)) {
            sqlite3_bind_int64(statement, index, *i);
        } else if (auto* d = std::get_if<double>(&value)) {
            sqlite3_bind_double(statement, index, *d);
        } else if (auto* s = std::get_if<std::string>(&value)) {
            // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string need not outlive
            // this call.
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
                // Text and blobs both end here. The text is fetched before its size because
                // fetching may convert the value and change its length; the explicit size keeps
                // embedded zero bytes, and an empty blob may come back as null.
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
                return std::string(text ? text : "", sqlite3_column_bytes(statement, index));
            }
        }
    }

    // The message is that of the connection's latest call, so this has to run before another
    // statement touches the connection.
    [[noreturn]] void Fail() {
        throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(db_));
    }

    sqlite3* db_ = nullptr;
    std::atomic<int> log_pages_{0};
    std::unordered_map<std::string, Statement, TextHash, std::equal_to<>> statements_;
};

namespace {

// Enough to amortise a commit under any load the thread pool can bring, few enough that
// the first write of a group does not wait long behind the others.
constexpr size_t kMostWritesPerGroup = 64;

// The log holds this many pages (of 4 KiB) before it is copied into the main file, as
// SQLite does by itself.
constexpr int kCheckpointPages = 1000;

}  // namespace

// The order matters: the writer connection creates the database and its log, then the log is
// opened for flushing, and the threads start last because their loops use all of these members.
SqliteStore::SqliteStore(const std::filesystem::path& file)
    : file_(file), writer_(std::make_unique<SqliteConnection>(file)) {
    writer_->LeaveCheckpointsToStore();
    // Makes the log file exist now, so the flusher can open it and flush its folder once.
    writer_->Run("BEGIN IMMEDIATE");
    writer_->Run("COMMIT");
    std::filesystem::path log = file_;
    log += "-wal";
    // A read-only descriptor is enough, as a sync covers the file's data whichever descriptor
    // wrote it. SQLite keeps the log file while a connection is open, and writer_ stays open as
    // long as the store.
    log_file_ = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
    if (log_file_ < 0) throw std::runtime_error("cannot open the database log " + log.string());
    // The path is made absolute first because a bare name such as "game.db" has an empty parent
    // path. Syncing the folder makes the new files' directory entries durable.
    std::filesystem::path folder = std::filesystem::absolute(file_).parent_path();
    int folder_file = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_file >= 0) {
        ::fsync(folder_file);
        ::close(folder_file);
    }
    checkpointer_ = std::make_unique<SqliteConnection>(file_);
    writer_thread_ = std::thread([this] { WriterLoop(); });
    flusher_thread_ = std::thread([this] { FlusherLoop(); });
    checkpointer_thread_ = std::thread([this] { CheckpointerLoop(); });
}

// Stops the threads in the order work flows through them. Each flag is set only after the previous
// thread has been joined, so a stage leaves once its input is empty and can no longer grow.
SqliteStore::~SqliteStore() {
    {
        // The flag changes under the mutex, so it cannot slip in between a thread's check of its
        // condition and its sleep, which would lose the notification.
        std::lock_guard lock(queue_mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    writer_thread_.join();
    {
        std::lock_guard lock(queue_mutex_);
        writer_done_ = true;
    }
    committed_.notify_all();
    flusher_thread_.join();
    {
        std::lock_guard lock(queue_mutex_);
        flusher_done_ = true;
    }
    checkpoint_wanted_.notify_all();
    checkpointer_thread_.join();
    ::close(log_file_);
}

void SqliteStore::Write(const std::function<bool(Transaction&)>& work) {
    // The writer thread would wait here for a write that only it can run.
    if (std::this_thread::get_id() == writer_thread_.get_id()) {
        throw std::logic_error("database: a write cannot start inside another write");
    }
    // Lives on this stack while other threads hold its address, which works because this method
    // does not return before done is set.
    PendingWrite pending;
    pending.work = &work;
    std::unique_lock lock(queue_mutex_);
    queue_.push_back(&pending);
    queued_.notify_one();
    finished_.wait(lock, [&] { return pending.done; });
    // A write whose work returned false has no error, so it returns normally here; the caller has
    // to carry that outcome out through its own captures.
    if (pending.error) std::rethrow_exception(pending.error);
}

void SqliteStore::WriterLoop() {
    for (;;) {
        Group group;
        {
            std::unique_lock lock(queue_mutex_);
            queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and nothing left to write
            // With 150 writes waiting and no more arriving, the groups hold 64, 64 and 22. The
            // lock is released before they run, so callers can keep queueing.
            while (!queue_.empty() && group.size() < kMostWritesPerGroup) {
                group.push_back(queue_.front());
                queue_.pop_front();
            }
        }
        // Nothing was committed, so there is nothing to flush and the recorded errors go straight
        // back.
        if (!RunGroup(group)) {
            Finish(group);
            continue;
        }
        {
            std::lock_guard lock(queue_mutex_);
            // Appended rather than assigned, because earlier groups may still be waiting while the
            // flusher is busy with a sync.
            unflushed_.insert(unflushed_.end(), group.begin(), group.end());
        }
        committed_.notify_one();
    }
}

bool SqliteStore::RunGroup(const Group& group) {
    // Held across the retries too, so Checkpoint cannot run between them.
    std::lock_guard lock(writer_mutex_);
    if (TryGroup(group)) return true;
    if (group.size() == 1) return false;  // its error is recorded
    // Something ended the whole transaction: each write again on its own, so one write's
    // failure reaches that write only. A write may run more than once before its commit.
    bool any = false;
    // If the second of three writes ended the transaction, the first and third commit here by
    // themselves and the second keeps its own error. The result is then true, and all three go on
    // to the flusher.
    for (PendingWrite* pending : group) {
        pending->error = nullptr;
        // TryGroup stands on the left of the || so that it runs even after an earlier write has
        // succeeded.
        any = TryGroup({pending}) || any;
    }
    return any;
}

void SqliteStore::FlusherLoop() {
    for (;;) {
        Group flushed;
        {
            std::unique_lock lock(queue_mutex_);
            committed_.wait(lock, [this] { return writer_done_ || !unflushed_.empty(); });
            if (unflushed_.empty()) return;
            // Takes all waiting groups at once. They were committed before they were listed, so
            // the sync that follows covers every one of them.
            flushed.swap(unflushed_);
        }
        if (!FlushLog()) {
            auto error = std::make_exception_ptr(
                std::runtime_error("database: the log could not be flushed to disk"));
            for (PendingWrite* pending : flushed) {
                // A write that already failed keeps its own, more precise error.
                if (!pending->error) pending->error = error;
            }
        }
        // From here on the PendingWrite objects may be gone, so nothing below may touch them.
        Finish(flushed);
        if (writer_->LogPages() >= kCheckpointPages) {
            {
                std::lock_guard lock(queue_mutex_);
                checkpoint_due_ = true;
            }
            checkpoint_wanted_.notify_one();
        }
    }
}

bool SqliteStore::FlushLog() {
    return ::fdatasync(log_file_) == 0;
}

void SqliteStore::CheckpointerLoop() {
    for (;;) {
        {
            std::unique_lock lock(queue_mutex_);
            checkpoint_wanted_.wait(lock, [this] { return flusher_done_ || checkpoint_due_; });
            if (!checkpoint_due_) return;
            // Cleared before the checkpoint runs, so a request that arrives during it leads to
            // another one.
            checkpoint_due_ = false;
        }
        // Copies what no reader still needs and never waits for the writer or a reader.
        checkpointer_->RunQuietly("PRAGMA wal_checkpoint(PASSIVE)");
    }
}

bool SqliteStore::TryGroup(const Group& group) {
    try {
        // IMMEDIATE takes the write lock at the start, so the work does not fail halfway when a
        // read has to turn into a write.
        writer_->Execute("BEGIN IMMEDIATE", {});
    } catch (...) {
        for (PendingWrite* pending : group) pending->error = std::current_exception();
        return false;
    }
    for (PendingWrite* pending : group) {
        // Stays false if the work throws, so an exception and a declined write take the same
        // rollback.
        bool keep = false;
        try {
            writer_->Execute("SAVEPOINT grouped_write", {});
            keep = (*pending->work)(*writer_);
        } catch (...) {
            pending->error = std::current_exception();
        }
        // Some errors (a full disk, an I/O error) roll the whole transaction back.
        if (writer_->InTransaction()) {
            try {
                // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE follows
                // in both cases. The loop then goes on even if this write threw, and the rest of
                // the group still commits.
                if (!keep) writer_->Execute("ROLLBACK TO grouped_write", {});
                writer_->Execute("RELEASE grouped_write", {});
                continue;
            } catch (...) {
                if (!pending->error) pending->error = std::current_exception();
            }
        }
        // Covers work that caught the database error itself and returned normally: its transaction
        // is gone all the same, so it must not look successful.
        if (!pending->error) {
            pending->error =
                std::make_exception_ptr(std::runtime_error("database: the transaction ended"));
        }
        if (writer_->InTransaction()) writer_->RunQuietly("ROLLBACK");
        return false;
    }
    try {
        writer_->Execute("COMMIT", {});
        return true;
    } catch (...) {
        auto error = std::current_exception();
        // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail.
        if (writer_->InTransaction()) writer_->RunQuietly("ROLLBACK");
        for (PendingWrite* pending : group) pending->error = error;
        return false;
    }
}

void SqliteStore::Finish(const Group& group) {
    {
        std::lock_guard lock(queue_mutex_);
        // Once done is set and the lock released, a caller may return and destroy its
        // PendingWrite, so this is the last access.
        for (PendingWrite* pending : group) pending->done = true;
    }
    // All callers wait on one condition variable, so waking just one could pick a caller whose
    // write is not finished.
    finished_.notify_all();
}

void SqliteStore::Read(const std::function<void(Transaction&)>& work) {
    auto reader = TakeReader();
    // Without a transaction each query would see the newest commit; inside it they all share the
    // snapshot taken at the first read.
    reader->Execute("BEGIN", {});
    try {
        work(*reader);
    } catch (...) {
        // The transaction must end before the connection returns to the pool, or the next
        // borrower's BEGIN would fail as nested.
        reader->Execute("ROLLBACK", {});
        ReturnReader(std::move(reader));
        throw;
    }
    reader->Execute("COMMIT", {});
    ReturnReader(std::move(reader));
}

void SqliteStore::Checkpoint() {
    // Keeps the checkpoint out of a running group, which uses the same connection. TRUNCATE also
    // cuts the log to zero length once it is copied.
    std::lock_guard lock(writer_mutex_);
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
    // Opened outside the lock, so a slow open does not hold up other readers. The pool thus grows
    // to the largest number of simultaneous reads.
    return std::make_unique<SqliteConnection>(file_);
}

void SqliteStore::ReturnReader(std::unique_ptr<SqliteConnection> reader) {
    std::lock_guard lock(readers_mutex_);
    readers_.push_back(std::move(reader));
}

}  // namespace Velmora::Server
