#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/core/scenes/game_scene_so.hpp"
#include "client/core/scenes/game_so.hpp"

namespace Velmora {

// The scene descriptions the client is made of, read once from the content folder:
// content/scenes/<Name>.json for the first scene, the persistent and gameplay managers
// and the main menu; content/games/<Name>.json for each game, in the order of
// content/games/AvailableGames.json (match-3, runner, bubble shooter, solitaire).
class SceneCatalogue {
  public:
    // Loaded on first use from the content root.
    static SceneCatalogue& Main();

    // False (logged) when a description is missing or unreadable; what was read stays.
    bool Load(const std::filesystem::path& contentRoot);

    GameSceneSO& Initialisation() { return *initialisation_; }
    PersistentManagersSO& PersistentManagers() { return *persistentManagers_; }
    GameplaySO& GameplayManagers() { return *gameplayManagers_; }
    MenuSO& MainMenu() { return *mainMenu_; }
    // In the order of the game descriptions list.
    const std::vector<std::shared_ptr<GameSO>>& Games() const { return games_; }
    // nullptr when no description has that backend id.
    GameSO* FindGame(int idGame) const;
    // The description whose scene has that name, or nullptr.
    GameSceneSO* FindByScene(const std::string& sceneName) const;

  private:
    SceneCatalogue();
    std::shared_ptr<GameSceneSO> initialisation_;
    std::shared_ptr<PersistentManagersSO> persistentManagers_;
    std::shared_ptr<GameplaySO> gameplayManagers_;
    std::shared_ptr<MenuSO> mainMenu_;
    std::vector<std::shared_ptr<GameSO>> games_;
};

}  // namespace Velmora
