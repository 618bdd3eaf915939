#include "client/games/match3/match3_scene.hpp"

#include <string>

#include "client/games/match3/camera_manager.hpp"
#include "client/games/match3/input_reader.hpp"
#include "client/games/match3/match3_auto_player.hpp"
#include "client/games/match3/match3_board_view.hpp"
#include "client/games/match3/match3_manager.hpp"
#include "client/games/match3/model/match3_content.hpp"
#include "client/match/scoring/match3_scoring_settings_so.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_registry.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Match3 {

Match3Scene BuildMatch3Scene(Match3SceneOptions options) {
    Match3Scene scene;
    Engine::GameObject& root = Engine::GameObject::Create("Match3Game");
    scene.root = &root;

    Engine::GameObject& cameraObject = Engine::GameObject::Create("BoardCamera", &root);
    CameraManager& camera = cameraObject.AddComponent<CameraManager>();
    camera.SetScreenSize(Engine::UiSystem::Main().ScreenSize());
    scene.camera = &camera;

    Engine::GameObject& boardObject = Engine::GameObject::Create("[BoardManager]", &root);
    Match3Manager& manager = boardObject.AddComponent<Match3Manager>();
    std::string error;
    auto content = Match3Content::Load(error);
    if (!content) Engine::Log::Error("Match-3 content not loaded: " + error);
    manager.SetContent(std::move(content));
    auto scoring = Match3ScoringSettingsSO::Load(Match3Content::kScoringAsset);
    manager.SetScoringSettings(scoring ? std::move(*scoring) : Match3ScoringSettingsSO{});
    manager.SetCameraManager(&camera);
    scene.manager = &manager;

    Engine::GameObject& viewObject = Engine::GameObject::Create("BoardView", &root);
    Match3BoardView& view = viewObject.AddComponent<Match3BoardView>();
    manager.SetView(&view);
    scene.view = &view;

    Engine::GameObject& inputObject = Engine::GameObject::Create("InputReader", &root);
    InputReader& input = inputObject.AddComponent<InputReader>();
    input.SetManager(&manager);
    input.SetCamera(&camera.BoardCamera());
    scene.input = &input;

    if (options.autoplay) {
        Engine::GameObject& botObject = Engine::GameObject::Create("Match3AutoPlayer", &root);
        scene.bot = &botObject.AddComponent<Match3AutoPlayer>();
        scene.bot->SetManager(&manager);
    }
    return scene;
}

void RegisterMatch3Scene(Match3SceneOptions options) {
    Engine::SceneRegistry::Register(std::string(kSceneName),
                                    [options](Engine::Scene&) { BuildMatch3Scene(options); });
}

}  // namespace Velmora::Match3
