#pragma once

#include <string>
#include <vector>

namespace Velmora::App {

// `velmora-tool audio-stats FILE`: reads raw S16 stereo 48 kHz samples (what SDL's disk
// driver records) and prints one JSON object: RMS per second in dBFS, the peak, the share of
// full-scale samples and the start times of 880 Hz and 1320 Hz tones. Returns the exit code.
int RunAudioStatsCommand(const std::vector<std::string>& arguments);

}  // namespace Velmora::App
