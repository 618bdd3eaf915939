#pragma once

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"
#include "engine/ui/matrix2d.hpp"

namespace Velmora::Engine {

class Camera;

// The root of a UI tree, drawn in screen space. Its units follow the reference resolution:
// the canvas is scaled so the reference width and height fit the screen (blended by
// MatchWidthOrHeight: 0 keeps the width, 1 the height). Canvases draw in ascending sorting
// order (ties in creation order). A canvas inside another one draws with its parent unless it
// overrides the sorting, in which case it takes its own place in the order.
// A world canvas is laid out in world units instead, placed by its object's transform and
// seen through an orthographic camera (the main camera unless one is set).
class Canvas : public Component {
  public:
    // CameraSpace draws like ScreenSpace: a flat overlay in front of the camera.
    enum class RenderMode { ScreenSpace, CameraSpace, World };
    RenderMode Mode() const { return mode_; }
    void SetRenderMode(RenderMode mode) { mode_ = mode; }
    Camera* WorldCamera() const { return camera_; }
    void SetWorldCamera(Camera* camera) { camera_ = camera; }

    Vector2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 size) { referenceResolution_ = size; }
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match) { match_ = match; }

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }

    // A root canvas, or a nested one that overrides the sorting: it has its own place.
    bool IsSortingRoot() const;
    bool IsRootCanvas() const;

    // Canvas units to screen pixels, and the canvas size in its units (last layout pass).
    float ScaleFactor() const { return scaleFactor_; }
    Vector2 Size() const { return size_; }
    static float ScaleFor(Vector2 screen, Vector2 reference, float match);

    void OnEnable() override;
    void OnDisable() override;

    // Set by the UI system in each layout pass.
    void SetMetrics(float scale, Vector2 size, const Matrix2D& toScreen) {
        scaleFactor_ = scale;
        size_ = size;
        toScreen_ = toScreen;
    }
    // Canvas units to screen pixels (last layout pass).
    const Matrix2D& CanvasToScreen() const { return toScreen_; }

  private:
    RenderMode mode_ = RenderMode::ScreenSpace;
    Camera* camera_ = nullptr;
    Matrix2D toScreen_{};
    Vector2 referenceResolution_{1080.0f, 1920.0f};
    float match_ = 0.5f;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
    Vector2 size_{1080.0f, 1920.0f};
};

// Whether a canvas's elements catch pointer events: a canvas with a disabled receiver (or
// one on an inactive object) catches nothing; one without any receiver catches as usual.
class ClickReceiver : public Component {};

// Opacity for a subtree: alpha multiplies down the tree (unless IgnoreParentGroups), and the
// subtree can stop catching pointer events (BlocksInput false) or stop being interactable.
class OpacityGroup : public Component {
  public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha); }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool BlocksInput() const { return blocksInput_; }
    void SetBlocksInput(bool value) { blocksInput_ = value; }
    bool IgnoreParentGroups() const { return ignoreParent_; }
    void SetIgnoreParentGroups(bool value) { ignoreParent_ = value; }

  private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksInput_ = true;
    bool ignoreParent_ = false;
};

// Cuts drawing and pointer hits of the subtree to this element's rectangle.
class Mask : public Component {};

}  // namespace Velmora::Engine
