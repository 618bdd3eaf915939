/*
 * Keeps two process-wide callbacks, one turning a scene into its game and one reading a game's
 * facts, and answers with null or default facts while they are unset.
 */
#include "client/match/core/game_facts.hpp"

#include <utility>

namespace Velmora {
namespace {

// Being a function-local static, it is constructed on first use, whichever caller comes first.
GameFactsReader::Reader& InstalledReader() {
    static GameFactsReader::Reader reader;
    return reader;
}

GameFactsReader::SceneToGame& InstalledConverter() {
    static GameFactsReader::SceneToGame convert;
    return convert;
}

}  // namespace

GameSO* GameFactsReader::AsGame(GameSceneSO* scene) {
    const SceneToGame& convert = InstalledConverter();
    return scene && convert ? convert(scene) : nullptr;
}

void GameFactsReader::InstallSceneToGame(SceneToGame convert) {
    InstalledConverter() = std::move(convert);
}

GameFacts GameFactsReader::Of(const GameSO* game) {
    const Reader& reader = InstalledReader();
    if (!game || !reader) return {};
    return reader(*game);
}

void GameFactsReader::Install(Reader reader) {
    InstalledReader() = std::move(reader);
}

}  // namespace Velmora
