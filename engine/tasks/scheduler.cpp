#include "engine/tasks/scheduler.hpp"

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/tasks/waiter.hpp"

namespace Velmora::Engine {
namespace {

using Detail::PromiseBase;
using Detail::Waiter;
using Detail::WaitKind;
using Detail::WaitNode;

// Frame times are sums of doubles; without a little slack a 50 ms delay at 60 fps could
// miss the frame that reaches it by a rounding error and end one frame late.
constexpr double kTimeSlack = 1e-6;

struct PostedCall : Waiter {
    explicit PostedCall(std::function<void()> c) : Waiter(WaitKind::Posted), call(std::move(c)) {}
    std::function<void()> call;
};

struct WaitList {
    WaitList() { head.prev = head.next = &head; }
    WaitList(const WaitList&) = delete;
    WaitList& operator=(const WaitList&) = delete;
    ~WaitList() { head.prev = head.next = nullptr; }

    bool IsEmpty() const { return head.next == &head; }
    void PushBack(WaitNode& node) { node.LinkBefore(head); }

    WaitNode head;
};

double MonotonicNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

class Queues {
  public:
    Queues() {
        // Make sure the log and the running cell outlive us: coroutines destroyed at exit
        // may still log.
        (void)Log::ErrorCount();
        Detail::ForgetRunningCell();
    }
    ~Queues() { ClearAll(); }

    WaitList physics;
    WaitList frame;
    WaitList endOfFrame;
    WaitList parked;

    double scaledTime = 0.0;
    double unscaledTime = 0.0;
    std::uint64_t frameCount = 0;
    std::uint64_t serial = 0;  // advanced by every BeginFrame
    bool walking = false;
    WaitNode walkEnd{WaitKind::Marker};
    WaitNode walkCursor{WaitKind::Marker};

    std::thread::id mainThread = std::this_thread::get_id();
    std::mutex inboxMutex;
    std::vector<std::function<void()>> inbox;

    WaitList& ListFor(WaitKind kind) {
        switch (kind) {
            case WaitKind::PhysicsStep:
                return physics;
            case WaitKind::EndOfFrame:
                return endOfFrame;
            case WaitKind::Completion:
                return parked;
            default:
                return frame;
        }
    }

    bool IsReady(Waiter& waiter) {
        const bool laterFrame = serial > waiter.frame;
        switch (waiter.kind) {
            case WaitKind::PhysicsStep:
            case WaitKind::EndOfFrame:
                return true;
            case WaitKind::NextFrame:
                return laterFrame;
            case WaitKind::ScaledSeconds:
                return laterFrame && scaledTime + kTimeSlack >= waiter.deadline;
            case WaitKind::RealSeconds:
                return laterFrame && unscaledTime + kTimeSlack >= waiter.deadline;
            case WaitKind::MonotonicSeconds:
                return laterFrame && MonotonicNow() >= waiter.deadline;
            case WaitKind::Until:
                return laterFrame && CheckCondition(waiter);
            case WaitKind::Completion:
            case WaitKind::Posted:
            case WaitKind::Marker:
                return false;
        }
        return false;
    }

    static bool CheckCondition(Waiter& waiter) {
        try {
            return waiter.condition();
        } catch (...) {
            waiter.error = std::current_exception();  // rethrown inside the coroutine
            return true;
        }
    }

    // The frame a waiter's chain resumes under, or null for coroutines that are not tasks.
    static PromiseBase* RootOf(const Waiter& waiter) {
        return waiter.promise ? &waiter.promise->Root() : nullptr;
    }

    static void Resume(Waiter& waiter, PromiseBase* root) {
        Detail::OwnerScope scope(root);
        std::coroutine_handle<> handle = waiter.handle;
        try {
            handle.resume();
        } catch (...) {
            // Tasks keep their errors; only a foreign coroutine type can throw here.
            Log::Error("<color=red>Coroutine failed: " + Describe(std::current_exception()) +
                       "</color>");
        }
    }

