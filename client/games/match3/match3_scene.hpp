#pragma once

#include <string_view>

namespace Velmora::Engine {
class GameObject;
}

namespace Velmora::Match3 {

class CameraManager;
class InputReader;
class Match3BoardView;
class Match3Manager;

// The objects of the match-3 game scene.
struct Match3Scene {
    Engine::GameObject* root = nullptr;
    Match3Manager* manager = nullptr;
    CameraManager* camera = nullptr;
    InputReader* input = nullptr;
    Match3BoardView* view = nullptr;
};

inline constexpr std::string_view kSceneName = "Match3Game";

// Builds the board manager ("[BoardManager]"), its camera, the input reader and the board
// view in the scene being built, with the content under content/settings/match3.
Match3Scene BuildMatch3Scene();

// Registers the scene under kSceneName, the name the game description loads.
void RegisterMatch3Scene();

}  // namespace Velmora::Match3
