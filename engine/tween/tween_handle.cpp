/*
 * Forwards calls on a tween handle to the record it names, reading or changing that record in
 * place. Each call looks the record up again by core, index and generation, and keeps no pointer
 * between calls. When the lookup gives null, setters change nothing and queries return false, zero
 * or null. Setters return the handle either way, so a chain carries on after the tween is gone.
 */
#include "engine/tween/tween_handle.hpp"

#include <algorithm>
#include <memory>

#include "engine/tween/curve.hpp"
#include "engine/tween/tween_core.hpp"

namespace Velmora::Engine {
namespace {

TweenRecord* Lookup(TweenCore* core, std::uint32_t index, std::uint32_t generation) {
    return core ? core->Find(index, generation) : nullptr;
}

}  // namespace

// The core's Kill and Complete take a bare index, so the generation has to be matched here first.
void TweenHandle::Kill(bool complete) {
    if (!Lookup(core_, index_, generation_)) return;
    if (complete) {
        core_->Complete(index_);
    } else {
        core_->Kill(index_);
    }
}

void TweenHandle::Complete() {
    Kill(true);
}

bool TweenHandle::IsActive() const {
    return Lookup(core_, index_, generation_) != nullptr;
}

bool TweenHandle::IsPlaying() const {
    const TweenRecord* r = Lookup(core_, index_, generation_);
    // Tests only the pause flag, so a tween still waiting out its delay counts as playing.
    return r && !r->paused;
}

float TweenHandle::Elapsed() const {
    const TweenRecord* r = Lookup(core_, index_, generation_);
    return r ? TweenCore::LoopTime(*r) : 0.0f;
}

float TweenHandle::Duration() const {
    const TweenRecord* r = Lookup(core_, index_, generation_);
    // The stored duration alone, with neither loops nor delay added.
    return r ? r->duration : 0.0f;
}

int TweenHandle::CompletedLoops() const {
    const TweenRecord* r = Lookup(core_, index_, generation_);
    return r ? TweenCore::CompletedLoops(*r) : 0;
}

TweenHandle& TweenHandle::Pause() {
    // A nested tween ignores Pause, though Play clears the flag on any tween.
    if (TweenRecord* r = Lookup(core_, index_, generation_); r && !r->nested) r->paused = true;
    return *this;
}

TweenHandle& TweenHandle::Play() {
    if (TweenRecord* r = Lookup(core_, index_, generation_)) r->paused = false;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenRecord* r = Lookup(core_, index_, generation_)) r->delay = std::max(seconds, 0.0f);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease, float overshoot) {
    if (TweenRecord* r = Lookup(core_, index_, generation_)) {
        r->ease = ease;
        r->overshoot = overshoot;
        // Drops an earlier curve, so the last SetEase call decides.
        r->curve.reset();
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(const Curve& curve) {
    if (TweenRecord* r = Lookup(core_, index_, generation_)) {
        // Copies the curve, so the caller's may be destroyed while the tween runs.
        r->curve = std::make_shared<const Curve>(curve);
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (TweenRecord* r = Lookup(core_, index_, generation_)) {
        // Any negative count is stored as -1 and zero becomes one: -5 gives -1, 0 gives 1, 3 stays
        // 3.
        r->loops = loops < 0 ? -1 : std::max(loops, 1);
        r->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (TweenRecord* r = Lookup(core_, index_, generation_)) r->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (TweenRecord* r = Lookup(core_, index_, generation_)) r->relative = relative;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    // There is one slot, so a second call replaces the first callback.
    if (TweenRecord* r = Lookup(core_, index_, generation_)) r->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (TweenRecord* r = Lookup(core_, index_, generation_)) r->onUpdate = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const void* target) {
    if (TweenRecord* r = Lookup(core_, index_, generation_)) r->target = target;
    return *this;
}

const void* TweenHandle::Target() const {
    const TweenRecord* r = Lookup(core_, index_, generation_);
    return r ? r->target : nullptr;
}

}  // namespace Velmora::Engine
