#pragma once

#include "engine/tasks/task.hpp"

namespace Velmora {

// Waits, after a failed connection, until the backend can be reached again.
// The reconnection popup shows this wait to the player; without a UI the
// headless waiter does the same silently. Every request that fails at once
// shares one wait.
class ReconnectionWaiter {
  public:
    virtual ~ReconnectionWaiter() = default;

    virtual Engine::Task<> CheckForInternet() = 0;
};

}  // namespace Velmora
