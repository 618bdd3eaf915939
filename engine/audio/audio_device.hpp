#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/voice_mixer.hpp"

namespace Velmora::Engine {

// Where sounds go. Every call is made on the main thread; a device with a mixing thread
// locks its voice model for each call and for each buffer it mixes.
class AudioDevice {
  public:
    // Renders mono S16 samples at 44.1 kHz, called only by devices that mix.
    using MonoRenderer = std::function<std::vector<std::int16_t>()>;
    static constexpr int kSourceRate = 44100;

    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    virtual const char* Name() const = 0;
    // A clip of frames at 44.1 kHz; render is only called when samples are needed.
    virtual ClipHandle CreateClip(const std::string& name, std::int64_t frames,
                                  const MonoRenderer& render) = 0;
    // Once per frame, with the frame's unscaled seconds. Returns the voices that ended.
    virtual std::vector<VoiceId> Pump(double unscaledSeconds) = 0;

    VoiceId Play(const VoiceStart& start);
    void Stop(VoiceId id);
    void SetLooping(VoiceId id, bool loop);
    void SetPaused(VoiceId id, bool paused);
    void FadeTo(VoiceId id, float target, double seconds, bool stopAtEnd);
    double PositionSeconds(VoiceId id) const;
    bool IsPlaying(VoiceId id) const;
    void SetGroupDecibels(const std::string& group, float decibels);
    float GroupDecibels(const std::string& group) const;
    void SetMasterDecibels(float decibels);
    float MasterDecibels() const;
    std::size_t VoiceCount() const;

  protected:
    explicit AudioDevice(int outputRate) : mixer_(outputRate) {}

    mutable std::mutex mutex_;
    VoiceMixer mixer_;
};

// The SDL2_mixer device when one opens (never when headless), else the null device.
std::unique_ptr<AudioDevice> OpenAudioDevice(bool headless);

}  // namespace Velmora::Engine
