/*
 * Keeps the games in the order they were added and finds them by command name. It stores pointers,
 * so each record must outlive the registry.
 */
#include "client/games/registry/game_registry.hpp"

namespace Velmora {

GameRegistry::GameRegistry(std::initializer_list<const GameModule*> games) {
    for (const GameModule* game : games) {
        // Null entries and records that Add refuses are passed over without a report.
        if (game) Add(*game);
    }
}

bool GameRegistry::Add(const GameModule& game) {
    if (game.commandName.empty() || game.sceneName.empty()) return false;
    for (const GameModule* listed : games_) {
        if (listed->commandName == game.commandName || listed->sceneName == game.sceneName)
            return false;
    }
    games_.push_back(&game);
    return true;
}

const GameModule* GameRegistry::Find(std::string_view commandName) const {
    for (const GameModule* game : games_) {
        if (game->commandName == commandName) return game;
    }
    return nullptr;
}

std::string GameRegistry::CommandNames(std::string_view lastSeparator) const {
    std::string names;
    for (std::size_t i = 0; i < games_.size(); ++i) {
        // Two games are joined by lastSeparator alone; one game gets no separator, and an empty
        // registry gives an empty string.
        if (i > 0) names += i + 1 == games_.size() ? lastSeparator : std::string_view(", ");
        names += games_[i]->commandName;
    }
    return names;
}

}  // namespace Velmora
