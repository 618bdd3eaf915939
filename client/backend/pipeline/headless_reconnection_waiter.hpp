#pragma once

#include <vector>

#include "client/backend/pipeline/reconnection_waiter.hpp"
#include "engine/tasks/task_completion_source.hpp"

namespace Velmora {

// The reconnection wait without a screen: checks the backend's reachability once
// a second (OS clock) and lets every waiting request go on together once it is back.
class HeadlessReconnectionWaiter : public ReconnectionWaiter {
  public:
    static constexpr double kCheckIntervalSeconds = 1.0;

    Engine::Task<> CheckForInternet() override;

    // Requests waiting now (tests).
    std::size_t Waiting() const { return waiting_.size(); }

  private:
    static Engine::Task<> WatchUntilReachable(HeadlessReconnectionWaiter* self);

    std::vector<Engine::TaskCompletionSource<>> waiting_;
    bool watching_ = false;
};

}  // namespace Velmora
