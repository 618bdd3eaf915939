/*
 * Turns a cast path into evenly spaced spots and gives each spot one AimDot, which the frame
 * update then animates. DrawAimLine works the spots out afresh on each call, going from this
 * object's position through the hit centroids in order. It grows the dot vector when needed and
 * hides surplus dots instead of removing them, so they can still fade out in Update.
 */
#include "client/games/bubble/aim_line.hpp"

#include <limits>

#include "client/games/bubble/raycast_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"

namespace Velmora::Bubble {

void AimLine::Awake() {
    _dots.resize(static_cast<std::size_t>(std::max(_lineLength, 0)));
}

void AimLine::AddSegment(Engine::Vector2 from, Engine::Vector2 to, int maxDots,
                         std::vector<Spot>& spots) const {
    Engine::Vector2 d = to - from;
    float length = d.Length();
    if (length <= 0.0f || _distanceBetweenDots <= 0.0f) return;
    Engine::Vector2 dir = d * (1.0f / length);
    for (int i = 0; i < maxDots; ++i) {
        // Spacing starts again at each segment: a length of 1.5 with spacing 0.6 gives spots at 0,
        // 0.6 and 1.2.
        float along = static_cast<float>(i) * _distanceBetweenDots;
        if (along > length) break;
        spots.push_back({from + dir * along, from + dir * (along + _distanceBetweenDots)});
    }
}

float AimLine::SizeOf(int index, int count) const {
    if (index < 0) return _dotStartScale;
    return _dotStartScale +
           (_dotEndScale - _dotStartScale) * static_cast<float>(index) / static_cast<float>(count);
}

void AimLine::DrawAimLine(const RaycastData& raycastData) {
    landable_ = raycastData.IsLandable();
    std::vector<Spot> spots;
    Engine::Vector3 own = GetTransform().Position();
    Engine::Vector2 from{own.x, own.y};
    for (std::size_t k = 0; k < raycastData.hits.size(); ++k) {
        Engine::Vector2 to = raycastData.hits[k].centroid;
        AddSegment(from, to, k == 0 ? std::numeric_limits<int>::max() : kDotsPerBounce, spots);
        from = to;
    }
    int count = static_cast<int>(spots.size());
    if (_dots.size() < spots.size()) _dots.resize(spots.size());
    for (int i = 0; i < count; ++i) {
        AimDot& dot = _dots[static_cast<std::size_t>(i)];
        const Spot& spot = spots[static_cast<std::size_t>(i)];
        // A dot ends its move at the size the next dot starts with, so the jump back is not seen.
        // With 10 dots and sizes 1.7 to 0.5, dot 9 shrinks from 0.74 to 0.62.
        dot.Place(spot.at, spot.next, SizeOf(i - 1, count), SizeOf(i, count), _dotAnimationSpeed);
        dot.Show();
    }
    for (std::size_t i = spots.size(); i < _dots.size(); ++i) _dots[i].Hide();
    shown_ = count;
}

void AimLine::Hide() {
    for (AimDot& dot : _dots) dot.Hide();
    shown_ = 0;
}

void AimLine::Update() {
    float dt = Engine::Time::DeltaTime();
    for (AimDot& dot : _dots) dot.Update(dt);
}

}  // namespace Velmora::Bubble
