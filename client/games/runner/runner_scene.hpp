#pragma once

#include <memory>
#include <string_view>

#include "client/games/runner/runner_settings_so.hpp"
#include "client/games/runner/scoring/runner_scoring_settings_so.hpp"
#include "engine/core/component.hpp"

namespace Velmora::Engine {
class GameObject;
}

namespace Velmora::Runner {

class CameraManager;
class InputReader;
class MultiplierManager;
class PlayerController;
class RunnerAutoPlayer;
class RunnerView;
class TrackManager;

// Keeps the scene's settings alive as long as the scene: the runner's parts point into it.
class RunnerContent : public Engine::Component {
  public:
    RunnerContent(RunnerSettingsSO settings, RunnerScoringSettingsSO scoring)
        : settings_(std::make_unique<RunnerSettingsSO>(std::move(settings))),
          scoring_(std::make_unique<RunnerScoringSettingsSO>(std::move(scoring))) {}
    const RunnerSettingsSO& Settings() const { return *settings_; }
    const RunnerScoringSettingsSO& Scoring() const { return *scoring_; }

  private:
    std::unique_ptr<RunnerSettingsSO> settings_;
    std::unique_ptr<RunnerScoringSettingsSO> scoring_;
};

// The objects of the runner game scene.
struct RunnerScene {
    Engine::GameObject* root = nullptr;
    TrackManager* track = nullptr;
    PlayerController* player = nullptr;
    CameraManager* camera = nullptr;
    InputReader* input = nullptr;
    MultiplierManager* multipliers = nullptr;
    RunnerView* view = nullptr;
    RunnerAutoPlayer* bot = nullptr;  // once attached
};

inline constexpr std::string_view kSceneName = "BerryDashGame";

// Builds the track ("[TrackManager]", whose segments draw at wake-up), the runner, its
// camera and input, the multiplier manager and the bent-world view, from the content under
// content/settings/runner. Returns an empty root's scene (logged) when the content cannot be
// loaded.
RunnerScene BuildRunnerScene();

// Registers the scene under kSceneName, the name the game description loads.
void RegisterRunnerScene();

}  // namespace Velmora::Runner
