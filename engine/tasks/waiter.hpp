#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace Velmora::Engine::Detail {

class PromiseBase;

enum class WaitKind : std::uint8_t {
    Marker,  // a place holder the scheduler puts into a list while it walks it
    NextFrame,
    ScaledSeconds,
    RealSeconds,
    MonotonicSeconds,
    Until,
    EndOfFrame,
    PhysicsStep,
    Completion,  // parked until a completion source is set
    Posted,
};

// A link in one of the scheduler's lists (circular, with a head node). A node unlinks itself
// when destroyed, so a coroutine frame destroyed while suspended leaves no dangling entry.
struct WaitNode {
    WaitNode() = default;
    explicit WaitNode(WaitKind k) : kind(k) {}
    WaitNode(const WaitNode&) = delete;
    WaitNode& operator=(const WaitNode&) = delete;
    ~WaitNode() { Unlink(); }

    bool IsLinked() const noexcept { return next != nullptr; }
    void Unlink() noexcept {
        if (!next) return;
        prev->next = next;
        next->prev = prev;
        prev = next = nullptr;
    }
    void LinkBefore(WaitNode& position) noexcept {
        Unlink();
        prev = position.prev;
        next = &position;
        prev->next = this;
        position.prev = this;
    }

    WaitNode* prev = nullptr;
    WaitNode* next = nullptr;
    WaitKind kind = WaitKind::Marker;
};

// One suspended coroutine waiting for the scheduler.
struct Waiter : WaitNode {
    using WaitNode::WaitNode;

    std::coroutine_handle<> handle;
    PromiseBase* promise = nullptr;  // null for coroutines that are not tasks
    std::uint64_t frame = 0;         // frame serial at registration
    double deadline = 0.0;
    std::function<bool()> condition;
    std::exception_ptr error;  // thrown by the condition; rethrown into the coroutine
};

// Hooks into the main scheduler for the awaitables (main thread only).
// Queues by kind; timed kinds expire `seconds` after now on their clock.
void EnqueueWait(Waiter& waiter, double seconds);
// Keeps a completion waiter where StopAll and owner checks can find it.
void ParkWait(Waiter& waiter);
// Resumes a waiter taken out of its list, unless its owner is gone (then its chain is stopped).
void ResumeWait(Waiter& waiter);

}  // namespace Velmora::Engine::Detail
