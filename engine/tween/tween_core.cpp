/*
 * Drives all tweens. Update sends each live top-level record through Advance, which uses up the
 * delay, captures the start in Begin and then calls Seek or Finish. Seek turns the position into
 * loop and eased progress; Apply writes plain values, while a sequence moves its children through
 * SeekNested. Records sit in reused slots, and a generation number tells a handle whether its
 * tween still lives. User callbacks may kill tweens at almost any point, so the code checks Alive
 * after them. MarkDead only flags a record; Compact frees slots after the walk.
 */
#include "engine/tween/tween_core.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/log/log.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tweens.hpp"

namespace Velmora::Engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegrees = 180.0f / kPi;
// Times this close count as reached, so that sums of frame times hit the ends they aim at
// (three frames of 1/60 s reach 0.05 s) whatever the rounding.
constexpr float kTimeEpsilon = 1e-5f;

// The inverse of Quaternion::Euler (Z, then X, then Y), in degrees.
Vector3 ToEuler(Quaternion q) {
    // This element of the rotation matrix is minus the sine of the X angle.
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    // Near 90 degrees of X, the Y and Z turns share an axis and cannot be told apart, so Z is set
    // to 0 and Y takes the whole turn. The clamp keeps rounding from taking asin out of its range.
    if (std::fabs(m12) > 0.99999f) {
        const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        return {std::asin(std::clamp(-m12, -1.0f, 1.0f)) * kDegrees,
                std::atan2(-m20, m00) * kDegrees, 0.0f};
    }
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    return {std::asin(-m12) * kDegrees, std::atan2(m02, m22) * kDegrees,
            std::atan2(m10, m11) * kDegrees};
}

// Removes whole turns, leaving -180 to 180: 350 becomes -10 and 190 becomes -170.
float WrapDegrees(float d) {
    return d - 360.0f * std::round(d / 360.0f);
}

// Swings of linearly shrinking size: even half-waves towards the strength, odd ones back past
// the start scaled by the elasticity. Exactly 0 at both ends.
float PunchWave(float t, int vibrato, float elasticity) {
    if (!(t > 0.0f) || t >= 1.0f) return 0.0f;
    // With vibrato 10 there are 11 half-waves. At t = 0.5, x is 5.5, so i = 5, the size is 6/11
    // and, with elasticity 1, the result is about -0.545.
    const int halves = std::max(vibrato, 0) + 1;
    const float x = t * static_cast<float>(halves);
    // Just below t = 1 the product can round up to `halves`; the limit keeps the index on the last
    // half-wave.
    const int i = std::min(static_cast<int>(x), halves - 1);
    const float f = x - static_cast<float>(i);
    const float size = static_cast<float>(halves - i) / static_cast<float>(halves);
    const float side = (i % 2 == 0) ? 1.0f : -elasticity;
    return size * side * std::sin(kPi * f);
}

// One parabola per jump, 0 on the ground and 1 at the top. With 2 jumps, t = 0.25 is the top of
// the first; t = 1 gives a whole x and so lands at 0.
float JumpArc(float t, int jumps) {
    const float x = t * static_cast<float>(std::max(jumps, 1));
    const float s = x - std::floor(x);
    return 4.0f * s * (1.0f - s);
}

