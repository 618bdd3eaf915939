/*
 * Deals a track from a seed without the rest of the game and writes its segments as text. It loads
 * the settings, makes sure an engine exists, seeds the shared generator, and lets the track
 * manager spawn its segments on waking. The list is then read straight from the track, and the
 * track is destroyed before returning.
 */
#include "client/games/runner/runner_board.hpp"

#include <memory>
#include <ostream>

#include "client/games/runner/multiplier_bonus.hpp"
#include "client/games/runner/pattern_settings_so.hpp"
#include "client/games/runner/runner_settings_so.hpp"
#include "client/games/runner/scoring/runner_scoring_settings_so.hpp"
#include "client/games/runner/track_manager.hpp"
#include "client/games/runner/track_segment.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/core/world.hpp"
#include "engine/random/shared_random.hpp"

namespace Velmora::Runner {

int PrintTrack(std::int32_t seed, std::ostream& out) {
    auto settings = RunnerSettingsSO::Load(RunnerSettingsSO::kDefaultAsset);
    auto scoring = RunnerScoringSettingsSO::Load(RunnerSettingsSO::kScoringAsset);
    if (!settings || !scoring) return 1;

    // An engine that is already running is used as it is; otherwise one on a virtual clock is made
    // here and lasts until the function returns.
    std::unique_ptr<Engine::Engine> engine;
    if (!Engine::Engine::Current())
        engine = std::make_unique<Engine::Engine>(std::make_unique<Engine::VirtualClock>());

    // The join seeds the generator; the track draws as it wakes at scene load.
    Engine::SharedRandom::Seed(seed);
    Engine::GameObject& root = Engine::GameObject::Create("[TrackManager]");
    TrackManager& track = root.AddComponent<TrackManager>(&*settings, &*scoring, nullptr);
    track.isInTutorial = [] { return false; };
    // Awake spawned the segments before the hook could be set: read them now.
    int index = 0;
    for (TrackSegment* segment : track.Segments()) {
        out << ++index << ' ' << segment->Pattern()->name;
        for (MultiplierBonus* bonus :
             segment->GetGameObject().GetComponentsInChildren<MultiplierBonus>(true))
            out << " x" << bonus->Multiplier();
        out << '\n';
    }
    // The track points into the local settings and scoring, so the destroy is flushed here, while
    // they and the engine still exist.
    Engine::World::Destroy(root);
    Engine::World::FlushDestroys();
    return 0;
}

}  // namespace Velmora::Runner
