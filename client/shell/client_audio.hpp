#pragma once

#include <memory>

#include "engine/core/engine.hpp"

namespace Velmora {

class SoundManager;

namespace Engine {
class AudioDevice;
}

// The game's sound: opens a device (the null one when headless or when none opens),
// loads the cue library, starts the sound manager with the stored volumes and pumps it
// once a frame on unscaled time. Install after the preference store is open.
class ClientAudio {
  public:
    ClientAudio();
    ~ClientAudio();

    void Install(Engine::Engine& engine, bool headless);
    SoundManager* Manager() { return manager_.get(); }

  private:
    std::unique_ptr<Engine::AudioDevice> device_;
    std::unique_ptr<SoundManager> manager_;
};

}  // namespace Velmora
