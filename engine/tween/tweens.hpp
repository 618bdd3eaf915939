#pragma once

#include <functional>

#include "engine/math/vector.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween_handle.hpp"

namespace Velmora::Engine {

// How an absolute rotation reaches its end angles.
enum class RotationPath {
    Shortest,  // each angle takes the short way round (at most 180 degrees)
    Literal,   // angles are interpolated as given, so 0 to 720 makes two full turns
};

// Tweens read their start value through a getter when they start and write through a setter on
// every update; the tweened object is reached only through these, so the library depends on no
// scene type. Capture what the getter and setter need by pointer or reference (a lambda of up
// to two pointers is stored without allocation). Every tween is created in TweenManager::Main(),
// starts on its first update, and counts game time unless SetUnscaled is called.
namespace Tweens {

using FloatGetter = std::function<float()>;
using FloatSetter = std::function<void(float)>;
using Vector2Getter = std::function<Vector2()>;
using Vector2Setter = std::function<void(Vector2)>;
using Vector3Getter = std::function<Vector3()>;
using Vector3Setter = std::function<void(Vector3)>;
using ColorGetter = std::function<Engine::Color()>;
using ColorSetter = std::function<void(Engine::Color)>;
using QuaternionGetter = std::function<Quaternion()>;
using QuaternionSetter = std::function<void(Quaternion)>;

// Values. Count-ups of whole numbers tween a float and round it in the setter.
TweenHandle To(FloatGetter get, FloatSetter set, float end, float duration);
TweenHandle To(Vector2Getter get, Vector2Setter set, Vector2 end, float duration);
TweenHandle To(Vector3Getter get, Vector3Setter set, Vector3 end, float duration);
TweenHandle To(ColorGetter get, ColorSetter set, Engine::Color end, float duration);

// Positions: world or local is the caller's choice of getter and setter. The one-axis forms
// read the other axes on every update, so tweens on different axes do not fight.
TweenHandle Move(Vector3Getter get, Vector3Setter set, Vector3 end, float duration);
TweenHandle LocalMove(Vector3Getter get, Vector3Setter set, Vector3 end, float duration);
TweenHandle MoveX(Vector3Getter get, Vector3Setter set, float endX, float duration);
TweenHandle MoveY(Vector3Getter get, Vector3Setter set, float endY, float duration);
// Anchored positions of UI rectangles.
TweenHandle AnchorPos(Vector2Getter get, Vector2Setter set, Vector2 end, float duration);
TweenHandle AnchorPosX(Vector2Getter get, Vector2Setter set, float endX, float duration);
TweenHandle AnchorPosY(Vector2Getter get, Vector2Setter set, float endY, float duration);

// Scales.
TweenHandle Scale(Vector3Getter get, Vector3Setter set, Vector3 end, float duration);
TweenHandle Scale(Vector3Getter get, Vector3Setter set, float uniformEnd, float duration);
TweenHandle ScaleX(Vector3Getter get, Vector3Setter set, float endX, float duration);
TweenHandle ScaleY(Vector3Getter get, Vector3Setter set, float endY, float duration);

// Rotations to Euler angles in degrees (about the view axis: {0, 0, degrees}). With
// SetRelative the angles are added to the start angles, so {0, 0, 360} with endless loops
// turns forever.
TweenHandle Rotate(QuaternionGetter get, QuaternionSetter set, Vector3 endDegrees, float duration,
                   RotationPath path = RotationPath::Shortest);
TweenHandle LocalRotate(QuaternionGetter get, QuaternionSetter set, Vector3 endDegrees,
                        float duration, RotationPath path = RotationPath::Shortest);
// Turns by `degrees` about `axis` (in the rotation's own frame), from wherever it starts.
TweenHandle RotateAround(QuaternionGetter get, QuaternionSetter set, Vector3 axis, float degrees,
                         float duration);

// Opacity, colour, fill amount.
TweenHandle Fade(FloatGetter getAlpha, FloatSetter setAlpha, float endAlpha, float duration);
// Tweens only the alpha of a colour; red, green and blue are read on every update.
TweenHandle Fade(ColorGetter get, ColorSetter set, float endAlpha, float duration);
TweenHandle Color(ColorGetter get, ColorSetter set, Engine::Color end, float duration);
TweenHandle Fill(FloatGetter get, FloatSetter set, float endAmount, float duration);

// Punches swing away from the start value by up to `strength` and come back to it exactly.
// `vibrato` is the number of swings after the first (0: out and back once); `elasticity`
// in [0, 1] is how far the swings reach past the start on the other side.
TweenHandle PunchScale(Vector3Getter get, Vector3Setter set, Vector3 strength, float duration,
                       int vibrato = 10, float elasticity = 1.0f);
TweenHandle PunchPosition(Vector3Getter get, Vector3Setter set, Vector3 strength, float duration,
                          int vibrato = 10, float elasticity = 1.0f);
TweenHandle PunchRotation(QuaternionGetter get, QuaternionSetter set, Vector3 strengthDegrees,
                          float duration, int vibrato = 10, float elasticity = 1.0f);

// Moves to `end` in `jumps` hops of `height` along y. SetRelative makes `end` an offset, so
// a zero end jumps on the spot.
TweenHandle Jump(Vector3Getter get, Vector3Setter set, Vector3 end, float height, float duration,
                 int jumps = 1);

// Calls `callback` after `delay` seconds (game time unless SetUnscaled).
TweenHandle DelayedCall(float delay, std::function<void()> callback);

Sequence NewSequence();

// Kills (or completes) every top-level tween and sequence whose target is `target`.
int KillTarget(const void* target, bool complete = false);

}  // namespace Tweens
}  // namespace Velmora::Engine
