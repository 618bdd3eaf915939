/*
 * Answers the runner lessons with simulated swipes. A component is put on the object of the live
 * PlayerController; on each update it reads the running tutorial's step and the moves that
 * controller allows, and hands one swipe to the injector.
 */
#include "client/games/runner/tutorial/runner_tutorial_player.hpp"

#include "client/games/runner/input_reader.hpp"
#include "client/games/runner/player_controller.hpp"
#include "client/games/runner/tutorial/runner_game_tutorial.hpp"
#include "client/tutorials/engine/tutorial_probe.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/touch_blocker.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Runner {
namespace {

// Screen directions of left, right, jump and slide (screen y grows downwards).
constexpr Engine::Vector2 kDirections[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// Takes the first live PlayerController and gives null when there is none yet.
PlayerController* RunningPlayer() {
    for (Engine::Component* component : Engine::World::LiveComponents()) {
        if (auto* player = dynamic_cast<PlayerController*>(component)) return player;
    }
    return nullptr;
}

}  // namespace

// Without a live player this does nothing and does not retry, so the caller has to call again; a
// repeated call finds the component and adds no second one.
void RunnerTutorialPlayer::AttachToRunningGame() {
    PlayerController* player = RunningPlayer();
    if (!player || player->GetGameObject().GetComponent<RunnerTutorialPlayer>()) return;
    player->GetGameObject().AddComponent<RunnerTutorialPlayer>();
}

void RunnerTutorialPlayer::Update() {
    const auto* tutorial = dynamic_cast<const RunnerGameTutorial*>(TutorialProbe::Running());
    const GameTutorialStep* step = tutorial ? tutorial->CurrentStep() : nullptr;
    // Like a player, it reads the lesson to its end first.
    if (tutorial && tutorial->IsTyping()) return;
    if (!step || step->waitingForAction != WaitForAction::Swipe) return;
    const auto* player = GetGameObject().GetComponent<PlayerController>();
    // The spacing uses unscaled time because a lesson stops game time, and a scaled clock would
    // then never reach nextAt_.
    if (!player || !player->TutorialMovements() || Engine::TouchBlocker::IsBlocked() ||
        !injector_.IsIdle() || Engine::Time::UnscaledTime() < nextAt_)
        return;
    if (!Engine::InputSystem::Main().Press().IsEnabled()) return;
    const std::array<bool, 4>& allowed = *player->TutorialMovements();
    // The flags and kDirections share one index: if allowed[2] is the first one set, the swipe
    // runs from the screen centre 200 pixels along (0, -1), which is up.
    for (std::size_t move = 0; move < allowed.size(); ++move) {
        if (!allowed[move]) continue;
        const Engine::Vector2 screen = Engine::UiSystem::Main().ScreenSize();
        const Engine::Vector2 from{screen.x * 0.5f, screen.y * 0.5f};
        injector_.Swipe(from, from + kDirections[move] * kSwipePixels, kSwipeFrames);
        nextAt_ = Engine::Time::UnscaledTime() + kSpacingSeconds;
        return;
    }
}

}  // namespace Velmora::Runner
