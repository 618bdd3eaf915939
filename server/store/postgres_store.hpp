#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/store.hpp"

namespace Velmora::Server {

class PostgresConnection;

// PostgreSQL through libpqxx: a pool of connections shared by the request threads of one
// instance. Writes run SERIALIZABLE and are retried whole when the database reports a
// conflict with a concurrent writer (of this instance or another), so every write behaves
// as if the writes of all instances ran one at a time, as on SQLite. Reads run on a
// REPEATABLE READ snapshot.
class PostgresStore : public Store {
  public:
    // `url` is a postgresql:// address; the password comes from PGPASSWORD or ~/.pgpass,
    // never from the command line. Throws std::runtime_error when it cannot connect.
    PostgresStore(std::string url, size_t pool_size);
    ~PostgresStore() override;

    void Write(const std::function<bool(Transaction&)>& work) override;
    void Read(const std::function<void(Transaction&)>& work) override;

  private:
    std::unique_ptr<PostgresConnection> Take();
    void Give(std::unique_ptr<PostgresConnection> connection);
    void Forget(std::unique_ptr<PostgresConnection> connection);
    // Rolls back a write that lost to a concurrent one and waits before the next attempt.
    void Conflict(std::unique_ptr<PostgresConnection> connection, const std::exception& error,
                  int attempt);
    [[noreturn]] static void Unreachable(const std::exception& error);

    std::string url_;
    size_t pool_size_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<PostgresConnection>> idle_;
    size_t open_ = 0;
};

}  // namespace Velmora::Server
