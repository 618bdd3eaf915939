#pragma once

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/rect.hpp"
#include "engine/ui/matrix2d.hpp"

namespace Velmora::Engine {

class Canvas;

// The layout of a UI element inside its parent's rectangle, in canvas units with y up.
// Anchors are fractions of the parent rectangle (0, 0 bottom-left; 1, 1 top-right); the
// anchored position places the pivot relative to the anchors' reference point; sizeDelta is
// what the size adds to the anchors' span. The object's Transform supplies scale and the
// rotation about the view axis, both applied about the pivot.
class RectTransform : public Component {
  public:
    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
    void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 v) { pivot_ = v; }
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }

    // Both anchors at one point and a fixed size.
    void SetFixed(Vector2 anchor, Vector2 size, Vector2 position = {},
                  Vector2 pivot = {0.5f, 0.5f});
    // Fills the parent, inset by the given margins (left, bottom) and (right, top).
    void SetStretch(Vector2 insetMin = {}, Vector2 insetMax = {});
    // Fills the part of the parent between the anchors (fractions, 0,0 bottom-left), inset
    // by the given margins; the pivot stays where it is.
    void SetSpan(Vector2 anchorMin, Vector2 anchorMax, Vector2 insetMin = {},
                 Vector2 insetMax = {});
    // Sets the size whatever the anchors are (the span is added back in sizeDelta).
    void SetSize(Vector2 size);

    // Results of the last layout pass.
    // The rectangle in its own space: the pivot is the origin.
    Rect LocalRect() const { return localRect_; }
    float Width() const { return localRect_.width; }
    float Height() const { return localRect_.height; }
    // Own space to canvas space.
    const Matrix2D& ToCanvas() const { return toCanvas_; }
    // The pivot in canvas units, and moving it there (adjusts the anchored position).
    Vector2 CanvasPosition() const { return toCanvas_.Apply({0, 0}); }
    void SetCanvasPosition(Vector2 position);
    // Whether a point in canvas units lies inside the (possibly scaled and turned) rectangle.
    bool ContainsCanvasPoint(Vector2 point) const;
    // The rectangle's corners in canvas units, counter-clockwise from bottom-left.
    void CanvasCorners(Vector2 out[4]) const;

    RectTransform* ParentRect() const;
    // The nearest Canvas on this object or above it.
    Canvas* OwningCanvas() const;

    // Layout: computes this element's rectangle from its parent's and its own matrix.
    void ApplyLayout(const Rect& parentRect, const Matrix2D& parentToCanvas);

  private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Rect localRect_{-50, -50, 100, 100};
    Rect parentRect_{};
    Matrix2D parentToCanvas_{};
    Matrix2D toCanvas_{};
    // The rotation of the last layout and its matrix: most elements never turn, and the
    // angle costs an atan2 and a sine and cosine each layout.
    Quaternion laidOutRotation_{};
    Matrix2D rotationMatrix_{};
    bool rotationLaidOut_ = false;
    // Everything the last layout read: the same inputs, bit for bit, give the same results,
    // so most elements of a still screen skip the arithmetic.
    struct LayoutInputs {
        Rect parent;
        Matrix2D parentToCanvas;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vector3 scale;
        Quaternion rotation;
    };
    LayoutInputs laidOutInputs_{};
    // False until the first layout, and after a result was set by hand.
    bool inputsLaidOut_ = false;
};

}  // namespace Velmora::Engine
