/*
 * Turns a held touch into an aim line and its release into a shot. Update reads the shared touch
 * actions, converts the screen point to world space through the game's camera, and asks CanPlay
 * before it casts. Events switch the reader on and off through its own flag, and MatchInputGate
 * can block it as well.
 */
#include "client/games/bubble/input_reader.hpp"

#include "client/core/events/game_event_subscription.hpp"
#include "client/games/bubble/aim_line.hpp"
#include "client/games/bubble/bubble.hpp"
#include "client/games/bubble/bubble_container.hpp"
#include "client/games/bubble/bubble_manager.hpp"
#include "client/games/bubble/camera_manager.hpp"
#include "client/match/lifecycle/match_input_gate.hpp"
#include "engine/core/game_object.hpp"
#include "engine/input/input_system.hpp"

namespace Velmora::Bubble {

void InputReader::Awake() {
    SubscribeWhileEnabled<GameEvent::OnStartTimer>(this, &InputReader::ActivateInputs);
    SubscribeWhileEnabled<GameEvent::OnEndGame>(this, &InputReader::DesactivateInputs);
    SubscribeWhileEnabled<GameEvent::ToggleInputs>(this, &InputReader::ToggleInputs);
}

// The touch actions are shared with other readers, so they are only ever turned on
// here; this reader's own flag gates it.
void InputReader::ActivateInputs(GameSO*) {
    Engine::InputSystem::Main().Press().Enable();
    active_ = true;
}

void InputReader::DesactivateInputs() {
    active_ = false;
    _down = false;
    // Update returns early while the reader is inactive, so the line has to be hidden here.
    ShowAim(false);
}

void InputReader::ShowAim(bool shown) {
    // Recorded even without an aim line, since IsAiming depends on it.
    aimShown_ = shown;
    if (!_aimLine) return;
    if (shown) {
        _aimLine->DrawAimLine(_lastRaycast);
    } else {
        _aimLine->Hide();
    }
}

void InputReader::ToggleInputs(bool state) {
    // The gate's answer decides, not the requested state.
    if (MatchInputGate::Filter(state)) {
        ActivateInputs(nullptr);
    } else {
        DesactivateInputs();
    }
}

Engine::Rect InputReader::PlayArea() const {
    CameraManager* camera = CameraManager::Instance();
    Engine::Vector2 size =
        camera ? camera->GetCamera().ScreenSize() : Engine::Vector2{1080.0f, 1920.0f};
    // Scales fractions to pixels: on a 1920 pixel high screen, y 0.25 and height 0.5 become 480
    // and 960.
    return {_playArea.x * size.x, _playArea.y * size.y, _playArea.width * size.x,
            _playArea.height * size.y};
}

bool InputReader::CanPlay(Engine::Vector2 screen) const {
    BubbleManager* manager = BubbleManager::Instance();
    // A tutorial area narrows the play area and does not replace it: a touch must lie in both.
    if (tutorialArea_ && !tutorialArea_->Contains(screen)) return false;
    return PlayArea().Contains(screen) && manager && manager->Cannon() &&
           manager->Cannon()->ChargedBubble();
}

// Uses the manager and the cannon without checking them, so callers must have had a true CanPlay
// first.
RaycastData InputReader::Cast(Engine::Vector2 world) const {
    BubbleManager* manager = BubbleManager::Instance();
    CannonContainer* cannon = manager->Cannon();
    Engine::Vector2 origin = cannon->Center();
    Engine::Vector2 d = (world - origin).Normalized();
    const Engine::GameObject* held =
        cannon->ChargedBubble() ? &cannon->ChargedBubble()->GetGameObject() : nullptr;
    return RaycastManager::RaycastHit2D(origin, d, held);
}

void InputReader::Update() {
    if (!active_ || MatchInputGate::IsBlocked()) return;
    Engine::InputSystem& input = Engine::InputSystem::Main();
    bool pressed = input.Press().WasPressedThisFrame();
    bool released = input.Press().WasReleasedThisFrame();
    Engine::Vector2 screen = input.Position().Read();
    CameraManager* camera = CameraManager::Instance();
    if (!camera) return;
    Engine::Vector3 t = camera->GetCamera().ScreenToWorld(screen);
    Engine::Vector2 world{t.x, t.y};
    if (pressed || (_down && !released)) {
        _down = true;
        bool canPlay = CanPlay(screen);
        if (canPlay) _lastRaycast = Cast(world);
        // Leaving the area hides the line but keeps _down, so aiming resumes when the finger
        // slides back in.
        ShowAim(canPlay);
        return;
    }
    if (released) {
        _down = false;
        ShowAim(false);
        // Releasing outside the area, or with no charged bubble, cancels the shot; the line is
        // already hidden by then.
        if (!CanPlay(screen)) return;
        // Cast afresh from the release point, as _lastRaycast may stem from an earlier frame and
        // another position.
        RaycastData result = Cast(world);
        result.screenTouchPosition = screen;
        result.worldTouchPosition = world;
        BubbleManager* manager = BubbleManager::Instance();
        Engine::Vector2 origin = manager->Cannon()->Center();
        // The direction is built from the same origin and point as in Cast, so the launch agrees
        // with the raycast result it receives.
        manager->Cannon()->LaunchBubble(result, origin, (world - origin).Normalized());
    }
}

}  // namespace Velmora::Bubble
