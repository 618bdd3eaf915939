#pragma once

namespace Velmora {

class AudioCueSO;
class AudioConfiguration;

// Asks the bus for an effect; an empty slot plays nothing.
class SfxRequest {
  public:
    static void Play(AudioCueSO* cue, AudioConfiguration* configuration = nullptr);
};

}  // namespace Velmora
