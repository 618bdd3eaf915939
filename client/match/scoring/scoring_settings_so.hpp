#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "client/core/utils/enum_utils.hpp"
#include "client/match/scoring/scoring_categories.hpp"
#include "engine/math/vector.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora::Engine {
class GameObject;
}

namespace Velmora {

// The part of a scoring table that does not depend on the category type: the bus
// sends and the floating numbers. Game code never adds points itself; it hands an
// entry of its table to a SendScore of the table.
class ScoringSettingsBase {
  public:
    // Prefab names of the floating numbers for positive points and for zero or
    // negative points; an empty name shows no number.
    std::string _positiveScoreVFX;
    std::string _negativeScoreVFX;

    // Takes a floating number from the pool, parented under the in-match display,
    // and starts it with the value at the world position; false when none could be shown.
    bool DisplayScore(int scoreToSend, Engine::Vector3 scorePosition) const;

    // Where a world position appears on the canvas holding `display`, through the main
    // camera. Without a camera or a canvas the position is taken as canvas units already.
    static Engine::Vector3 DisplayPosition(Engine::Vector3 worldPosition,
                                           const Engine::GameObject* display);

    // Where floating numbers are parented (the in-match display sets itself).
    static void SetDisplayParent(Engine::GameObject* parent);
    static Engine::GameObject* DisplayParent();

  protected:
    static void RaiseReset();
    static void RaiseScore(const std::string& key, int points);
    void SendWithNumber(const std::string& key, int points, Engine::Vector3 position) const;
    // Raises the points now and the display refresh one frame later.
    static Engine::Task<> SendDeferred(std::string key, int points);
    static int ReadInfoPoints(const nlohmann::json& asset, std::string_view field, int fallback);
    static int ReadInfoCategory(const nlohmann::json& asset, std::string_view field, int fallback);
    static void WarnUnknownCategory(std::string_view field, int category);
    void ReadTemplates(const nlohmann::json& asset);
};

// A scoring table over the category enumeration T.
template <class T>
class ScoringSettingsSO : public ScoringSettingsBase {
  public:
    struct ScoringInfo {
        T scoringCategory{};
        int scoreToAdd = 0;
    };

    static std::string KeyOf(T category) { return EnumUtils::GetDescription(category); }

    // Resets the score, then lists every category at 0 in declaration order, so the
    // breakdown always shows them all, even those that earn nothing.
    void Initialize() const {
        RaiseReset();
        for (T category : ScoringCategoryList<T>::kValues) RaiseScore(KeyOf(category), 0);
    }

    void SendScore(const ScoringInfo& info, Engine::Vector3 scorePosition) const {
        SendWithNumber(KeyOf(info.scoringCategory), info.scoreToAdd, scorePosition);
    }
    void SendScore(const ScoringInfo& info, int scoreToSend, Engine::Vector3 scorePosition) const {
        SendWithNumber(KeyOf(info.scoringCategory), scoreToSend, scorePosition);
    }
    // No floating number; the score display is refreshed one frame later.
    Engine::Task<> SendScore(const ScoringInfo& info) const {
        return SendDeferred(KeyOf(info.scoringCategory), info.scoreToAdd);
    }
    Engine::Task<> SendScore(const ScoringInfo& info, int scoreToSend) const {
        return SendDeferred(KeyOf(info.scoringCategory), scoreToSend);
    }

    // {"scoringCategory": n, "scoreToAdd": p} under `field`; missing parts, and a number
    // that names no category (logged), keep the fallback's.
    static ScoringInfo ReadInfo(const nlohmann::json& asset, std::string_view field,
                                ScoringInfo fallback = {}) {
        const int category =
            ReadInfoCategory(asset, field, static_cast<int>(fallback.scoringCategory));
        ScoringInfo info{fallback.scoringCategory,
                         ReadInfoPoints(asset, field, fallback.scoreToAdd)};
        if (IsCategory(category)) {
            info.scoringCategory = static_cast<T>(category);
        } else {
            WarnUnknownCategory(field, category);
        }
        return info;
    }

  private:
    static bool IsCategory(int value) {
        for (T category : ScoringCategoryList<T>::kValues) {
            if (static_cast<int>(category) == value) return true;
        }
        return false;
    }
};

}  // namespace Velmora
