/*
 * Traces an aim shot as a chain of circle casts that bounce off whatever is neither a bubble nor
 * the top border, and finds the cell where the shot would land. RaycastHit2D starts the chain;
 * GetCircleCastsData calls itself once per bounce, adding to one shared hit list and setting the
 * cell when the path ends. IsLandable then judges the last hit and that cell.
 */
#include "client/games/bubble/raycast_manager.hpp"

#include "client/games/bubble/bubble_layers.hpp"
#include "client/games/bubble/bubble_utils.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "engine/physics2d/physics2d_world.hpp"

namespace Velmora::Bubble {

bool RaycastData::IsLandable() const {
    if (hits.empty() || !hits.back().collider) return false;
    const Engine::GameObject& last = hits.back().collider->GetGameObject();
    // A path that runs out of bounces ends on some other object with its cell still {0, 0}, which
    // could pass the cell test below, so the tag has to be checked too.
    if (!last.CompareTag(Tags::Bubble) && !last.CompareTag(Tags::TopBorder)) return false;
    GridPosition c = gridPositionNearBubble;
    return c.x >= 0 && c.y >= 0 && BubbleUtils::GetBubble(c) == nullptr;
}

RaycastData RaycastManager::RaycastHit2D(Engine::Vector2 origin, Engine::Vector2 direction,
                                         const Engine::GameObject* ignoreObject) {
    RaycastData data;
    GetCircleCastsData(origin, direction, kMaxDistance, kCastRadius, 0, data.gridPositionNearBubble,
                       ignoreObject, data.hits);
    for (const auto& hit : data.hits) data.points.push_back(hit.point);
    return data;
}

void RaycastManager::GetCircleCastsData(Engine::Vector2 origin, Engine::Vector2 direction,
                                        float maxDistance, float radius, int bounces,
                                        GridPosition& cell, const Engine::GameObject* ignoreObject,
                                        std::vector<Engine::CastHit2D>& hits) {
    if (bounces == 0) cell = {0, 0};
    // The first cast has bounces 0, so a path makes at most eleven casts.
    if (bounces > MaxBounces) return;
    // Only the three nearest hits are looked at.
    auto found = Engine::Physics2DWorld::Get().CircleCastAll(origin, radius, direction, maxDistance,
                                                             Layers::kAimCast, true, 3);
    const Engine::CastHit2D* hit = nullptr;
    for (const auto& h : found) {
        // After a bounce the ignored object is the one just left; without this the next cast,
        // which starts at its surface, could hit it again at once.
        if (&h.collider->GetGameObject() != ignoreObject) {
            hit = &h;
            break;
        }
    }
    if (!hit) return;
    hits.push_back(*hit);
    const Engine::GameObject& object = hit->collider->GetGameObject();
    Engine::Vector2 back = (origin - hit->centroid).Normalized();
    if (object.CompareTag(Tags::Bubble)) {
        cell = BubbleUtils::GetBestAvailableNearGridPosition(
            hit->collider->ClosestPoint(hit->centroid));
        // A negative x means no free cell was found near the contact, so the search is repeated
        // one unit back along the path.
        if (cell.x < 0) cell = BubbleUtils::GetBestAvailableNearGridPosition(hit->centroid + back);
        return;
    }
    if (object.CompareTag(Tags::TopBorder)) {
        cell = BubbleUtils::WorldToGridPos(hit->point + back * radius);
        return;
    }
    Engine::Vector2 bounceOrigin = hit->point;
    // Two contacts in a row closer than the radius, as in a tight corner, move the next start one
    // unit back towards the previous origin.
    if (hits.size() >= 2 && Engine::Vector2::Distance(hits[hits.size() - 1].point,
                                                      hits[hits.size() - 2].point) < radius) {
        bounceOrigin = bounceOrigin + back;
    }
    Engine::Vector2 d = direction.Normalized();
    Engine::Vector2 n = hit->normal;
    // Mirrors the direction about the normal: d = (0.6, 0.8) on a wall with n = (-1, 0) has a dot
    // product of -0.6 and becomes (-0.6, 0.8).
    Engine::Vector2 reflected = (d - n * (2.0f * Engine::Vector2::Dot(d, n))).Normalized();
    GetCircleCastsData(bounceOrigin, reflected, maxDistance, radius, bounces + 1, cell, &object,
                       hits);
}

}  // namespace Velmora::Bubble
