/*
 * Turns the registered canvases into one flat list of graphics, back to front, then draws from it
 * and answers hit tests with it. Refresh walks the active root canvases, laying out parents before
 * children and carrying alpha, clip, input state and the canvas matrix down the tree. Each canvas
 * fills a segment, and the sorted segments are joined into entries_. Draw refreshes first and runs
 * forward through the list; raycasts run backward and see it as the latest Refresh left it. The
 * walk uses shared scratch lists, so a Refresh must not be started from inside another.
 */
#include "engine/ui/ui_system.hpp"

#include <algorithm>
#include <iterator>
#include <typeinfo>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/text_input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/particle_effect.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Velmora::Engine {

UiSystem& UiSystem::Main() {
    static UiSystem system;
    return system;
}

UiSystem::UiSystem()
    : nullRenderer_(std::make_unique<NullRenderer>()),
      events_(std::make_unique<EventSystem>(*this, InputSystem::Main())) {}

UiSystem::~UiSystem() = default;

// The renderer is not owned and has to outlive its use here. Null goes back to the null renderer
// for measuring and to layout without drawing.
void UiSystem::SetRenderer(Renderer* renderer) {
    renderer_ = renderer;
}
// Falls back to the null renderer, so text measuring and the screen size work without a picture.
Renderer& UiSystem::GetRenderer() {
    return renderer_ ? *renderer_ : *nullRenderer_;
}
Vector2 UiSystem::ScreenSize() {
    return GetRenderer().ScreenSize();
}
TextMeasurer UiSystem::Measurer() {
    return RichText::MeasurerFor(GetRenderer());
}

void UiSystem::Install(Engine& engine) {
    engine.AddPhaseHook(FramePhase::PlatformEvents, [] {
        InputSystem::Main().BeginFrame(Time::UnscaledTime());
        TextInput::Main().BeginFrame();
    });
    engine.AddPhaseHook(FramePhase::UiDispatch, [this] {
        events_->Process();
        InputSystem::Main().DispatchPerformed();
    });
    // Without a renderer (headless, no picture asked for) nothing is drawn: only the layout
    // and the hit order are kept up to date, for what reads positions or taps at frame end.
    engine.AddPhaseHook(FramePhase::Render, [this] {
        // An unset gate counts as open. When the draw gate refuses, the frame still reaches the
        // layout gate; when both refuse, entries_ stays as it was, and so do the positions hit
        // tests use.
        if (renderer_ && (!drawGate_ || drawGate_())) {
            Draw(*renderer_);
        } else if (!frameEndLayoutGate_ || frameEndLayoutGate_()) {
            Refresh();
        }
    });
}

// Registering again gives a new sequence number, which moves the canvas in front of others with
// the same sorting order.
void UiSystem::RegisterCanvas(Canvas& canvas) {
    UnregisterCanvas(canvas);
    canvases_.push_back({&canvas, nextSequence_++});
}

void UiSystem::UnregisterCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const auto& entry) { return entry.first == &canvas; });
}

std::uint64_t UiSystem::SequenceOf(const Canvas& canvas) const {
    for (const auto& [c, sequence] : canvases_)
        if (c == &canvas) return sequence;
    return 0;
}

