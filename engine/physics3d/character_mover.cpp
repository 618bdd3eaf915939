/*
 * Moves a capsule character through the collision world by sweep tests. Move syncs the queries
 * once, then chains Sweep up, along and down, each starting where the last one ended, and writes
 * the transform only at the end. The grounded state and the returned flags come from what these
 * sweeps hit.
 */
#include "engine/physics3d/character_mover.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics3d/physics3d_world.hpp"

namespace Velmora::Engine {

Vector3 CharacterMover::Sweep(Vector3 from, Vector3 motion, bool& hit, Vector3& normal) const {
    hit = false;
    float length = motion.Length();
    if (length < 1e-6f) return from;
    // Bullet centres a capsule on its own origin, so the sweep runs half a height above the
    // bottom.
    Vector3 up{0, height_ * 0.5f, 0};
    auto found = Physics3DWorld::Get().SweepCapsule(radius_, height_, from + up, from + up + motion,
                                                    mask_, &GetGameObject());
    if (!found) return from + motion;
    hit = true;
    normal = found->normal;
    // Stop a skin short of the contact so the next sweep starts free.
    float travel = std::max(0.0f, found->fraction * length - skin_);
    return from + motion * (travel / length);
}

unsigned CharacterMover::Move(Vector3 motion) {
    Physics3DWorld::Get().SyncQueries();
    Vector3 position = GetTransform().Position();
    unsigned flags = None;
    bool hit = false;
    Vector3 normal{};

    float upward = std::max(0.0f, motion.y);
    float downward = std::max(0.0f, -motion.y);
    Vector3 lifted = Sweep(position, {0, upward + stepOffset_, 0}, hit, normal);
    // A ceiling met only within the step lift is not reported; it must cut the upward motion
    // itself.
    if (hit && upward > 0.0f && lifted.y - position.y < upward) flags |= Above;
    float lift = lifted.y - position.y;

    Vector3 horizontal{motion.x, 0, motion.z};
    Vector3 at = lifted;
    for (int i = 0; i < 3 && horizontal.Length() > 1e-6f; ++i) {
        Vector3 reached = Sweep(at, horizontal, hit, normal);
        Vector3 done = reached - at;
        at = reached;
        if (!hit) break;
        flags |= Sides;
        // Slide along the surface with what is left of the motion.
        Vector3 rest = horizontal - done;
        Vector3 flat{normal.x, 0, normal.z};
        // Taking out the part along the wall normal leaves the slide: rest (1, 0, 1) against
        // normal (-1, 0, 0) becomes (0, 0, 1).
        if (flat.Length() > 1e-6f) {
            flat = flat.Normalized();
            rest = rest - flat * Vector3::Dot(rest, flat);
        }
        horizontal = {rest.x, 0, rest.z};
    }

    // Back down by the lift that was not upward motion, plus the downward motion.
    float drop = std::max(0.0f, lift - upward) + downward;
    Vector3 landed = Sweep(at, {0, -drop, 0}, hit, normal);
    // A normal y above 0.5 accepts slopes up to just under 60 degrees.
    grounded_ = hit && normal.y > 0.5f;
    if (grounded_) flags |= Below;
    GetTransform().SetPosition(landed);
    return flags;
}

void CharacterMover::Teleport(Vector3 position) {
    GetTransform().SetPosition(position);
}

}  // namespace Velmora::Engine
