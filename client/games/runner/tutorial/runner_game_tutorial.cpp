/*
 * Supplies the runner's tutorial with named step functions that take string arguments. The steps
 * look up the player or the track among the live components at each call instead of keeping
 * pointers, and do nothing when the lookup fails. MoveIndex turns a move's word into an index that
 * serves both the swipe hint and the set of allowed moves. UseTutorialStart prepares the track
 * itself, by giving it the pattern to begin with.
 */
#include "client/games/runner/tutorial/runner_game_tutorial.hpp"

#include "client/games/runner/input_reader.hpp"
#include "client/games/runner/player_controller.hpp"
#include "client/games/runner/runner_layers.hpp"
#include "client/games/runner/runner_scene.hpp"
#include "client/games/runner/track_manager.hpp"
#include "client/games/runner/track_segment.hpp"
#include "client/tutorials/engine/action_trigger.hpp"
#include "client/tutorials/engine/tutorial_hand.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics3d/box_collider3d.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Runner {
namespace {

// The order is shared: the same index picks from kDirections and from the flags passed to the
// player, so reorder them together.
constexpr std::array<const char*, 4> kMoves{"left", "right", "jump", "slide"};
// Screen directions of the moves (screen y grows downwards).
constexpr std::array<Engine::Vector2, 4> kDirections{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
// Across every lane, and tall enough for a jump.
constexpr Engine::Vector3 kTriggerSize{9.0f, 4.0f, 0.5f};

// Scans the live components and returns the first that is a T or derives from it, or null. The
// cost grows with the scene, so it suits single steps better than per-frame use.
template <class T>
T* FindInScene() {
    for (Engine::Component* component : Engine::World::LiveComponents()) {
        if (auto* found = dynamic_cast<T*>(component)) return found;
    }
    return nullptr;
}

}  // namespace

RunnerGameTutorial::RunnerGameTutorial() {
    RegisterStepFunction("TutorialInitialize", [](const std::vector<std::string>&) {
        if (PlayerController* player = Player()) player->TutorialInitialize();
    });
    RegisterStepFunction("PlaceActionTriggers", [this](const std::vector<std::string>& args) {
        PlaceActionTriggers(args);
    });
    RegisterStepFunction("ToggleTimeScale", [](const std::vector<std::string>& args) {
        // Only the exact word "true" brings time back to 1; no argument or any other word takes it
        // to 0.
        TweenTimeScale(!args.empty() && args[0] == "true" ? 1.0f : 0.0f, kTimeScaleSeconds);
    });
    RegisterStepFunction("SetMovements",
                         [this](const std::vector<std::string>& args) { SetMovements(args); });
    RegisterStepFunction("DisplaySwipeHint",
                         [this](const std::vector<std::string>& args) { DisplaySwipeHint(args); });
}

// Matches whole words and case: "jump" gives 2, "Jump" gives nothing.
std::optional<std::size_t> RunnerGameTutorial::MoveIndex(const std::string& move) {
    for (std::size_t i = 0; i < kMoves.size(); ++i) {
        if (move == kMoves[i]) return i;
    }
    return std::nullopt;
}

// Takes effect only if set before the track picks the first pattern of a chain, at Awake or at a
// reset, because later picks follow the previous pattern. Without a RunnerContent on the track's
// parent the start is left as it was.
void RunnerGameTutorial::UseTutorialStart(TrackManager& track) {
    const auto* content = track.GetGameObject().Parent()
                              ? track.GetGameObject().Parent()->GetComponent<RunnerContent>()
                              : nullptr;
    if (content) track._tutorialStart = content->Settings().FindPattern(kStartPattern);
}

PlayerController* RunnerGameTutorial::Player() {
    return FindInScene<PlayerController>();
}

// Volumes at the given distances along the tutorial stretch, which go with it at the reset.
void RunnerGameTutorial::PlaceActionTriggers(const std::vector<std::string>& args) {
    auto* track = FindInScene<TrackManager>();
    if (!track || track->Segments().empty()) return;
    // The front segment is the oldest one still kept, so this has to run while the tutorial
    // stretch has not yet been retired.
    TrackSegment& stretch = *track->Segments().front();
    for (int z : ParseInts(args)) {
        Engine::GameObject& volume =
            Engine::GameObject::Create("TutorialTrigger", &stretch.GetGameObject());
        // Half the height lifts the box to stand on the segment's local y 0: an argument of 12
        // puts the centre at (0, 2, 12).
        volume.GetTransform().SetLocalPosition(
            {0.0f, kTriggerSize.y * 0.5f, static_cast<float>(z)});
        auto& box = volume.AddComponent<Engine::BoxCollider3D>();
        box.SetSize(kTriggerSize);
        box.SetTrigger(true);
        volume.AddComponent<ActionTrigger>();
    }
}

void RunnerGameTutorial::SetMovements(const std::vector<std::string>& args) {
    PlayerController* player = Player();
    if (!player) return;
    // Starts with every move off, so each call replaces the previous set. "left" and "jump" give
    // true, false, true, false; unknown words are ignored, and no words leave all four off.
    std::array<bool, 4> allowed{};
    for (const std::string& arg : args) {
        if (const auto index = MoveIndex(arg)) allowed[*index] = true;
    }
    player->SetTutorialMovements(allowed);
}

void RunnerGameTutorial::DisplaySwipeHint(const std::vector<std::string>& args) {
    TutorialHand* hand = Hand();
    // Only the first argument counts; a missing or unknown move shows no hint.
    const auto index = args.empty() ? std::nullopt : MoveIndex(args[0]);
    if (!hand || !index) return;
    const Engine::Vector2 screen = Engine::UiSystem::Main().ScreenSize();
    // The swipe starts at mid-width, 60% of the way down: (500, 1200) on a 1000 by 2000 screen.
    // "jump" then moves up from there, towards smaller y.
    const Engine::Vector2 from{screen.x * 0.5f, screen.y * 0.6f};
    hand->PlaySwipe(from, from + kDirections[*index] * kSwipeLength);
}

void RunnerGameTutorial::RestoreGame() {
    // The reader waits for the real match's OnPlayerMoveable.
    if (auto* reader = FindInScene<InputReader>()) reader->DesactivateInputs();
}

}  // namespace Velmora::Runner
