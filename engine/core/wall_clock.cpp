/*
 * Hands out the process-wide calendar clock: the installed one if there is one, else a system
 * clock created on first use.
 */
#include "engine/core/wall_clock.hpp"

#include <ctime>

namespace Velmora::Engine {

namespace {

std::shared_ptr<const WallClock>& InstalledClock() {
    static std::shared_ptr<const WallClock> clock;
    return clock;
}

}  // namespace

const WallClock& WallClock::Current() {
    static const SystemWallClock system;
    const auto& installed = InstalledClock();
    return installed ? *installed : static_cast<const WallClock&>(system);
}

// Replacing the stored pointer may free the previous clock, so a reference from Current() must not
// be kept across this call.
void WallClock::Install(std::shared_ptr<const WallClock> clock) {
    InstalledClock() = std::move(clock);
}

WallClock::TimePoint SystemWallClock::NowUtc() const {
    return std::chrono::system_clock::now();
}

std::chrono::seconds SystemWallClock::UtcOffset() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Seconds east of UTC, for example 3600 at UTC+1.
    return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace Velmora::Engine
