/*
 * Reads the scene and game descriptions from JSON files under the content root and finds them
 * again by game id or scene name. The four fixed scenes exist from construction and are filled in
 * place, while the games are gathered in a new list that replaces the old one at the end of a
 * load. A bad file is logged and makes Load return false, but the reading goes on with the next
 * one.
 */
#include "client/core/scenes/scene_catalogue.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/log/log.hpp"
#include "engine/settings/content_name.hpp"
#include "engine/settings/content_root.hpp"

namespace Velmora {
namespace {

using Engine::Log;

std::optional<nlohmann::json> ReadAsset(const std::filesystem::path& folder,
                                        const std::string& name) {
    auto file = Engine::ContentName::Resolve(folder, name, ".json");
    // No path comes back for a name that Resolve refuses, so nothing is opened for it.
    if (!file) {
        Log::Error("Invalid scene description name " + name);
        return std::nullopt;
    }
    std::ifstream in(*file);
    if (!in) {
        Log::Error("Scene description missing: " + file->string());
        return std::nullopt;
    }
    // With the third argument false the parser throws nothing; broken text gives a discarded
    // value, tested next.
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        Log::Error("Scene description is not JSON: " + file->string());
        return std::nullopt;
    }
    return json;
}

bool ReadScene(const std::filesystem::path& folder, const std::string& name, GameSceneSO& scene) {
    auto asset = ReadAsset(folder, name);
    if (!asset || !asset->is_object()) return false;
    scene.ReadFrom(*asset);
    return true;
}

}  // namespace

SceneCatalogue::SceneCatalogue()
    : initialisation_(std::make_shared<GameSceneSO>()),
      persistentManagers_(std::make_shared<PersistentManagersSO>()),
      gameplayManagers_(std::make_shared<GameplaySO>()),
      mainMenu_(std::make_shared<MenuSO>()) {
    // These kinds hold until a file is read, since the base class starts as Menu; that default
    // already suits mainMenu_.
    initialisation_->sceneType = GameSceneType::Initialisation;
    persistentManagers_->sceneType = GameSceneType::PersistentManagers;
    gameplayManagers_->sceneType = GameSceneType::GameplayManagers;
}

SceneCatalogue& SceneCatalogue::Main() {
    static SceneCatalogue catalogue;
    static bool loaded = false;
    if (!loaded) {
        // Set before loading, so a failed load is not tried again and later callers get whatever
        // was read.
        loaded = true;
        catalogue.Load(Engine::ContentRoot::Get());
    }
    return catalogue;
}

bool SceneCatalogue::Load(const std::filesystem::path& contentRoot) {
    const auto scenes = contentRoot / "scenes";
    bool ok = ReadScene(scenes, "Initialisation", *initialisation_);
    // ReadScene stands left of && so that it runs even when an earlier scene failed; the other way
    // round, one bad file would skip the rest.
    ok = ReadScene(scenes, "PersistentManagers", *persistentManagers_) && ok;
    ok = ReadScene(scenes, "GameplayManagers", *gameplayManagers_) && ok;
    ok = ReadScene(scenes, "MainMenu", *mainMenu_) && ok;

    const auto games = contentRoot / "games";
    auto list = ReadAsset(games, "AvailableGames");
    if (!list || !list->is_array()) {
        Log::Error("The list of game descriptions (games/AvailableGames.json) is unreadable");
        // The fixed scenes read above stay filled, and games_ keeps its earlier content.
        return false;
    }
    std::vector<std::shared_ptr<GameSO>> read;
    for (const auto& entry : *list) {
        // An entry that is not a string is passed over without making the load fail.
        if (!entry.is_string()) continue;
        auto game = std::make_shared<GameSO>();
        auto asset = ReadAsset(games, entry.get<std::string>());
        if (!asset || !asset->is_object()) {
            ok = false;
            continue;
        }
        game->ReadFrom(*asset);
        read.push_back(std::move(game));
    }
    // Replacing the list releases the earlier descriptions, so a raw pointer from FindGame does
    // not survive another Load unless someone shares ownership.
    games_ = std::move(read);
    return ok;
}

GameSO* SceneCatalogue::FindGame(int idGame) const {
    for (const auto& game : games_) {
        if (game->IDGame() == idGame) return game.get();
    }
    return nullptr;
}

GameSceneSO* SceneCatalogue::FindByScene(const std::string& sceneName) const {
    // The fixed scenes are tried before the games, so one of them wins if a game has the same
    // reference.
    for (GameSceneSO* scene :
         {initialisation_.get(), static_cast<GameSceneSO*>(persistentManagers_.get()),
          static_cast<GameSceneSO*>(gameplayManagers_.get()),
          static_cast<GameSceneSO*>(mainMenu_.get())}) {
        if (scene->sceneReference == sceneName) return scene;
    }
    for (const auto& game : games_) {
        if (game->sceneReference == sceneName) return game.get();
    }
    return nullptr;
}

}  // namespace Velmora
