#pragma once

#include <chrono>
#include <memory>

namespace Velmora::Engine {

// Calendar time (UTC and local), for time spent in the background, countdowns to
// daily resets and result ages. Injectable so tests can move it.
class WallClock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~WallClock() = default;
    virtual TimePoint NowUtc() const = 0;
    // Local time minus UTC.
    virtual std::chrono::seconds UtcOffset() const = 0;
    // The local wall time expressed on the same axis (NowUtc() + UtcOffset()).
    TimePoint NowLocal() const { return NowUtc() + UtcOffset(); }

    // The process-wide clock; the system clock unless one was installed.
    static const WallClock& Current();
    // Installs a clock; nullptr restores the system clock.
    static void Install(std::shared_ptr<const WallClock> clock);
};

// The operating system's clock and time zone.
class SystemWallClock : public WallClock {
  public:
    TimePoint NowUtc() const override;
    std::chrono::seconds UtcOffset() const override;
};

// A clock that only moves when told to (tests).
class ManualWallClock : public WallClock {
  public:
    explicit ManualWallClock(TimePoint start = TimePoint{}, std::chrono::seconds offset = {})
        : now_(start), offset_(offset) {}

    TimePoint NowUtc() const override { return now_; }
    std::chrono::seconds UtcOffset() const override { return offset_; }
    void Set(TimePoint now) { now_ = now; }
    void Advance(std::chrono::system_clock::duration by) { now_ += by; }
    void SetUtcOffset(std::chrono::seconds offset) { offset_ = offset; }

  private:
    TimePoint now_;
    std::chrono::seconds offset_;
};

}  // namespace Velmora::Engine
