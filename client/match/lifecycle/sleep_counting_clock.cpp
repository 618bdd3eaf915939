/*
 * Supplies the time for measuring background stays, from an installed clock or else the system's.
 */
#include "client/match/lifecycle/sleep_counting_clock.hpp"

#include <time.h>

#include <utility>

namespace Velmora {
namespace {

std::shared_ptr<const SleepCountingClock>& Installed() {
    static std::shared_ptr<const SleepCountingClock> clock;
    return clock;
}

}  // namespace

std::chrono::nanoseconds BootTimeClock::Now() const {
    timespec now{};
    // CLOCK_MONOTONIC is the fallback if the boot clock cannot be read; on Linux it does not count
    // suspended time.
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) clock_gettime(CLOCK_MONOTONIC, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

const SleepCountingClock& SleepCountingClock::Current() {
    static const BootTimeClock system;
    const auto& installed = Installed();
    return installed ? *installed : system;
}

// Do not keep a reference from Current() across this call, which may release that clock.
void SleepCountingClock::Install(std::shared_ptr<const SleepCountingClock> clock) {
    Installed() = std::move(clock);
}

}  // namespace Velmora
