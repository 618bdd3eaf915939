#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/object_ref.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/rect.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/matrix2d.hpp"
#include "engine/ui/rich_text.hpp"

namespace Velmora::Engine {

class Canvas;
class Component;
class Engine;
class GameObject;
class Graphic;
class LayoutGroup;
class NullRenderer;
class RectTransform;
class Renderer;

// Lays out, draws and hit-tests every enabled canvas. Each pass walks the canvases' trees in
// draw order (children after their parent, in sibling order), applying layout groups on the
// way; the same order, reversed, finds the top-most element under the pointer.
class UiSystem {
  public:
    static UiSystem& Main();
    UiSystem();
    ~UiSystem();

    // The renderer drawing the canvases and measuring text; a null renderer until one is set.
    void SetRenderer(Renderer* renderer);
    Renderer& GetRenderer();
    // Whether a real renderer is set: without one nothing is ever drawn, so art need not be made.
    bool DrawsPixels() const { return renderer_ != nullptr; }
    // With a renderer set, the render hook draws only in frames where gate says so (a
    // headless run that wants a picture only now and then); no gate: every frame.
    void SetDrawGate(std::function<bool()> gate) { drawGate_ = std::move(gate); }
    // In a frame that draws nothing, the render hook lays the UI out again only while gate
    // says someone reads positions or hits between this frame's updates and the next frame's
    // event pass (auto-play taps at frame end); that pass lays out before it hit-tests, so
    // everything else sees the same layout either way. No gate: every frame, as drawn.
    void SetFrameEndLayoutGate(std::function<bool()> gate) {
        frameEndLayoutGate_ = std::move(gate);
    }
    Vector2 ScreenSize();
    TextMeasurer Measurer();

    // Adds a platform-events hook (the input system's and the text input's frame start), the
    // UI-dispatch hook (pointer events, then tap notifications) and the render hook (layout,
    // and drawing when a renderer is set, but no BeginFrame/EndFrame: the caller frames the
    // picture). Add the hook that reads SDL events before calling this.
    void Install(Engine& engine);

    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);

    // Layout of every canvas, and the draw order, for the current screen size.
    void Refresh();
    // Refresh, then draws every canvas.
    void Draw(Renderer& renderer);
    // Lays out the canvas holding rect right now (a forced rebuild).
    void ForceLayout(RectTransform& rect);

    struct Hit {
        Graphic* graphic = nullptr;
        GameObject* object = nullptr;
    };
    // Every element that catches the pointer at this screen point, top-most first (from the
    // last Refresh).
    std::vector<Hit> RaycastAll(Vector2 screen) const;
    GameObject* RaycastTop(Vector2 screen) const;
    // False when an opacity group above the object (or on it) is not interactable.
    static bool GroupsAllowInteraction(const GameObject& object);

    EventSystem& Events() { return *events_; }
    // Counts of the last pass (tests, benchmarks).
    std::size_t DrawnGraphicCount() const { return entries_.size(); }

    // Where an element is on screen (axis-aligned bounds, last layout pass): for auto-play and
    // tests that tap a control.
    Rect ScreenRectOf(const RectTransform& rect) const;

    // Screen pixels to canvas units of the canvas holding rect.
    Vector2 ScreenToCanvas(const RectTransform& rect, Vector2 screen) const;
    Vector2 CanvasToScreen(const RectTransform& rect, Vector2 canvasPoint) const;

  private:
    struct Entry {
        Graphic* graphic;
        ObjectRef<Component> alive;  // raycasts between passes skip what was destroyed since
        Matrix2D canvasToScreen;
        float alpha;
        bool catchesInput;
        std::optional<Rect> clip;
    };
    struct Segment {
        int order;
        std::uint64_t sequence;
        std::vector<Entry> entries;
    };
    struct WalkState {
        Matrix2D canvasToScreen;
        float alpha = 1.0f;
        bool catchesInput = true;
        std::optional<Rect> clip;
        float scale = 1.0f;
    };

    // What a component class is to the walk, found once per class.
    enum class Role { None, Rect, Canvas, Graphic, OpacityGroup, LayoutGroup, ClickReceiver, Mask };
    // Kept on the component after its first walk.
    Role RoleOf(Component& component);
    Role RoleOfClass(Component& component);

    void WalkCanvas(Canvas& canvas, const WalkState& state, const Rect* parentRect,
                    const Matrix2D* parentMatrix);
    void Walk(GameObject& object, WalkState state, Segment& segment, const Rect& parentRect,
              const Matrix2D& parentMatrix, bool isCanvasRoot);
    std::uint64_t SequenceOf(const Canvas& canvas) const;

    Renderer* renderer_ = nullptr;
    std::function<bool()> drawGate_;
    std::function<bool()> frameEndLayoutGate_;
    std::unique_ptr<NullRenderer> nullRenderer_;
    std::unique_ptr<EventSystem> events_;
    std::vector<std::pair<Canvas*, std::uint64_t>> canvases_;
    std::uint64_t nextSequence_ = 1;
    std::vector<Segment> segments_;
    std::vector<Entry> entries_;
    // Keyed by the class's type_info object, unique in one program, so no name compares.
    std::unordered_map<const std::type_info*, Role> roles_;
    // The roles found last, by a slot of the type_info's address: a walk asks for every
    // component on every pass, and most lookups end here without hashing.
    struct RecentRole {
        const std::type_info* type = nullptr;
        Role role = Role::None;
    };
    std::array<RecentRole, 64> recentRoles_{};
    // The walk's enabled graphics and layout groups of the object at hand, kept between
    // walks so no object allocates.
    std::vector<Graphic*> walkGraphics_;
    std::vector<LayoutGroup*> walkGroups_;
};

// Forces the layout of the canvas holding rect to run now (after changing a layout group's
// children, before reading positions).
namespace Layout {
void ForceRebuild(RectTransform& rect);
}

}  // namespace Velmora::Engine
