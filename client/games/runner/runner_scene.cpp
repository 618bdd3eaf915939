/*
 * Builds the whole runner scene in code, below one root object, and registers that builder under
 * the scene's name. Settings are loaded first and moved into a component on the root, because the
 * track, player, collider and multiplier manager are handed pointers into them. The order after
 * that follows the links: the track needs the player's transform, the player needs the track, and
 * the camera, input and view need what came before.
 */
#include "client/games/runner/runner_scene.hpp"

#include <string>

#include "client/audio/audio_cue_library.hpp"
#include "client/games/runner/camera_manager.hpp"
#include "client/games/runner/character_pose.hpp"
#include "client/games/runner/curved_world_applier.hpp"
#include "client/games/runner/input_reader.hpp"
#include "client/games/runner/multiplier_manager.hpp"
#include "client/games/runner/player_collider.hpp"
#include "client/games/runner/player_controller.hpp"
#include "client/games/runner/runner_effects.hpp"
#include "client/games/runner/runner_layers.hpp"
#include "client/games/runner/runner_view.hpp"
#include "client/games/runner/track_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/physics3d/box_collider3d.hpp"
#include "engine/physics3d/character_mover.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Runner {

namespace {

// The coin plays often; it sits under the other effects.
constexpr float kCoinVolume = 0.3f;

// The multiplier bar: off screen on the left until a multiplier slides it in; its label
// says the multiplier and its fill empties with the time left.
void BuildMultiplierBar(Engine::GameObject& root, MultiplierManager& multipliers) {
    namespace UI = Engine::UiFactory;
    const Engine::UiTheme& theme = UI::Theme();
    Engine::GameObject& canvas = UI::CreateCanvas("RunnerHudCanvas", 10);
    canvas.SetParent(&root, false);
    Engine::Image& bar = UI::CreatePanel("MultiplierBar", canvas, theme.background.WithAlpha(0.85f),
                                         theme.cornerRadius);
    // The panel, track and fill are all taken out of raycasts, so they do not catch presses meant
    // for the game.
    bar.SetRaycastTarget(false);
    auto* barRect = bar.GetGameObject().GetComponent<Engine::RectTransform>();
    // The starting x comes from MultiplierManager, the class that is handed the bar below, so the
    // hidden position is defined in one place.
    barRect->SetFixed({0, 0.86f}, {460, 110}, {MultiplierManager::kHiddenBarX, 0}, {0, 0.5f});
    Engine::Text& label =
        UI::CreateText("MultiplierText", bar.GetGameObject(), "x1", 64, theme.accent);
    label.GetGameObject().GetComponent<Engine::RectTransform>()->SetFixed({0, 0.5f}, {130, 100},
                                                                          {75, 0});
    Engine::Image& track = UI::CreateImage("MultiplierTrack", bar.GetGameObject(), theme.track);
    track.SetRaycastTarget(false);
    track.GetGameObject().GetComponent<Engine::RectTransform>()->SetFixed({0, 0.5f}, {290, 40},
                                                                          {290, 0});
    Engine::Image& fill = UI::CreateImage("MultiplierFill", track.GetGameObject(), theme.accent);
    fill.SetRaycastTarget(false);
    fill.GetGameObject().GetComponent<Engine::RectTransform>()->SetStretch();
    fill.SetFillMethod(Engine::FillMethod::Horizontal);
    fill.SetFillAmount(0.0f);
    // The manager gets plain pointers to these parts; both they and the manager sit below the same
    // root.
    multipliers.SetBar(barRect, &fill, &label);
}

}  // namespace

