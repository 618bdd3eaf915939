/*
 * Hands the prefab registry callbacks that assemble a prefab's components on an empty root object.
 * The positive and negative score numbers share one builder and differ only in colour, while each
 * game registers its own star burst through a second builder. Registration must come before
 * anything asks for these prefabs by name.
 */
#include "client/match/scene/gameplay_prefabs.hpp"

#include <string>

#include "client/core/utils/vfx_pooled_object.hpp"
#include "client/match/scoring/score_number.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/tween/curve.hpp"
#include "engine/ui/particle_effect.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {
namespace {

constexpr Engine::Color kPositiveNumber{1.0f, 0.86f, 0.3f, 1.0f};
constexpr Engine::Color kNegativeNumber{1.0f, 0.36f, 0.36f, 1.0f};

void BuildScoreNumber(Engine::GameObject& root, Engine::Color color) {
    root.AddComponent<Engine::RectTransform>().SetFixed({0, 0}, {320, 110});
    Engine::Text& text = root.AddComponent<Engine::Text>();
    text.SetFontSize(60);
    text.SetBold(true);
    text.SetWrap(false);
    text.SetColor(color);
    ScoreNumber& number = root.AddComponent<ScoreNumber>();
    // ScoreNumber writes its value and alpha through this pointer and skips the work when it is
    // null, so an unwired number would move without ever showing its points.
    number._score = &text;
    // Canvas units: the number rises about a finger's width above the action.
    number._speed = 4.0f;
    number._minX = -30.0f;
    number._maxX = 30.0f;
    number._minY = 90.0f;
    number._maxY = 130.0f;
    // Must stay above 0, or the number never lands by itself. With the default 0.2 s fade-in,
    // fading out starts at 0.7 s and ends at 1.05 s.
    number.displayDuration_ = 0.5f;
    number.fadeOutDuration_ = 0.35f;
}

void BuildFinalScoreBurst(Engine::GameObject& root, Engine::Color color) {
    root.AddComponent<Engine::RectTransform>().SetFixed({0.5f, 0.5f}, {10, 10});
    Engine::ParticleEffect& burst = root.AddComponent<Engine::ParticleEffect>();
    Engine::ParticleEffect::Settings& settings = burst.GetSettings();
    settings.duration = 0.1f;
    settings.rate = 0.0f;
    settings.burst = 70;
    settings.lifetime = 1.1f;
    settings.speedMin = 350.0f;
    settings.speedMax = 900.0f;
    settings.spread = 360.0f;
    settings.gravity = 700.0f;
    settings.sizeStart = 30.0f;
    settings.sizeEnd = 4.0f;
    settings.emitRadius = 40.0f;
    settings.colorStart = color;
    // Same hue with alpha 0, so the stars fade out instead of changing colour.
    settings.colorEnd = {color.r, color.g, color.b, 0.0f};
    settings.shape = Engine::ParticleShape::Star;
    settings.playOnEnable = true;
    // Gone once its particles are: nothing of it stays in the window.
    root.AddComponent<VFXPooledObject>().SetGameObjectToRelease(&root);
}

}  // namespace

void RegisterGameplayPrefabs() {
    Engine::PrefabRegistry::Register(
        std::string(kScoreNumberPositive),
        [](Engine::GameObject& root) { BuildScoreNumber(root, kPositiveNumber); });
    Engine::PrefabRegistry::Register(
        std::string(kScoreNumberNegative),
        [](Engine::GameObject& root) { BuildScoreNumber(root, kNegativeNumber); });
}

// The colour is captured by value because the callback can run after this call has returned.
void RegisterFinalScoreBurst(std::string_view prefabName, Engine::Color color) {
    Engine::PrefabRegistry::Register(std::string(prefabName), [color](Engine::GameObject& root) {
        BuildFinalScoreBurst(root, color);
    });
}

}  // namespace Velmora
