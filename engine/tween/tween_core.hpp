#pragma once

// The tween library's own machinery; include tweens.hpp, sequence.hpp or tween_manager.hpp
// instead.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <variant>
#include <vector>

#include "engine/math/vector.hpp"
#include "engine/tween/curve.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween_handle.hpp"

namespace Velmora::Engine {

enum class RotationPath;

enum class TweenKind : std::uint8_t {
    Call,           // no value: a delayed call
    Lerp,           // float, Vector2, Vector3 or Colour, component by component
    Rotate,         // Euler angles to a quaternion
    RotateAround,   // a relative turn about an axis
    Punch,          // Vector3 swings back to the start
    PunchRotation,  // Euler swings applied to the start rotation
    Jump,
    Sequence,
};

inline constexpr std::uint32_t kNoTween = std::numeric_limits<std::uint32_t>::max();

struct FloatAccess {
    std::function<float()> get;
    std::function<void(float)> set;
};
struct Vector2Access {
    std::function<Vector2()> get;
    std::function<void(Vector2)> set;
};
struct Vector3Access {
    std::function<Vector3()> get;
    std::function<void(Vector3)> set;
};
struct ColorAccess {
    std::function<Color()> get;
    std::function<void(Color)> set;
};
struct QuaternionAccess {
    std::function<Quaternion()> get;
    std::function<void(Quaternion)> set;
};
using TweenAccess = std::variant<std::monostate, FloatAccess, Vector2Access, Vector3Access,
                                 ColorAccess, QuaternionAccess>;

struct SequenceItem {
    float at = 0.0f;
    float length = 0.0f;
    std::uint32_t child = kNoTween;  // kNoTween: a callback
    std::function<void()> callback;
    bool started = false;
    bool done = false;
};

struct SequenceData {
    std::vector<SequenceItem> items;
    float lastStart = 0.0f;  // where a Join starts
    float cursor = 0.0f;     // sequence time reached in the current loop
    int loop = 0;
};

// Fields the per-frame update reads come first, so a running tween touches few cache lines.
struct TweenRecord {
    std::uint32_t generation = 0;
    bool alive = false;
    bool nested = false;
    bool paused = false;
    bool unscaled = false;
    bool started = false;    // the delay is over and the start value was read
    bool finished = false;   // nested: reached its end in the current loop of its sequence
    bool finishing = false;  // jumping to its end: a second Complete from a callback waits
    bool relative = false;
    TweenKind kind = TweenKind::Call;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::uint8_t mask = 0xF;  // Lerp: which components are written
    std::uint8_t components = 1;
    RotationPath path{};
    int loops = 1;
    float duration = 0.0f;
    double inverseDuration = 0.0;  // set when the tween starts
    float delay = 0.0f;
    float delayElapsed = 0.0f;
    double position = 0.0;  // seconds played since the delay ended, over all loops
    float overshoot = kDefaultOvershoot;
    float from[4] = {};  // read at start (a quaternion for the rotation kinds)
    float to[4] = {};    // resolved at start
    TweenAccess access;
    std::function<void()> onUpdate;
    std::shared_ptr<const Curve> curve;
    float end[4] = {};  // as given
    int vibrato = 0;
    int jumps = 1;
    float elasticity = 1.0f;
    float height = 0.0f;
    std::uint32_t parent = kNoTween;
    const void* target = nullptr;
    std::function<void()> onComplete;
    std::unique_ptr<SequenceData> sequence;
};

// Fixed-size blocks of records: an index stays valid and a record never moves while more are
// added, even from a callback in the middle of an update.
class TweenRecordStore {
  public:
    TweenRecord& operator[](std::uint32_t index) { return blocks_[index >> kShift][index & kMask]; }
    const TweenRecord& operator[](std::uint32_t index) const {
        return blocks_[index >> kShift][index & kMask];
    }
    std::uint32_t size() const { return size_; }
    std::uint32_t Add() {
        if ((size_ >> kShift) >= blocks_.size()) {
            blocks_.push_back(std::make_unique<TweenRecord[]>(std::size_t{1} << kShift));
        }
        return size_++;
    }

  private:
    static constexpr std::uint32_t kShift = 8;
    static constexpr std::uint32_t kMask = (1u << kShift) - 1u;
    std::vector<std::unique_ptr<TweenRecord[]>> blocks_;
    std::uint32_t size_ = 0;
};

// Killed records stay in place, their callables untouched, until the end of the next Update:
// a callback may kill its own tween, or the target another tween writes to, at any time.
class TweenCore {
  public:
    // Creation and handles.
    TweenHandle Create(TweenKind kind, float duration);
    TweenRecord* Find(std::uint32_t index, std::uint32_t generation);
    const TweenRecord* Find(std::uint32_t index, std::uint32_t generation) const;
    TweenRecord& Record(const TweenHandle& handle) { return records_[handle.index_]; }
    Sequence NewSequence();

    // Control.
    void Kill(std::uint32_t index);
    void Complete(std::uint32_t index);
    int KillTarget(const void* target, bool complete);
    int KillAll(bool complete);
    int ActiveCount() const;
    void Update(float scaledDt, float unscaledDt);

    // Sequence building.
    void AddChild(std::uint32_t sequence, TweenHandle child, float at, bool join);
    void AddCallback(std::uint32_t sequence, std::function<void()> callback, float at);
    float SequenceLength(std::uint32_t sequence) const;

    static float FullLength(const TweenRecord& record);
    static float LoopTime(const TweenRecord& record);
    static int CompletedLoops(const TweenRecord& record);

  private:
    void Advance(std::uint32_t index, float dt);
    bool Seek(std::uint32_t index, double position);
    bool SeekNested(std::uint32_t index, float local, bool forward);
    void Begin(TweenRecord& record);
    void Apply(TweenRecord& record, float eased, int loop);
    bool SeekSequence(std::uint32_t index, double position);
    bool RunSequenceLoop(std::uint32_t index, int loop, float local);
    bool ForwardPass(std::uint32_t index, float target);
    void BackwardPass(std::uint32_t index, float target);
    void ResetSequenceLoop(TweenRecord& record);
    bool Finish(std::uint32_t index);
    void MarkDead(std::uint32_t index);
    void EndAfterError(std::uint32_t index, std::uint32_t generation);
    void Reclaim(std::uint32_t index);
    void Compact();
    bool Alive(std::uint32_t index, std::uint32_t generation) const {
        const TweenRecord& r = records_[index];
        return r.alive && r.generation == generation;
    }

    TweenRecordStore records_;
    std::vector<std::uint32_t> order_;  // top-level tweens in creation order
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> dead_;
    std::vector<std::uint32_t> reclaiming_;
    bool dirty_ = false;  // order_ holds killed or nested tweens
    int busy_ = 0;        // updates and completions running; records are reclaimed only when idle
};

}  // namespace Velmora::Engine
