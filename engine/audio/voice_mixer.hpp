#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace Velmora::Engine {

using VoiceId = std::uint64_t;

struct VoiceStart {
    ClipHandle clip;
    std::string group;  // empty: master only
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    float fadeFrom = 1.0f;
    double startSeconds = 0.0;  // ignored when outside the clip
};

// The voice model every device shares: voices (clip, position, loop, gain, fade ramp,
// pitch, group), named groups with gains in dB and a master gain. Time is counted in
// output frames only, never in game time, so the time scale cannot stretch a sound.
// A voice ends when a non-looping pass reaches the clip's end or a fade-out completes;
// ended voices stay until TakeEnded hands them over. Not locked: the device locks.
class VoiceMixer {
  public:
    static constexpr float kSilentDecibels = -80.0f;

    explicit VoiceMixer(int outputRate);

    int OutputRate() const { return outputRate_; }
    VoiceId Start(const VoiceStart& start);
    // Removes the voice at once, without an end report.
    void Stop(VoiceId id);
    void SetLooping(VoiceId id, bool loop);
    void SetPaused(VoiceId id, bool paused);
    // Ramps the fade gain to target over seconds; stopAtEnd makes the voice end there.
    void FadeTo(VoiceId id, float target, double seconds, bool stopAtEnd);
    double PositionSeconds(VoiceId id) const;
    bool IsPlaying(VoiceId id) const;
    float FadeGain(VoiceId id) const;

    void SetGroupDecibels(const std::string& group, float decibels);
    float GroupDecibels(const std::string& group) const;
    void SetMasterDecibels(float decibels);
    float MasterDecibels() const { return masterDecibels_; }

    // Moves every voice on by frames without producing samples.
    void Advance(std::int64_t frames);
    // Writes frames of interleaved stereo S16 and moves voices on; never allocates.
    void Mix(std::int16_t* out, int frames);
    // Voices that ended since the last call, in the order they ended; they are removed.
    std::vector<VoiceId> TakeEnded();
    std::size_t VoiceCount() const { return voices_.size(); }

    // 10^(dB/20), and 0 at or below -80 dB.
    static float DecibelsToGain(float decibels);

  private:
    struct Voice {
        VoiceId id = 0;
        ClipHandle clip;
        int group = -1;
        float gain = 1.0f;
        double step = 1.0;
        double position = 0.0;
        bool loop = false;
        bool paused = false;
        float fade = 1.0f;
        float fadeTarget = 1.0f;
        float fadePerFrame = 0.0f;
        std::int64_t fadeFramesLeft = 0;
        bool stopAfterFade = false;
        bool ended = false;
    };
    struct Group {
        std::string name;
        float decibels = 0.0f;
        float gain = 1.0f;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    int GroupIndex(const std::string& name);
    void AdvanceVoice(Voice& voice, std::int64_t frames);
    void MixVoice(Voice& voice, float* accumulator, int frames);

    int outputRate_;
    VoiceId nextId_ = 1;
    std::vector<Voice> voices_;
    std::vector<Group> groups_;
    float masterDecibels_ = 0.0f;
    float masterGain_ = 1.0f;
    std::vector<float> accumulator_;
};

}  // namespace Velmora::Engine
