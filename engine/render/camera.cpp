/*
 * Converts between world units and screen pixels for both projections. Both directions rest on
 * UnitsPerPixel and measure from the screen centre, flipping y because the screen counts
 * downwards.
 */
#include "engine/render/camera.hpp"

#include <cmath>

namespace Velmora::Engine {
namespace {

// Not owned: whoever sets it must clear or replace it before that camera is destroyed.
Camera* mainCamera = nullptr;

float HalfHeightAtDepth(float fovDegrees, float depth) {
    return std::tan(fovDegrees * 0.5f * 3.14159265358979f / 180.0f) * depth;
}

}  // namespace

Camera* Camera::Main() {
    return mainCamera;
}
void Camera::SetMain(Camera* camera) {
    mainCamera = camera;
}

// With orthographic size 5 and a height of 1920, one pixel is 10 / 1920 units, so a point 1 unit
// right of centre lands 192 pixels right.
float Camera::UnitsPerPixel(float depth) const {
    if (screenSize_.y <= 0) return 0.0f;
    float halfHeight = projection_ == Projection::Orthographic
                           ? orthographicSize_
                           : HalfHeightAtDepth(fieldOfView_, depth);
    return 2.0f * halfHeight / screenSize_.y;
}

Vector3 Camera::WorldToScreen(Vector3 world) const {
    Vector3 local = world - position_;
    float depth = projection_ == Projection::Perspective ? local.z : 0.0f;
    float scale = UnitsPerPixel(depth);
    // No pixel matches a point at or behind the camera, so callers must check z before using x and
    // y.
    if (projection_ == Projection::Perspective && depth <= 0.0f) {
        return {screenSize_.x * 0.5f, screenSize_.y * 0.5f, depth};
    }
    if (scale <= 0.0f) return {0.0f, 0.0f, depth};
    return {screenSize_.x * 0.5f + local.x / scale, screenSize_.y * 0.5f - local.y / scale, depth};
}

Vector3 Camera::ScreenToWorld(Vector2 screen, float depth) const {
    float scale = UnitsPerPixel(depth);
    float x = (screen.x - screenSize_.x * 0.5f) * scale;
    float y = (screenSize_.y * 0.5f - screen.y) * scale;
    return {position_.x + x, position_.y + y, position_.z + depth};
}

}  // namespace Velmora::Engine
