#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Velmora {

enum class GameSceneType {
    Game = 0,
    Menu = 1,
    Initialisation = 2,
    PersistentManagers = 3,
    GameplayManagers = 4
};

enum class TimerType { Text = 0, Bar = 1 };

// The common base of the settings assets: a stable identifier.
class DescriptionBaseSO {
  public:
    virtual ~DescriptionBaseSO() = default;
    const std::string& Guid() const { return _guid; }

    std::string _guid;
    // A free text for authors; not read at run time.
    std::string description;
};

// A scene that can be loaded and unloaded by reference, and its kind.
class GameSceneSO : public DescriptionBaseSO {
  public:
    GameSceneType sceneType = GameSceneType::Menu;
    // The name the scene builder is registered under.
    std::string sceneReference;

    // Reads "_guid", "description", "sceneType" and "sceneReference".
    void ReadFrom(const nlohmann::json& asset);
};

class MenuSO : public GameSceneSO {};
class GameplaySO : public GameSceneSO {};
class PersistentManagersSO : public GameSceneSO {};

}  // namespace Velmora
