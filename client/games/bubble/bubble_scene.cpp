/*
 * Builds the bubble game's scene in code and registers the prefabs it draws on.
 * RegisterBubbleScene stores a builder under the scene name; when that runs, BuildBubbleScene
 * registers the prefabs, fills the pools, then creates the camera rig, walls, zones, holders,
 * managers and the board's canvas. Links between parts are made once both ends exist, and
 * BubbleManager gets its settings, sounds and references near the end. The returned BubbleScene
 * holds plain pointers to scene objects, so it must not be used after they are gone.
 */
#include "client/games/bubble/bubble_scene.hpp"

#include <string>

#include "client/audio/audio_cue_library.hpp"
#include "client/core/utils/pool_object.hpp"
#include "client/games/bubble/aim_line.hpp"
#include "client/games/bubble/bubble_container.hpp"
#include "client/games/bubble/bubble_effect.hpp"
#include "client/games/bubble/bubble_layers.hpp"
#include "client/games/bubble/bubble_manager.hpp"
#include "client/games/bubble/bubble_view.hpp"
#include "client/games/bubble/camera_manager.hpp"
#include "client/games/bubble/color_bubble.hpp"
#include "client/games/bubble/color_manager.hpp"
#include "client/games/bubble/explosive_bubble.hpp"
#include "client/games/bubble/input_reader.hpp"
#include "client/games/bubble/object_trigger.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/core/scene_registry.hpp"
#include "engine/log/log.hpp"
#include "engine/physics2d/body2d.hpp"
#include "engine/physics2d/box_collider2d.hpp"
#include "engine/physics2d/circle_collider2d.hpp"
#include "engine/physics2d/physics2d_world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora::Bubble {

namespace {

// The ceiling, the zones and the rig are placed relative to this point, at x - 0.5, which makes x
// = -0.5 the centre line. The side walls use fixed x values that fit only while this stays at x =
// 0.
constexpr Engine::Vector2 kSpawnPoint{0.0f, 0.0f};
constexpr Engine::Vector2 kVirtualScreen{1080.0f, 1920.0f};
constexpr float kDefaultHalfHeight = 9.4f;
// The top of the view sits this far above row 0 once the board is framed, leaving the
// band under the score and clock clear.
constexpr float kHudBand = 1.5f;
constexpr float kViewTopAboveRowZero = kHudBand + CameraManager::kTopMargin;
// Heights above the bottom edge of the view: the camera keeps the lowest bubble at the
// pivot, so there is always room to aim between it and the cannon.
constexpr float kLowestBubbleAboveBottom = 6.3f;
// With the lowest bubble held at 6.3 and the cannon at 1.8, 6.3 - 1.8 = 4.5 units are left between
// them for aiming.
constexpr float kCannonAboveBottom = 1.8f;
constexpr float kNextBubbleAboveBottom = 1.0f;
// One pool is made per name, so each must match a name registered in RegisterBubblePrefabs. The
// effect names are string views; data() works as a C string because each view covers a whole
// literal up to its terminator.
const char* const kTemplates[] = {"Bubble0",           "Bubble1",           "Bubble2",
                                  "Bubble3",           "BombBubble",        "DirectionBubble",
                                  "ColorChangeBubble", kBlastEffect.data(), kImpactEffect.data()};

// Makes a factory that turns an empty object into a bubble of type Kind. The arguments are
// captured by value because the factory runs after this call has returned. Kind is added after the
// collider and body, so both are already on the object when it is created.
template <class Kind, class... Args>
Engine::PrefabFactory BubblePrefab(Args... args) {
    return [args...](Engine::GameObject& root) {
        auto& collider = root.AddComponent<Engine::CircleCollider2D>();
        collider.SetRadius(kBubbleColliderRadius);
        // A trigger on a kinematic body reports overlaps but is not pushed by contacts or gravity,
        // so a new bubble stays put until code moves it.
        collider.SetTrigger(true);
        root.AddComponent<Engine::Body2D>().SetBodyType(Engine::BodyType2D::Kinematic);
        root.AddComponent<Kind>(args...);
        root.SetTag(std::string(Tags::Bubble));
        root.SetLayer(Layers::LaunchedBubble);
    };
}

Engine::GameObject& Box(const char* name, Engine::GameObject& parent, Engine::Vector2 at,
                        Engine::Vector2 size, int layer, std::string_view tag, bool trigger) {
    Engine::GameObject& object = Engine::GameObject::Create(name, &parent);
    object.GetTransform().SetPosition({at.x, at.y, 0.0f});
    object.SetLayer(layer);
    object.SetTag(std::string(tag));
    auto& box = object.AddComponent<Engine::BoxCollider2D>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return object;
}

// An asset that cannot be read is logged and replaced by default-constructed settings, so the
// scene still builds.
template <class Settings>
Settings LoadOrDefault(std::string_view name) {
    auto loaded = Settings::Load(name);
    if (!loaded) Engine::Log::Error("Bubble: cannot read " + std::string(name));
    return loaded ? std::move(*loaded) : Settings{};
}

}  // namespace

