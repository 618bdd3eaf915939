/*
 * Treats the children of "Entries" as a polyline and answers where a given fraction or distance
 * along it lies in the world. Enabling the segment measures the polyline once, and distance
 * queries use that stored length to become fractions. Positions are read from the live transforms,
 * so queries follow a segment that is moved after being built.
 */
#include "client/games/runner/track_segment.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

namespace Velmora::Runner {

using Engine::Quaternion;
using Engine::Vector3;

namespace {

Quaternion NormalisedLerp(Quaternion a, Quaternion b, float f) {
    // Take the short way round.
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative are the same rotation, so a negative dot product means b must
    // be flipped to avoid blending the long way.
    float s = dot < 0 ? -1.0f : 1.0f;
    Quaternion q{a.x + (s * b.x - a.x) * f, a.y + (s * b.y - a.y) * f, a.z + (s * b.z - a.z) * f,
                 a.w + (s * b.w - a.w) * f};
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Opposite inputs can cancel out, which would leave nothing to divide by.
    if (n < 1e-9f) return a;
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

}  // namespace

void TrackSegment::FindEntries() {
    if (!_entriesContainer) _entriesContainer = GetGameObject().FindChild("Entries");
}

void TrackSegment::Awake() {
    FindEntries();
}

void TrackSegment::OnEnable() {
    FindEntries();
    _worldLength = 0.0f;
    if (!_entriesContainer) return;
    // Starts at the second point, so a path of one point or none keeps length 0.
    for (std::size_t i = 1; i < _entriesContainer->ChildCount(); ++i) {
        _worldLength += Vector3::Distance(_entriesContainer->Child(i - 1).GetTransform().Position(),
                                          _entriesContainer->Child(i).GetTransform().Position());
    }
}

void TrackSegment::GetPointAt(float t, Vector3& position, Quaternion& rotation) const {
    const Engine::GameObject* entries =
        _entriesContainer ? _entriesContainer : GetGameObject().FindChild("Entries");
    if (!entries || entries->ChildCount() == 0) {
        position = GetTransform().Position();
        rotation = GetTransform().Rotation();
        return;
    }
    t = std::clamp(t, 0.0f, 1.0f);
    std::size_t count = entries->ChildCount();
    // t is spread over point indices, not length: with 5 points, t = 0.6 gives f = 2.4, which is
    // 40% of the way from point 2 to point 3. At t = 1 the index is the last point, which has no
    // successor to blend with.
    float f = t * static_cast<float>(count - 1);
    std::size_t i = static_cast<std::size_t>(std::floor(f));
    const Engine::Transform& a = entries->Child(std::min(i, count - 1)).GetTransform();
    if (i >= count - 1) {
        position = a.Position();
        rotation = a.Rotation();
        return;
    }
    const Engine::Transform& b = entries->Child(i + 1).GetTransform();
    float fraction = f - static_cast<float>(i);
    position = Vector3::Lerp(a.Position(), b.Position(), fraction);
    rotation = NormalisedLerp(a.Rotation(), b.Rotation(), fraction);
}

void TrackSegment::GetPointAtInWorldUnit(float distance, Vector3& position,
                                         Quaternion& rotation) const {
    // A distance of 30 on a length of 120 becomes t = 0.25; a path without length answers with its
    // start.
    GetPointAt(_worldLength > 0.0f ? distance / _worldLength : 0.0f, position, rotation);
}

void TrackSegment::Dispose() {
    Engine::World::Destroy(GetGameObject());
}

}  // namespace Velmora::Runner
