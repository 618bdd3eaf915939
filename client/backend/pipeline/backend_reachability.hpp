#pragma once

#include "engine/tasks/task.hpp"

namespace Velmora {

// "Is there a network" as the client means it: can the backend's host be reached.
// A connect-only probe (no request is sent) through the frame-pumped HTTP client,
// so it never stalls a frame; its answer is kept for 2 s of wall time. A machine
// without internet that plays against a local server is therefore never offline.
class BackendReachability {
  public:
    static constexpr double kCacheSeconds = 2.0;
    static constexpr double kProbeTimeoutSeconds = 2.0;

    static Engine::Task<bool> IsBackendReachable();
    // Drops the kept answer (tests, or after the base address changed).
    static void Forget();
};

}  // namespace Velmora
