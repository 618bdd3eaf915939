#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "client/games/solitaire/model/card_identity.hpp"

namespace Velmora::Solitaire {

// The tutorial's fixed deck, in list order: the first entry ends at the bottom of the
// stock, the last on top.
class DeckSettingsSO {
  public:
    const std::vector<DeckTuple>& ForcedDeck() const { return _forcedDeck; }

    // {"_forcedDeck": [{"type": 0, "suit": 2}, …]}; entries out of range are skipped.
    static DeckSettingsSO FromAsset(const nlohmann::json& asset);
    static std::optional<DeckSettingsSO> Load(std::string_view assetName);

    std::vector<DeckTuple> _forcedDeck;
};

}  // namespace Velmora::Solitaire
