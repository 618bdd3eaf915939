#pragma once

#include <functional>
#include <memory>

#include "engine/core/engine.hpp"

namespace Velmora::Testing {

// An engine on the virtual clock with the HTTP pump and the tweens in their phases,
// as the client runs headless. Scenes and prefabs registered by a test are cleared.
class ClientTestLoop {
  public:
    ClientTestLoop();
    ~ClientTestLoop();
    void RunFrames(int frames);
    // Runs frames until done() holds; false when `capSeconds` of wall time passed first.
    bool RunUntil(const std::function<bool()>& done, double capSeconds = 20.0);
    Engine::Engine& GetEngine() { return *engine_; }

  private:
    std::unique_ptr<Engine::Engine> engine_;
};

}  // namespace Velmora::Testing
