/*
 * Implements the owner token as a shared flag. Ending only clears the flag; holders of the same
 * state read it later, so no coroutine is stopped here.
 */
#include "engine/tasks/lifetime.hpp"

#include <utility>

namespace Velmora::Engine {
namespace {

// What a moved-from token holds: ended, so spawning with it never runs the coroutine on.
std::shared_ptr<Detail::LifetimeState> EndedState() {
    // One state serves every moved-from token; it is already ended, so their End calls change
    // nothing.
    static const auto ended = [] {
        auto state = std::make_shared<Detail::LifetimeState>();
        state->alive = false;
        return state;
    }();
    return ended;
}

}  // namespace

Lifetime::Lifetime() : state_(std::make_shared<Detail::LifetimeState>()) {}

Lifetime::~Lifetime() {
    End();
}

Lifetime::Lifetime(Lifetime&& other) noexcept : state_(std::exchange(other.state_, EndedState())) {}

Lifetime& Lifetime::operator=(Lifetime&& other) noexcept {
    if (this != &other) {
        // References to the replaced state must see it ended, because this token is about to let
        // go of it.
        End();
        state_ = std::exchange(other.state_, EndedState());
    }
    return *this;
}

void Lifetime::End() {
    if (state_) state_->alive = false;
}

bool Lifetime::IsAlive() const {
    return state_ && state_->alive;
}

LifetimeRef Lifetime::Ref() const {
    return LifetimeRef(*this);
}

LifetimeRef::LifetimeRef(const Lifetime& owner) : state_(owner.state_) {}

}  // namespace Velmora::Engine