    static void RunPosted(Waiter& node) {
        auto* posted = static_cast<PostedCall*>(&node);
        std::function<void()> call = std::move(posted->call);
        delete posted;
        Detail::OwnerScope scope(nullptr);
        try {
            call();
        } catch (...) {
            Log::Error("<color=red>Posted call failed: " + Describe(std::current_exception()) +
                       "</color>");
        }
    }

    // One visit of a waiter during a phase. Owners are checked before anything else, so a
    // condition that reads a destroyed owner is never evaluated.
    void Visit(Waiter& waiter, bool onlyStopDead) {
        if (waiter.kind == WaitKind::Posted) {
            if (onlyStopDead) return;
            waiter.Unlink();
            RunPosted(waiter);
            return;
        }
        PromiseBase* root = RootOf(waiter);
        if (root && !root->MayResume()) {
            waiter.Unlink();
            Detail::StopChain(*root);
            return;
        }
        if (onlyStopDead || !IsReady(waiter)) return;
        waiter.Unlink();
        Resume(waiter, root);
    }

    // Walks the nodes present when the walk starts, in order. Nodes may unlink (or be
    // destroyed) while a coroutine runs; a cursor node keeps our place, and nodes added
    // during the walk land after the end marker.
    // Walks never nest (see RunPhase), so one pair of markers serves every list.
    void Walk(WaitList& list, bool onlyStopDead = false) {
        WaitNode& end = walkEnd;
        WaitNode& cursor = walkCursor;
        list.PushBack(end);
        WaitNode* node = list.head.next;
        while (node != &end) {
            cursor.LinkBefore(*node->next);
            if (node->kind != WaitKind::Marker) Visit(*static_cast<Waiter*>(node), onlyStopDead);
            node = cursor.next;
            cursor.Unlink();
        }
        end.Unlink();
    }

    void RunPhase(WaitList& list, const char* name) {
        if (walking) {
            Log::Error(std::string("<color=red>Scheduler phase called from inside a phase: ") +
                       name + "</color>");
            return;
        }
        walking = true;
        Walk(list);
        walking = false;
    }

    void DrainInbox() {
        std::vector<std::function<void()>> calls;
        {
            std::lock_guard lock(inboxMutex);
            calls.swap(inbox);
        }
        for (auto& call : calls) frame.PushBack(*new PostedCall(std::move(call)));
    }

    // Moves the first node matching `match` out of every list into `into`, in list order.
    template <class Match>
    void Collect(WaitList& into, Match match) {
        for (WaitList* list : {&physics, &frame, &endOfFrame, &parked}) {
            WaitNode* node = list->head.next;
            while (node != &list->head) {
                WaitNode* next = node->next;
                if (node->kind != WaitKind::Marker && match(*static_cast<Waiter*>(node))) {
                    into.PushBack(*node);
                }
                node = next;
            }
        }
    }

    // Stops (or, for posted calls, drops) what was collected. Stopping runs destructors that
    // may touch other collected nodes; each unlinks itself, so take one at a time.
    void StopCollected(WaitList& doomed) {
        while (!doomed.IsEmpty()) {
            auto& waiter = *static_cast<Waiter*>(doomed.head.next);
            waiter.Unlink();
            if (waiter.kind == WaitKind::Posted) {
                delete static_cast<PostedCall*>(&waiter);
            } else if (PromiseBase* root = RootOf(waiter)) {
                Detail::StopChain(*root);
            }
        }
    }

    void ClearAll() {
        {
            std::lock_guard lock(inboxMutex);
            inbox.clear();
        }
        // Destructors of stopped frames might queue new waits; repeat until nothing is left.
        for (int round = 0; round < 100; ++round) {
            WaitList doomed;
            Collect(doomed, [](const Waiter&) { return true; });
            if (doomed.IsEmpty()) break;
            StopCollected(doomed);
        }
    }

