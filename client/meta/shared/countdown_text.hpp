#pragma once

#include <chrono>
#include <string>

namespace Velmora {

// Countdown texts of the menu's timers. Negative spans read as zero.
class CountdownText {
  public:
    CountdownText() = delete;

    // "HH:MM:SS", whole days dropped (26 h reads "02:00:00").
    static std::string Clock(std::chrono::seconds left);
    // "HH:MM:SS" under a day, else "{days}D HH:MM:SS" with the days unpadded.
    static std::string WithDays(std::chrono::seconds left);
};

}  // namespace Velmora
