#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Velmora::Server {

// A counting semaphore that also remembers the most holders it ever had at once,
// so the bound can be checked from outside.
class ConcurrencyLimit {
  public:
    explicit ConcurrencyLimit(int slots);

    // Holds one slot for its lifetime; waits while every slot is taken.
    class Slot {
      public:
        explicit Slot(ConcurrencyLimit& limit);
        ~Slot();
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;

      private:
        ConcurrencyLimit& limit_;
    };

    int slots() const { return slots_; }
    int peak() const;
    // Slots taken so far, all holders together.
    int64_t taken() const;

  private:
    void Acquire();
    void Release();

    const int slots_;
    int held_ = 0;
    int peak_ = 0;
    int64_t taken_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable freed_;
};

}  // namespace Velmora::Server