Vector3 V3(const float* v) {
    return {v[0], v[1], v[2]};
}
Quaternion Q(const float* v) {
    return {v[0], v[1], v[2], v[3]};
}
void Store(float* out, Vector3 v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
void Store(float* out, Quaternion q) {
    out[0] = q.x;
    out[1] = q.y;
    out[2] = q.z;
    out[3] = q.w;
}

// Fills as many floats as the value has components and leaves the rest of `out` alone, so a
// caller's defaults stay in place.
void ReadAccess(const TweenAccess& access, float* out) {
    if (auto* f = std::get_if<FloatAccess>(&access)) {
        out[0] = f->get();
    } else if (auto* v2 = std::get_if<Vector2Access>(&access)) {
        const Vector2 v = v2->get();
        out[0] = v.x;
        out[1] = v.y;
    } else if (auto* v3 = std::get_if<Vector3Access>(&access)) {
        Store(out, v3->get());
    } else if (auto* c = std::get_if<ColorAccess>(&access)) {
        const Color v = c->get();
        out[0] = v.r;
        out[1] = v.g;
        out[2] = v.b;
        out[3] = v.a;
    } else if (auto* q = std::get_if<QuaternionAccess>(&access)) {
        Store(out, q->get());
    }
}

// Writes the components in `mask`; the others are read back first when the mask is partial.
void WriteAccess(const TweenAccess& access, const float* v, std::uint8_t mask,
                 std::uint8_t components) {
    // For three components a full mask is 7. Mask 2 (y alone) is partial, so x and z come from the
    // object and other code can move them meanwhile.
    const bool partial = (mask & ((1u << components) - 1u)) != ((1u << components) - 1u);
    float out[4] = {v[0], v[1], v[2], v[3]};
    if (partial) {
        float current[4] = {};
        ReadAccess(access, current);
        for (int c = 0; c < components; ++c) {
            if (!(mask & (1u << c))) out[c] = current[c];
        }
    }
    if (auto* f = std::get_if<FloatAccess>(&access)) {
        f->set(out[0]);
    } else if (auto* v2 = std::get_if<Vector2Access>(&access)) {
        v2->set({out[0], out[1]});
    } else if (auto* v3 = std::get_if<Vector3Access>(&access)) {
        v3->set(V3(out));
    } else if (auto* c = std::get_if<ColorAccess>(&access)) {
        c->set({out[0], out[1], out[2], out[3]});
    }
}

// Does nothing when the access holds another type.
void SetVector3(const TweenAccess& access, Vector3 v) {
    if (auto* v3 = std::get_if<Vector3Access>(&access)) v3->set(v);
}
void SetQuaternion(const TweenAccess& access, Quaternion q) {
    if (auto* a = std::get_if<QuaternionAccess>(&access)) a->set(q);
}

// Seconds of play over all loops, without the delay: 1.5 s with 3 loops is 4.5. Endless tweens
// have infinite length, so they never reach their end by time.
double PlayLength(const TweenRecord& r) {
    if (r.loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(r.duration) * r.loops;
}

// Unlike PlayLength this includes the delay, as it measures the room a step takes in a sequence:
// delay 0.5, duration 1 and 2 loops take 2.5 s.
float ChildLength(const TweenRecord& r) {
    return r.delay + static_cast<float>(r.duration) * static_cast<float>(std::max(r.loops, 1));
}

float Eased(const TweenRecord& r, float t) {
    // A custom curve replaces the ease, and its ends are not pinned: a curve whose value at time 1
    // is 0.8 leaves the finished tween at 80% of its change.
    if (r.curve) return r.curve->Evaluate(std::clamp(t, 0.0f, 1.0f));
    return EvaluateEase(r.ease, t, r.overshoot);
}

// Loop index and progress in it. `atEnd` puts an exact loop boundary at the end of the loop
// before it rather than the start of the next.
void LoopAt(const TweenRecord& r, double position, bool atEnd, int& loop, float& t) {
    // A tween without length goes straight to the end of its last loop, which also avoids dividing
    // by zero.
    if (r.duration <= 0.0f) {
        loop = r.loops > 0 ? r.loops - 1 : 0;
        t = 1.0f;
        return;
    }
    const double d = r.duration;
    // Multiplying by the inverse and truncating (position is never negative) keeps divisions
    // and library calls out of the per-frame path.
    const double q = std::min(position * r.inverseDuration, 2.0e9);
    // The cap of 2.0e9 above keeps this conversion within the range of int.
    loop = static_cast<int>(q);
    double local = position - loop * d;
    // The rounded inverse can push q just over a loop boundary too early, which makes the
    // remainder negative; step back one loop.
    if (local < 0.0) {
        --loop;
        local += d;
    }
    // At or past the end, stay at the end of the last loop.
    if (r.loops > 0 && loop >= r.loops) {
        loop = r.loops - 1;
        local = d;
    } else if (atEnd && loop > 0 && local <= 0.0) {
        // With duration 1 and position 2 this gives loop 1 at t = 1 instead of loop 2 at t = 0, so
        // the end value of the loop gets written.
        loop -= 1;
        local = d;
    }
    t = static_cast<float>(std::clamp(local * r.inverseDuration, 0.0, 1.0));
}

}  // namespace

// ---- creation and lookup ----

TweenHandle TweenCore::Create(TweenKind kind, float duration) {
    std::uint32_t index;
    if (!free_.empty()) {
        // A reused slot carries the generation raised when its last tween died, so old handles to
        // it no longer match.
        index = free_.back();
        free_.pop_back();
    } else {
        index = records_.Add();
    }
    TweenRecord& r = records_[index];
    r.alive = true;
    r.kind = kind;
    r.duration = duration > 0.0f ? duration : 0.0f;  // also turns NaN into 0
    // Creation order is also update order.
    order_.push_back(index);
    return TweenHandle(this, index, r.generation);
}

// Returns null for handles whose tween has ended, even if the slot now holds another tween.
TweenRecord* TweenCore::Find(std::uint32_t index, std::uint32_t generation) {
    if (index >= records_.size()) return nullptr;
    TweenRecord& r = records_[index];
    return r.alive && r.generation == generation ? &r : nullptr;
}

const TweenRecord* TweenCore::Find(std::uint32_t index, std::uint32_t generation) const {
    if (index >= records_.size()) return nullptr;
    const TweenRecord& r = records_[index];
    return r.alive && r.generation == generation ? &r : nullptr;
}

Sequence TweenCore::NewSequence() {
    TweenHandle h = Create(TweenKind::Sequence, 0.0f);
    TweenRecord& r = records_[h.index_];
    // The ease of a sequence bends its whole clock, so the neutral choice is Linear. The length
    // starts at 0 and grows as steps are added.
    r.ease = Ease::Linear;
    r.sequence = std::make_unique<SequenceData>();
    return Sequence(this, h.index_, h.generation_);
}

// ---- queries ----

float TweenCore::FullLength(const TweenRecord& r) {
    return static_cast<float>(PlayLength(r));
}

float TweenCore::LoopTime(const TweenRecord& r) {
    // Not started or without length reads as 0. At an exact loop boundary the full duration is
    // reported, not 0.
    if (!r.started || r.duration <= 0.0f) return 0.0f;
    int loop;
    float t;
    LoopAt(r, r.position, true, loop, t);
    return t * r.duration;
}

int TweenCore::CompletedLoops(const TweenRecord& r) {
    if (!r.started || r.duration <= 0.0f) return 0;
    // Position 2.5 with duration 1 gives 2; a finite tween never reports more than its loop count.
    int loops = static_cast<int>(std::floor(r.position / r.duration));
    return r.loops > 0 ? std::min(loops, r.loops) : loops;
}

int TweenCore::ActiveCount() const {
    int count = 0;
    for (std::uint32_t index : order_) {
        const TweenRecord& r = records_[index];
        // Dead and nested entries can remain in order_ until the next Compact, so they are
        // filtered here.
        if (r.alive && !r.nested) ++count;
    }
    return count;
}

float TweenCore::SequenceLength(std::uint32_t sequence) const {
    return records_[sequence].duration;
}

// ---- the frame ----

void TweenCore::Update(float scaledDt, float unscaledDt) {
    // A nested update would advance tweens twice and compact order_ under the outer loop.
    if (busy_ > 0) {
        Log::Error("Tween update called from inside a tween callback; ignored");
        return;
    }
    struct Guard {
        TweenCore& core;
        // Runs on every way out of Update. Slots are freed here, after the walk, so no record on
        // the call stack is cleared while in use.
        ~Guard() {
            --core.busy_;
            core.Compact();
        }
    } guard{*this};
    ++busy_;
    // Negative and NaN steps count as 0, so time does not run backwards.
    const float scaled = scaledDt > 0.0f ? scaledDt : 0.0f;
    const float unscaled = unscaledDt > 0.0f ? unscaledDt : 0.0f;
    // Tweens created during this update start with the next one.
    const std::size_t count = order_.size();
    // Loops by index because a callback may create tweens, and the growing vector would invalidate
    // iterators.
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = order_[i];
        const TweenRecord& r = records_[index];
        if (!r.alive || r.nested || r.paused) continue;
        // Taken before the call, since dying raises the record's generation.
        const std::uint32_t generation = r.generation;
        try {
            Advance(index, r.unscaled ? unscaled : scaled);
        } catch (...) {
            EndAfterError(index, generation);
        }
    }
}

