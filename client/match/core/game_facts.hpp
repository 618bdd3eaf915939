#pragma once

#include <functional>
#include <string>

#include "client/core/events/event_payload_types.hpp"

namespace Velmora {

// How the match clock is shown.
enum class TimerType : int {
    Text = 0,
    Bar = 1,
};

// What the match runtime reads of a game description. The runtime only ever
// receives the description as the payload of the bus events, so every read
// goes through FactsOf and the reader installed by the scene flow.
struct GameFacts {
    int idGame = -1;
    std::string gameName;
    float gameDuration = 180.0f;
    TimerType timerType = TimerType::Text;
    AudioCueSO* musicLoop = nullptr;
    std::string gameModeStartEvent;
    std::string gameModeEndEvent;
    std::string gameQuitEvent;
    // Prefab created inside the final score window, or empty.
    std::string finalScoreVFX;
};

class GameFactsReader {
  public:
    using Reader = std::function<GameFacts(const GameSO& game)>;

    // The facts of a game; the defaults above for a null game or when no reader is set.
    static GameFacts Of(const GameSO* game);
    // Installs the reader; an empty function removes it.
    static void Install(Reader reader);

    // The game description behind a scene description, or nullptr for a scene that
    // is not a game (menus) or when no converter is set.
    using SceneToGame = std::function<GameSO*(GameSceneSO* scene)>;
    static GameSO* AsGame(GameSceneSO* scene);
    static void InstallSceneToGame(SceneToGame convert);
};

}  // namespace Velmora
