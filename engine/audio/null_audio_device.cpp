#include "engine/audio/null_audio_device.hpp"

#include <cmath>

namespace Velmora::Engine {

namespace {

// A float frame time such as 1/60 s lands a hair under 735 frames; this keeps it at 735.
constexpr double kFrameSlack = 1e-4;

}  // namespace

ClipHandle NullAudioDevice::CreateClip(const std::string& name, std::int64_t frames,
                                       const MonoRenderer&) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = kSourceRate;
    clip->frames = frames;
    return clip;
}

std::vector<VoiceId> NullAudioDevice::Pump(double unscaledSeconds) {
    if (unscaledSeconds > 0.0) carriedFrames_ += unscaledSeconds * kSourceRate;
    double whole = std::floor(carriedFrames_ + kFrameSlack);
    carriedFrames_ = std::max(0.0, carriedFrames_ - whole);
    std::lock_guard lock(mutex_);
    if (whole > 0.0) mixer_.Advance(static_cast<std::int64_t>(whole));
    return mixer_.TakeEnded();
}

}  // namespace Velmora::Engine
