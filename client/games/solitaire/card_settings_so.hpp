#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/games/solitaire/model/card_identity.hpp"
#include "engine/math/vector.hpp"

namespace Velmora::Solitaire {

// The card artwork. Our renderer draws faces from glyphs, so each "sprite" is the text
// drawn for it; the indexing is the artwork table's:
//   suit mark      _suitSprites[suit]
//   rank mark      _typeSprites[(13 if red else 0) + rank]
//   court picture  _figuresSprites[suit * 3 + rank - 10]
class CardSettingsSO {
  public:
    CardSettingsSO();

    const std::vector<std::string>& SuitSprites() const { return _suitSprites; }
    const std::vector<std::string>& TypeSprites() const { return _typeSprites; }
    const std::vector<std::string>& FiguresSprites() const { return _figuresSprites; }

    const std::string& SuitSprite(Suits suit) const;
    const std::string& TypeSprite(Suits suit, Types type) const;
    // Only for a Jack, Queen or King.
    const std::string& FigureSprite(Suits suit, Types type) const;
    Engine::Color InkOf(Suits suit) const { return IsRed(suit) ? _redInk : _blackInk; }

    static CardSettingsSO FromAsset(const nlohmann::json& asset);
    static std::optional<CardSettingsSO> Load(std::string_view assetName);

    std::vector<std::string> _suitSprites;
    std::vector<std::string> _typeSprites;
    std::vector<std::string> _figuresSprites;
    Engine::Color _redInk{0.80f, 0.10f, 0.14f, 1.0f};
    Engine::Color _blackInk{0.08f, 0.08f, 0.10f, 1.0f};
    Engine::Color _faceColor{0.99f, 0.98f, 0.95f, 1.0f};
    Engine::Color _backColor{0.16f, 0.30f, 0.72f, 1.0f};
    Engine::Color _backPatternColor{0.32f, 0.50f, 0.92f, 1.0f};
    Engine::Color _glowColor{1.0f, 0.84f, 0.30f, 1.0f};  // halo of a card reaching a foundation
};

}  // namespace Velmora::Solitaire
