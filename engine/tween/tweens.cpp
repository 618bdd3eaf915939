/*
 * Builds tweens by filling in records of the main manager's core. A factory passes its accessors
 * to Make, directly or through Lerp; Make checks them, creates the tween and returns its handle
 * with its record, and the end values and settings of the kind are stored after that. No getter or
 * setter is called here. Many factories are thin names over a shared builder and differ just in
 * the component mask.
 */
#include "engine/tween/tweens.hpp"

#include <algorithm>
#include <type_traits>

#include "engine/log/log.hpp"
#include "engine/tween/tween_core.hpp"
#include "engine/tween/tween_manager.hpp"

namespace Velmora::Engine::Tweens {
namespace {

// One bit per component, lowest first, picks what a lerp drives. kAll sets four bits, so it serves
// values of one to four components alike.
constexpr std::uint8_t kX = 1, kY = 2, kZ = 4, kAll = 0xF;

TweenCore& Core() {
    return TweenManager::Main().Core();
}

struct Made {
    TweenHandle handle;
    TweenRecord& record;
};

// An empty std::function converts to false, and both halves must be present. monostate passes
// because it holds no functions to call.
bool Usable(const TweenAccess& access) {
    return std::visit(
        [](const auto& a) {
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::monostate>) {
                return true;
            } else {
                return static_cast<bool>(a.get) && static_cast<bool>(a.set);
            }
        },
        access);
}

Made Make(TweenKind kind, float duration, TweenAccess access) {
    // Checked before the access reaches the record, because calling an empty std::function throws
    // and the call would come later, during an update.
    if (!Usable(access)) {
        // Runs its time and callbacks, but touches nothing.
        Log::Warning("A tween was given an empty getter or setter");
        access = std::monostate{};
    }
    TweenCore& core = Core();
    TweenHandle handle = core.Create(kind, duration);
    TweenRecord& record = core.Record(handle);
    record.access = std::move(access);
    return {handle, record};
}

// Copies the end values into the record from slot 0 up, so the list must be in component order and
// fit the record's array. Masked-out slots still need a filler: MoveY to 5 passes {0, 5, 0} with
// mask 2, and just the 5 counts.
TweenHandle Lerp(TweenAccess access, std::uint8_t components, std::uint8_t mask,
                 std::initializer_list<float> end, float duration) {
    Made made = Make(TweenKind::Lerp, duration, std::move(access));
    made.record.components = components;
    made.record.mask = mask;
    std::copy(end.begin(), end.end(), made.record.end);
    return made.handle;
}

TweenHandle Vector3Lerp(Vector3Getter get, Vector3Setter set, std::uint8_t mask, Vector3 end,
                        float duration) {
    return Lerp(Vector3Access{std::move(get), std::move(set)}, 3, mask, {end.x, end.y, end.z},
                duration);
}

TweenHandle Vector2Lerp(Vector2Getter get, Vector2Setter set, std::uint8_t mask, Vector2 end,
                        float duration) {
    return Lerp(Vector2Access{std::move(get), std::move(set)}, 2, mask, {end.x, end.y}, duration);
}

// Leaves end[3] alone; RotateAround puts its angle there.
void StoreEnd(TweenRecord& r, Vector3 v) {
    r.end[0] = v.x;
    r.end[1] = v.y;
    r.end[2] = v.z;
}

}  // namespace

TweenHandle To(FloatGetter get, FloatSetter set, float end, float duration) {
    return Lerp(FloatAccess{std::move(get), std::move(set)}, 1, kAll, {end}, duration);
}

TweenHandle To(Vector2Getter get, Vector2Setter set, Vector2 end, float duration) {
    return Vector2Lerp(std::move(get), std::move(set), kAll, end, duration);
}

TweenHandle To(Vector3Getter get, Vector3Setter set, Vector3 end, float duration) {
    return Vector3Lerp(std::move(get), std::move(set), kAll, end, duration);
}

// Engine::Color is spelled out because the function Color in this namespace hides the type.
TweenHandle To(ColorGetter get, ColorSetter set, Engine::Color end, float duration) {
    return Lerp(ColorAccess{std::move(get), std::move(set)}, 4, kAll, {end.r, end.g, end.b, end.a},
                duration);
}

TweenHandle Move(Vector3Getter get, Vector3Setter set, Vector3 end, float duration) {
    return Vector3Lerp(std::move(get), std::move(set), kAll, end, duration);
}

TweenHandle LocalMove(Vector3Getter get, Vector3Setter set, Vector3 end, float duration) {
    return Vector3Lerp(std::move(get), std::move(set), kAll, end, duration);
}

TweenHandle MoveX(Vector3Getter get, Vector3Setter set, float endX, float duration) {
    return Vector3Lerp(std::move(get), std::move(set), kX, {endX, 0, 0}, duration);
}

TweenHandle MoveY(Vector3Getter get, Vector3Setter set, float endY, float duration) {
    return Vector3Lerp(std::move(get), std::move(set), kY, {0, endY, 0}, duration);
}

TweenHandle AnchorPos(Vector2Getter get, Vector2Setter set, Vector2 end, float duration) {
    return Vector2Lerp(std::move(get), std::move(set), kAll, end, duration);
}

TweenHandle AnchorPosX(Vector2Getter get, Vector2Setter set, float endX, float duration) {
    return Vector2Lerp(std::move(get), std::move(set), kX, {endX, 0}, duration);
}

TweenHandle AnchorPosY(Vector2Getter get, Vector2Setter set, float endY, float duration) {
    return Vector2Lerp(std::move(get), std::move(set), kY, {0, endY}, duration);
}

