#pragma once

#include <chrono>
#include <functional>

namespace Velmora {

// Saves of the main preference store for the recovery record. The running values
// (score, duration, quests) change every frame; writing the file that often would
// mean dozens of atomic writes a second, so they are saved at most once per wall
// second. Changes that must never be lost (a match starting or being answered) are
// saved at once.
class RecoveryPreferences {
  public:
    using SteadyNow = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds kRunningValueInterval{1000};

    // Saves now.
    static void SaveNow();
    // Saves when the last save is at least a second old; otherwise the store stays
    // dirty for the next one (or for the flush on pause and quit).
    static void SaveRunningValues();

    // The clock used for the interval (tests); an empty function restores the steady clock.
    static void SetClock(SteadyNow now);
    // Forgets the last save time (tests).
    static void Reset();
    // Saves done through this class so far.
    static int SaveCount();
};

}  // namespace Velmora
