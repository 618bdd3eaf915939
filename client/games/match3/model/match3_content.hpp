#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "client/games/match3/model/match3_scoring_settings.hpp"
#include "client/games/match3/model/match3_settings.hpp"

namespace Velmora::Match3 {

// Everything the game is built from, read from the content folder:
//   match3/Match3Settings         boards available, fall speed and curve, gem templates asset
//   match3/GemTemplates           every gem and bonus template
//   match3/boards/<Name>          one board: tile rows (top row first; '#' a playable cell,
//                                 'S' a spawner, '.' nothing), "origin" = the cell of the
//                                 bottom row's first character, optional "placed" gems and
//                                 "forced" spawner lists, its gem and bonus lists
//   match3/Match3ScoringSettings  the scoring entries and combo steps
// Templates and boards are owned here and referenced by pointer, so the object never moves.
class Match3Content {
  public:
    static constexpr std::string_view kSettingsAsset = "match3/Match3Settings";
    static constexpr std::string_view kScoringAsset = "match3/Match3ScoringSettings";

    // Absent with a message in error when an asset is missing or malformed.
    static std::unique_ptr<Match3Content> Load(std::string& error);

    Match3Content() = default;
    Match3Content(const Match3Content&) = delete;
    Match3Content& operator=(const Match3Content&) = delete;

    const GemTemplate* FindTemplate(std::string_view name) const;
    const BoardSettingsSO* FindBoard(std::string_view name) const;
    // Reads one more board (a tutorial's), never drawn for a match; null with a message in
    // error when it is missing or malformed. A board read already is answered again.
    const BoardSettingsSO* LoadExtraBoard(std::string_view name, std::string& error);

    std::deque<GemTemplate> Templates;
    std::deque<BoardSettingsSO> Boards;
    Match3SettingsSO Settings;
    Match3ScoringSettingsSO Scoring;
};

}  // namespace Velmora::Match3