    std::size_t Count() {
        std::size_t count = 0;
        for (WaitList* list : {&physics, &frame, &endOfFrame, &parked}) {
            for (WaitNode* node = list->head.next; node != &list->head; node = node->next) {
                if (node->kind != WaitKind::Marker) ++count;
            }
        }
        std::lock_guard lock(inboxMutex);
        return count + inbox.size();
    }
};

Queues& State() {
    static Queues queues;
    return queues;
}

}  // namespace

namespace Detail {

void EnqueueWait(Waiter& waiter, double seconds) {
    Queues& state = State();
    if (!(seconds > 0.0)) seconds = 0.0;  // negative and NaN delays end at the next frame
    waiter.frame = state.serial;
    switch (waiter.kind) {
        case WaitKind::ScaledSeconds:
            waiter.deadline = state.scaledTime + seconds;
            break;
        case WaitKind::RealSeconds:
            waiter.deadline = state.unscaledTime + seconds;
            break;
        case WaitKind::MonotonicSeconds:
            waiter.deadline = MonotonicNow() + seconds;
            break;
        default:
            break;
    }
    state.ListFor(waiter.kind).PushBack(waiter);
}

void ParkWait(Waiter& waiter) {
    State().parked.PushBack(waiter);
}

void ResumeWait(Waiter& waiter) {
    waiter.Unlink();
    PromiseBase* root = Queues::RootOf(waiter);
    if (root && !root->MayResume()) {
        Detail::StopChain(*root);
        return;
    }
    Queues::Resume(waiter, root);
}

}  // namespace Detail

Scheduler& Scheduler::Main() {
    static Scheduler scheduler;
    State();
    return scheduler;
}

void Scheduler::BeginFrame(double scaledTime, double unscaledTime, std::uint64_t frameCount) {
    Queues& state = State();
    state.scaledTime = scaledTime;
    state.unscaledTime = unscaledTime;
    state.frameCount = frameCount;
    ++state.serial;
    Detail::ForgetRunningCell();
}

void Scheduler::RunPhysicsStepWaiters() {
    State().RunPhase(State().physics, "physics step");
}

void Scheduler::RunFrameWaiters() {
    Queues& state = State();
    if (state.walking) {
        state.RunPhase(state.frame, "frame");  // logs the misuse
        return;
    }
    state.DrainInbox();
    state.walking = true;
    state.Walk(state.parked, /*onlyStopDead=*/true);
    state.walking = false;
    state.RunPhase(state.frame, "frame");
}

void Scheduler::RunEndOfFrameWaiters() {
    State().RunPhase(State().endOfFrame, "end of frame");
}

void Scheduler::Post(std::function<void()> call) {
    Queues& state = State();
    if (std::this_thread::get_id() == state.mainThread) {
        state.frame.PushBack(*new PostedCall(std::move(call)));
        return;
    }
    std::lock_guard lock(state.inboxMutex);
    state.inbox.push_back(std::move(call));
}

void Scheduler::Spawn(Task<> task, LifetimeRef owner) {
    if (!task.handle_ || task.handle_.done()) return;  // the Task's destructor reports an error
    Detail::PromiseBase& root = task.handle_.promise();
    task.handle_ = {};
    root.SetOwner(owner);
    root.detached_ = true;
    if (!root.MayResume()) Detail::StopChain(root);
}

void Scheduler::StopAll(const Lifetime& owner) {
    Detail::LifetimeState* target = owner.State();
    if (!target) return;
    ++target->epoch;  // chains running right now stop at their next resume point
    Queues& state = State();
    WaitList doomed;
    state.Collect(doomed, [target](const Waiter& waiter) {
        PromiseBase* root = Queues::RootOf(waiter);
        return root && root->cell_->owner.State() == target;
    });
    state.StopCollected(doomed);
}

void Scheduler::Clear() {
    State().ClearAll();
}

double Scheduler::ScaledTime() const {
    return State().scaledTime;
}
double Scheduler::UnscaledTime() const {
    return State().unscaledTime;
}
std::uint64_t Scheduler::FrameCount() const {
    return State().frameCount;
}
std::size_t Scheduler::PendingCount() const {
    return State().Count();
}

}  // namespace Velmora::Engine
