/*
 * Collects the clips that sound together when a cue plays, asking each group in turn and leaving
 * out those that return null.
 */
#include "client/audio/audio_cue_so.hpp"

namespace Velmora {

std::vector<Engine::ClipHandle> AudioCueSO::GetClips(Engine::RandomGenerator& random) {
    std::vector<Engine::ClipHandle> clips;
    clips.reserve(_audioClipGroups.size());
    for (AudioClipsGroup& group : _audioClipGroups) {
        if (Engine::ClipHandle clip = group.GetNextClip(random)) clips.push_back(std::move(clip));
    }
    return clips;
}

}  // namespace Velmora
