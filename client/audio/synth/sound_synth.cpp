/*
 * Builds short mono sounds by adding enveloped oscillator and noise samples into a float buffer
 * whose length is set at construction. Parts may overlap, and whatever falls outside the buffer is
 * dropped. Rendering leaves the buffer unchanged and turns it into 16-bit samples, scaled either
 * to a chosen peak or by a fixed factor.
 */
#include "client/audio/synth/sound_synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Velmora {

namespace {

// Serves for both fade-in and fade-out, about 176 samples each, which avoids a click at the edges
// of a part.
constexpr double kAttackSeconds = 0.004;
// Every clip leaves this much room, so music and a few effects together stay under full scale.
constexpr float kHeadroom = 0.5f;

// Phase counts whole cycles, not radians, and only its fraction matters. The triangle starts at
// its top: cycle 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
double Oscillator(SoundSynth::Wave wave, double phase) {
    double cycle = phase - std::floor(phase);
    switch (wave) {
        case SoundSynth::Wave::Square:
            return cycle < 0.5 ? 1.0 : -1.0;
        case SoundSynth::Wave::Triangle:
            return 4.0 * std::abs(cycle - 0.5) - 1.0;
        case SoundSynth::Wave::Saw:
            return 2.0 * cycle - 1.0;
        case SoundSynth::Wave::Sine:
        default:
            return std::sin(2.0 * std::numbers::pi * cycle);
    }
}

// Decay is relative to the part's length, not to seconds: a decay of 4 leaves e^-4, about 2
// percent, at the end of a short or a long part alike. The lower bound on seconds prevents a
// division by zero.
double Envelope(double t, double seconds, double decay) {
    double attack = std::min(1.0, t / kAttackSeconds);
    double release = std::min(1.0, (seconds - t) / kAttackSeconds);
    return attack * std::max(0.0, release) * std::exp(-decay * t / std::max(seconds, 1e-3));
}

}  // namespace

SoundSynth::SoundSynth(double seconds)
    : buffer_(static_cast<std::size_t>(std::llround(seconds * kRate)), 0.0f) {}

// Equal temperament around note 69 at 440 Hz; 12 notes up doubles the frequency, so 81 gives 880.
double SoundSynth::NoteHz(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// A xorshift step, whose state must never be zero or it would stay zero; a non-zero seed ensures
// that. The result lies between -1 and 1.
float SoundSynth::NextNoise() {
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return float(noise_) / 2147483648.0f - 1.0f;
}

void SoundSynth::Tone(double at, double seconds, double startHz, double endHz, Wave wave,
                      float gain, double decay) {
    auto first = static_cast<std::int64_t>(std::llround(at * kRate));
    auto count = static_cast<std::int64_t>(std::llround(seconds * kRate));
    double phase = 0.0;
    for (std::int64_t i = 0; i < count; ++i) {
        std::int64_t index = first + i;
        if (index < 0 || index >= Frames()) continue;
        double t = double(i) / kRate;
        double hz = startHz + (endHz - startHz) * (t / seconds);
        // Adding up the phase sample by sample keeps a sweep smooth and on pitch. Multiplying the
        // current frequency by the time would overshoot the end pitch.
        phase += hz / kRate;
        buffer_[std::size_t(index)] +=
            float(gain * Oscillator(wave, phase) * Envelope(t, seconds, decay));
    }
}

void SoundSynth::Noise(double at, double seconds, float gain, float lowPass, double decay) {
    auto first = static_cast<std::int64_t>(std::llround(at * kRate));
    auto count = static_cast<std::int64_t>(std::llround(seconds * kRate));
    float smooth = 0.0f;
    for (std::int64_t i = 0; i < count; ++i) {
        std::int64_t index = first + i;
        // Drawn before the bounds check, so a burst cut off by the buffer uses up as many random
        // numbers as a whole one and later bursts do not change.
        float sample = NextNoise();
        // One-pole low-pass: 0 passes the raw noise, higher values follow it more slowly, and
        // exactly 1 gives the new sample no weight, hence silence.
        smooth = smooth * lowPass + sample * (1.0f - lowPass);
        if (index < 0 || index >= Frames()) continue;
        double t = double(i) / kRate;
        buffer_[std::size_t(index)] += float(gain * smooth * Envelope(t, seconds, decay));
    }
}

std::vector<std::int16_t> SoundSynth::Render(float peak) const {
    float loudest = 0.0f;
    for (float sample : buffer_) loudest = std::max(loudest, std::abs(sample));
    // A peak of 0.5 becomes 0.25 of full scale after headroom, about 8191. A silent buffer gets
    // scale 0 instead of a division by zero.
    float scale = loudest > 0.0f ? peak * kHeadroom / loudest : 0.0f;
    std::vector<std::int16_t> out(buffer_.size());
    for (std::size_t i = 0; i < buffer_.size(); ++i) {
        out[i] = static_cast<std::int16_t>(std::clamp(buffer_[i] * scale, -1.0f, 1.0f) * 32767.0f);
    }
    return out;
}

std::vector<std::int16_t> SoundSynth::RenderRaw() const {
    std::vector<std::int16_t> out(buffer_.size());
    for (std::size_t i = 0; i < buffer_.size(); ++i) {
        // A gain of 0.35 comes out as 0.175 of full scale whatever else plays. Clamping comes
        // first because a float outside the 16-bit range cannot be converted reliably.
        out[i] =
            static_cast<std::int16_t>(std::clamp(buffer_[i] * kHeadroom, -1.0f, 1.0f) * 32767.0f);
    }
    return out;
}

}  // namespace Velmora
