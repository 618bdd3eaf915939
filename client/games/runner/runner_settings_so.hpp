#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/games/runner/pattern_settings_so.hpp"

namespace Velmora::Runner {

// The runner's settings asset, with the pattern graph it names.
class RunnerSettingsSO {
  public:
    float _speed = 15.0f;
    float _slowDownStartSpeed = -5.0f;
    float _slowDownDuration = 2.0f;
    int _numberOfLanes = 3;
    float _distanceBetweenLanes = 2.23f;
    float _deathZonePositionY = -2.0f;
    float _energyLostOnHit = 20.0f;
    std::vector<const PatternSettingsSO*> _availableStartingPatterns;

    // Every pattern of the graph, in content order.
    const std::vector<std::unique_ptr<PatternSettingsSO>>& Patterns() const { return patterns_; }
    const PatternSettingsSO* FindPattern(std::string_view name) const;

    // Loads the asset and its pattern graph; absent (with a logged reason) when either is
    // missing or the graph is unusable: no starting pattern, a pattern without a next
    // one, or a name that is not in the graph.
    static std::optional<RunnerSettingsSO> Load(std::string_view assetName);
    static constexpr std::string_view kDefaultAsset = "runner/RunnerSettings";
    static constexpr std::string_view kScoringAsset = "runner/RunnerScoringSettings";

    RunnerSettingsSO() = default;
    RunnerSettingsSO(RunnerSettingsSO&&) = default;
    RunnerSettingsSO& operator=(RunnerSettingsSO&&) = default;

    // Adds a pattern (content code and tests); links are set by the caller.
    PatternSettingsSO& AddPattern(PatternSettingsSO pattern);

  private:
    std::vector<std::unique_ptr<PatternSettingsSO>> patterns_;
};

}  // namespace Velmora::Runner
