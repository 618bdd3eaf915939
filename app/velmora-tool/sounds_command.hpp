#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Velmora::App {

// `velmora-tool sounds --out DIR [--manifest FILE]`: renders every clip of the game's own
// sounds and writes it to DIR, the music loops as OGG Vorbis and the effects as WAV (mono
// 16-bit 44.1 kHz), printing one JSON line per clip: {"clip","file","frames","sha256"}. The
// hash is of the rendered samples (little-endian S16), not of the file, so an encoder's version
// never changes it. With --manifest, each clip's entry there takes its hash.
int RunSoundsCommand(const std::vector<std::string>& arguments);

class SoundFiles {
  public:
    static constexpr int kRate = 44100;

    // SHA-256 of the samples as little-endian S16, in lower-case hex.
    static std::string PcmSha256(const std::vector<std::int16_t>& pcm);
    // A music loop (its name ends in "_music") goes to OGG, the rest to WAV.
    static std::string FileName(const std::string& clip);
    static bool WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& pcm);
    // Variable bit rate at quality 0.4; a fixed stream serial keeps the bytes the same from run
    // to run with one encoder.
    static bool WriteOgg(const std::filesystem::path& file, const std::vector<std::int16_t>& pcm);
    // The samples of a WAV this tool wrote (empty when it is not one).
    static std::vector<std::int16_t> ReadWav(const std::filesystem::path& file);
};

}  // namespace Velmora::App
