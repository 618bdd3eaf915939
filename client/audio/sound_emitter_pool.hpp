#pragma once

#include <memory>
#include <vector>

#include "client/audio/sound_emitter.hpp"

namespace Velmora {

// Emitters waiting for a sound. It grows when a burst needs more and keeps what it made.
class SoundEmitterPool {
  public:
    SoundEmitterPool(Engine::AudioDevice& device, std::size_t initialSize);

    SoundEmitter* Take();
    // False (and nothing changes) for an emitter already back or not from this pool.
    bool Return(SoundEmitter* emitter);
    bool IsInUse(const SoundEmitter* emitter) const;
    std::size_t Size() const { return all_.size(); }
    std::size_t Available() const { return free_.size(); }

  private:
    Engine::AudioDevice& device_;
    std::vector<std::unique_ptr<SoundEmitter>> all_;
    std::vector<SoundEmitter*> free_;
    std::vector<SoundEmitter*> inUse_;
};

}  // namespace Velmora
