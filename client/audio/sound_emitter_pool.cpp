/*
 * Hands out emitters for reuse. all_ owns them, while each emitter's raw pointer sits in either
 * free_ or inUse_, moved by Take and Return. Growth of all_ moves only the owning pointers, so
 * emitters already handed out stay valid.
 */
#include "client/audio/sound_emitter_pool.hpp"

#include <algorithm>

namespace Velmora {

SoundEmitterPool::SoundEmitterPool(Engine::AudioDevice& device, std::size_t initialSize)
    : device_(device) {
    for (std::size_t i = 0; i < initialSize; ++i) {
        all_.push_back(std::make_unique<SoundEmitter>(device_));
        free_.push_back(all_.back().get());
    }
}

SoundEmitter* SoundEmitterPool::Take() {
    if (free_.empty()) {
        all_.push_back(std::make_unique<SoundEmitter>(device_));
        free_.push_back(all_.back().get());
    }
    // The most recently returned emitter is reused first.
    SoundEmitter* emitter = free_.back();
    free_.pop_back();
    inUse_.push_back(emitter);
    return emitter;
}

bool SoundEmitterPool::IsInUse(const SoundEmitter* emitter) const {
    return std::find(inUse_.begin(), inUse_.end(), emitter) != inUse_.end();
}

bool SoundEmitterPool::Return(SoundEmitter* emitter) {
    auto found = std::find(inUse_.begin(), inUse_.end(), emitter);
    // Without this check a second return would list the emitter twice in free_, and two sounds
    // could then share it.
    if (found == inUse_.end()) return false;
    inUse_.erase(found);
    free_.push_back(emitter);
    return true;
}

}  // namespace Velmora
