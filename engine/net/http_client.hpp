#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/http_types.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora::Engine {

// HTTP over libcurl's multi interface, driven by Pump() from the main loop once a
// frame: no threads of ours, nothing blocks a frame. Every request gets its own
// easy handle; TLS peers are always verified; plain http is refused except to a
// loopback host (UrlPolicy).
class HttpClient {
  public:
    using TransferId = std::uint64_t;
    using Completion = std::function<void(HttpResponse)>;

    HttpClient();
    ~HttpClient();  // cancels what is in flight, without calling completions
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client the engine loop pumps.
    static HttpClient& Main();

    // Sends a request; the awaiting coroutine resumes on the main thread, from the
    // scheduler's frame phase, once the reply (or the error) is in. A coroutine
    // destroyed while it waits drops its transfer.
    Task<HttpResponse> Send(HttpRequest request);
    // A plain GET with the default time-out.
    Task<HttpResponse> Get(std::string url);

    // Starts a request; `done` runs on the main thread inside a later Pump()
    // (or at once for a request refused before sending). Returns 0 when refused.
    TransferId Start(HttpRequest request, Completion done);
    // Ends a transfer; its completion runs at once with HttpError::Cancelled.
    void Cancel(TransferId id);
    // Ends a transfer without running its completion (its waiter is gone).
    void Abandon(TransferId id);
    // Cancels every transfer in flight (their completions run).
    void CancelAll();

    // Moves every transfer on without blocking and runs the completions of
    // those that ended. Called once per frame.
    void Pump();

    std::size_t InFlight() const;
    // Blocks until a transfer in flight has something to read or write, or `most` passed
    // (at once when nothing is in flight). The next Pump() moves it on.
    void WaitForActivity(std::chrono::milliseconds most);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Velmora::Engine
