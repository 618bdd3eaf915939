/*
 * Blocks callers while all slots are held and keeps its counters under one mutex; Slot pairs each
 * acquire with a release, even when an exception unwinds.
 */
#include "server/support/concurrency_limit.hpp"

#include <algorithm>

namespace Velmora::Server {

ConcurrencyLimit::ConcurrencyLimit(int slots) : slots_(std::max(1, slots)) {}

ConcurrencyLimit::Slot::Slot(ConcurrencyLimit& limit) : limit_(limit) {
    limit_.Acquire();
}

ConcurrencyLimit::Slot::~Slot() {
    limit_.Release();
}

int ConcurrencyLimit::peak() const {
    std::lock_guard lock(mutex_);
    return peak_;
}

int64_t ConcurrencyLimit::taken() const {
    std::lock_guard lock(mutex_);
    return taken_;
}

void ConcurrencyLimit::Acquire() {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [this] { return held_ < slots_; });
    // Counts the new holder before comparing, so the peak includes it.
    peak_ = std::max(peak_, ++held_);
    ++taken_;
}

void ConcurrencyLimit::Release() {
    {
        std::lock_guard lock(mutex_);
        --held_;
    }
    freed_.notify_one();
}

}  // namespace Velmora::Server
