#pragma once

#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/random/random_generator.hpp"

namespace Velmora {

enum class SequenceMode { Random = 0, RandomNoImmediateRepeat = 1, Sequential = 2 };

// A set of interchangeable clips and the rule that picks the next one. The generator is
// the sound manager's own, so a pick never moves the match's or the presentation's draws.
class AudioClipsGroup {
  public:
    SequenceMode sequenceMode = SequenceMode::RandomNoImmediateRepeat;
    std::vector<Engine::ClipHandle> audioClips;

    // Null when the group has no clip.
    Engine::ClipHandle GetNextClip(Engine::RandomGenerator& random);

  private:
    int PickIndex(Engine::RandomGenerator& random) const;

    int _nextClipToPlay = -1;
    int _lastClipPlayed = -1;
};

}  // namespace Velmora