// Runs when the scene is registered and again on each build, so the same names are registered more
// than once. The repeat lets BuildBubbleScene work without RegisterBubbleScene having been called.
void RegisterBubblePrefabs() {
    for (int color = 0; color < 4; ++color) {
        Engine::PrefabRegistry::Register("Bubble" + std::to_string(color),
                                         BubblePrefab<ColorBubble>(color));
    }
    Engine::PrefabRegistry::Register("BombBubble", BubblePrefab<BombBubble>());
    Engine::PrefabRegistry::Register("DirectionBubble", BubblePrefab<DirectionBubble>());
    Engine::PrefabRegistry::Register("ColorChangeBubble", BubblePrefab<ColorChangeBubble>());
    BubbleEffect::Settings blast;
    blast.count = 12;
    blast.speedMin = 2.5f;
    blast.speedMax = 6.0f;
    blast.lifetime = 0.45f;
    blast.sizeStart = 0.22f;
    blast.sizeEnd = 0.03f;
    blast.gravity = 8.0f;
    BubbleEffect::Settings impact;
    impact.count = 6;
    impact.speedMin = 1.5f;
    impact.speedMax = 3.5f;
    impact.lifetime = 0.25f;
    impact.sizeStart = 0.1f;
    impact.sizeEnd = 0.02f;
    impact.gravity = 0.0f;
    // Each factory holds its own copy of the settings, since blast and impact are locals that no
    // longer exist when an effect is created.
    for (auto [name, settings] :
         {std::pair{kBlastEffect, blast}, std::pair{kImpactEffect, impact}}) {
        Engine::PrefabRegistry::Register(std::string(name), [settings](Engine::GameObject& root) {
            root.AddComponent<BubbleEffect>(settings);
        });
    }
}

