#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace Velmora::Testing {

// What the server received, as the test wants to check it.
struct ReceivedRequest {
    std::string method;
    std::string path;
    std::string body;
    std::multimap<std::string, std::string> headers;  // names lower case
    std::chrono::steady_clock::time_point at;

    bool HasHeader(const std::string& name) const;
    std::string Header(const std::string& name) const;
};

struct ScriptedReply {
    int status = 200;
    std::string body = "{}";
    double delaySeconds = 0;  // wait before answering (a time-out when longer than the client's)
    bool dropConnection = false;  // close the connection without an answer
    std::string contentType = "application/json";
};

// An HTTP server on 127.0.0.1 that answers from a script and records every
// request, for tests of the client's reaction to faults.
class FaultServer {
  public:
    using Handler = std::function<ScriptedReply(const ReceivedRequest&)>;

    // On a free port, or on the given one (0 picks a free one).
    explicit FaultServer(int port = 0);
    ~FaultServer();

    std::string BaseUrl() const;
    int Port() const { return port_; }

    // Replies to METHOD PATH in this order; the last one repeats.
    void Script(const std::string& method, const std::string& path,
                std::vector<ScriptedReply> replies);
    // Replies computed from the request.
    void Handle(const std::string& method, const std::string& path, Handler handler);

    // Replies to everything else (a forwarding proxy, for instance).
    void Fallback(Handler handler);

    std::vector<ReceivedRequest> Received() const;
    std::vector<ReceivedRequest> Received(const std::string& method, const std::string& path) const;

    // A port on 127.0.0.1 where nothing listens.
    static int ClosedPort();

  private:
    ScriptedReply Answer(const ReceivedRequest& request);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> received_;
    std::map<std::string, std::deque<ScriptedReply>> scripts_;
    std::map<std::string, Handler> handlers_;
    Handler fallback_;
};

}  // namespace Velmora::Testing
