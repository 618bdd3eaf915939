#pragma once

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

namespace Velmora::Engine {

// The root of a UI tree, drawn in screen space. Its units follow the reference resolution:
// the canvas is scaled so the reference width and height fit the screen (blended by
// MatchWidthOrHeight: 0 keeps the width, 1 the height). Canvases draw in ascending sorting
// order (ties in creation order). A canvas inside another one draws with its parent unless it
// overrides the sorting, in which case it takes its own place in the order.
class Canvas : public Component {
  public:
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
    void SetMetrics(float scale, Vector2 size) {
        scaleFactor_ = scale;
        size_ = size;
    }

  private:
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
