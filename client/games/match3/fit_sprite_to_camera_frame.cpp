/*
 * Turns a picture's pixel size into world units, then scales and moves its object to follow a
 * camera's view. Fit measures through SpriteWorldHeight, takes one factor from ScaleFor and does
 * nothing when the height comes out as 0.
 */
#include "client/games/match3/fit_sprite_to_camera_frame.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/scene/sprite_renderer.hpp"

namespace Velmora::Match3 {

float FitSpriteToCameraFrame::SpriteWorldHeight() const {
    const auto* sprite = GetGameObject().GetComponent<Engine::SpriteRenderer>();
    if (!sprite || _pixelsPerUnit <= 0.0f) return 0.0f;
    return sprite->GetSprite().size.y / _pixelsPerUnit;
}

// With a field of view of 60 degrees and orthographic size 6, the sprite ends up 4 x 6 x 0.577 =
// 13.9 units tall, against a view 12 units high.
float FitSpriteToCameraFrame::ScaleFor(const Engine::Camera& camera, float spriteWorldHeight) {
    if (spriteWorldHeight <= 0.0f) return 1.0f;
    const float halfFieldOfView = camera.FieldOfView() * 0.5f * 3.14159265f / 180.0f;
    return 4.0f * camera.OrthographicSize() * std::tan(halfFieldOfView) / spriteWorldHeight;
}

void FitSpriteToCameraFrame::Fit(const Engine::Camera& camera) {
    auto* sprite = GetGameObject().GetComponent<Engine::SpriteRenderer>();
    const float height = SpriteWorldHeight();
    if (!sprite || height <= 0.0f) return;
    const Engine::Vector2 pixels = sprite->GetSprite().size;
    sprite->SetSize({pixels.x / _pixelsPerUnit, height});
    const float scale = ScaleFor(camera, height);
    Engine::Transform& transform = GetTransform();
    transform.SetLocalScale({scale, scale, scale});
    const Engine::Vector3 view = camera.Position();
    // The object keeps its own z, so fitting never changes its depth.
    transform.SetPosition({view.x, view.y, transform.Position().z});
}

}  // namespace Velmora::Match3
