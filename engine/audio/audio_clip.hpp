#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::Engine {

// Decoded sound data. A device that mixes keeps interleaved stereo samples at its own
// rate; one that does not (the null device) keeps only the length.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::int64_t frames = 0;
    std::vector<std::int16_t> samples;

    double LengthSeconds() const { return sampleRate > 0 ? double(frames) / sampleRate : 0.0; }
};

using ClipHandle = std::shared_ptr<const AudioClip>;

}  // namespace Velmora::Engine
