/*
 * Forwards timeline building to the tween core, which owns the step list. A default-made sequence
 * or one whose tween has ended is ignored, and calls still chain.
 */
#include "engine/tween/sequence.hpp"

#include <algorithm>

#include "engine/tween/tween_core.hpp"

namespace Velmora::Engine {

Sequence& Sequence::Append(TweenHandle tween) {
    // A negative time tells AddChild to use the current end of the sequence.
    if (core_ && core_->Find(index_, generation_)) core_->AddChild(index_, tween, -1.0f, false);
    return *this;
}

Sequence& Sequence::Join(TweenHandle tween) {
    if (core_ && core_->Find(index_, generation_)) core_->AddChild(index_, tween, -1.0f, true);
    return *this;
}

Sequence& Sequence::Insert(float time, TweenHandle tween) {
    if (core_ && core_->Find(index_, generation_)) {
        // Clamped to 0 because a negative time would mean "append".
        core_->AddChild(index_, tween, std::max(time, 0.0f), false);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenRecord* r = core_ ? core_->Find(index_, generation_) : nullptr) {
        // A gap is just extra duration: after a 1 s step, 0.5 s more makes the next Append start
        // at 1.5 s.
        if (!r->started && !r->nested) r->duration += std::max(seconds, 0.0f);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (core_ && core_->Find(index_, generation_)) {
        core_->AddCallback(index_, std::move(callback), -1.0f);
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (core_ && core_->Find(index_, generation_)) {
        core_->AddCallback(index_, std::move(callback), std::max(time, 0.0f));
    }
    return *this;
}

}  // namespace Velmora::Engine
