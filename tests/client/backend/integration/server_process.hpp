#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/net/fault_server.hpp"

namespace Velmora::Testing {

// A velmora-server child process on a free loopback port with its own database,
// stopped (SIGTERM) when this object goes.
class ServerProcess {
  public:
    // extraArguments go after the defaults (e.g. {"--sandbox-payments"}).
    explicit ServerProcess(const std::filesystem::path& folder,
                           const std::vector<std::string>& extraArguments = {});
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

// Passes a request the fault server received on to the real server and hands its
// answer back, so a test can watch or hold back what the client and server exchange.
ScriptedReply ForwardToServer(const std::string& backend, const ReceivedRequest& in);

// A device id of its own for this test, so per-device limits of the server never meet.
void UseFreshDeviceUid();

// A guest signed up over the server's own routes (its code read from the outbox in
// `serverFolder`) who then paid $19.99 ($4.00 of it bonus) on the sandbox checkout.
struct CashAccount {
    int id = 0;  // 0 when any step failed
    std::string accessToken;
};
CashAccount NewAccountWithCash(const ServerProcess& server,
                               const std::filesystem::path& serverFolder, const std::string& email);

}  // namespace Velmora::Testing
