/*
 * Builds awaitables that park a coroutine with the scheduler until a frame stage, a time or a
 * condition. On co_await, await_ready decides whether to wait at all, Suspend fills in the waiter
 * and queues it, and await_resume passes on any error stored in the waiter.
 */
#include "engine/tasks/awaitables.hpp"

#include <utility>

namespace Velmora::Engine {

using Detail::WaitKind;

SchedulerWait::SchedulerWait(WaitKind kind, double seconds) : waiter_(kind), seconds_(seconds) {}

SchedulerWait::SchedulerWait(std::function<bool()> condition) : waiter_(WaitKind::Until) {
    waiter_.condition = std::move(condition);
}

bool SchedulerWait::await_ready() {
    // Only a condition can finish without suspending, when it is already true; Seconds(0) still
    // goes through the queue. An empty std::function throws std::bad_function_call here.
    return waiter_.kind == WaitKind::Until && waiter_.condition();
}

void SchedulerWait::Suspend(std::coroutine_handle<> handle, Detail::PromiseBase* promise) {
    waiter_.handle = handle;
    waiter_.promise = promise;
    // Cleared before queuing, so an error found on resuming belongs to this wait.
    waiter_.error = nullptr;
    Detail::EnqueueWait(waiter_, seconds_);
    if (promise) promise->EndEagerPart();
}

void SchedulerWait::await_resume() {
    // The exchange empties the waiter before throwing, so an error is raised once.
    if (waiter_.error) std::rethrow_exception(std::exchange(waiter_.error, nullptr));
}

SchedulerWait NextFrame() {
    return SchedulerWait(WaitKind::NextFrame, 0.0);
}
SchedulerWait EndOfFrame() {
    return SchedulerWait(WaitKind::EndOfFrame, 0.0);
}
SchedulerWait PhysicsStep() {
    return SchedulerWait(WaitKind::PhysicsStep, 0.0);
}
SchedulerWait Seconds(double seconds) {
    return SchedulerWait(WaitKind::ScaledSeconds, seconds);
}
SchedulerWait RealSeconds(double seconds) {
    return SchedulerWait(WaitKind::RealSeconds, seconds);
}
SchedulerWait MonotonicSeconds(double seconds) {
    return SchedulerWait(WaitKind::MonotonicSeconds, seconds);
}
SchedulerWait Until(std::function<bool()> condition) {
    return SchedulerWait(std::move(condition));
}

}  // namespace Velmora::Engine
