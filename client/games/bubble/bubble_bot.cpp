/*
 * Plays one shot at a time by stepping a small state machine each frame. While the game is ready
 * it casts a batch of directions, and once the sweep is complete it values the landings on a board
 * snapshot and either taps the swap button or presses and releases at the chosen point. After a
 * shot it waits for the launch and then for the landing, which it notices through an event
 * counter, before it aims again. ChooseShot runs the same sweep and valuation in one call, without
 * touching the state.
 */
#include "client/games/bubble/bubble_bot.hpp"

#include <cmath>

#include "client/core/events/game_event_subscription.hpp"
#include "client/games/bubble/bubble.hpp"
#include "client/games/bubble/bubble_container.hpp"
#include "client/games/bubble/bubble_manager.hpp"
#include "client/games/bubble/bubble_scene.hpp"
#include "client/games/bubble/camera_manager.hpp"
#include "client/games/bubble/color_bubble.hpp"
#include "client/games/bubble/input_reader.hpp"
#include "client/games/bubble/raycast_manager.hpp"
#include "client/match/core/match_session.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics2d/physics2d_world.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Bubble {

namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;
// Degrees from the positive x axis, even on both sides of straight up (90). At 40 casts a frame
// the sweep takes four frames, with starts at 12, 52, 92 and 132.
constexpr float kFirstAngle = 12.0f;
constexpr float kLastAngle = 168.0f;
// Of the 157 directions, those cast in one frame of play.
constexpr int kAnglesPerFrame = 40;

// Scores a landing on its own copy of the board, so trial placements never reach the caller. A
// group of 4 with one special and 2 bubbles left hanging gives 40 + 15 + 40 + 5 = 100; a landing
// in row 6 that pops nothing but touches two of its colour gives 2 - 0.3 = 1.7.
double ValueOf(BoardModel board, GridPosition cell, int color) {
    board.Set(cell, BubbleCell{BubbleKind::Color, color});
    // Tested before any match, so even a popping shot this low loses to every ordinary landing;
    // deeper rows score worse still.
    if (cell.y >= kDeathZoneRow - 1) return -1000.0 + cell.y * -1.0;
    std::vector<GridPosition> group = board.MatchGroup(cell, color);
    if (group.empty()) {
        double sameColour = 0.0;
        for (GridPosition n : board.Neighbours(cell)) {
            auto c = board.Get(n);
            if (c && c->kind == BubbleKind::Color && c->color == color) sameColour += 1.0;
        }
        return sameColour - 0.05 * cell.y;
    }
    int specials = 0;
    for (GridPosition p : group) {
        // Read before the cell is emptied on the next line; the hanging cells can be counted only
        // after the whole group is gone.
        if (board.Get(p)->IsSpecial()) ++specials;
        board.Set(p, std::nullopt);
    }
    double fallers = static_cast<double>(board.HangingCells().size());
    return 10.0 * static_cast<double>(group.size()) + 20.0 * fallers + 15.0 * specials + 5.0;
}

}  // namespace

BubbleBot* BubbleBot::AttachToRunningGame() {
    BubbleManager* manager = BubbleManager::Instance();
    auto* input = Engine::World::FindObjectOfType<InputReader>();
    if (!manager || !input) return nullptr;
    // A repeated call gives back the bot already attached, so two never play at once.
    if (auto* existing = manager->GetGameObject().GetComponent<BubbleBot>()) return existing;
    BubbleBot& bot = manager->GetGameObject().AddComponent<BubbleBot>();
    bot.SetScene(manager, input);
    bot.SetSwapButton(Engine::GameObject::Find(kSwapButtonName));
    return &bot;
}

void BubbleBot::Awake() {
    SubscribeWhileEnabled<GameEvent::OnBubbleLaunchedStopped>(this, &BubbleBot::OnLanded);
}

// Only the count matters: Update compares it with the value noted at the shot, so the bubbles in
// the event are not needed.
void BubbleBot::OnLanded(std::tuple<Bubble*, Bubble*>) {
    ++landings_;
}

bool BubbleBot::CanAct() const {
    if (!manager_ || !input_ || !input_->InputsActive() || !manager_->IsReady) return false;
    // The tutorial's lessons are played by their own player.
    if (MatchSession::Current().IsInTutorial()) return false;
    CannonContainer* cannon = manager_->Cannon();
    if (!cannon || !cannon->ChargedBubble() || cannon->IsAnimating() || !cannon->CanLaunch())
        return false;
    if (manager_->Spawn() && manager_->Spawn()->IsAnimating()) return false;
    // Touches are read through the camera, so it must rest between press and release.
    if (CameraManager* camera = CameraManager::Instance(); camera && !camera->IsSettled())
        return false;
    return injector_.IsIdle();
}

