/*
 * Stands in for the engine loop in networking tests, feeding real time to the main scheduler and
 * pumping the main HttpClient.
 */
#include "tests/engine/net/test_loop.hpp"

#include <chrono>
#include <thread>

#include "engine/net/http_client.hpp"
#include "engine/tasks/scheduler.hpp"

namespace Velmora::Testing {

bool RunFramesUntil(const std::function<bool()>& done, double capSeconds) {
    using Clock = std::chrono::steady_clock;
    // Origin and frame counter are static, so time and frame numbers keep rising from one call to
    // the next.
    static const auto origin = Clock::now();
    static std::uint64_t frame = 0;
    auto cap = Clock::now() + std::chrono::duration<double>(capSeconds);
    auto& scheduler = Engine::Scheduler::Main();
    while (!done()) {
        if (Clock::now() > cap) return false;
        double now = std::chrono::duration<double>(Clock::now() - origin).count();
        scheduler.BeginFrame(now, now, ++frame);
        // Pumping before the waiters lets a transfer that completes here resume its coroutine in
        // the same frame.
        Engine::HttpClient::Main().Pump();
        scheduler.RunFrameWaiters();
        scheduler.RunEndOfFrameWaiters();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace Velmora::Testing
