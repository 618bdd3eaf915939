#pragma once

#include <cstdint>
#include <vector>

namespace Velmora {

// Small building blocks for the game's own sounds, mixed in float at 44.1 kHz mono.
// Everything is deterministic: noise comes from a fixed-seed generator of its own.
class SoundSynth {
  public:
    static constexpr int kRate = 44100;
    enum class Wave { Sine, Square, Triangle, Saw };

    explicit SoundSynth(double seconds);

    std::int64_t Frames() const { return static_cast<std::int64_t>(buffer_.size()); }
    // A tone from startHz to endHz (a sweep when they differ) with a short attack and an
    // exponential decay; gain is linear.
    void Tone(double at, double seconds, double startHz, double endHz, Wave wave, float gain,
              double decay = 6.0);
    // Band-coloured noise burst: lowPass 0..1 smooths it (1 = dark).
    void Noise(double at, double seconds, float gain, float lowPass = 0.0f, double decay = 8.0);
    // Peak-normalises to the given linear peak and converts to S16.
    std::vector<std::int16_t> Render(float peak = 0.7f) const;
    // Sound without normalising (for loops whose level is set by their parts).
    std::vector<std::int16_t> RenderRaw() const;

    static double NoteHz(int midiNote);

  private:
    float NextNoise();

    std::vector<float> buffer_;
    std::uint32_t noise_ = 0x9E3779B9u;
};

}  // namespace Velmora
