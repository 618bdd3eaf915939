/*
 * Works out where a UI rectangle lies within its parent and how its own space maps to the canvas.
 * The setters mostly record anchors, pivot, size and position, and ApplyLayout turns these into
 * the local rectangle and the matrix that the canvas queries read. Results therefore lag behind
 * the setters until the next layout, except after SetSize and SetCanvasPosition, which also patch
 * the results at once. Layout must reach a parent before its children, since it takes the parent's
 * rectangle and matrix as input.
 */
#include "engine/ui/rect_transform.hpp"

#include <cstring>

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"

namespace Velmora::Engine {

void RectTransform::SetFixed(Vector2 anchor, Vector2 size, Vector2 position, Vector2 pivot) {
    anchorMin_ = anchorMax_ = anchor;
    sizeDelta_ = size;
    anchoredPosition_ = position;
    pivot_ = pivot;
}

void RectTransform::SetStretch(Vector2 insetMin, Vector2 insetMax) {
    pivot_ = {0.5f, 0.5f};
    SetSpan({0, 0}, {1, 1}, insetMin, insetMax);
}

void RectTransform::SetSpan(Vector2 anchorMin, Vector2 anchorMax, Vector2 insetMin,
                            Vector2 insetMax) {
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    // Insets of 10 left and 30 right with a centred pivot give a sizeDelta of -40 and an anchored
    // x of 10 - 20 = -10; in a parent 200 wide the edges land at 10 and 170.
    sizeDelta_ = {-(insetMin.x + insetMax.x), -(insetMin.y + insetMax.y)};
    // The rectangle's lower-left corner sits at anchoredPosition - sizeDelta * pivot.
    anchoredPosition_ = {insetMin.x + sizeDelta_.x * pivot_.x,
                         insetMin.y + sizeDelta_.y * pivot_.y};
}

// The anchors' span comes from the parent rectangle kept by the last layout. The matrix needs no
// change, because the pivot is the local origin and stays where it is.
void RectTransform::SetSize(Vector2 size) {
    Vector2 span{(anchorMax_.x - anchorMin_.x) * parentRect_.width,
                 (anchorMax_.y - anchorMin_.y) * parentRect_.height};
    sizeDelta_ = size - span;
    // Without this, putting the old sizeDelta back would match the remembered inputs, and the next
    // layout would keep the rectangle set here.
    inputsLaidOut_ = false;
    localRect_.x = -pivot_.x * size.x;
    localRect_.y = -pivot_.y * size.y;
    localRect_.width = size.x;
    localRect_.height = size.y;
}

void RectTransform::ApplyLayout(const Rect& parent, const Matrix2D& parentToCanvas) {
    const Transform& t = GetTransform();
    const LayoutInputs inputs{parent,     parentToCanvas, anchorMin_,
                              anchorMax_, pivot_,         anchoredPosition_,
                              sizeDelta_, t.LocalScale(), t.LocalRotation()};
    // memcmp also reads padding, whose bytes are unspecified; a size of exactly 27 floats shows
    // there is none.
    static_assert(sizeof(LayoutInputs) == 27 * sizeof(float), "compared as plain floats");
    if (inputsLaidOut_ && std::memcmp(&inputs, &laidOutInputs_, sizeof inputs) == 0) return;
    laidOutInputs_ = inputs;
    inputsLaidOut_ = true;
    parentRect_ = parent;
    parentToCanvas_ = parentToCanvas;
    Vector2 minPos{parent.x + anchorMin_.x * parent.width, parent.y + anchorMin_.y * parent.height};
    Vector2 maxPos{parent.x + anchorMax_.x * parent.width, parent.y + anchorMax_.y * parent.height};
    Vector2 size = (maxPos - minPos) + sizeDelta_;
    // The reference point lies between the anchors at the pivot's fraction, so for a span of 0 to
    // 200 and a pivot of 0.25 it is at 50.
    Vector2 reference{minPos.x + (maxPos.x - minPos.x) * pivot_.x,
                      minPos.y + (maxPos.y - minPos.y) * pivot_.y};
    Vector2 pivotPos = reference + anchoredPosition_;
    localRect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    const Vector3 scale = inputs.scale;
    const Quaternion rotation = inputs.rotation;
    // Compared bit by bit, so a rotation of -0 keeps its own matrix.
    if (!rotationLaidOut_ || std::memcmp(&rotation, &laidOutRotation_, sizeof rotation) != 0) {
        rotationLaidOut_ = true;
        laidOutRotation_ = rotation;
        rotationMatrix_ = Matrix2D::Rotation(rotation.ZDegrees());
    }
    // Read from right to left: scale, turn about the pivot, move to the pivot's place in the
    // parent, then go to canvas space.
    toCanvas_ = parentToCanvas * Matrix2D::Translation(pivotPos) * rotationMatrix_ *
                Matrix2D::Scaling({scale.x, scale.y});
}

void RectTransform::SetCanvasPosition(Vector2 position) {
    // The anchored position is in the parent's space, so both points are taken back there and only
    // their difference is added.
    Vector2 local = parentToCanvas_.Inverse().Apply(position);
    Vector2 current = parentToCanvas_.Inverse().Apply(CanvasPosition());
    anchoredPosition_ += local - current;
    inputsLaidOut_ = false;
    toCanvas_.tx += position.x - CanvasPosition().x;
    toCanvas_.ty += position.y - CanvasPosition().y;
}

bool RectTransform::ContainsCanvasPoint(Vector2 point) const {
    // Testing in local space lets a turned rectangle be checked against plain bounds; points on an
    // edge count as inside.
    Vector2 local = toCanvas_.Inverse().Apply(point);
    return local.x >= localRect_.x && local.x <= localRect_.Right() && local.y >= localRect_.y &&
           local.y <= localRect_.Bottom();
}

void RectTransform::CanvasCorners(Vector2 out[4]) const {
    const Rect& r = localRect_;
    out[0] = toCanvas_.Apply({r.x, r.y});
    out[1] = toCanvas_.Apply({r.Right(), r.y});
    out[2] = toCanvas_.Apply({r.Right(), r.Bottom()});
    out[3] = toCanvas_.Apply({r.x, r.Bottom()});
}

// Looks at the direct parent only, so an object without a RectTransform in between gives null even
// if one exists higher up.
RectTransform* RectTransform::ParentRect() const {
    GameObject* parent = GetGameObject().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::OwningCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>();
}

}  // namespace Velmora::Engine
