/*
 * Measures a raw stereo recording and prints the result as one line of JSON. The file is read
 * whole into memory, then one pass finds the peak and full-scale count and mixes the channels to
 * mono. Loudness per second and the tone search both work on that mono signal, while the peak and
 * the full-scale share come from the separate channels.
 */
#include "app/velmora-tool/audio_stats_command.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <numbers>

namespace Velmora::App {

namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
// 960 / 48000 = 0.02 s. The length also sets how finely tones can be told apart, about 48000 / 960
// = 50 Hz, far less than the gap between the two tones searched for.
constexpr int kToneWindow = 960;  // 20 ms
// A tone counts when it holds this share of the window's energy.
constexpr double kToneShare = 0.35;
constexpr double kSilenceDb = -120.0;

// Takes an amplitude ratio, not a power: 0.5 gives about -6 dB. Zero maps to a fixed floor because
// its logarithm is minus infinity, which JSON cannot hold.
double ToDb(double ratio) {
    return ratio > 0.0 ? 20.0 * std::log10(ratio) : kSilenceDb;
}

// The share of the window's energy at frequency hz (Goertzel).
double ToneShare(const std::vector<float>& mono, std::size_t start, double hz) {
    double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hz / kRate);
    double previous = 0.0, beforePrevious = 0.0, energy = 0.0;
    for (std::size_t i = start; i < start + kToneWindow; ++i) {
        double current = mono[i] + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
        energy += double(mono[i]) * mono[i];
    }
    // The last two filter states are enough for the squared magnitude; no phase is needed.
    double power = previous * previous + beforePrevious * beforePrevious -
                   coefficient * previous * beforePrevious;
    // A full sine of amplitude a gives power (a N / 2)^2 and energy a^2 N / 2.
    return energy > 0.0 ? power / (energy * kToneWindow / 2.0) : 0.0;
}

// Reports the windows where the tone sets in, so a long tone is listed once and needs a window
// without it before it can be listed again. An incomplete window at the end is not examined.
std::vector<double> ToneStarts(const std::vector<float>& mono, double hz) {
    std::vector<double> starts;
    bool inTone = false;
    for (std::size_t start = 0; start + kToneWindow <= mono.size(); start += kToneWindow) {
        bool tone = ToneShare(mono, start, hz) > kToneShare;
        if (tone && !inTone) starts.push_back(std::round(double(start) / kRate * 100.0) / 100.0);
        inTone = tone;
    }
    return starts;
}

}  // namespace

int RunAudioStatsCommand(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1 || arguments[0] == "--help") {
        std::cerr << "usage: velmora-tool audio-stats FILE (raw S16 stereo 48 kHz)\n";
        return arguments.size() == 1 ? 0 : 2;
    }
    std::ifstream in(arguments[0], std::ios::binary);
    if (!in) {
        std::cerr << "velmora-tool: cannot read " << arguments[0] << "\n";
        return 1;
    }
    std::vector<std::int16_t> samples;
    std::int16_t frame[kChannels];
    // A cut-off frame at the end makes read fail and is dropped, so the sample count stays a
    // multiple of the channel count.
    while (in.read(reinterpret_cast<char*>(frame), sizeof(frame))) {
        samples.insert(samples.end(), frame, frame + kChannels);
    }
    std::vector<float> mono(samples.size() / kChannels);
    int peak = 0;
    std::size_t fullScale = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        int value = samples[i];
        // value is an int, so the absolute value of -32768 fits and gives a peak of exactly 0 dB.
        peak = std::max(peak, std::abs(value));
        if (value >= 32767 || value <= -32767) ++fullScale;
        // Half of every channel is added: left 16384 with right 0 gives 0.25.
        mono[i / kChannels] += float(value) / 32768.0f / kChannels;
    }
    nlohmann::ordered_json report;
    nlohmann::ordered_json perSecond = nlohmann::ordered_json::array();
    for (std::size_t start = 0; start < mono.size(); start += kRate) {
        // The last second may be short and is averaged over its own length; 2.5 s of sound gives
        // three entries, and "seconds" then says 3.
        std::size_t end = std::min(mono.size(), start + kRate);
        double sum = 0.0;
        for (std::size_t i = start; i < end; ++i) sum += double(mono[i]) * mono[i];
        perSecond.push_back(std::round(ToDb(std::sqrt(sum / double(end - start))) * 10.0) / 10.0);
    }
    report["seconds"] = perSecond.size();
    report["rms_dbfs"] = perSecond;
    report["peak_dbfs"] = std::round(ToDb(peak / 32768.0) * 10.0) / 10.0;
    report["full_scale_share"] = samples.empty() ? 0.0 : double(fullScale) / double(samples.size());
    report["tones_880"] = ToneStarts(mono, 880.0);
    report["tones_1320"] = ToneStarts(mono, 1320.0);
    std::cout << report.dump() << "\n";
    return 0;
}

}  // namespace Velmora::App
