#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "client/games/registry/game_module.hpp"

namespace Velmora {

// The games a client is built with, in the order they are listed to a person. Everything
// that lists games (command lines, the auto-play harness, the stand-in scenes, the
// final-score bursts) reads them from here.
class GameRegistry {
  public:
    GameRegistry() = default;
    GameRegistry(std::initializer_list<const GameModule*> games);

    // False, and nothing added, when a game of that command or scene name is listed already
    // or the record has no command or scene name.
    bool Add(const GameModule& game);

    // nullptr when no game has that command name.
    const GameModule* Find(std::string_view commandName) const;
    const std::vector<const GameModule*>& Games() const { return games_; }
    auto begin() const { return games_.begin(); }
    auto end() const { return games_.end(); }

    // The command names for a sentence: "match3, solitaire, bubble or runner".
    std::string CommandNames(std::string_view lastSeparator = " or ") const;

  private:
    std::vector<const GameModule*> games_;
};

}  // namespace Velmora