void UiSystem::Refresh() {
    segments_.clear();
    // Walks a copy, so a canvas registered or removed by layout code cannot invalidate this loop.
    auto canvases = canvases_;
    for (const auto& [canvas, sequence] : canvases) {
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
        WalkCanvas(*canvas, WalkState{}, nullptr, nullptr);
    }
    // Sorting order first, then registration. A nested canvas finishes its segment before its
    // parent does, so the order of pushing cannot be used for drawing.
    std::stable_sort(segments_.begin(), segments_.end(), [](const Segment& a, const Segment& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    entries_.clear();
    for (Segment& segment : segments_)
        entries_.insert(entries_.end(), std::make_move_iterator(segment.entries.begin()),
                        std::make_move_iterator(segment.entries.end()));
}

// A null parentRect marks a root canvas, which works out its own scale and matrix. A nested one
// comes with its parent's rectangle and matrix and keeps the inherited canvas-to-screen matrix,
// getting only a segment of its own to sort.
void UiSystem::WalkCanvas(Canvas& canvas, const WalkState& inherited, const Rect* parentRect,
                          const Matrix2D* parentMatrix) {
    Segment segment{canvas.SortingOrder(), SequenceOf(canvas), {}};
    WalkState state = inherited;
    GameObject& object = canvas.GetGameObject();
    if (!parentRect && canvas.Mode() == Canvas::RenderMode::World) {
        Camera* camera = canvas.WorldCamera() ? canvas.WorldCamera() : Camera::Main();
        // Returning before the segment is pushed leaves the whole canvas, nested ones included,
        // out of both drawing and hit tests.
        if (!camera || camera->UnitsPerPixel() <= 0) return;
        float scale = 1.0f / camera->UnitsPerPixel();
        Vector2 screen = camera->ScreenSize();
        Vector3 eye = camera->Position();
        // Puts the camera's position at the middle of the screen and turns y downwards. With scale
        // 100, a 1920 by 1080 screen and the eye at (2, 1), the offsets are 760 and 640, so the
        // point (2, 1) lands on pixel (960, 540).
        state.canvasToScreen = {
            scale, 0, 0, -scale, screen.x * 0.5f - eye.x * scale, screen.y * 0.5f + eye.y * scale};
        state.scale = scale;
        canvas.SetMetrics(scale, screen / scale, state.canvasToScreen);
        Vector3 position = object.GetTransform().Position();
        Walk(object, state, segment, Rect{}, Matrix2D::Translation({position.x, position.y}), true);
    } else if (!parentRect) {
        Vector2 screen = ScreenSize();
        float scale =
            Canvas::ScaleFor(screen, canvas.ReferenceResolution(), canvas.MatchWidthOrHeight());
        Vector2 size = screen / scale;
        // Canvas y goes up from the bottom and screen y down from the top. On a 960 by 540 screen
        // at scale 0.5 the canvas is 1920 by 1080, and its top edge, y 1080, maps to -540 + 540 =
        // 0.
        state.canvasToScreen = {scale, 0, 0, -scale, 0, screen.y};
        state.scale = scale;
        canvas.SetMetrics(scale, size, state.canvasToScreen);
        // Done at every walk, so another placement given to the root's rectangle does not last.
        if (auto* rect = object.GetComponent<RectTransform>()) rect->SetStretch();
        Rect root{0, 0, size.x, size.y};
        Walk(object, state, segment, root, Matrix2D{}, true);
    } else {
        canvas.SetMetrics(state.scale, ScreenSize() / state.scale, state.canvasToScreen);
        Walk(object, state, segment, *parentRect, *parentMatrix, true);
    }
    segments_.push_back(std::move(segment));
}

UiSystem::Role UiSystem::RoleOf(Component& component) {
    // Stored as the role plus one, because zero means the role has not been looked up yet.
    if (component.uiRole_ != 0) return static_cast<Role>(component.uiRole_ - 1);
    const Role role = RoleOfClass(component);
    component.uiRole_ = static_cast<std::uint8_t>(static_cast<int>(role) + 1);
    return role;
}

UiSystem::Role UiSystem::RoleOfClass(Component& component) {
    const std::type_info* type = &typeid(component);
    // A small cache indexed by the address of the type information, in front of the full map. Two
    // classes can share a slot, so the stored type is compared before its role is used; a miss
    // overwrites the slot.
    RecentRole& recent =
        recentRoles_[(reinterpret_cast<std::uintptr_t>(type) >> 4) % recentRoles_.size()];
    if (recent.type == type) return recent.role;
    auto known = roles_.find(type);
    if (known != roles_.end()) {
        recent = {type, known->second};
        return known->second;
    }
    // In the order the walk has always tested them, so a class that is two things keeps the
    // first.
    Role role = Role::None;
    if (dynamic_cast<RectTransform*>(&component)) {
        role = Role::Rect;
    } else if (dynamic_cast<Canvas*>(&component)) {
        role = Role::Canvas;
    } else if (dynamic_cast<Graphic*>(&component)) {
        role = Role::Graphic;
    } else if (dynamic_cast<OpacityGroup*>(&component)) {
        role = Role::OpacityGroup;
    } else if (dynamic_cast<LayoutGroup*>(&component)) {
        role = Role::LayoutGroup;
    } else if (dynamic_cast<ClickReceiver*>(&component)) {
        role = Role::ClickReceiver;
    } else if (dynamic_cast<Mask*>(&component)) {
        role = Role::Mask;
    }
    roles_.emplace(type, role);
    recent = {type, role};
    return role;
}

// The state is passed by value, so what this object changes reaches its descendants but not its
// siblings. Inactive objects end the walk for their whole subtree.
void UiSystem::Walk(GameObject& object, WalkState state, Segment& segment, const Rect& parentRect,
                    const Matrix2D& parentMatrix, bool isCanvasRoot) {
    if (!object.ActiveSelf()) return;
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    walkGraphics_.clear();
    walkGroups_.clear();
    bool hasReceiver = false, receiverEnabled = false, masked = false;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        // Each class derives from Component alone, so the role found once per class is enough
        // to cast statically.
        const Role role = RoleOf(c);
        if (role == Role::None) continue;
        if (role == Role::Rect) {
            rect = static_cast<RectTransform*>(&c);
        } else if (role == Role::Canvas) {
            canvas = static_cast<Canvas*>(&c);
        } else if (role == Role::Graphic) {
            auto* g = static_cast<Graphic*>(&c);
            if (g->Enabled()) walkGraphics_.push_back(g);
        } else if (role == Role::OpacityGroup) {
            auto* og = static_cast<OpacityGroup*>(&c);
            if (!og->Enabled()) continue;
            // Under an inherited alpha of 0.5, a group of 0.8 gives 0.4; when it ignores its
            // parents it gives 0.8 and its own input setting replaces the inherited one.
            if (og->IgnoreParentGroups()) {
                state.alpha = og->Alpha();
                state.catchesInput = og->BlocksInput();
            } else {
                state.alpha *= og->Alpha();
                state.catchesInput = state.catchesInput && og->BlocksInput();
            }
        } else if (role == Role::LayoutGroup) {
            auto* lg = static_cast<LayoutGroup*>(&c);
            if (lg->Enabled()) walkGroups_.push_back(lg);
        } else if (role == Role::ClickReceiver) {
            hasReceiver = true;
            receiverEnabled = receiverEnabled || c.Enabled();
        } else if (role == Role::Mask) {
            masked = masked || c.Enabled();
        }
    }
    // The canvas walk comes back to this same object with isCanvasRoot set; without that flag the
    // two would call each other forever.
    if (canvas && !isCanvasRoot && canvas->Enabled() && canvas->OverrideSorting()) {
        WalkCanvas(*canvas, state, &parentRect, &parentMatrix);
        return;
    }
    // Several receivers count as one: a single enabled one is enough. Otherwise the subtree stops
    // catching input, until a group further down ignores its parents.
    if (hasReceiver && !receiverEnabled) state.catchesInput = false;
    Rect ownRect = parentRect;
    Matrix2D ownMatrix = parentMatrix;
    if (rect) {
        // The order matters: the object's own rectangle first, then its layout groups, which need
        // it to arrange the children, and only then the values the children inherit, so a size
        // changed by a group reaches them. An object without a RectTransform passes its parent's
        // on.
        rect->ApplyLayout(parentRect, parentMatrix);
        for (LayoutGroup* group : walkGroups_) group->Arrange(*rect);
        ownRect = rect->LocalRect();
        ownMatrix = rect->ToCanvas();
        if (masked) {
            UiDrawContext probe{GetRenderer(), state.canvasToScreen, 1.0f, std::nullopt, 1.0f};
            Rect bounds = probe.ScreenBounds(*rect);
            // Nested masks narrow the clip to their overlap. It is a screen rectangle and applies
            // to this object's own graphics as well as its children's.
            state.clip = state.clip ? Rect::Intersect(*state.clip, bounds) : bounds;
        }
    }
    // Taken before the children's walks, which reuse the lists.
    for (Graphic* graphic : walkGraphics_) {
        // Pushed before the children, so children are drawn over their parent and are found first
        // by raycasts. The reference lets a raycast notice that the graphic has since been
        // destroyed.
        segment.entries.push_back({graphic, graphic->Ref(), state.canvasToScreen, state.alpha,
                                   state.catchesInput && graphic->RaycastTarget(), state.clip});
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Walk(object.Child(i), state, segment, ownRect, ownMatrix, false);
    }
}

void UiSystem::Draw(Renderer& renderer) {
    Refresh();
    std::optional<Rect> currentClip;
    for (const Entry& entry : entries_) {
        // The clip is sent only when it differs from the previous entry's, which relies on the
        // renderer starting without one.
        if (entry.clip != currentClip) {
            renderer.SetClip(entry.clip);
            currentClip = entry.clip;
        }
        UiDrawContext context{renderer, entry.canvasToScreen, entry.alpha, entry.clip,
                              entry.canvasToScreen.a};
        // Rows scrolled out of a mask cost nothing (particles may leave their rectangle).
        if (entry.clip && !dynamic_cast<ParticleEffect*>(entry.graphic)) {
            if (RectTransform* rect = entry.graphic->GetRect()) {
                // A row that only touches the clip's edge overlaps it with zero height and is
                // skipped.
                Rect visible = Rect::Intersect(*entry.clip, context.ScreenBounds(*rect));
                if (visible.width <= 0 || visible.height <= 0) continue;
            }
        }
        entry.graphic->Draw(context);
    }
    // Leaves no clip behind for whatever is drawn next.
    if (currentClip) renderer.SetClip(std::nullopt);
}

// Lays out all active canvases, whichever rectangle is given, so calling it in a loop repeats the
// full walk.
void UiSystem::ForceLayout(RectTransform&) {
    Refresh();
}

// Front to back, the reverse of the drawing order.
std::vector<UiSystem::Hit> UiSystem::RaycastAll(Vector2 screen) const {
    std::vector<Hit> hits;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (!it->catchesInput || !it->alive.IsAlive()) continue;
        if (it->clip && !it->clip->Contains(screen)) continue;
        // Hit tests work in canvas units: at scale 2 on a screen 1080 high, pixel (200, 100)
        // becomes (100, 490).
        Vector2 point = it->canvasToScreen.Inverse().Apply(screen);
        if (it->graphic->HitTest(point))
            hits.push_back({it->graphic, &it->graphic->GetGameObject()});
    }
    return hits;
}

