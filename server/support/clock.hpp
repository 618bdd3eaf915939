#pragma once

#include <atomic>
#include <cstdint>

namespace Velmora::Server {

// Seconds since the Unix epoch, UTC. Injected so tests can move time forward
// (token expiry, save windows, house players, free-coin windows).
class Clock {
  public:
    virtual ~Clock() = default;
    virtual int64_t Now() const = 0;
};

class SystemClock : public Clock {
  public:
    int64_t Now() const override;
};

class ManualClock : public Clock {
  public:
    explicit ManualClock(int64_t start) : now_(start) {}
    int64_t Now() const override { return now_.load(); }
    void Advance(int64_t seconds) { now_.fetch_add(seconds); }
    void Set(int64_t now) { now_.store(now); }

  private:
    std::atomic<int64_t> now_;
};

}  // namespace Velmora::Server
