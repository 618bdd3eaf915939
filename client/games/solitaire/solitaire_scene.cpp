/*
 * Builds the solitaire screen as one canvas and hands its parts to the manager that runs the game.
 * BuildSolitaireScene lays down felt, rays, piles, cards, card visuals, effects, the hint button
 * and the notice, gathering what the manager needs in a SceneRefs as it goes. The manager comes
 * last: it gets its settings, then the references through Wire, then the sounds. The caller
 * receives plain pointers to objects that live under the canvas root. RegisterSolitaireScene makes
 * the same build run when the registry opens the scene by name.
 */
#include "client/games/solitaire/solitaire_scene.hpp"

#include <string>

#include "client/audio/audio_cue_library.hpp"
#include "client/games/solitaire/effect_prefabs.hpp"
#include "client/games/solitaire/no_more_moves_notice.hpp"
#include "client/games/solitaire/pile.hpp"
#include "client/games/solitaire/solitaire_manager.hpp"
#include "client/games/solitaire/solitaire_tween.hpp"
#include "client/games/solitaire/sunburst.hpp"
#include "client/match/display/no_more_move_popup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_registry.hpp"
#include "engine/core/world.hpp"
#include "engine/pool/pool_populator.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora::Solitaire {

namespace UiFactory = Engine::UiFactory;
using Engine::Vector2;

namespace {

// Board layout in world units (the manager draws kPixelsPerUnit canvas units per unit).
constexpr float kColumnPitch = 0.592f;
// The columns start 0.85 units below the top row (2.55 - 1.70). Both heights are pile centres, so
// a larger card size needs a larger gap here.
constexpr float kTopRowY = 2.55f;
constexpr float kColumnsY = 1.70f;

// Column 3 is the middle one and sits at x = 0. Column 0 gives (0 - 3) * 0.592 = -1.776 and column
// 6 gives +1.776, so seven columns are centred on the canvas.
float ColumnX(int column) {
    return (static_cast<float>(column) - 3.0f) * kColumnPitch;
}

// The position comes in as world units and is scaled to canvas units here, so callers must not
// scale it themselves. The drawn slot is exactly one card in size, which keeps the outline visible
// where a pile is empty.
Pile& MakePile(const char* name, Engine::GameObject& parent, Vector2 world) {
    Engine::GameObject& object = Engine::GameObject::Create(name, &parent);
    object.AddComponent<Engine::RectTransform>().SetFixed({0.5f, 0.5f}, SolitaireManager::kCardSize,
                                                          world * SolitaireManager::kPixelsPerUnit);
    Engine::Image& slot = object.AddComponent<Engine::Image>();
    const Engine::UiTheme& theme = UiFactory::Theme();
    slot.SetColor(theme.Named("solitaire.pileSlot"));
    slot.SetShape(Engine::ImageShape::RoundedRectangle, 12.0f);
    slot.SetOutline(theme.Named("solitaire.pileSlotEdge"), 3.0f);
    return object.AddComponent<Pile>();
}

// A settings asset that does not load gives a default-built Settings, so the scene can still be
// built without its content files. The result is moved out of the local holder, which is not read
// again.
template <class Settings>
Settings LoadOrDefault(std::string_view name) {
    auto loaded = Settings::Load(name);
    return loaded ? std::move(*loaded) : Settings{};
}

// Faint rays over the felt, turning slowly behind the board.
void AddTurningRays(Engine::GameObject& root) {
    Engine::GameObject& screen = Engine::GameObject::Create("SolitaireScreen", &root);
    screen.AddComponent<Engine::RectTransform>().SetFixed(
        {0.5f, 0.5f}, {2600.0f, 2600.0f}, {0.0f, kColumnsY * SolitaireManager::kPixelsPerUnit});
    Sunburst& rays = screen.AddComponent<Sunburst>();
    rays.SetColor(UiFactory::Theme().Named("solitaire.rays"));
    rays.SetRays(14);
    // The tween sits on the very object it turns, and gets its target here because Start needs to
    // know what to turn.
    screen.AddComponent<SolitaireTween>().SetSolitaireScreen(&screen);
}

// Idle effect instances wait under the effects layer, so they go with the scene. Cards reach
// the foundations 52 times a game; in the finish one lands every 80 ms while a burst lasts
// under a second.
void AddEffectPools(Engine::GameObject& effects) {
    // The prefabs are registered before the pools refer to them by name. At one landing every 80
    // ms, ten star bursts cover 10 * 80 = 800 ms before the first instance is wanted again.
    EffectPrefabs::Register();
    Engine::PoolPopulator& pools = effects.AddComponent<Engine::PoolPopulator>();
    pools.Add(std::string(EffectPrefabs::kStarParticles), 10, &effects);
    pools.Add(std::string(EffectPrefabs::kKingBackVFX), 2, &effects);
    pools.Add(std::string(EffectPrefabs::kKingFrontVFX), 2, &effects);
    pools.Add(std::string(EffectPrefabs::kVictoryVFX), 1, &effects);
}

}  // namespace