// A throwing getter, setter or callback ends its tween (a whole sequence for one of its steps)
// with a logged error; the other tweens of the frame still run.
void TweenCore::EndAfterError(std::uint32_t index, std::uint32_t generation) {
    std::string what = "unknown error";
    try {
        // Rethrows the exception being handled to read its message, so this method must be called
        // from inside a catch block.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("<color=red>Tween stopped by an error in its callback:</color> " + what);
    // An error thrown by onComplete arrives after the tween was marked dead; then there is nothing
    // left to end.
    if (Alive(index, generation)) MarkDead(index);
}

void TweenCore::Advance(std::uint32_t index, float dt) {
    TweenRecord& r = records_[index];
    const std::uint32_t generation = r.generation;
    if (!r.started) {
        if (r.delayElapsed + dt < r.delay - kTimeEpsilon) {
            r.delayElapsed += dt;
            return;
        }
        // Time left over after the delay goes into the tween: delay 0.5 with 0.49 elapsed and a
        // step of 0.02 starts it 0.01 s in.
        dt = std::max(dt - (r.delay - r.delayElapsed), 0.0f);
        r.delayElapsed = r.delay;
        Begin(r);
        // Begin calls the user's getter, which may have killed this tween.
        if (!Alive(index, generation)) return;
    }
    const double target = r.position + static_cast<double>(dt);
    // Going through Finish puts the tween exactly on its end instead of a rounding error away from
    // it.
    if (target >= PlayLength(r) - kTimeEpsilon) {
        Finish(index);
        return;
    }
    Seek(index, target);
}

// Start values are read here and not at creation, so a delayed tween starts from where the object
// is once the delay is over.
void TweenCore::Begin(TweenRecord& r) {
    r.started = true;
    // Worked out once for LoopAt. The 0 for an empty duration is not used there, as LoopAt returns
    // earlier.
    r.inverseDuration = r.duration > 0.0f ? 1.0 / r.duration : 0.0;
    switch (r.kind) {
        case TweenKind::Call:
        case TweenKind::Sequence:
            return;
        case TweenKind::Lerp:
        case TweenKind::Jump:
            ReadAccess(r.access, r.from);
            // For a relative tween `end` is an offset: from 3 with end 2 gives a target of 5.
            for (int c = 0; c < 4; ++c) r.to[c] = r.relative ? r.from[c] + r.end[c] : r.end[c];
            return;
        case TweenKind::Punch:
            // A punch returns to its start and needs no target; `end` holds its strength.
            ReadAccess(r.access, r.from);
            return;
        case TweenKind::RotateAround:
        case TweenKind::PunchRotation:
            // The start is a quaternion here. For RotateAround, `end` holds the axis in its first
            // three floats and the degrees in the fourth.
            ReadAccess(r.access, r.from);
            return;
        case TweenKind::Rotate: {
            // The identity rotation stands if the access holds no quaternion.
            float q[4] = {0, 0, 0, 1};
            ReadAccess(r.access, q);
            const Vector3 start = ToEuler(Q(q));
            Store(r.from, start);
            for (int c = 0; c < 3; ++c) {
                if (r.relative || r.path == RotationPath::Literal) {
                    r.to[c] = r.relative ? r.from[c] + r.end[c] : r.end[c];
                } else {
                    // From 170 to -170 the difference of -340 wraps to 20, so the target is 190
                    // and the object turns 20 degrees forwards.
                    r.to[c] = r.from[c] + WrapDegrees(r.end[c] - r.from[c]);
                }
            }
            return;
        }
    }
}

// `e` is eased progress and may lie outside [0, 1]. `loop` is above 0 only in later loops of an
// Incremental tween, where it shifts the whole range.
void TweenCore::Apply(TweenRecord& r, float e, int loop) {
    // The common case, a plain value, without the general path's copies.
    if (r.kind == TweenKind::Lerp && r.components == 1 && loop == 0) {
        if (auto* f = std::get_if<FloatAccess>(&r.access)) {
            f->set(r.from[0] * (1.0f - e) + r.to[0] * e);
            return;
        }
    }
    float v[4];
    const float k = static_cast<float>(loop);
    auto lerp = [&](int components) {
        for (int c = 0; c < components; ++c) {
            // From 0 to 10 in loop 2 the range becomes 20 to 30, so e = 0.5 gives 25.
            const float change = r.to[c] - r.from[c];
            const float a = loop ? r.from[c] + change * k : r.from[c];
            const float b = loop ? r.to[c] + change * k : r.to[c];
            // Exact at both ends, so a finished tween lands on its end value.
            v[c] = a * (1.0f - e) + b * e;
        }
    };
    switch (r.kind) {
        case TweenKind::Call:
        case TweenKind::Sequence:
            return;
        case TweenKind::Lerp:
            lerp(r.components);
            WriteAccess(r.access, v, r.mask, r.components);
            return;
        case TweenKind::Rotate:
            lerp(3);
            // Angles are blended rather than quaternions, so turns of more than 180 degrees keep
            // their full length.
            SetQuaternion(r.access, Quaternion::Euler(V3(v)));
            return;
        case TweenKind::RotateAround: {
            // 90 degrees per loop, halfway through Incremental loop 2, gives 225. Each step is
            // built from the captured start, so rounding does not add up.
            const float angle = r.end[3] * (k + e);
            SetQuaternion(r.access, Q(r.from) * Quaternion::AngleAxis(angle, V3(r.end)));
            return;
        }
        case TweenKind::Punch: {
            // The wave is 0 at both ends, so the object finishes where it began whatever the
            // strength.
            const float w = PunchWave(e, r.vibrato, r.elasticity);
            SetVector3(r.access, V3(r.from) + V3(r.end) * w);
            return;
        }
        case TweenKind::PunchRotation: {
            const float w = PunchWave(e, r.vibrato, r.elasticity);
            // Writes the start rotation untouched, without the rounding of a multiplication.
            if (w == 0.0f) {
                SetQuaternion(r.access, Q(r.from));
            } else {
                SetQuaternion(r.access, Q(r.from) * Quaternion::Euler(V3(r.end) * w));
            }
            return;
        }
        case TweenKind::Jump: {
            lerp(3);
            // The arc is added to the straight path on y: height 2 at the middle of a single jump
            // adds 2.
            v[1] += r.height * JumpArc(e, r.jumps);
            SetVector3(r.access, V3(v));
            return;
        }
    }
}

// Returns false when the tween died on the way; the caller must then stop working on it.
bool TweenCore::Seek(std::uint32_t index, double position) {
    TweenRecord& r = records_[index];
    const std::uint32_t generation = r.generation;
    if (r.kind == TweenKind::Sequence) {
        if (!SeekSequence(index, position)) return false;
    } else {
        int loop;
        float t;
        LoopAt(r, position, true, loop, t);
        // Odd Yoyo loops mirror progress before easing, so they retrace the way out: t = 0.25 is
        // eased as 0.75.
        const bool backwards = r.loopType == LoopType::Yoyo && (loop % 2 == 1);
        Apply(r, Eased(r, backwards ? 1.0f - t : t),
              r.loopType == LoopType::Incremental ? loop : 0);
        r.position = position;
    }
    // Records never move, so the reference still tells whether a setter killed the tween.
    if (!r.alive || r.generation != generation) return false;
    if (!r.onUpdate) return true;
    r.onUpdate();
    return r.alive && r.generation == generation;
}

bool TweenCore::Finish(std::uint32_t index) {
    TweenRecord& r = records_[index];
    // Stops a second finish when a setter or onUpdate called during this one completes the same
    // tween.
    if (r.finishing) return false;
    r.finishing = true;
    const std::uint32_t generation = r.generation;
    double end = PlayLength(r);
    if (!std::isfinite(end)) {
        // Endless loops complete at the end of the loop they are in.
        end = r.duration > 0.0f
                  ? (std::floor(r.position / r.duration) + 1.0) * static_cast<double>(r.duration)
                  : 0.0;
    }
    // The end value is written, and onUpdate called, while the tween still counts as alive.
    if (!Seek(index, end)) return false;
    if (!Alive(index, generation)) return false;
    // Marked dead first: inside its completion the tween already reads as inactive.
    MarkDead(index);
    // The record is dead but not yet cleared, so its callback can still be called.
    if (r.onComplete) r.onComplete();
    return true;
}

// ---- sequences ----

bool TweenCore::SeekNested(std::uint32_t index, float local, bool forward) {
    // `local` counts seconds from the step's place in the sequence, delay included. Seek calls the
    // child's onUpdate in both directions; onComplete needs `forward`.
    TweenRecord& r = records_[index];
    const std::uint32_t generation = r.generation;
    const float length = ChildLength(r);
    const bool reached = local >= length;
    // The delay has not run out and no start was captured, so the object is left alone.
    if (local < r.delay && !r.started) return true;
    if (!r.started) {
        Begin(r);
        if (!Alive(index, generation)) return false;
    }
    // At the end the exact play length is used; before the delay is over the child sits at its
    // start.
    const double play = reached ? PlayLength(r) : std::max(0.0, double(local) - r.delay);
    if (!Seek(index, std::min(play, PlayLength(r)))) return false;
    if (forward && reached && !r.finished) {
        // Set first and cleared when the sequence loops, so the completion runs once per loop.
        r.finished = true;
        if (r.onComplete) r.onComplete();
    }
    return Alive(index, generation);
}

bool TweenCore::SeekSequence(std::uint32_t index, double position) {
    TweenRecord& r = records_[index];
    SequenceData& data = *r.sequence;
    const std::uint32_t generation = r.generation;
    // All steps of a sequence without length sit at time 0, so a single pass plays them, whatever
    // the loop count.
    if (r.duration <= 0.0f) {
        if (!ForwardPass(index, 0.0f)) return false;
        r.position = position;
        return true;
    }
    int target;
    float t;
    LoopAt(r, position, true, target, t);
    // A long frame may cross several loops. From 0.9 to 2.3 with duration 1, this ends loop 0,
    // plays all of loop 1, and the call below takes loop 2 to 0.3.
    while (data.loop < target) {
        if (!RunSequenceLoop(index, data.loop, r.duration)) return false;
        ++data.loop;
        ResetSequenceLoop(r);
        // A restarted loop begins from the state the sequence began in.
        if (r.loopType != LoopType::Yoyo) BackwardPass(index, 0.0f);
        if (!Alive(index, generation)) return false;
    }
    if (!RunSequenceLoop(index, target, t * r.duration)) return false;
    r.position = position;
    return true;
}

bool TweenCore::RunSequenceLoop(std::uint32_t index, int loop, float local) {
    TweenRecord& r = records_[index];
    const std::uint32_t generation = r.generation;
    SequenceData& data = *r.sequence;
    const float d = r.duration;
    // The ease is applied to the clock of the sequence. At the full length it is bypassed, so the
    // last step is reached even with a curve that ends below 1.
    float mapped = local >= d ? d : Eased(r, local / d) * d;
    if (r.loopType == LoopType::Yoyo && loop % 2 == 1) {
        // Odd Yoyo loops run the clock down: with d = 2 and mapped 0.5 the timeline stands at 1.5.
        // This pass does not run the sequence's callbacks.
        BackwardPass(index, d - mapped);
        return Alive(index, generation);
    }
    // An ease that swings back can put the clock behind the cursor; then the steps are set
    // backwards.
    if (mapped >= data.cursor) return ForwardPass(index, mapped);
    BackwardPass(index, mapped);
    return Alive(index, generation);
}

// Moves the timeline forward to `target`, stopping at every start, end and callback on the way
// so that each happens in time order, ties in the order the steps were added.
bool TweenCore::ForwardPass(std::uint32_t index, float target) {
    const std::uint32_t generation = records_[index].generation;
    SequenceData& data = *records_[index].sequence;
    // The item list cannot grow here, because AddChild and AddCallback refuse a sequence that has
    // started.
    const std::size_t count = data.items.size();
    for (;;) {
        float next = std::numeric_limits<float>::infinity();
        for (const SequenceItem& item : data.items) {
            if (item.done) continue;
            // A step waiting to start has its next event at `at`, a running tween at its end. The
            // earliest one within reach is handled first.
            const float when =
                (item.child != kNoTween && item.started) ? item.at + item.length : item.at;
            if (when <= target + kTimeEpsilon && when < next) next = when;
        }
        if (next == std::numeric_limits<float>::infinity()) break;
        for (std::size_t i = 0; i < count; ++i) {
            SequenceItem& item = data.items[i];
            // Steps already under way are moved to this moment too, so callbacks see them at the
            // right place.
            if (item.done || item.at > next) continue;
            if (item.child == kNoTween) {
                // Marked before the call, so an error or a nested call cannot make it run twice.
                item.done = true;
                item.callback();
            } else {
                item.started = true;
                const bool reached = next >= item.at + item.length;
                if (reached) item.done = true;
                // Passes the stored length at the end: recomputing it as next - at may round just
                // below it, and the completion would be missed.
                SeekNested(item.child, reached ? item.length : next - item.at, true);
            }
            if (!Alive(index, generation)) return false;
        }
        data.cursor = next;
    }
    // No events are left up to `target`; bring the steps still running to that time.
    for (std::size_t i = 0; i < count; ++i) {
        SequenceItem& item = data.items[i];
        if (item.child == kNoTween || !item.started || item.done) continue;
        SeekNested(item.child, std::max(target - item.at, 0.0f), true);
        if (!Alive(index, generation)) return false;
    }
    data.cursor = std::max(data.cursor, target);
    return true;
}

// Sets the timeline to `target` without running callbacks or completions: steps that start
// later go back to their start values (latest first, so the earliest start values stand),
// then the steps already under way are set in the order they were added.
void TweenCore::BackwardPass(std::uint32_t index, float target) {
    const std::uint32_t generation = records_[index].generation;
    SequenceData& data = *records_[index].sequence;
    for (std::size_t i = data.items.size(); i-- > 0;) {
        const SequenceItem item = data.items[i];
        if (item.child == kNoTween || item.at <= target) continue;
        // A step that never began has not touched its object and has no start values to restore.
        if (!records_[item.child].started) continue;
        SeekNested(item.child, 0.0f, false);
        if (!Alive(index, generation)) return;
    }
    for (std::size_t i = 0; i < data.items.size(); ++i) {
        const SequenceItem item = data.items[i];
        if (item.child == kNoTween || item.at > target) continue;
        // Seeking a child still in its delay would not change anything, so skip it.
        if (!records_[item.child].started && target - item.at < records_[item.child].delay) {
            continue;
        }
        SeekNested(item.child, std::min(target - item.at, item.length), false);
        if (!Alive(index, generation)) return;
    }
    data.cursor = target;
}

void TweenCore::ResetSequenceLoop(TweenRecord& r) {
    SequenceData& data = *r.sequence;
    for (SequenceItem& item : data.items) {
        // The flags of the items are cleared but `started` in the child records stays, so replays
        // use the start values captured the first time.
        item.started = false;
        item.done = false;
        if (item.child != kNoTween) records_[item.child].finished = false;
    }
    data.cursor = 0.0f;
}

void TweenCore::AddChild(std::uint32_t sequence, TweenHandle child, float at, bool join) {
    TweenRecord& seq = records_[sequence];
    // Places and lengths are fixed once the sequence runs or its parent has measured it.
    if (seq.started || seq.nested) {
        Log::Warning("A sequence already running or inside another cannot take more steps");
        return;
    }
    TweenRecord* c = child.core_ == this ? Find(child.index_, child.generation_) : nullptr;
    // The child must be alive, belong to this core and be free. Together with the check above,
    // this prevents cycles: any descendant is nested and so takes no steps.
    if (!c || c->nested || child.index_ == sequence) {
        Log::Warning("Only a running tween that is in no sequence can be added to a sequence");
        return;
    }
    if (c->loops < 0) {
        Log::Warning("A tween looping without end plays once inside a sequence");
        c->loops = 1;
    }
    // From here the parent drives it; Update and the kill methods pass it over, and the next
    // Compact drops it from order_.
    c->nested = true;
    dirty_ = true;
    c->parent = sequence;
    // A tween that had already run begins again, with a new start value, at its place in the
    // sequence.
    c->started = false;
    c->paused = false;
    c->position = 0.0;
    c->delayElapsed = 0.0f;
    SequenceData& data = *seq.sequence;
    // Append A (1 s), append B, join C: A starts at 0, B at 1 and C also at 1, through lastStart.
    const float start = join ? data.lastStart : (at >= 0.0f ? at : seq.duration);
    data.lastStart = start;
    const float length = ChildLength(*c);
    data.items.push_back({start, length, child.index_, {}, false, false});
    // An inserted or joined step may end before the current end, which must not shorten the
    // sequence.
    seq.duration = std::max(seq.duration, start + length);
}

void TweenCore::AddCallback(std::uint32_t sequence, std::function<void()> callback, float at) {
    TweenRecord& seq = records_[sequence];
    if (seq.started || seq.nested) {
        Log::Warning("A sequence already running or inside another cannot take more steps");
        return;
    }
    // Calling an empty std::function would throw in the middle of playback.
    if (!callback) return;
    const float start = at >= 0.0f ? at : seq.duration;
    // lastStart is left alone, so a Join after a callback still lines up with the tween before it.
    seq.sequence->items.push_back({start, 0.0f, kNoTween, std::move(callback), false, false});
    seq.duration = std::max(seq.duration, start);
}

// ---- control ----

void TweenCore::Kill(std::uint32_t index) {
    // A step cannot be killed by itself; it dies with its sequence. Killing does not run
    // onComplete.
    if (records_[index].nested) return;
    MarkDead(index);
}

void TweenCore::Complete(std::uint32_t index) {
    TweenRecord& r = records_[index];
    if (r.nested || r.finishing) return;
    // Counts as busy, so an Update called from one of the callbacks is refused.
    ++busy_;
    struct Guard {
        int& busy;
        ~Guard() { --busy; }
    } guard{busy_};
    const std::uint32_t generation = r.generation;
    try {
        if (!r.started) {
            // Completing skips what is left of the delay but still captures the start, which the
            // final value may depend on.
            r.delayElapsed = r.delay;
            Begin(r);
            if (!Alive(index, generation)) return;
        }
        Finish(index);
    } catch (...) {
        EndAfterError(index, generation);
    }
}

int TweenCore::KillTarget(const void* target, bool complete) {
    int count = 0;
    // The size is fixed first, so tweens created by completion callbacks are not ended in the same
    // call.
    const std::size_t size = order_.size();
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint32_t index = order_[i];
        const TweenRecord& r = records_[index];
        if (!r.alive || r.nested || r.target != target) continue;
        ++count;
        if (complete) {
            Complete(index);
        } else {
            Kill(index);
        }
    }
    return count;
}