float BubbleBot::SweepAims(float from, int count, std::vector<Aim>& aims) const {
    CameraManager* cameraManager = CameraManager::Instance();
    CannonContainer* cannon = manager_ ? manager_->Cannon() : nullptr;
    // An angle past the last one tells the caller that the sweep is over, so it does not wait for
    // more casts.
    if (!cameraManager || !cannon || !cannon->ChargedBubble()) return kLastAngle + 1.0f;
    const Engine::Camera& camera = cameraManager->GetCamera();
    Engine::Vector2 origin = cannon->Center();
    const Engine::GameObject* held = &cannon->ChargedBubble()->GetGameObject();
    // Nothing moves while the directions are cast.
    Engine::Physics2DWorld::QueryBatch batch;
    float angle = from;
    for (int cast = 0; cast < count && angle <= kLastAngle; ++cast, angle += 1.0f) {
        Engine::Vector2 d{std::cos(angle * kDegrees), std::sin(angle * kDegrees)};
        std::optional<Engine::Vector2> screen;
        // Tries points from 10 units down to 1.5 and takes the farthest one inside the play area.
        // A direction with no such point is skipped but still uses up one of the casts.
        for (float k = 10.0f; k >= 1.5f; k -= 0.5f) {
            Engine::Vector2 w = origin + d * k;
            Engine::Vector3 s = camera.WorldToScreen({w.x, w.y, 0.0f});
            if (input_->PlayArea().Contains({s.x, s.y})) {
                screen = Engine::Vector2{s.x, s.y};
                break;
            }
        }
        if (!screen) continue;
        // The aim is rebuilt from the screen point instead of using the swept angle, so the cast
        // follows the direction the touch itself will give.
        Engine::Vector3 touch = camera.ScreenToWorld(*screen);
        Engine::Vector2 aim = (Engine::Vector2{touch.x, touch.y} - origin).Normalized();
        RaycastData path = RaycastManager::RaycastHit2D(origin, aim, held);
        if (path.IsLandable())
            aims.push_back(
                {*screen, path.gridPositionNearBubble, static_cast<int>(path.hits.size())});
    }
    return angle;
}

std::optional<BubbleBot::Plan> BubbleBot::BestFor(const std::vector<Aim>& aims,
                                                  const BoardModel& board, int color) {
    std::optional<Plan> best;
    // Many directions land on the same cell: each cell is valued once.
    std::vector<std::pair<GridPosition, double>> valued;
    auto landingValue = [&](GridPosition cell) {
        for (const auto& [known, value] : valued) {
            if (known == cell) return value;
        }
        valued.emplace_back(cell, ValueOf(board, cell, color));
        return valued.back().second;
    };
    for (const Aim& aim : aims) {
        // A negative colour means the held bubble has none to match, so only height counts: row 4
        // gives -0.2 and beats row 8 at -0.4.
        double value = color >= 0 ? landingValue(aim.cell) : -0.05 * aim.cell.y;
        // Of equal landings, the one with fewer bounces arrives sooner.
        value -= 0.01 * aim.legs;
        // Strictly greater, so of equal values the first one swept stays.
        if (!best || value > best->value) best = Plan{aim.screenPoint, value, false};
    }
    return best;
}

std::optional<BubbleBot::Plan> BubbleBot::ChooseShot(bool allowSwap) const {
    std::vector<Aim> aims;
    SweepAims(kFirstAngle, static_cast<int>(kLastAngle - kFirstAngle) + 1, aims);
    return PlanFrom(aims, allowSwap);
}

std::optional<BubbleBot::Plan> BubbleBot::PlanFrom(const std::vector<Aim>& aims,
                                                   bool allowSwap) const {
    if (aims.empty()) return std::nullopt;
    BoardModel board = manager_->Snapshot();
    std::optional<Plan> plan = BestFor(aims, board, manager_->Cannon()->GetColor());
    SpawnContainer* spawn = manager_->Spawn();
    // Without a bubble to swap in or a button that can be tapped, only the cannon's own shot is
    // considered.
    if (!allowSwap || !spawn || !spawn->ChargedBubble() || !SwapButtonPoint()) return plan;
    int next = spawn->GetColor();
    if (next == manager_->Cannon()->GetColor()) return plan;
    // The same aims serve both colours, as only the worth of a landing depends on colour. The swap
    // must win by more than 1: 26 against 25 keeps the cannon's bubble.
    std::optional<Plan> swapped = BestFor(aims, board, next);
    // Swapping costs nothing but a moment: take it only for a clearly better shot.
    if (swapped && plan && swapped->value > plan->value + 1.0) {
        swapped->swapFirst = true;
        return swapped;
    }
    return plan;
}

