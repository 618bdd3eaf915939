#pragma once

#include <functional>

#include "engine/math/vector.hpp"

namespace Velmora::Engine {

// A view of the world. Orthographic: position is the centre of the view, orthographic size is
// half the visible height in world units, world y points up. Perspective: the camera sits at
// position looking along +z (world y up) with a vertical field of view in degrees.
class Renderer;

class Camera {
  public:
    enum class Projection { Orthographic, Perspective };
    // Drawn over the whole screen before the world (a sky behind the scenery); none by default.
    using Backdrop = std::function<void(Renderer&)>;
    void SetBackdrop(Backdrop backdrop) { backdrop_ = std::move(backdrop); }
    const Backdrop& GetBackdrop() const { return backdrop_; }

    Projection GetProjection() const { return projection_; }
    void SetProjection(Projection p) { projection_ = p; }

    Vector3 Position() const { return position_; }
    void SetPosition(Vector3 p) { position_ = p; }
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearPlane() const { return nearPlane_; }
    void SetNearPlane(float distance) { nearPlane_ = distance; }

    Vector2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(Vector2 pixels) { screenSize_ = pixels; }
    float Aspect() const { return screenSize_.y > 0 ? screenSize_.x / screenSize_.y : 1.0f; }

    // World units per screen pixel at the view plane (orthographic) or at the given depth
    // in front of the camera (perspective).
    float UnitsPerPixel(float depth = 1.0f) const;

    // Screen pixels have (0, 0) at the top-left. z of the result is the depth in front of the
    // camera (perspective) or 0 (orthographic); points behind a perspective camera get depth <= 0.
    Vector3 WorldToScreen(Vector3 world) const;
    // Orthographic: the world point on the plane z = position.z + depth. Perspective: the point
    // at that depth in front of the camera along the pixel's ray.
    Vector3 ScreenToWorld(Vector2 screen, float depth = 0.0f) const;

    // The camera games and the injector use by default; nullptr until one is set.
    static Camera* Main();
    static void SetMain(Camera* camera);

  private:
    Backdrop backdrop_;
    Projection projection_ = Projection::Orthographic;
    Vector3 position_{0.0f, 0.0f, -10.0f};
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float nearPlane_ = 0.1f;
    Vector2 screenSize_{1080.0f, 1920.0f};
};

}  // namespace Velmora::Engine
