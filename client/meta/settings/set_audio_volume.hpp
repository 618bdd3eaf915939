#pragma once

#include <string>

namespace Velmora {

enum class AudioType { Master = 0, Music = 1, SFX = 2 };

// Asks the sound manager for a group's volume; it stores nothing (the switch does).
class SetAudioVolume {
  public:
    explicit SetAudioVolume(AudioType audioToSet) : _audioToSet(audioToSet) {}

    void SaveAudioVolume(float newVolume) const;
    // "MasterVolume", "MusicVolume", "SFXVolume"; empty for any other value.
    static std::string MixerParameter(AudioType type);

  private:
    AudioType _audioToSet;
};

}  // namespace Velmora