std::optional<Engine::Vector2> BubbleBot::SwapButtonPoint() const {
    if (!swapButton_ || !swapButton_->ActiveInHierarchy()) return std::nullopt;
    auto* rect = swapButton_->GetComponent<Engine::RectTransform>();
    if (!rect) return std::nullopt;
    Engine::Rect local = rect->LocalRect();
    // The local rectangle may start away from the element's position, so its offset counts too: x
    // = -50 with width 100 adds nothing, while x = 0 adds 50.
    Engine::Vector2 middle =
        rect->CanvasPosition() +
        Engine::Vector2{local.x + local.width * 0.5f, local.y + local.height * 0.5f};
    return Engine::UiSystem::Main().CanvasToScreen(*rect, middle);
}

// Needs a charged cannon. The bubble and the landing count are noted before the press, since
// Update judges launch and landing against them. The frame between press and release lets the
// touch be seen as held.
void BubbleBot::Shoot(const Plan& plan) {
    aimed_ = manager_->Cannon()->ChargedBubble();
    landingsAtShot_ = landings_;
    injector_.Press(plan.screenPoint);
    injector_.WaitFrame();
    injector_.Release();
    ++shots_;
    frames_ = 0;
    swappedForShot_ = false;
    state_ = State::Released;
}

void BubbleBot::Update() {
    switch (state_) {
        case State::Swapping:
            // The tap lands over the next frames, then both bubbles roll for 0.3 s.
            if (++frames_ > 60) state_ = State::Idle;
            // The first frames are not trusted, as the board can look idle before the roll has
            // begun. The limit of 60 above keeps a tap that had no effect from stalling the bot.
            if (frames_ > 4 && CanAct()) state_ = State::Idle;
            if (state_ == State::Swapping) return;
            break;
        case State::Released:
            ++frames_;
            // A launch must show within 6 frames; after that the shot counts as not taken and
            // planning starts over.
            if (aimed_ && aimed_->IsLaunched()) {
                state_ = State::Flying;
            } else if (frames_ > 6) {
                state_ = State::Idle;
            }
            return;
        case State::Flying:
            // Closed inputs end the wait too, so a landing that is never reported cannot hold the
            // bot here.
            if (landings_ > landingsAtShot_ || !input_->InputsActive()) state_ = State::Idle;
            return;
        case State::Idle:
        case State::Aiming:
            break;
    }
    if (!CanAct()) {
        // Dropping to Idle discards a half-finished sweep, because the board may change before the
        // bot can act again.
        state_ = State::Idle;
        return;
    }
    if (std::optional<Plan> plan = ContinueAiming()) Act(*plan);
}

std::optional<BubbleBot::Plan> BubbleBot::ContinueAiming() {
    const Bubble* charged = manager_->Cannon()->ChargedBubble();
    // Aims belong to the bubble they were cast for, so a different one in the cannon starts the
    // sweep from the first angle.
    if (state_ != State::Aiming || charged != aimingFor_) {
        aims_.clear();
        nextAngle_ = kFirstAngle;
        aimingFor_ = charged;
        state_ = State::Aiming;
    }
    nextAngle_ = SweepAims(nextAngle_, kAnglesPerFrame, aims_);
    if (nextAngle_ <= kLastAngle) return std::nullopt;
    state_ = State::Idle;
    // After a swap this plan may not swap again; Shoot lifts the ban.
    return PlanFrom(aims_, !swappedForShot_);
}

void BubbleBot::Act(const Plan& plan) {
    if (plan.swapFirst) {
        std::optional<Engine::Vector2> button = SwapButtonPoint();
        // The button can vanish between planning and tapping. The state is already Idle, so the
        // next frame plans afresh.
        if (!button) return;
        injector_.Tap(*button);
        ++swaps_;
        swappedForShot_ = true;
        frames_ = 0;
        state_ = State::Swapping;
        return;
    }
    Shoot(plan);
}

}  // namespace Velmora::Bubble
