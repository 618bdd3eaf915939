#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_device.hpp"

namespace Velmora::Engine {

// The desktop device: SDL2_mixer opens 48 kHz stereo S16 with no format changes allowed,
// and our voice mixer fills its buffers from the music hook (one stream of SDL2_mixer
// cannot cross-fade, seek or report a position).
class SdlMixerAudioDevice : public AudioDevice {
  public:
    static constexpr int kDeviceRate = 48000;

    // Null with error set when no device opens.
    static std::unique_ptr<SdlMixerAudioDevice> Open(std::string& error);
    ~SdlMixerAudioDevice() override;

    const char* Name() const override { return "SDL2_mixer 48 kHz stereo"; }
    ClipHandle CreateClip(const std::string& name, std::int64_t frames,
                          const MonoRenderer& render) override;
    std::vector<VoiceId> Pump(double unscaledSeconds) override;

  private:
    SdlMixerAudioDevice() : AudioDevice(kDeviceRate) {}
    static void MixHook(void* device, unsigned char* stream, int bytes);
};

}  // namespace Velmora::Engine
