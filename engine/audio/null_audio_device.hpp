#pragma once

#include "engine/audio/audio_device.hpp"

namespace Velmora::Engine {

// Plays nothing but keeps every voice's time: each Pump moves voices on by the frame's
// unscaled seconds in whole 44.1 kHz frames, carrying the remainder, so a sound ends on
// the same frame on every run of the same frames.
class NullAudioDevice : public AudioDevice {
  public:
    NullAudioDevice() : AudioDevice(kSourceRate) {}

    const char* Name() const override { return "null"; }
    ClipHandle CreateClip(const std::string& name, std::int64_t frames,
                          const MonoRenderer& render) override;
    std::vector<VoiceId> Pump(double unscaledSeconds) override;

  private:
    double carriedFrames_ = 0.0;
};

}  // namespace Velmora::Engine
