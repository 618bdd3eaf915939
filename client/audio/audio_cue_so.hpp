#pragma once

#include <string>
#include <vector>

#include "client/audio/audio_clips_group.hpp"

namespace Velmora {

// A named sound: one or more clip groups played together, each picking its own clip.
class AudioCueSO {
  public:
    std::string name;
    bool _looping = false;
    std::vector<AudioClipsGroup> _audioClipGroups;

    bool Looping() const { return _looping; }
    // One clip per group that has one.
    std::vector<Engine::ClipHandle> GetClips(Engine::RandomGenerator& random);
};

}  // namespace Velmora
