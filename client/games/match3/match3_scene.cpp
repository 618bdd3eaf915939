/*
 * Builds the match-3 scene as a tree of objects under one root and wires their components together
 * with plain pointers. The camera comes first, with one full-screen picture behind the tiles; the
 * manager then takes the loaded content, scoring, camera and sounds, and the view is handed to the
 * manager. Input comes last because it needs both the manager and the camera. Registration wraps
 * the same build in a callback under the scene's name.
 */
#include "client/games/match3/match3_scene.hpp"

#include <algorithm>
#include <string>

#include "client/audio/audio_cue_library.hpp"
#include "client/games/match3/camera_manager.hpp"
#include "client/games/match3/fit_sprite_to_camera_frame.hpp"
#include "client/games/match3/gem_art.hpp"
#include "client/games/match3/input_reader.hpp"
#include "client/games/match3/match3_board_view.hpp"
#include "client/games/match3/match3_manager.hpp"
#include "client/games/match3/model/match3_content.hpp"
#include "client/games/match3/scoring/match3_scoring_settings_so.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_registry.hpp"
#include "engine/log/log.hpp"
#include "engine/render/image_buffer.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/scene/sprite_renderer.hpp"
#include "engine/ui/svg_art.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Match3 {
namespace {

// Behind the tiles, darkening the view around the board; the game's backdrop behind that.
constexpr int kShadowSortingOrder = -1;
constexpr float kShadowDepth = 5.0f;
constexpr int kBackdropSortingOrder = -2;
constexpr float kBackdropDepth = 6.0f;
constexpr const char* kBackdropArt = "Match3_Background";

// Makes a child of parent that shows the picture and fits itself to the camera frame. The fit
// component is also entered in camera.shadows, so that list holds the backdrop or the shadow,
// whichever was added.
FitSpriteToCameraFrame& AddFittedSprite(Engine::GameObject& parent, CameraManager& camera,
                                        const char* name, const Engine::Sprite& picture,
                                        int sortingOrder, float depth) {
    Engine::GameObject& object = Engine::GameObject::Create(name, &parent);
    object.GetTransform().SetPosition({0.0f, 0.0f, depth});
    Engine::SpriteRenderer& sprite = object.AddComponent<Engine::SpriteRenderer>();
    sprite.SetSprite(picture);
    sprite.SetSortingOrder(sortingOrder);
    FitSpriteToCameraFrame& fit = object.AddComponent<FitSpriteToCameraFrame>();
    camera.shadows.push_back(fit.RefAs<FitSpriteToCameraFrame>());
    return fit;
}

void AddShadow(Engine::GameObject& parent, CameraManager& camera) {
    const Engine::ImageBuffer picture = GemArt::PaintShadow();
    // The size given to the sprite is the painted picture's own pixel size, so it follows whatever
    // PaintShadow returns.
    const Engine::Sprite sprite{
        Engine::UiSystem::Main().GetRenderer().CreateTexture(picture),
        std::nullopt,
        {static_cast<float>(picture.Width()), static_cast<float>(picture.Height())}};
    AddFittedSprite(parent, camera, "Shadow", sprite, kShadowSortingOrder, kShadowDepth);
}

// The jewel-box backdrop at the screen's size, which frames the board as the shadow does; false
// when the art cannot be drawn (or nothing is ever drawn), and the shadow stays the look.
bool AddBackdrop(Engine::GameObject& parent, CameraManager& camera) {
    if (!Engine::UiSystem::Main().DrawsPixels()) return false;
    Engine::Renderer& renderer = Engine::UiSystem::Main().GetRenderer();
    const Engine::Vector2 screen = renderer.ScreenSize();
    // Wide enough to cover the view of any portrait screen, up to 4:5, once fitted by height.
    const int height = static_cast<int>(screen.y);
    // Multiplying before dividing keeps the integer result exact to a pixel: a 1080 x 1920 screen
    // gives max(1080, 1536) = 1536, while a 1920 x 1080 one gives max(1920, 864) = 1920.
    const int width = std::max(static_cast<int>(screen.x), height * 4 / 5);
    const Engine::Sprite sprite = Engine::SvgArt::Main().Get(renderer, kBackdropArt, width, height);
    // No object has been created yet at this point, so the caller can add the shadow without a
    // leftover backdrop.
    if (!sprite.IsValid()) return false;
    AddFittedSprite(parent, camera, "Backdrop", sprite, kBackdropSortingOrder, kBackdropDepth);
    return true;
}

}  // namespace

Match3Scene BuildMatch3Scene() {
    Match3Scene scene;
    Engine::GameObject& root = Engine::GameObject::Create("Match3Game");
    scene.root = &root;

    Engine::GameObject& cameraObject = Engine::GameObject::Create("BoardCamera", &root);
    CameraManager& camera = cameraObject.AddComponent<CameraManager>();
    camera.SetScreenSize(Engine::UiSystem::Main().ScreenSize());
    // One full-screen picture a frame, not two: drawing it costs about as much as the board.
    if (!AddBackdrop(cameraObject, camera)) AddShadow(cameraObject, camera);
    scene.camera = &camera;

    Engine::GameObject& boardObject = Engine::GameObject::Create("[BoardManager]", &root);
    Match3Manager& manager = boardObject.AddComponent<Match3Manager>();
    std::string error;
    auto content = Match3Content::Load(error);
    if (!content) Engine::Log::Error("Match-3 content not loaded: " + error);
    // Scoring is copied out before content is moved away on the next line; swapping the two would
    // read a moved-from object. When loading failed, default scoring is used and the scene is
    // still built, with the manager given the empty content.
    Match3ScoringSettingsSO scoring = content ? content->Scoring : Match3ScoringSettingsSO{};
    manager.SetContent(std::move(content));
    manager.SetScoringSettings(std::move(scoring));
    manager.SetCameraManager(&camera);
    AudioCueLibrary& cues = AudioCueLibrary::Main();
    // Listed in the order of BoardSignals::Sound, from Match3 to ColorActivation.
    manager.SetSounds({cues.Find("Match3_Match3"), cues.Find("Match3_Match4"),
                       cues.Find("Match3_Match5"), cues.Find("Match3_WrongMove"),
                       cues.Find("Match3_LineActivation"), cues.Find("Match3_ColorActivation")});
    scene.manager = &manager;

    Engine::GameObject& viewObject = Engine::GameObject::Create("BoardView", &root);
    Match3BoardView& view = viewObject.AddComponent<Match3BoardView>();
    manager.SetView(&view);
    scene.view = &view;

    Engine::GameObject& inputObject = Engine::GameObject::Create("InputReader", &root);
    InputReader& input = inputObject.AddComponent<InputReader>();
    input.SetManager(&manager);
    // This points at the camera held by the CameraManager component, so the input reader relies on
    // that component staying alive.
    input.SetCamera(&camera.BoardCamera());
    scene.input = &input;
    return scene;
}

// The callback drops the Match3Scene it gets back. That struct holds only plain pointers, so the
// objects it names are not destroyed with it.
void RegisterMatch3Scene() {
    Engine::SceneRegistry::Register(std::string(kSceneName),
                                    [](Engine::Scene&) { BuildMatch3Scene(); });
}

}  // namespace Velmora::Match3
