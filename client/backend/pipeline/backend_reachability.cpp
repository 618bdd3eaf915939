/*
 * Answers whether the backend's host can be connected to and remembers the result briefly. A call
 * inside the time window returns the kept answer; a later one probes the origin and stores the
 * outcome, whether good or bad. The kept answer is shared between callers until it ages out or
 * Forget drops it.
 */
#include "client/backend/pipeline/backend_reachability.hpp"

#include <chrono>
#include <optional>

#include "client/backend/pipeline/environment_config.hpp"
#include "engine/net/http_client.hpp"
#include "engine/net/url_policy.hpp"

namespace Velmora {
namespace {

using Clock = std::chrono::steady_clock;

struct Answer {
    bool reachable = false;
    Clock::time_point at;
};

std::optional<Answer>& Kept() {
    static std::optional<Answer> answer;
    return answer;
}

}  // namespace

Engine::Task<bool> BackendReachability::IsBackendReachable() {
    auto& kept = Kept();
    // The steady clock keeps a change of system time from stretching or cutting the window.
    if (kept && Clock::now() - kept->at < std::chrono::duration<double>(kCacheSeconds)) {
        co_return kept->reachable;
    }
    auto base = EnvironmentConfig::ServerUrl();
    std::string origin = base ? Engine::UrlPolicy::Origin(*base) : std::string();
    bool reachable = false;
    // Without a usable origin no probe is sent, and the backend counts as unreachable.
    if (!origin.empty()) {
        Engine::HttpRequest probe;
        probe.url = origin;
        probe.connectOnly = true;
        probe.timeoutSeconds = kProbeTimeoutSeconds;
        auto result = co_await Engine::HttpClient::Main().Send(std::move(probe));
        reachable = result.HasReply();
    }
    // Stamped after the probe: with the time from before it, a probe that took its full 2 s would
    // be stored already expired.
    kept = Answer{reachable, Clock::now()};
    co_return reachable;
}

void BackendReachability::Forget() {
    Kept().reset();
}

}  // namespace Velmora
