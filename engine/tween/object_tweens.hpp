/*
 * Builds tweens on any type whose accessors fit, without a common base class. A concept for each
 * property checks at compile time that the getter converts to the tweened type and that the setter
 * accepts it. The functions pack the two accessors into lambdas and hand them to the getter/setter
 * overload, then tag the new tween with the object's address. They do not call the accessors
 * themselves; that happens when the lambdas are invoked.
 */
#pragma once

// Shorthands for objects with the usual accessors (a transform, a UI rectangle, an image, an
// opacity group): each wraps the getter/setter form of tweens.hpp and sets the object itself as
// the tween's target, so Tweens::KillTarget(&object) stops them. The object must outlive its
// tweens: kill them by target before destroying it.

#include <concepts>

#include "engine/tween/tweens.hpp"

namespace Velmora::Engine::Tweens {

// The getter may return a reference or another type as long as it converts to Vector3. What the
// setter returns does not matter, since the call only has to compile.
template <class T>
concept HasPosition = requires(T& t, Vector3 v) {
    { t.Position() } -> std::convertible_to<Vector3>;
    t.SetPosition(v);
};
// Kept apart from HasPosition so that an object with local accessors alone still gets the local
// shorthands, while Move on it does not compile.
template <class T>
concept HasLocalPosition = requires(T& t, Vector3 v) {
    { t.LocalPosition() } -> std::convertible_to<Vector3>;
    t.SetLocalPosition(v);
};
template <class T>
concept HasLocalScale = requires(T& t, Vector3 v) {
    { t.LocalScale() } -> std::convertible_to<Vector3>;
    t.SetLocalScale(v);
};
// The accessors deal in quaternions although the rotation shorthands take their angles in degrees.
template <class T>
concept HasRotation = requires(T& t, Quaternion q) {
    { t.Rotation() } -> std::convertible_to<Quaternion>;
    t.SetRotation(q);
};
template <class T>
concept HasLocalRotation = requires(T& t, Quaternion q) {
    { t.LocalRotation() } -> std::convertible_to<Quaternion>;
    t.SetLocalRotation(q);
};
// Two components here, so the anchored shorthands take a Vector2 where the position ones take a
// Vector3.
template <class T>
concept HasAnchoredPosition = requires(T& t, Vector2 v) {
    { t.AnchoredPosition() } -> std::convertible_to<Vector2>;
    t.SetAnchoredPosition(v);
};
template <class T>
concept HasAlpha = requires(T& t, float a) {
    { t.Alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};
// The type is written Engine::Color because plain Color names a function inside this namespace.
template <class T>
concept HasColor = requires(T& t, Engine::Color c) {
    { t.GetColor() } -> std::convertible_to<Engine::Color>;
    t.SetColor(c);
};
template <class T>
concept HasFillAmount = requires(T& t, float f) {
    { t.FillAmount() } -> std::convertible_to<float>;
    t.SetFillAmount(f);
};

// The lambdas hold the object's address, and so does the target. Moving the object in memory, for
// example when a vector that stores it grows, breaks the tween just as destroying it does. The
// explicit Vector3 makes the getter lambda return a value even if Position() returns a reference.
template <HasPosition T>
TweenHandle Move(T& t, Vector3 end, float duration) {
    return Move([&t] { return Vector3(t.Position()); }, [&t](Vector3 v) { t.SetPosition(v); }, end,
                duration)
        .SetTarget(&t);
}
// One axis is tweened, but the accessors still carry the whole vector: the setter is handed y and
// z along with x.
template <HasPosition T>
TweenHandle MoveX(T& t, float endX, float duration) {
    return MoveX([&t] { return Vector3(t.Position()); }, [&t](Vector3 v) { t.SetPosition(v); },
                 endX, duration)
        .SetTarget(&t);
}
template <HasPosition T>
TweenHandle MoveY(T& t, float endY, float duration) {
    return MoveY([&t] { return Vector3(t.Position()); }, [&t](Vector3 v) { t.SetPosition(v); },
                 endY, duration)
        .SetTarget(&t);
}
// Height and jump count are passed on as given; the core treats a count below 1 as one jump.
template <HasPosition T>
TweenHandle Jump(T& t, Vector3 end, float height, float duration, int jumps = 1) {
    return Jump([&t] { return Vector3(t.Position()); }, [&t](Vector3 v) { t.SetPosition(v); }, end,
                height, duration, jumps)
        .SetTarget(&t);
}

// Works on LocalPosition, so `end` is in the same space as that accessor's values and not in that
// of Position().
template <HasLocalPosition T>
TweenHandle LocalMove(T& t, Vector3 end, float duration) {
    return LocalMove([&t] { return Vector3(t.LocalPosition()); },
                     [&t](Vector3 v) { t.SetLocalPosition(v); }, end, duration)
        .SetTarget(&t);
}
// Uses the plain MoveX form: which space is tweened depends on the accessors passed in, so no
// separate local form is needed.
template <HasLocalPosition T>
TweenHandle LocalMoveX(T& t, float endX, float duration) {
    return MoveX([&t] { return Vector3(t.LocalPosition()); },
                 [&t](Vector3 v) { t.SetLocalPosition(v); }, endX, duration)
        .SetTarget(&t);
}
template <HasLocalPosition T>
TweenHandle LocalMoveY(T& t, float endY, float duration) {
    return MoveY([&t] { return Vector3(t.LocalPosition()); },
                 [&t](Vector3 v) { t.SetLocalPosition(v); }, endY, duration)
        .SetTarget(&t);
}
// Despite the shorter name this shakes the local position, so the object needs LocalPosition
// accessors. `strength` is an offset, not a place to move to.
template <HasLocalPosition T>
TweenHandle PunchPosition(T& t, Vector3 strength, float duration, int vibrato = 10,
                          float elasticity = 1.0f) {
    return PunchPosition([&t] { return Vector3(t.LocalPosition()); },
                         [&t](Vector3 v) { t.SetLocalPosition(v); }, strength, duration, vibrato,
                         elasticity)
        .SetTarget(&t);
}

// Tweens the local scale; there is no shorthand here for a scale in world space.
template <HasLocalScale T>
TweenHandle Scale(T& t, Vector3 end, float duration) {
    return Scale([&t] { return Vector3(t.LocalScale()); }, [&t](Vector3 v) { t.SetLocalScale(v); },
                 end, duration)
        .SetTarget(&t);
}
// Chosen when the end is a single number: 2 becomes (2, 2, 2). The overload above sets the target,
// so it is not set again here.
template <HasLocalScale T>
TweenHandle Scale(T& t, float uniformEnd, float duration) {
    return Scale(t, Vector3(uniformEnd, uniformEnd, uniformEnd), duration);
}
// The setter writes a full scale vector, as with MoveX, although a single axis has an end value.
template <HasLocalScale T>
TweenHandle ScaleX(T& t, float endX, float duration) {
    return ScaleX([&t] { return Vector3(t.LocalScale()); }, [&t](Vector3 v) { t.SetLocalScale(v); },
                  endX, duration)
        .SetTarget(&t);
}
template <HasLocalScale T>
TweenHandle ScaleY(T& t, float endY, float duration) {
    return ScaleY([&t] { return Vector3(t.LocalScale()); }, [&t](Vector3 v) { t.SetLocalScale(v); },
                  endY, duration)
        .SetTarget(&t);
}
template <HasLocalScale T>
TweenHandle PunchScale(T& t, Vector3 strength, float duration, int vibrato = 10,
                       float elasticity = 1.0f) {
    return PunchScale([&t] { return Vector3(t.LocalScale()); },
                      [&t](Vector3 v) { t.SetLocalScale(v); }, strength, duration, vibrato,
                      elasticity)
        .SetTarget(&t);
}

// Goes through the Rotation accessors. With the default path each angle turns the short way round;
// pass RotationPath::Literal to keep turns of more than half a circle.
template <HasRotation T>
TweenHandle Rotate(T& t, Vector3 endDegrees, float duration,
                   RotationPath path = RotationPath::Shortest) {
    return Rotate([&t] { return Quaternion(t.Rotation()); },
                  [&t](Quaternion q) { t.SetRotation(q); }, endDegrees, duration, path)
        .SetTarget(&t);
}
// The same as Rotate but through LocalRotation, and constrained separately, so a type may offer
// one of the two.
template <HasLocalRotation T>
TweenHandle LocalRotate(T& t, Vector3 endDegrees, float duration,
                        RotationPath path = RotationPath::Shortest) {
    return LocalRotate([&t] { return Quaternion(t.LocalRotation()); },
                       [&t](Quaternion q) { t.SetLocalRotation(q); }, endDegrees, duration, path)
        .SetTarget(&t);
}
// Takes no path: the sign and size of `degrees` already say which way and how far to turn, so 720
// means two full turns. It uses the local rotation.
template <HasLocalRotation T>
TweenHandle RotateAround(T& t, Vector3 axis, float degrees, float duration) {
    return RotateAround([&t] { return Quaternion(t.LocalRotation()); },
                        [&t](Quaternion q) { t.SetLocalRotation(q); }, axis, degrees, duration)
        .SetTarget(&t);
}
// `strengthDegrees` holds one angle per axis, swung around the local rotation the object has when
// the tween begins.
template <HasLocalRotation T>
TweenHandle PunchRotation(T& t, Vector3 strengthDegrees, float duration, int vibrato = 10,
                          float elasticity = 1.0f) {
    return PunchRotation([&t] { return Quaternion(t.LocalRotation()); },
                         [&t](Quaternion q) { t.SetLocalRotation(q); }, strengthDegrees, duration,
                         vibrato, elasticity)
        .SetTarget(&t);
}

// The getter and setter use Vector2, so depth is not part of this tween.
template <HasAnchoredPosition T>
TweenHandle AnchorPos(T& t, Vector2 end, float duration) {
    return AnchorPos([&t] { return Vector2(t.AnchoredPosition()); },
                     [&t](Vector2 v) { t.SetAnchoredPosition(v); }, end, duration)
        .SetTarget(&t);
}
template <HasAnchoredPosition T>
TweenHandle AnchorPosX(T& t, float endX, float duration) {
    return AnchorPosX([&t] { return Vector2(t.AnchoredPosition()); },
                      [&t](Vector2 v) { t.SetAnchoredPosition(v); }, endX, duration)
        .SetTarget(&t);
}
template <HasAnchoredPosition T>
TweenHandle AnchorPosY(T& t, float endY, float duration) {
    return AnchorPosY([&t] { return Vector2(t.AnchoredPosition()); },
                      [&t](Vector2 v) { t.SetAnchoredPosition(v); }, endY, duration)
        .SetTarget(&t);
}

// The float conversion lets Alpha() return another numeric type.
template <HasAlpha T>
TweenHandle Fade(T& t, float endAlpha, float duration) {
    return Fade([&t] { return float(t.Alpha()); }, [&t](float a) { t.SetAlpha(a); }, endAlpha,
                duration)
        .SetTarget(&t);
}
// Inside this function the plain name Color means the tween functions, so the value type has to be
// qualified here too.
template <HasColor T>
TweenHandle Color(T& t, Engine::Color end, float duration) {
    return Color([&t] { return Engine::Color(t.GetColor()); },
                 [&t](Engine::Color c) { t.SetColor(c); }, end, duration)
        .SetTarget(&t);
}
// The end amount is passed on unclamped; a limit on the range is up to the object's setter.
template <HasFillAmount T>
TweenHandle Fill(T& t, float endAmount, float duration) {
    return Fill([&t] { return float(t.FillAmount()); }, [&t](float f) { t.SetFillAmount(f); },
                endAmount, duration)
        .SetTarget(&t);
}

}  // namespace Velmora::Engine::Tweens
