#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace Velmora::Testing {

// A velmora-server child process on a free loopback port with its own database,
// stopped (SIGTERM) when this object goes.
class ServerProcess {
  public:
    explicit ServerProcess(const std::filesystem::path& folder);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool IsRunning() const { return !baseUrl_.empty(); }
    // "http://127.0.0.1:PORT", from the line the server prints when it serves.
    const std::string& BaseUrl() const { return baseUrl_; }

  private:
    pid_t pid_ = -1;
    std::string baseUrl_;
};

}  // namespace Velmora::Testing