RunnerScene BuildRunnerScene() {
    RunnerScene scene;
    // This name must equal kSceneName: RunnerAutoPlayer::AttachToRunningGame finds the running
    // scene by looking up an object of that name.
    Engine::GameObject& root = Engine::GameObject::Create("BerryDashGame");
    scene.root = &root;
    auto settings = RunnerSettingsSO::Load(RunnerSettingsSO::kDefaultAsset);
    auto scoring = RunnerScoringSettingsSO::Load(RunnerSettingsSO::kScoringAsset);
    // On failure only root is set and every other pointer in the result stays null, so a caller
    // must check before using them.
    if (!settings || !scoring) {
        Engine::Log::Error("Runner content not loaded: see the settings errors above");
        return scene;
    }
    // The loaded values are moved from here, so later code must read them through content. It
    // holds them on the heap, which keeps the addresses given out below fixed.
    RunnerContent& content =
        root.AddComponent<RunnerContent>(std::move(*settings), std::move(*scoring));
    RunnerEffects::RegisterPrefabs(&root);

    // The player object comes before the track, which takes its transform, but its controller is
    // added after the track, which the controller takes in turn.
    Engine::GameObject& playerObject = Engine::GameObject::Create("Player", &root);
    playerObject.SetLayer(RunnerLayers::Player);
    playerObject.SetTag("Player");
    playerObject.GetTransform().SetPosition({0, 0.02f, 1.0f});

    Engine::GameObject& trackObject = Engine::GameObject::Create("[TrackManager]", &root);
    // The track draws its segments from the shared generator as soon as it is added, so the seed
    // has to be set before this scene is built.
    TrackManager& track = trackObject.AddComponent<TrackManager>(
        &content.Settings(), &content.Scoring(), &playerObject.GetTransform());
    scene.track = &track;

    auto& mover = playerObject.AddComponent<Engine::CharacterMover>();
    // The mover collides with ground alone, so obstacles, bumpers and coins do not block the run;
    // contact with them is left to the trigger box below.
    mover.SetCollisionMask(RunnerLayers::Mask(RunnerLayers::Ground));
    auto& box = playerObject.AddComponent<Engine::BoxCollider3D>();
    // The origin is at the feet, so a height of 2 centred at 1 spans 0 to 2. The depth of 1 is
    // what kFront in the auto player halves; change them together.
    box.SetSize({1, 2, 1});
    box.SetCenter({0, 1, 0});
    box.SetTrigger(true);
    box.SetKinematic(true);
    // Adding a component wakes it at once, so the mover and box are already on the object when the
    // controller's Awake runs. The sounds, animator and camera are set later and are still null at
    // that point.
    PlayerController& player = playerObject.AddComponent<PlayerController>(
        &track, &content.Settings(), &content.Scoring());
    auto& collider = playerObject.AddComponent<PlayerCollider>(&player, &box, &content.Scoring());
    AudioCueLibrary& cues = AudioCueLibrary::Main();
    player._jumpSFX = cues.Find("BerryDash_Jump");
    player._rollSFX = cues.Find("BerryDash_Roll");
    collider._coinSFX = cues.Find("BerryDash_Coin");
    collider._coinAudioConfiguration.volume = kCoinVolume;
    collider._bumperSFX = cues.Find("BerryDash_Bumper");
    collider._destroyBumperSFX = cues.Find("BerryDash_DestroyBumper");
    collider._collisionSFX = cues.Find("BerryDash_Collision");
    collider._activationSFX = cues.Find("BerryDash_Bonus");
    player.SetAnimator(&CharacterPose::Build(playerObject));
    scene.player = &player;

    Engine::GameObject& cameraObject = Engine::GameObject::Create("RunnerCamera", &root);
    CameraManager& camera = cameraObject.AddComponent<CameraManager>(&player);
    // High enough to see over the runner's head down its own lane.
    camera._startOffset = camera._offset = {0, 4.5f, -7.5f};
    // The camera takes the player in its constructor, so the link back can only be made
    // afterwards.
    player.SetCamera(&camera);
    scene.camera = &camera;

    Engine::GameObject& multiplierObject = Engine::GameObject::Create("[MultiplierManager]", &root);
    scene.multipliers = &multiplierObject.AddComponent<MultiplierManager>(&content.Scoring());
    BuildMultiplierBar(root, *scene.multipliers);

    Engine::GameObject& inputObject = Engine::GameObject::Create("InputReader", &root);
    scene.input = &inputObject.AddComponent<InputReader>(&player);

    Engine::GameObject& viewObject = Engine::GameObject::Create("RunnerView", &root);
    // The bend belongs to the view object. Lanes and colliders stay straight, which the auto
    // player's physics queries rely on.
    auto& bend = viewObject.AddComponent<CurvedWorldApplier>();
    bend._curvature = {2.0f, 0.0f, 0.0f};
    bend._distance = 12.0f;
    scene.view = &viewObject.AddComponent<RunnerView>(&track, &camera);
    scene.view->ViewCamera().SetScreenSize(Engine::UiSystem::Main().ScreenSize());
    return scene;
}

// Nothing is built here; the builder runs when the registry makes the scene. Its RunnerScene
// result is dropped, so later code has to find the parts through the root object.
void RegisterRunnerScene() {
    Engine::SceneRegistry::Register(std::string(kSceneName),
                                    [](Engine::Scene&) { BuildRunnerScene(); });
}

}  // namespace Velmora::Runner
