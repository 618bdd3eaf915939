/*
 * Runs a real HTTP server on the loopback address whose answers are chosen by the test. Worker
 * threads pass each request to one function, which records it, asks Answer for a reply and then
 * delays, drops or sends it. The test thread sets up routes and reads the record meanwhile, so one
 * mutex guards the routes and the recorded requests. The constructor binds the port before it
 * starts the listening thread, and the destructor stops the server before joining that thread.
 */
#include "tests/engine/net/fault_server.hpp"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace Velmora::Testing {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

// Names are stored in lower case, so lowering the argument makes the lookup ignore case.
bool ReceivedRequest::HasHeader(const std::string& name) const {
    return headers.count(Lower(name)) > 0;
}

// Gives an empty string for an absent header; use HasHeader to tell that from an empty value. If
// the name was sent more than once, one of the values is returned.
std::string ReceivedRequest::Header(const std::string& name) const {
    auto found = headers.find(Lower(name));
    return found == headers.end() ? std::string() : found->second;
}

FaultServer::FaultServer(int port) : server_(std::make_unique<httplib::Server>()) {
    auto serve = [this](const httplib::Request& in, httplib::Response& out) {
        ReceivedRequest request;
        request.method = in.method;
        request.path = in.path;
        request.body = in.body;
        request.at = std::chrono::steady_clock::now();
        for (const auto& [name, value] : in.headers) request.headers.emplace(Lower(name), value);
        {
            // Recorded before any delay, so a test can find a request whose client has already
            // timed out. The lock ends with this block because Answer locks the same mutex, which
            // is not recursive, and because a sleeping reply must not hold up others.
            std::lock_guard lock(mutex_);
            received_.push_back(request);
        }
        ScriptedReply reply = Answer(request);
        if (reply.delaySeconds > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(reply.delaySeconds));
        }
        if (reply.dropConnection) {
            // A provider that gives up before writing makes the server close the socket.
            out.set_content_provider(1, "application/json",
                                     [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        out.status = reply.status;
        out.set_content(reply.body, reply.contentType.c_str());
    };
    // One request per connection, and threads to spare: a client that keeps
    // connections open must not starve the next request of a worker.
    server_->set_keep_alive_max_count(1);
    // A delayed reply sleeps on its worker, so the pool size bounds how many can wait at once. The
    // server takes ownership of the pool.
    server_->new_task_queue = [] { return new httplib::ThreadPool(32); };
    // The patterns match any path; the actual routing happens in Answer, by exact method and path.
    server_->Get(".*", serve);
    server_->Post(".*", serve);
    server_->Put(".*", serve);
    server_->Delete(".*", serve);
    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
    } else {
        // Lets a fixed port be bound again soon after an earlier server on it has closed, while
        // old connections are still winding down.
        server_->set_socket_options([](socket_t fd) {
            int yes = 1;
            setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
    }
    // The port is already bound and known here. Waiting for the server to run lets a test send its
    // first request as soon as the constructor returns.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FaultServer::~FaultServer() {
    // Stopping makes the listening call return, without which the join would block. Both happen
    // before the members that the workers use are destroyed.
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string FaultServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void FaultServer::Script(const std::string& method, const std::string& path,
                         std::vector<ScriptedReply> replies) {
    std::lock_guard lock(mutex_);
    // Replaces any earlier script for the route, including what was left of it.
    scripts_[method + " " + path] = std::deque<ScriptedReply>(replies.begin(), replies.end());
}

void FaultServer::Handle(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[method + " " + path] = std::move(handler);
}

// Looks for a handler first, then a script, then the fallback, and answers 404 if there is none.
ScriptedReply FaultServer::Answer(const ReceivedRequest& request) {
    std::string key = request.method + " " + request.path;
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        if (auto found = handlers_.find(key); found != handlers_.end()) {
            // Copied so that it can be called after the lock is released. A handler may then be
            // slow, or call back into this server, without blocking other requests.
            handler = found->second;
        } else if (auto script = scripts_.find(key); script != scripts_.end()) {
            ScriptedReply reply = script->second.front();
            // The last reply stays in the queue: a script of 500 then 200 answers 500, 200, 200
            // and so on.
            if (script->second.size() > 1) script->second.pop_front();
            return reply;
        } else if (fallback_) {
            handler = fallback_;
        } else {
            return {404, R"({"state":false,"message":"no such route"})"};
        }
    }
    return handler(request);
}

void FaultServer::Fallback(Handler handler) {
    std::lock_guard lock(mutex_);
    fallback_ = std::move(handler);
}

std::vector<ReceivedRequest> FaultServer::Received() const {
    // Returns a copy, since workers may add to the list while the caller reads.
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<ReceivedRequest> FaultServer::Received(const std::string& method,
                                                   const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::vector<ReceivedRequest> matching;
    for (const auto& request : received_) {
        if (request.method == method && request.path == path) matching.push_back(request);
    }
    return matching;
}

int FaultServer::ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at zero, which asks the system to pick a free one; getsockname then tells
    // which. The socket never listens and is closed before returning, so a connection to that port
    // is refused.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

}  // namespace Velmora::Testing
