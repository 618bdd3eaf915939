#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "server/store/store.hpp"

namespace Velmora::Server {

class SqliteConnection;

// SQLite in WAL mode: one writer connection behind a mutex, a pool of readers.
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
    std::unique_ptr<SqliteConnection> TakeReader();
    void ReturnReader(std::unique_ptr<SqliteConnection> reader);

    std::filesystem::path file_;
    std::mutex write_mutex_;
    std::unique_ptr<SqliteConnection> writer_;
    std::mutex readers_mutex_;
    std::vector<std::unique_ptr<SqliteConnection>> readers_;
};

}  // namespace Velmora::Server
