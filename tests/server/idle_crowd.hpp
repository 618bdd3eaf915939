#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/raw_connection.hpp"

namespace Velmora::Server::Testing {

// Keeps `count` silent connections open to a server, from one loopback address or
// ("spread") one address each, opening a new one whenever the server closes one:
// the idle-socket attack, for as long as the crowd lives.
class IdleCrowd {
  public:
    IdleCrowd(int port, int count, std::string from);
    ~IdleCrowd();
    IdleCrowd(const IdleCrowd&) = delete;
    IdleCrowd& operator=(const IdleCrowd&) = delete;

    int open() const { return open_; }
    // Connections the server closed and the crowd opened again.
    int reopened() const { return reopened_; }

  private:
    void Refill();
    std::string AddressOf(size_t index) const;

    int port_;
    std::string from_;
    std::vector<std::unique_ptr<RawConnection>> connections_;
    std::atomic<bool> stop_ = false;
    std::atomic<int> open_ = 0;
    std::atomic<int> reopened_ = 0;
    std::thread keeper_;
};

}  // namespace Velmora::Server::Testing
