#pragma once

#include <cstdint>
#include <memory>

namespace Velmora::Engine {

namespace Detail {
// Shared by an owner and every reference to it. The epoch advances on StopAll, so coroutines
// started before the stop can be told from those started after it.
struct LifetimeState {
    bool alive = true;
    std::uint64_t epoch = 0;
};
}  // namespace Detail

class LifetimeRef;

// An owner token. Coroutines spawned with it are destroyed at their next resume point once the
// token has ended. Destroying the token ends it. Move-only: a moved-from token is ended.
class Lifetime {
  public:
    Lifetime();
    ~Lifetime();
    Lifetime(Lifetime&& other) noexcept;
    Lifetime& operator=(Lifetime&& other) noexcept;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    void End();
    bool IsAlive() const;
    LifetimeRef Ref() const;

    // For the task machinery: the shared state.
    Detail::LifetimeState* State() const { return state_.get(); }

  private:
    friend class LifetimeRef;
    std::shared_ptr<Detail::LifetimeState> state_;
};

// A view of an owner that may outlive it. An empty reference means "no owner".
class LifetimeRef {
  public:
    LifetimeRef() = default;
    LifetimeRef(const Lifetime& owner);  // NOLINT: implicit on purpose, Spawn(task, lifetime)

    bool IsEmpty() const { return state_ == nullptr; }
    // False for an ended owner and for an empty reference.
    bool IsAlive() const { return state_ != nullptr && state_->alive; }
    bool Refers(const Lifetime& owner) const { return state_ == owner.state_; }

    friend bool operator==(const LifetimeRef&, const LifetimeRef&) = default;

    // For the task machinery: the shared state (null when empty).
    Detail::LifetimeState* State() const { return state_.get(); }

  private:
    std::shared_ptr<Detail::LifetimeState> state_;
};

}  // namespace Velmora::Engine
