#pragma once

#include <chrono>
#include <memory>

namespace Velmora {

// A monotonic clock that keeps counting while the device sleeps, for the time a
// match spends in the background. Unlike the calendar clock it cannot be set back,
// so a changed device time never adds match time.
class SleepCountingClock {
  public:
    virtual ~SleepCountingClock() = default;
    virtual std::chrono::nanoseconds Now() const = 0;

    // The process-wide clock: CLOCK_BOOTTIME unless one was installed.
    static const SleepCountingClock& Current();
    // nullptr restores the system clock.
    static void Install(std::shared_ptr<const SleepCountingClock> clock);
};

// CLOCK_BOOTTIME: monotonic, and counts suspended time.
class BootTimeClock : public SleepCountingClock {
  public:
    std::chrono::nanoseconds Now() const override;
};

// Moves only when told to (tests).
class ManualSleepClock : public SleepCountingClock {
  public:
    std::chrono::nanoseconds Now() const override { return now_; }
    void Advance(std::chrono::nanoseconds by) { now_ += by; }
    void Set(std::chrono::nanoseconds now) { now_ = now; }

  private:
    std::chrono::nanoseconds now_{std::chrono::hours(1)};
};

}  // namespace Velmora