// The order in which children are created under the root is the order of the layers: rays behind
// the piles, cards over the piles, effects over the cards, the notice over the board. Moving a
// block changes what covers what.
SolitaireScene BuildSolitaireScene() {
    SolitaireScene scene;
    Engine::GameObject& root = UiFactory::CreateCanvas("SolitaireCanvas", 0);
    scene.root = &root;
    const Engine::UiTheme& theme = UiFactory::Theme();
    Engine::Image& felt =
        UiFactory::CreateImage("Background", root, theme.Named("Solitaire.felt", theme.background));
    felt.SetGradientBottom(theme.Named("Solitaire.feltBottom", theme.background));
    felt.SetRaycastTarget(false);
    AddTurningRays(root);

    Engine::GameObject& piles = UiFactory::CreateRect("Piles", root);
    Engine::GameObject& cards = UiFactory::CreateRect("Cards", root);
    Engine::GameObject& visuals = UiFactory::CreateRect("CardVisualContainer", root);
    Engine::GameObject& effects = UiFactory::CreateRect("Effects", root);
    AddEffectPools(effects);

    // Model pile order: stock, waste, the foundations, the columns.
    SolitaireManager::SceneRefs refs;
    refs.board = cards.GetComponent<Engine::RectTransform>();
    refs.cardContainer = &cards;
    refs.visualContainer = &visuals;
    refs.effectsContainer = &effects;
    // The position in this list is the pile's number in the model: stock 0, waste 1, foundations 2
    // to 5, columns 6 to 12. A pile pushed out of order would show another pile's cards.
    refs.piles.push_back(&MakePile("StockPile", piles, {ColumnX(0), kTopRowY}));
    refs.piles.push_back(&MakePile("WastePile", piles, {ColumnX(1), kTopRowY}));
    // The foundations stand above columns 3 to 6, which leaves column 2 free beside the waste. The
    // temporary string behind c_str() lives until the whole push_back expression ends, so the name
    // is valid during the call.
    for (int i = 0; i < 4; ++i)
        refs.piles.push_back(&MakePile(("FoundationPile_" + std::to_string(i)).c_str(), piles,
                                       {ColumnX(3 + i), kTopRowY}));
    for (int i = 0; i < 7; ++i)
        refs.piles.push_back(&MakePile(("TableauPile_" + std::to_string(i)).c_str(), piles,
                                       {ColumnX(i), kColumnsY}));

    Engine::Button& hint =
        UiFactory::CreateButton("HintButton", root, "Hint", UiFactory::Theme().primary);
    hint.GetGameObject().GetComponent<Engine::RectTransform>()->SetFixed(
        {0.5f, 0.0f}, {300.0f, 110.0f}, {0.0f, 150.0f});
    refs.hintButton = &hint;
    scene.hintButton = &hint;

    // Stands in for the gameplay display's NoMoreMovePopup when that scene is not loaded.
    Engine::GameObject& popup = UiFactory::CreateRect("SolitaireNoMoreMovesNotice", root);
    Engine::OpacityGroup& group = popup.AddComponent<Engine::OpacityGroup>();
    Engine::Image& backdrop = UiFactory::CreateImage("Backdrop", popup, UiFactory::Theme().scrim);
    backdrop.SetRaycastTarget(true);  // the board under it takes no more input
    Engine::Text& title =
        UiFactory::CreateText("Title", popup, "No more moves!", 80.0f, UiFactory::Theme().text);
    title.SetBold(true);
    NoMoreMovesNotice& notice = popup.AddComponent<NoMoreMovesNotice>();
    notice.SetTargets(&group, &title);
    scene.noMoreMoves = &notice;
    // The capture refers to the notice component itself, not to a local, so the callback stays
    // usable after this function returns, for as long as the notice exists. The search runs at
    // each call, since the other popup's scene may load or unload in between.
    refs.showNoMoreMovePopup = [&notice] {
        // The popup lives in the gameplay managers' scene, hidden until shown.
        for (Engine::Component* component : Engine::World::LiveComponents()) {
            if (auto* shared = dynamic_cast<NoMoreMovePopup*>(component)) {
                shared->Show();
                return;
            }
        }
        notice.Show();
    };

    Engine::GameObject& managerObject = Engine::GameObject::Create("SolitaireManager", &root);
    SolitaireManager& manager = managerObject.AddComponent<SolitaireManager>();
    manager.SetScoringSettings(
        LoadOrDefault<SolitaireScoringSettingsSO>("solitaire/SolitaireScoringSettings"));
    manager.SetDeckSettings(LoadOrDefault<DeckSettingsSO>("solitaire/DeckSettings"));
    manager.SetCardSettings(LoadOrDefault<CardSettingsSO>("solitaire/CardSettings"));
    // The references are moved away here, so nothing below may read refs. That is why the hint
    // button and the notice were also stored in scene.
    manager.Wire(std::move(refs));
    AudioCueLibrary& cues = AudioCueLibrary::Main();
    manager.SetSounds({.shuffleStart = cues.Find("Solitaire_ShuffleStart"),
                       .cardDraw = cues.Find("Solitaire_CardDraw"),
                       .cardMoved = cues.Find("Solitaire_CardMoved"),
                       .cardPlaced = cues.Find("Solitaire_CardPlaced"),
                       .cardPlacedFoundation = cues.Find("Solitaire_CardPlacedFoundation"),
                       .victory = cues.Find("Solitaire_Victory"),
                       .cardShuffle = cues.Find("Solitaire_CardShuffle")});
    scene.manager = &manager;
    // Hidden only once its parts are wired, so the notice starts out of sight and does not block
    // the board.
    popup.SetActive(false);
    return scene;
}

// The pointers returned by the build are dropped on purpose: the objects belong to the canvas, and
// the manager can be reached through its Instance().
void RegisterSolitaireScene() {
    Engine::SceneRegistry::Register(std::string(kSceneName),
                                    [](Engine::Scene&) { BuildSolitaireScene(); });
}

}  // namespace Velmora::Solitaire
