/*
 * Chooses a move on the live board and plays it as injected touches, so it passes through the same
 * input path as a player's. Each Update first counts down the pause, then asks CanAct, and then
 * lets Perform send one gesture and start the next pause.
 */
#include "client/games/match3/match3_auto_player.hpp"

#include "client/games/match3/camera_manager.hpp"
#include "client/games/match3/match3_manager.hpp"
#include "client/games/match3/model/match3_bot.hpp"
#include "client/match/core/match_session.hpp"
#include "engine/core/game_object.hpp"
#include "engine/input/input_system.hpp"

namespace Velmora::Match3 {

Match3AutoPlayer* Match3AutoPlayer::AttachToRunningGame() {
    Match3Manager* manager = Match3Manager::Instance();
    if (!manager) return nullptr;
    Engine::GameObject& object = manager->GetGameObject();
    if (auto* existing = object.GetComponent<Match3AutoPlayer>()) return existing;
    Match3AutoPlayer& player = object.AddComponent<Match3AutoPlayer>();
    player.SetManager(manager);
    return &player;
}

bool Match3AutoPlayer::CanAct() const {
    const Match3Manager* manager = manager_ ? manager_ : Match3Manager::Instance();
    if (!manager || !manager->BoardInitialized() || manager->HasGameEnded()) return false;
    // The tutorial's lessons are played by their own player.
    if (MatchSession::Current().IsInTutorial()) return false;
    // Perform dereferences this camera without a check of its own.
    if (!manager->Camera()) return false;
    // Input open: the reader enabled both actions (after OnStartTimer, and while unlocked).
    Engine::InputSystem& input = Engine::InputSystem::Main();
    // A gesture still being injected holds back the next one, since a swipe spans several frames.
    return input.Press().IsEnabled() && input.Position().IsEnabled() && injector_.IsIdle();
}

void Match3AutoPlayer::Update() {
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (!CanAct()) return;
    Match3Manager& manager = manager_ ? *manager_ : *Match3Manager::Instance();
    const auto move = Match3Bot::ChooseMove(manager.Board());
    if (!move) return;
    Perform(*move);
}

void Match3AutoPlayer::Perform(const BotMove& move) {
    Match3Manager& manager = manager_ ? *manager_ : *Match3Manager::Instance();
    const Engine::Camera& camera = manager.Camera()->BoardCamera();
    const Engine::Vector2 from = move.from.Centre();
    if (move.kind == BotMove::Kind::Tap) {
        injector_.TapWorld(camera, {from.x, from.y, 0.0f});
    } else {
        const Engine::Vector2 to = move.to.Centre();
        injector_.SwipeWorld(camera, {from.x, from.y, 0.0f}, {to.x, to.y, 0.0f}, kSwipeFrames);
    }
    // Counts gestures sent, whatever the board makes of them.
    ++moves_;
    // With 2, the next two Updates just count down and the third is the earliest that can act.
    wait_ = kFramesBetweenMoves;
}

}  // namespace Velmora::Match3
