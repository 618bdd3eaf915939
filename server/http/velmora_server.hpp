#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/http/server_options.hpp"
#include "server/support/clock.hpp"

namespace httplib {
class Server;
}

namespace Velmora::Server {

class Store;
class Mailer;
class Geocoder;
struct Services;
class RouteTable;
class VerificationPool;
struct DomainContext;

// The backend: opens the database (migrations, seed catalogue), registers every
// route and serves them on a thread pool, with a sweep for due matches.
class VelmoraServer {
  public:
    explicit VelmoraServer(ServerOptions options,
                           std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>());
    ~VelmoraServer();

    // Opens everything and binds the socket. Throws std::runtime_error with a
    // message that says what went wrong. Returns the bound port.
    int Bind();
    // Serves until Stop(); requests in flight finish first.
    void Serve();
    // Bind() then Serve() on a background thread (tests, benchmarks).
    void Start();
    void Stop();
    // Runs one sweep now (tests that move a manual clock).
    void SweepNow();

    // "http://127.0.0.1:PORT" plus "/stage" when a stage is set: the client's base address.
    std::string BaseAddress() const;
    // The server root, where the IP echo and the geocoder live.
    std::string RootAddress() const;
    int port() const { return port_; }
    // Tests stop the workers to stand for a server killed in the middle of a check.
    VerificationPool& verification_pool() { return *pool_; }
    Store& store();

  private:
    void OpenStore();
    void SweepLoop();
    void StartVerifiers();

    ServerOptions options_;
    std::shared_ptr<const Clock> clock_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Mailer> mailer_;
    std::unique_ptr<Geocoder> geocoder_;
    std::unique_ptr<DomainContext> context_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<httplib::Server> http_;
    std::unique_ptr<RouteTable> routes_;
    std::unique_ptr<VerificationPool> pool_;
    int port_ = 0;
    std::thread serve_thread_;
    std::thread sweep_thread_;
    std::mutex sweep_mutex_;
    std::condition_variable sweep_wake_;
    bool stopping_ = false;
    std::mutex stop_mutex_;
    bool stopped_ = false;
};

}  // namespace Velmora::Server
