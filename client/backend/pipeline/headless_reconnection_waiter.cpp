#include "client/backend/pipeline/headless_reconnection_waiter.hpp"

#include "client/backend/pipeline/backend_reachability.hpp"
#include "engine/log/log.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/tasks/scheduler.hpp"

namespace Velmora {

Engine::Task<> HeadlessReconnectionWaiter::CheckForInternet() {
    Engine::TaskCompletionSource<> back;
    waiting_.push_back(back);
    if (!watching_) {
        watching_ = true;
        Engine::Scheduler::Main().Spawn(WatchUntilReachable(this));
    }
    co_await back;
}

Engine::Task<> HeadlessReconnectionWaiter::WatchUntilReachable(HeadlessReconnectionWaiter* self) {
    // Also when the scheduler drops this loop: the next failure must start a new one.
    struct WatchFlag {
        bool& watching;
        ~WatchFlag() { watching = false; }
    } flag{self->watching_};
    Engine::Log::Warning("<color=orange>Waiting for the backend to be reachable again</color>");
    // The answer from the failure that brought us here may still be kept.
    BackendReachability::Forget();
    while (!co_await BackendReachability::IsBackendReachable()) {
        co_await Engine::MonotonicSeconds(kCheckIntervalSeconds);
    }
    Engine::Log::Info("<color=lime>Backend reachable again</color>");
    auto waiting = std::move(self->waiting_);
    self->waiting_.clear();
    for (auto& source : waiting) source.SetValue();
}

}  // namespace Velmora