int TweenCore::KillAll(bool complete) {
    int count = 0;
    // As in KillTarget, new tweens are spared and a sequence counts as one.
    const std::size_t size = order_.size();
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint32_t index = order_[i];
        const TweenRecord& r = records_[index];
        if (!r.alive || r.nested) continue;
        ++count;
        if (complete) {
            Complete(index);
        } else {
            Kill(index);
        }
    }
    return count;
}

void TweenCore::MarkDead(std::uint32_t index) {
    TweenRecord& r = records_[index];
    if (!r.alive) return;
    r.alive = false;
    dirty_ = true;
    // All handles to this tween become invalid at once, before the slot is freed.
    ++r.generation;
    if (r.sequence) {
        for (const SequenceItem& item : r.sequence->items) {
            if (item.child != kNoTween) MarkDead(item.child);
        }
    }
    // Only the root is queued, since Reclaim reaches the children through it; queueing them too
    // would free their slots twice.
    if (!r.nested) dead_.push_back(index);
}

void TweenCore::Reclaim(std::uint32_t index) {
    TweenRecord& r = records_[index];
    if (r.sequence) {
        // Children go first, because the reset below destroys the list that names them.
        for (const SequenceItem& item : r.sequence->items) {
            if (item.child != kNoTween) Reclaim(item.child);
        }
    }
    const std::uint32_t generation = r.generation;
    // Drops accessors, callbacks and whatever they captured. The generation is put back so that
    // old handles stay invalid.
    r = TweenRecord{};
    r.generation = generation;
    free_.push_back(index);
}

void TweenCore::Compact() {
    if (!dirty_) return;
    dirty_ = false;
    // Entries must leave order_ before their slots are free; a reused index would otherwise stand
    // there twice and be updated twice a frame.
    std::erase_if(order_, [this](std::uint32_t index) {
        const TweenRecord& r = records_[index];
        return !r.alive || r.nested;
    });
    // Destroying captured objects may kill more tweens. Those go into the emptied dead_ and wait
    // for the next Compact, so this loop's list does not change.
    reclaiming_.swap(dead_);
    for (std::uint32_t index : reclaiming_) Reclaim(index);
    reclaiming_.clear();
}

}  // namespace Velmora::Engine
