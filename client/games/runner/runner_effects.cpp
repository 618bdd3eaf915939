#include "client/games/runner/runner_effects.hpp"

#include <string>

#include "client/core/utils/vfx_pooled_object.hpp"
#include "client/games/runner/burst_effect.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/pool/object_pool.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora::Runner::RunnerEffects {

namespace {

struct EffectPrefab {
    std::string_view name;
    BurstEffect::Settings settings;  // its colour is the theme's colourName
    const char* colourName;
    int ready;  // instances populated up front
};

// Gold sparks for coins, a bright green-blue puff for bonuses, purple chunks for a
// smashed bumper and red shards for a hit.
const EffectPrefab kEffects[] = {
    {kCoin, {10, 0.35f, 2.0f, 4.0f, 0.5f, -6.0f, 0.14f, 0.0f}, "runner.coinSpark", 6},
    {kBonus, {16, 0.5f, 2.0f, 5.0f, 0.4f, -4.0f, 0.2f, 0.0f}, "runner.bonusPuff", 2},
    {kBumperSmash, {35, 0.7f, 3.0f, 7.0f, 0.5f, -12.0f, 0.25f, 0.05f}, "runner.bumperSmash", 2},
    {kHit, {14, 0.4f, 3.0f, 6.0f, 0.2f, -8.0f, 0.2f, 0.0f}, "runner.hitShard", 1},
};

}  // namespace

void RegisterPrefabs(Engine::GameObject* parent) {
    for (const EffectPrefab& effect : kEffects) {
        BurstEffect::Settings settings = effect.settings;
        settings.colour = Engine::UiFactory::Theme().Named(effect.colourName);
        Engine::PrefabRegistry::Register(
            std::string(effect.name), [settings](Engine::GameObject& root) {
                root.AddComponent<BurstEffect>(settings);
                root.AddComponent<VFXPooledObject>().SetGameObjectToRelease(&root);
            });
        if (Engine::ObjectPool::IdleCount(effect.name) == 0)
            Engine::ObjectPool::Populate(effect.name, effect.ready, parent);
    }
}

}  // namespace Velmora::Runner::RunnerEffects
