#pragma once

#include <string>

namespace Velmora {

// Playback settings applied to an emitter. Sounds are 2D: the spatial fields are kept
// for the assets that set them and ignored.
class AudioConfiguration {
  public:
    std::string outputAudioMixerGroup;
    float volume = 1.0f;
    float pitch = 1.0f;
    float panStereo = 0.0f;
    float reverbZoneMix = 1.0f;
    float spatialBlend = 0.0f;
    float minDistance = 0.1f;
    float maxDistance = 50.0f;
    float spread = 0.0f;
    float dopplerLevel = 1.0f;
};

}  // namespace Velmora
