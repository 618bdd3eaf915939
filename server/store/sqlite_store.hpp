#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/store/store.hpp"

namespace Velmora::Server {

class SqliteConnection;

// SQLite in WAL mode: one writer thread, a pool of readers.
//
// Writes are committed in groups: the writer thread takes every write queued meanwhile
// and runs them one after another in one transaction, each inside its own savepoint (a
// write that fails or declines rolls back only itself), then commits once. They still
// behave as if they ran one at a time.
//
// The flush that makes a commit survive a power cut runs on a second thread, so the
// writer goes on with the next group meanwhile: one fdatasync of the write-ahead log
// covers every group committed before it, and each caller returns only once its group
// is flushed. A third thread copies the log into the main file (checkpoints), beside
// both.
class SqliteStore : public Store {
  public:
    // Throws std::runtime_error with a readable message when the file cannot be opened.
    explicit SqliteStore(const std::filesystem::path& file);
    ~SqliteStore() override;

    void Write(const std::function<bool(Transaction&)>& work) override;
    void Read(const std::function<void(Transaction&)>& work) override;
    // Flushes the write-ahead log into the main file (on a clean shutdown).
    void Checkpoint() override;

  private:
    struct PendingWrite {
        const std::function<bool(Transaction&)>* work = nullptr;
        std::exception_ptr error;
        bool done = false;
    };
    using Group = std::vector<PendingWrite*>;

    void WriterLoop();
    // Runs `group` in one transaction; false when the transaction as a whole failed (its
    // commit, or an error that ended it), with nothing of it kept.
    bool TryGroup(const Group& group);
    // True when any of the group's writes was committed.
    bool RunGroup(const Group& group);
    void FlusherLoop();
    // Makes every commit so far durable; false when the system reports it could not.
    bool FlushLog();
    void CheckpointerLoop();
    void Finish(const Group& group);

    std::unique_ptr<SqliteConnection> TakeReader();
    void ReturnReader(std::unique_ptr<SqliteConnection> reader);

    std::filesystem::path file_;
    // Held by the writer thread while it uses `writer_` (and by a checkpoint).
    std::mutex writer_mutex_;
    std::unique_ptr<SqliteConnection> writer_;
    std::mutex queue_mutex_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::deque<PendingWrite*> queue_;
    bool stopping_ = false;
    // Committed, waiting for the flush.
    Group unflushed_;
    bool writer_done_ = false;
    std::condition_variable committed_;
    int log_file_ = -1;
    std::unique_ptr<SqliteConnection> checkpointer_;
    bool checkpoint_due_ = false;
    bool flusher_done_ = false;
    std::condition_variable checkpoint_wanted_;
    std::thread writer_thread_;
    std::thread flusher_thread_;
    std::thread checkpointer_thread_;
    std::mutex readers_mutex_;
    std::vector<std::unique_ptr<SqliteConnection>> readers_;
};

}  // namespace Velmora::Server