TweenHandle Scale(Vector3Getter get, Vector3Setter set, Vector3 end, float duration) {
    return Vector3Lerp(std::move(get), std::move(set), kAll, end, duration);
}

TweenHandle Scale(Vector3Getter get, Vector3Setter set, float uniformEnd, float duration) {
    return Vector3Lerp(std::move(get), std::move(set), kAll, {uniformEnd, uniformEnd, uniformEnd},
                       duration);
}

TweenHandle ScaleX(Vector3Getter get, Vector3Setter set, float endX, float duration) {
    return Vector3Lerp(std::move(get), std::move(set), kX, {endX, 0, 0}, duration);
}

TweenHandle ScaleY(Vector3Getter get, Vector3Setter set, float endY, float duration) {
    return Vector3Lerp(std::move(get), std::move(set), kY, {0, endY, 0}, duration);
}

// Keeps the end as Euler degrees, since a quaternion could not tell 720 from 0. The path depends
// on that: from 10 to 350, Shortest turns back 20 degrees and Literal goes forward 340.
TweenHandle Rotate(QuaternionGetter get, QuaternionSetter set, Vector3 endDegrees, float duration,
                   RotationPath path) {
    Made made = Make(TweenKind::Rotate, duration, QuaternionAccess{std::move(get), std::move(set)});
    made.record.path = path;
    StoreEnd(made.record, endDegrees);
    return made.handle;
}

TweenHandle LocalRotate(QuaternionGetter get, QuaternionSetter set, Vector3 endDegrees,
                        float duration, RotationPath path) {
    return Rotate(std::move(get), std::move(set), endDegrees, duration, path);
}

TweenHandle RotateAround(QuaternionGetter get, QuaternionSetter set, Vector3 axis, float degrees,
                         float duration) {
    Made made =
        Make(TweenKind::RotateAround, duration, QuaternionAccess{std::move(get), std::move(set)});
    // Packs the turn into one array: unit axis in slots 0 to 2, degrees in slot 3. Axis {0, 2, 0}
    // with 90 degrees is stored as 0, 1, 0, 90, so the length of the axis does not change the
    // turn.
    StoreEnd(made.record, axis.Normalized());
    made.record.end[3] = degrees;
    return made.handle;
}

TweenHandle Fade(FloatGetter getAlpha, FloatSetter setAlpha, float endAlpha, float duration) {
    return To(std::move(getAlpha), std::move(setAlpha), endAlpha, duration);
}

TweenHandle Fade(ColorGetter get, ColorSetter set, float endAlpha, float duration) {
    // Mask 8 is bit 3, the alpha slot, so the three zeros are fillers and not a fade to black.
    return Lerp(ColorAccess{std::move(get), std::move(set)}, 4, 8, {0, 0, 0, endAlpha}, duration);
}

TweenHandle Color(ColorGetter get, ColorSetter set, Engine::Color end, float duration) {
    return To(std::move(get), std::move(set), end, duration);
}

TweenHandle Fill(FloatGetter get, FloatSetter set, float endAmount, float duration) {
    return To(std::move(get), std::move(set), endAmount, duration);
}

TweenHandle PunchScale(Vector3Getter get, Vector3Setter set, Vector3 strength, float duration,
                       int vibrato, float elasticity) {
    // A scale is a Vector3 like a position, so one punch serves both.
    return PunchPosition(std::move(get), std::move(set), strength, duration, vibrato, elasticity);
}

TweenHandle PunchPosition(Vector3Getter get, Vector3Setter set, Vector3 strength, float duration,
                          int vibrato, float elasticity) {
    Made made = Make(TweenKind::Punch, duration, Vector3Access{std::move(get), std::move(set)});
    StoreEnd(made.record, strength);
    // Out-of-range input is pulled in, not rejected: vibrato -3 becomes 0, elasticity 1.5 becomes
    // 1.
    made.record.vibrato = std::max(vibrato, 0);
    made.record.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return made.handle;
}

TweenHandle PunchRotation(QuaternionGetter get, QuaternionSetter set, Vector3 strengthDegrees,
                          float duration, int vibrato, float elasticity) {
    // Needs its own kind because the strength is in degrees while the animated value is a
    // quaternion.
    Made made =
        Make(TweenKind::PunchRotation, duration, QuaternionAccess{std::move(get), std::move(set)});
    StoreEnd(made.record, strengthDegrees);
    made.record.vibrato = std::max(vibrato, 0);
    made.record.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return made.handle;
}

TweenHandle Jump(Vector3Getter get, Vector3Setter set, Vector3 end, float height, float duration,
                 int jumps) {
    Made made = Make(TweenKind::Jump, duration, Vector3Access{std::move(get), std::move(set)});
    StoreEnd(made.record, end);
    made.record.height = height;
    // A count of 0 or less is stored as one hop.
    made.record.jumps = std::max(jumps, 1);
    return made.handle;
}

// Uses the delay as the duration of a tween that animates nothing, with the callback as its
// completion. A plain Kill() therefore cancels the call, while Complete() or Kill(true) makes it
// at once.
TweenHandle DelayedCall(float delay, std::function<void()> callback) {
    Made made = Make(TweenKind::Call, delay, {});
    made.record.ease = Ease::Linear;
    made.record.onComplete = std::move(callback);
    return made.handle;
}

Sequence NewSequence() {
    return Core().NewSequence();
}

int KillTarget(const void* target, bool complete) {
    return TweenManager::Main().KillTarget(target, complete);
}

}  // namespace Velmora::Engine::Tweens
