#include "client/games/bubble/bubble_bot.hpp"

#include <cmath>

#include "client/core/events/event_manager.hpp"
#include "client/games/bubble/bubble.hpp"
#include "client/games/bubble/bubble_container.hpp"
#include "client/games/bubble/bubble_manager.hpp"
#include "client/games/bubble/bubble_scene.hpp"
#include "client/games/bubble/camera_manager.hpp"
#include "client/games/bubble/color_bubble.hpp"
#include "client/games/bubble/input_reader.hpp"
#include "client/games/bubble/raycast_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace Velmora::Bubble {

namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;

double ValueOf(BoardModel board, GridPosition cell, int color) {
    board.Set(cell, BubbleCell{BubbleKind::Color, color});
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
    if (auto* existing = manager->GetGameObject().GetComponent<BubbleBot>()) return existing;
    BubbleBot& bot = manager->GetGameObject().AddComponent<BubbleBot>();
    bot.SetScene(manager, input);
    return &bot;
}

void BubbleBot::OnEnable() {
    EventManager::Get<GameEvent::OnBubbleLaunchedStopped>().Subscribe(this, &BubbleBot::OnLanded);
}

void BubbleBot::OnDisable() {
    EventManager::Get<GameEvent::OnBubbleLaunchedStopped>().Unsubscribe(this, &BubbleBot::OnLanded);
}

void BubbleBot::OnLanded(std::tuple<Bubble*, Bubble*>) {
    ++landings_;
}

bool BubbleBot::CanAct() const {
    if (!manager_ || !input_ || !input_->InputsActive() || !manager_->IsReady) return false;
    CannonContainer* cannon = manager_->Cannon();
    if (!cannon || !cannon->ChargedBubble() || cannon->IsAnimating() || !cannon->CanLaunch())
        return false;
    if (manager_->Spawn() && manager_->Spawn()->IsAnimating()) return false;
    return injector_.IsIdle();
}

std::optional<BubbleBot::Plan> BubbleBot::ChooseShot() const {
    CameraManager* cameraManager = CameraManager::Instance();
    CannonContainer* cannon = manager_ ? manager_->Cannon() : nullptr;
    if (!cameraManager || !cannon || !cannon->ChargedBubble()) return std::nullopt;
    auto* held = dynamic_cast<ColorBubble*>(cannon->ChargedBubble());
    int color = held ? held->Color() : -1;
    const Engine::Camera& camera = cameraManager->GetCamera();
    Engine::Vector2 origin = cannon->Center();
    BoardModel board = manager_->Snapshot();
    std::optional<Plan> best;
    for (float angle = 12.0f; angle <= 168.0f; angle += 1.0f) {
        Engine::Vector2 d{std::cos(angle * kDegrees), std::sin(angle * kDegrees)};
        std::optional<Engine::Vector2> screen;
        for (float k = 10.0f; k >= 1.5f; k -= 0.5f) {
            Engine::Vector2 w = origin + d * k;
            Engine::Vector3 s = camera.WorldToScreen({w.x, w.y, 0.0f});
            if (input_->PlayArea().Contains({s.x, s.y})) {
                screen = Engine::Vector2{s.x, s.y};
                break;
            }
        }
        if (!screen) continue;
        Engine::Vector3 touch = camera.ScreenToWorld(*screen);
        Engine::Vector2 aim = (Engine::Vector2{touch.x, touch.y} - origin).Normalized();
        RaycastData path =
            RaycastManager::RaycastHit2D(origin, aim, &cannon->ChargedBubble()->GetGameObject());
        if (!path.IsLandable()) continue;
        double value = color >= 0 ? ValueOf(board, path.gridPositionNearBubble, color)
                                  : -0.05 * path.gridPositionNearBubble.y;
        if (!best || value > best->value) best = Plan{*screen, value};
    }
    return best;
}

void BubbleBot::Update() {
    switch (state_) {
        case State::Released:
            ++frames_;
            if (aimed_ && aimed_->IsLaunched()) {
                state_ = State::Flying;
            } else if (frames_ > 6) {
                state_ = State::Idle;
            }
            return;
        case State::Flying:
            if (landings_ > landingsAtShot_ || !input_->InputsActive()) state_ = State::Idle;
            return;
        case State::Idle:
            break;
    }
    if (!CanAct()) return;
    std::optional<Plan> plan = ChooseShot();
    if (!plan) return;
    aimed_ = manager_->Cannon()->ChargedBubble();
    landingsAtShot_ = landings_;
    injector_.Press(plan->screenPoint);
    injector_.WaitFrame();
    injector_.Release();
    ++shots_;
    frames_ = 0;
    state_ = State::Released;
}

}  // namespace Velmora::Bubble
