/*
 * Carries out the bubble tutorial's steps by mapping step function names to handlers that act on
 * the input reader, the manager and the tutorial hand. InitializeTutorial loads the layouts and
 * passes them to the manager; the other handlers limit touches to an area or show where to tap.
 * Points written relative to the cannon go through PointOnScreen, so they follow the camera. The
 * scene's objects are looked up at each call, and a handler does nothing when one it needs is
 * absent.
 */
#include "client/games/bubble/tutorial/bubble_game_tutorial.hpp"

#include "client/games/bubble/bubble_container.hpp"
#include "client/games/bubble/bubble_manager.hpp"
#include "client/games/bubble/bubble_scene.hpp"
#include "client/games/bubble/camera_manager.hpp"
#include "client/games/bubble/input_reader.hpp"
#include "client/tutorials/engine/tutorial_hand.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Bubble {

BubbleGameTutorial::BubbleGameTutorial() {
    RegisterStepFunction("InitializeTutorial", [this](const std::vector<std::string>& args) {
        InitializeTutorial(args);
    });
    RegisterStepFunction("ToggleInputs", [](const std::vector<std::string>& args) {
        // Only the exact text "true" turns inputs on; any other text, or no argument, turns them
        // off.
        if (InputReader* reader = Reader())
            reader->ToggleInputs(!args.empty() && args[0] == "true");
    });
    RegisterStepFunction("SetTutorialArea",
                         [this](const std::vector<std::string>& args) { SetTutorialArea(args); });
    RegisterStepFunction("RemoveTutorialArea", [](const std::vector<std::string>&) {
        if (InputReader* reader = Reader()) reader->RemoveTutorialArea();
    });
    RegisterStepFunction("DisplayHandAnimation", [this](const std::vector<std::string>& args) {
        DisplayHandAnimation(args);
    });
    RegisterStepFunction("DisplaySwapHand",
                         [this](const std::vector<std::string>&) { DisplaySwapHand(); });
}

// Searches the live components on each call instead of keeping a pointer that could outlive the
// reader; null when there is none.
InputReader* BubbleGameTutorial::Reader() {
    for (Engine::Component* component : Engine::World::LiveComponents()) {
        if (auto* reader = dynamic_cast<InputReader*>(component)) return reader;
    }
    return nullptr;
}

std::optional<Engine::Vector2> BubbleGameTutorial::PointOnScreen(Engine::Vector2 offset) {
    BubbleManager* manager = BubbleManager::Instance();
    CameraManager* camera = CameraManager::Instance();
    if (!manager || !manager->Cannon() || !camera) return std::nullopt;
    // The offset is added in world units before projection, so its length in pixels changes with
    // the camera's view.
    const Engine::Vector2 world = manager->Cannon()->Center() + offset;
    const Engine::Vector3 screen = camera->GetCamera().WorldToScreen({world.x, world.y, 0.0f});
    return Engine::Vector2{screen.x, screen.y};
}

// Args: the layouts ("bubble/levels/…"), then "ids" and the ids the next holder hands out.
void BubbleGameTutorial::InitializeTutorial(const std::vector<std::string>& args) {
    BubbleManager* manager = BubbleManager::Instance();
    if (!manager) return;
    levels_.clear();
    std::vector<std::string> ids;
    bool readingIds = false;
    // Everything before "ids" is a layout and everything after it an id: "a", "b", "ids", "3", "1"
    // gives layouts a and b and ids 3 and 1.
    for (const std::string& arg : args) {
        if (arg == "ids") {
            readingIds = true;
        } else if (readingIds) {
            ids.push_back(arg);
        } else if (auto level = LevelSettingsSO::Load(arg)) {
            // A layout that cannot be loaded is left out, and the later ones move up a place.
            levels_.push_back(std::move(*level));
        }
    }
    std::vector<const LevelSettingsSO*> layouts;
    // The pointers are taken only once levels_ is complete, because a push_back can move its
    // elements. levels_ must not change afterwards while the manager uses them.
    for (const LevelSettingsSO& level : levels_) layouts.push_back(&level);
    manager->InitializeTutorial(std::move(layouts), ParseInts(ids));
}

void BubbleGameTutorial::SetTutorialArea(const std::vector<std::string>& args) {
    InputReader* reader = Reader();
    const auto offset = args.empty() ? std::nullopt : ParsePoint(args[0]);
    const auto point = offset ? PointOnScreen(*offset) : std::nullopt;
    CameraManager* camera = CameraManager::Instance();
    // A missing or unreadable point leaves the current area as it was.
    if (!reader || !point || !camera) return;
    const Engine::Vector2 size = camera->GetCamera().ScreenSize();
    // On a 1000 x 2000 screen the halves are 120 and 140, so the area is 240 x 280 pixels around
    // the point.
    const float halfWidth = kAreaHalfWidth * size.x;
    const float halfHeight = kAreaHalfHeight * size.y;
    reader->SetTutorialArea(
        {point->x - halfWidth, point->y - halfHeight, halfWidth * 2.0f, halfHeight * 2.0f});
}

void BubbleGameTutorial::DisplayHandAnimation(const std::vector<std::string>& args) {
    TutorialHand* hand = Hand();
    const auto offset = args.empty() ? std::nullopt : ParsePoint(args[0]);
    if (!hand || !offset) return;
    if (const auto point = PointOnScreen(*offset + Engine::Vector2{kHandOffset, 0.0f}))
        hand->PlayTap(*point);
}

void BubbleGameTutorial::DisplaySwapHand() {
    TutorialHand* hand = Hand();
    Engine::GameObject* swap = Engine::GameObject::Find(kSwapButtonName);
    const auto* rect = swap ? swap->GetComponent<Engine::RectTransform>() : nullptr;
    if (!hand || !rect) return;
    // Adding half the size to the rectangle's own corner gives its middle wherever the pivot lies:
    // with a width of 100, a local x of -50 gives 0 and a local x of 0 gives 50.
    const Engine::Rect local = rect->LocalRect();
    hand->PlayTap(Engine::UiSystem::Main().CanvasToScreen(
        *rect, rect->CanvasPosition() +
                   Engine::Vector2{local.x + local.width * 0.5f, local.y + local.height * 0.5f}));
}

void BubbleGameTutorial::RestoreGame() {
    // The reader waits for the real match's clock; the lesson's area goes.
    if (InputReader* reader = Reader()) {
        reader->RemoveTutorialArea();
        reader->DesactivateInputs();
    }
    // The button is made interactable whatever state the lessons left it in.
    if (Engine::GameObject* swap = Engine::GameObject::Find(kSwapButtonName)) {
        if (auto* button = swap->GetComponent<Engine::Button>()) button->SetInteractable(true);
    }
}

}  // namespace Velmora::Bubble
