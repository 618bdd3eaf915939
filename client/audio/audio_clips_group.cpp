/*
 * Chooses which clip of a group plays next and remembers the choice, so the following pick can
 * step on from it or avoid it. PickIndex only computes an index; GetNextClip screens out the empty
 * and single-clip groups first and then records the pick.
 */
#include "client/audio/audio_clips_group.hpp"

namespace Velmora {

int AudioClipsGroup::PickIndex(Engine::RandomGenerator& random) const {
    const int count = static_cast<int>(audioClips.size());
    // Nothing has played yet: a sequence begins at index 0, and a random mode has no clip to
    // avoid.
    if (_lastClipPlayed < 0) {
        return sequenceMode == SequenceMode::Sequential ? 0 : random.RangeInt(0, count);
    }
    switch (sequenceMode) {
        case SequenceMode::Sequential:
            // Wraps at the end: with three clips, last index 2 gives (2 + 1) % 3 = 0.
            return (_lastClipPlayed + 1) % count;
        case SequenceMode::RandomNoImmediateRepeat: {
            // Redraws until the index differs, which needs at least two clips; GetNextClip returns
            // before this point for a group of one.
            int pick = random.RangeInt(0, count);
            while (pick == _lastClipPlayed) pick = random.RangeInt(0, count);
            return pick;
        }
        case SequenceMode::Random:
        default:
            return random.RangeInt(0, count);
    }
}

Engine::ClipHandle AudioClipsGroup::GetNextClip(Engine::RandomGenerator& random) {
    if (audioClips.empty()) return nullptr;
    if (audioClips.size() == 1) return audioClips.front();
    _nextClipToPlay = PickIndex(random);
    _lastClipPlayed = _nextClipToPlay;
    return audioClips[static_cast<std::size_t>(_lastClipPlayed)];
}

}  // namespace Velmora