BubbleScene BuildBubbleScene() {
    RegisterBubblePrefabs();
    auto& physics = Engine::Physics2DWorld::Get();
    // Falling bubbles ignore one another, so a group that drops together is not scattered by
    // collisions between its members.
    physics.SetLayerCollision(Layers::FallingBubble, Layers::FallingBubble, false);

    BubbleScene scene;
    Engine::GameObject& root = Engine::GameObject::Create("BubbleGame");
    scene.root = &root;

    Engine::GameObject& pools = Engine::GameObject::Create("Pools", &root);
    // The template is set before the pool wakes, also when built outside a scene load.
    pools.SetActive(false);
    for (const char* name : kTemplates) {
        Engine::GameObject::Create(std::string("Pool_") + name, &pools)
            .AddComponent<PoolObject>()
            .SetTemplate(name);
    }
    pools.SetActive(true);

    // The rig carries the camera, the holders and the side walls; the board, the ceiling
    // and the zones stay in the world.
    Engine::GameObject& rig = Engine::GameObject::Create("CameraRig", &root);
    CameraManager& camera = rig.AddComponent<CameraManager>();
    // The virtual screen stands in until a renderer reports its size.
    camera.GetCamera().SetScreenSize(kVirtualScreen);
    camera.SyncScreen();
    camera.GetCamera().SetOrthographicSize(kDefaultHalfHeight);
    // The camera sits at the centre of its view, so placing it one half height (9.4) below
    // kViewTopAboveRowZero puts the top edge of the view exactly that far above row 0.
    rig.GetTransform().SetPosition(
        {kSpawnPoint.x - 0.5f, kSpawnPoint.y + kViewTopAboveRowZero - kDefaultHalfHeight, 0.0f});
    Engine::GameObject& topPivot = Engine::GameObject::Create("TopPivot", &rig);
    Engine::GameObject& cameraPivot = Engine::GameObject::Create("CameraPivot", &rig);
    camera.SetPivots(&topPivot, &cameraPivot);
    camera.AnchorToTop(&topPivot, kHudBand);
    camera.AnchorToBottom(&cameraPivot, kLowestBubbleAboveBottom);

    Engine::GameObject& borders = Engine::GameObject::Create("Borders", &root);
    // Positions are box centres and each wall is 2 wide, so the inner faces are placed at -7 + 1 =
    // -6 and 6 - 1 = 5. That is 11 units apart and centred on x = -0.5, like the rig.
    Engine::GameObject& left =
        Box("LeftBorder", rig, {-7, 0}, {2, 80}, Layers::Borders, Tags::Border, false);
    Engine::GameObject& right =
        Box("RightBorder", rig, {6, 0}, {2, 80}, Layers::Borders, Tags::Border, false);
    // Centred at y = 1.5 and 2 high, the ceiling has its lower face at y = 0.5, half a unit above
    // row 0.
    Box("TopBorder", borders, {kSpawnPoint.x - 0.5f, kSpawnPoint.y + 1.5f}, {40, 2},
        Layers::Borders, Tags::TopBorder, false);
    camera.SetWalls(&left, &right);
    // With kDeathZoneRow at 13 the centre is y = -13.5, so the box covers -14 to -13. As a trigger
    // it notices bubbles without blocking them.
    Engine::GameObject& zone =
        Box("DeathZone", borders, {kSpawnPoint.x - 0.5f, kSpawnPoint.y - kDeathZoneRow - 0.5f},
            {40, 1}, Layers::Zones, "Untagged", true);
    scene.deathZone = &zone.AddComponent<DeathZoneBorder>();
    // Covers y = -25 to -23, below the death zone, and is twice as wide as it (80 against 40).
    Box("BottomBorder", borders, {kSpawnPoint.x - 0.5f, kSpawnPoint.y - 24.0f}, {80, 2},
        Layers::Zones, Tags::BottomBorder, true)
        .AddComponent<BottomBorder>();

    Engine::GameObject& cannonObject = Engine::GameObject::Create("Cannon", &rig);
    CannonContainer& cannon = cannonObject.AddComponent<CannonContainer>();
    AimLine& aimLine = cannonObject.AddComponent<AimLine>();
    camera.AnchorToBottom(&cannonObject, kCannonAboveBottom);
    Engine::GameObject& spawnObject = Engine::GameObject::Create("NextBubble", &rig);
    // Only the sideways offset counts here, 2.5 units left of the rig's centre; the height comes
    // from the anchor set below.
    spawnObject.GetTransform().SetLocalPosition({-2.5f, 0.0f, 0.0f});
    SpawnContainer& spawn = spawnObject.AddComponent<SpawnContainer>();
    camera.AnchorToBottom(&spawnObject, kNextBubbleAboveBottom);
    // Each holder refers to the other, so the links have to wait until both components exist.
    cannon.SetSpawn(&spawn);
    spawn.SetCannon(&cannon);
    cannonObject.AddComponent<ColorUpdate>().Watch(&cannon);
    spawnObject.AddComponent<ColorUpdate>().Watch(&spawn);
    scene.cannon = &cannon;
    scene.spawn = &spawn;

    Engine::GameObject& managers = Engine::GameObject::Create("BubbleManagers", &root);
    ColorManager& colors = managers.AddComponent<ColorManager>();
    BubbleManager& manager = managers.AddComponent<BubbleManager>();
    manager.SetSettings(LoadOrDefault<BubbleSettingsSO>(BubbleSettingsSO::kDefaultAsset));
    manager.SetScoring(LoadOrDefault<BubbleScoringSettingsSO>("bubble/BubbleScoringSettings"));
    AudioCueLibrary& cues = AudioCueLibrary::Main();
    manager.SetSounds({.throwSFX = cues.Find("OrbitPopper_Throw"),
                       .impactSFX = cues.Find("OrbitPopper_Impact"),
                       .popSFX = cues.Find("OrbitPopper_Pop"),
                       .activateSFX = cues.Find("OrbitPopper_Activate"),
                       .panelClearSFX = cues.Find("OrbitPopper_PanelClear")});
    // Wire keeps a copy of this struct, so the local may go, but the objects it points to must
    // live as long as the manager uses them.
    BubbleManager::SceneRefs refs;
    refs.camera = &camera;
    refs.cannon = &cannon;
    refs.spawn = &spawn;
    refs.colors = &colors;
    refs.spawnPoint = kSpawnPoint;
    refs.boardScorePivot = {kSpawnPoint.x - 0.5f, kSpawnPoint.y - 6.0f, 0.0f};
    manager.Wire(refs);
    scene.manager = &manager;

    InputReader& input = managers.AddComponent<InputReader>();
    // Touches above the holders count.
    input.SetPlayArea({0.0f, 0.0f, 1.0f, 0.86f});
    input.SetAimLine(&aimLine);
    scene.input = &input;

    Engine::GameObject& canvas = Engine::UiFactory::CreateCanvas("BubbleBoardCanvas", -10);
    Engine::GameObject& view = Engine::UiFactory::CreateRect("BoardView", canvas);
    BoardView& boardView = view.AddComponent<BoardView>();
    boardView.SetInput(&input);
    boardView.SetAimLine(&aimLine);
    // Below the play area, so pressing it never aims.
    Engine::Button& swap = Engine::UiFactory::CreateButton(
        std::string(kSwapButtonName), canvas, "Swap", Engine::UiFactory::Theme().primary);
    swap.GetGameObject().GetComponent<Engine::RectTransform>()->SetFixed(
        {1.0f, 0.0f}, {260.0f, 110.0f}, {-190.0f, 100.0f});
    // The capture refers to the component itself rather than to the local reference, so the
    // handler stays valid after this function returns, for as long as the SpawnContainer exists.
    swap.OnClick().AddListener([&spawn] { spawn.SwitchBubble(); });
    scene.swapButton = &swap;
    return scene;
}

void RegisterBubbleScene() {
    RegisterBubblePrefabs();
    // The returned pointers are dropped here; the parts were already linked to each other during
    // the build.
    Engine::SceneRegistry::Register(std::string(kSceneName),
                                    [](Engine::Scene&) { BuildBubbleScene(); });
}

}  // namespace Velmora::Bubble
