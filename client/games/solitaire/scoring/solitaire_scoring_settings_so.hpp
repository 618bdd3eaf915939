/*
 * Holds the points for each scoring event of solitaire, paired with the category they count under.
 * The defaults award nothing, so real values have to come from an asset through Load or FromAsset.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "client/games/solitaire/scoring/solitaire_scoring_categories.hpp"
#include "client/match/scoring/scoring_settings_so.hpp"

namespace Velmora {

// Points of the solitaire game.
class SolitaireScoringSettingsSO : public ScoringSettingsSO<SolitaireScoringCategories> {
  public:
    using C = SolitaireScoringCategories;
    ScoringInfo _revealCard{C::Tableau, 0};
    ScoringInfo _removeCardFromStock{C::Stock, 0};
    ScoringInfo _addCardToFoundation{C::Foundation, 0};
    ScoringInfo _revealColumn{C::Tableau, 0};
    ScoringInfo _finishFoundation{C::Foundation, 0};
    ScoringInfo _hintMalus{C::Hint, 0};
    ScoringInfo _stockPileMalus{C::Malus, 0};
    // A number of refills, not points; the default equals the one in SolitaireGame::Options.
    int _stockShuffleWithoutMalus = 3;
    ScoringInfo _timeBonusOnClear{C::Time, 0};
    ScoringInfo _timeBonusOnNoMoreMoves{C::Time, 0};
    // ScoreEntry has no value for this one, so a board event cannot carry it as it can the other
    // entries.
    ScoringInfo _timeBonusOnTimeout{C::Time, 0};

    // Remaining match seconds times the entry's points, truncated toward zero.
    static int TimeBonus(const ScoringInfo& info, float remainingSeconds);

    static std::optional<SolitaireScoringSettingsSO> Load(std::string_view assetName);
    static SolitaireScoringSettingsSO FromAsset(const nlohmann::json& asset);
};

}  // namespace Velmora
