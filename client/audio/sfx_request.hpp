#pragma once

#include <string>

namespace Velmora {

class AudioCueSO;
class AudioConfiguration;

// Asks the bus for an effect; an empty slot plays nothing.
class SfxRequest {
  public:
    static void Play(AudioCueSO* cue, AudioConfiguration* configuration = nullptr);
    // For a cue a control must have: its absence is logged with the control's name.
    static void PlayOrReport(AudioCueSO* cue, const std::string& owner);
};

}  // namespace Velmora