// Uses the same tests as RaycastAll but stops at the first hit; keep the two in step, or the top
// object will differ from the first of the full list.
GameObject* UiSystem::RaycastTop(Vector2 screen) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (!it->catchesInput || !it->alive.IsAlive()) continue;
        if (it->clip && !it->clip->Contains(screen)) continue;
        Vector2 point = it->canvasToScreen.Inverse().Apply(screen);
        if (it->graphic->HitTest(point)) return &it->graphic->GetGameObject();
    }
    return nullptr;
}

// Climbs from the object to the root. Interactable is tested before IgnoreParentGroups, so a group
// that ignores its parents can still refuse, but once it allows interaction the groups above it no
// longer count.
bool UiSystem::GroupsAllowInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        for (OpacityGroup* group : o->GetComponents<OpacityGroup>()) {
            if (!group->Enabled()) continue;
            if (!group->Interactable()) return false;
            if (group->IgnoreParentGroups()) return true;
        }
    }
    return true;
}

// Only bounds are computed, so the null renderer is enough. Outside a canvas the identity matrix
// leaves canvas units as pixels.
Rect UiSystem::ScreenRectOf(const RectTransform& rect) const {
    const Canvas* canvas = rect.OwningCanvas();
    Matrix2D toScreen = canvas ? canvas->CanvasToScreen() : Matrix2D{};
    UiDrawContext context{*nullRenderer_, toScreen, 1.0f, std::nullopt, 1.0f};
    return context.ScreenBounds(rect);
}

Vector2 UiSystem::ScreenToCanvas(const RectTransform& rect, Vector2 screen) const {
    const Canvas* canvas = rect.OwningCanvas();
    return canvas ? canvas->CanvasToScreen().Inverse().Apply(screen) : screen;
}

Vector2 UiSystem::CanvasToScreen(const RectTransform& rect, Vector2 point) const {
    const Canvas* canvas = rect.OwningCanvas();
    return canvas ? canvas->CanvasToScreen().Apply(point) : point;
}

namespace Layout {
void ForceRebuild(RectTransform& rect) {
    UiSystem::Main().ForceLayout(rect);
}
}  // namespace Layout

}  // namespace Velmora::Engine
