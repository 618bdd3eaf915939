/*
 * Picks one offline command from the first argument and hands it the remaining arguments, turning
 * the outcome into an exit code: 0 for success, 1 for a failed run and 2 for a bad command line.
 * The gallery command is carried out here, while the other larger commands go to functions of
 * their own. The gallery first checks its options, then picks a renderer and a clock, hooks input
 * and drawing into the engine's frame phases, builds the scene and runs it. It has to load the art
 * before it builds the scene, and detach the shared UI system from the renderer before the
 * renderer is destroyed.
 */
#include <SDL.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/velmora-tool/audio_stats_command.hpp"
#include "app/velmora-tool/board_command.hpp"
#include "app/velmora-tool/load/load_command.hpp"
#include "app/velmora-tool/sounds_command.hpp"
#include "app/velmora-tool/ui_gallery.hpp"
#include "app/velmora/option_parser.hpp"
#include "client/games/installed/installed_games.hpp"
#include "client/ui/ui_art.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/real_clock.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/i18n/localization.hpp"
#include "engine/input/sdl_input_source.hpp"
#include "engine/log/log.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/tween/tween_phase.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

using namespace Velmora;
using Engine::Log;

// Scripts can tell a mistyped command (2) from one that started and failed (1).
constexpr int kBadCommandLine = 2;
constexpr int kFailed = 1;

std::string Usage(const GameRegistry& games) {
    return "velmora-tool: small offline commands\n"
           "\n"
           "usage: velmora-tool COMMAND [options]\n"
           "\n"
           "commands:\n"
           "  board GAME   prints the playfield a seed deals: board GAME --seed S, GAME is one of\n"
           "               " +
           games.CommandNames() +
           "\n"
           "  games        prints the command name of every installed game, one a line\n"
           "  audio-stats FILE  loudness, clipping and 880/1320 Hz tones of a raw S16 stereo "
           "48 kHz recording, as JSON\n"
           "  sounds --out DIR  writes the game's own sounds (music as OGG, effects as WAV) with\n"
           "               the SHA-256 of each clip's samples (see velmora-tool sounds --help)\n"
           "  ui-gallery   a scene showing every widget and overlay (see velmora-tool ui-gallery "
           "--help)\n"
           "  load         scripted players against a server: velmora-tool load --players N\n"
           "               --minutes M --server URL (see velmora-tool load --help)\n";
}

// Returns kFailed so that a caller can report and leave in one statement, as in return Fail(...).
// The advice ends up in brackets after the message.
int Fail(const std::string& message, const char* advice) {
    std::cerr << "velmora-tool: " << message << " (" << advice << ")\n";
    return kFailed;
}

// Runs the gallery: windowed (F12 writes a screenshot), headless without drawing, or, with
// --screenshot, drawn into memory for a few frames and written as PNG.
int RunUiGallery(const std::vector<std::string>& arguments) {
    App::OptionParser options("velmora-tool ui-gallery", "Shows every widget and overlay.");
    options.AddValue("screenshot", "FILE", "render a few frames, write them as PNG and exit")
        .AddValue("page", "NAME", "widgets (default), popup, waiting or loading")
        .AddValue("frames", "N", "quit after N frames (default with --screenshot: 90)")
        .AddValue("size", "WxH", "picture size in pixels (default 540x960)")
        .AddFlag("headless", "no window and no drawing")
        .AddFlag("window", "with --screenshot: draw in a window (e.g. under xvfb-run)")
        .AddFlag("help", "show this help");
    if (!options.Parse(arguments)) {
        std::cerr << "velmora-tool: " << options.Error()
                  << " (see velmora-tool ui-gallery --help)\n";
        return kBadCommandLine;
    }
    if (options.Has("help")) {
        std::cout << options.HelpText();
        return 0;
    }
    App::GalleryPage page = App::GalleryPage::Widgets;
    // Without --page the left side is false, so ParseGalleryPage is not called and page keeps
    // Widgets.
    if (auto name = options.Value("page"); name && !App::ParseGalleryPage(*name, page)) {
        std::cerr << "velmora-tool: unknown page '" << *name
                  << "' (use widgets, popup, waiting or loading)\n";
        return kBadCommandLine;
    }
    int width = 540, height = 960;
    if (auto size = options.Value("size")) {
        // Both numbers must be read and each must lie within 64 to 8192, ends included. 1080x1920
        // passes; a lone 1080 fills only one number and is refused, as is 32x960 for its width.
        if (std::sscanf(size->c_str(), "%dx%d", &width, &height) != 2 || width < 64 ||
            height < 64 || width > 8192 || height > 8192) {
            std::cerr << "velmora-tool: --size wants WxH, e.g. 1080x1920\n";
            return kBadCommandLine;
        }
    }
    std::optional<std::uint64_t> frames = options.PositiveInteger("frames");
    // A second look at Error(), because a bad --frames value only comes to light when
    // PositiveInteger reads it, after Parse has already succeeded.
    if (!options.Error().empty()) {
        std::cerr << "velmora-tool: " << options.Error() << "\n";
        return kBadCommandLine;
    }
    std::optional<std::string> screenshot = options.Value("screenshot");
    bool headless = options.Has("headless");
    // --headless wins over --window. A screenshot is drawn offscreen unless --window is given, and
    // with neither --headless nor --screenshot a window opens.
    bool windowed = !headless && (!screenshot || options.Has("window"));
    // A screenshot run has to end by itself, so it gets a frame count here; an explicit --frames
    // 10 is kept.
    if (screenshot && !frames) frames = 90;

    // An offscreen screenshot counts as headless too, even though it draws, since what matters
    // here is whether there is a window.
    Engine::Application::SetHeadless(!windowed);
    std::unique_ptr<Engine::Renderer> renderer;
    // Both --headless and --screenshot together still need real drawing, so the null renderer is
    // used only when there is neither a window nor a picture to write.
    if (screenshot || windowed) {
        std::unique_ptr<Engine::SdlRenderer> sdl =
            windowed ? Engine::SdlRenderer::CreateWindowed("Velmora UI gallery", width, height)
                     : Engine::SdlRenderer::CreateOffscreen(width, height);
        if (!sdl && windowed)
            return Fail("no window could be opened", "use --headless or run under xvfb-run");
        if (!sdl) return Fail("no renderer could be created", "see the log lines above");
        const Engine::UiTheme& theme = Engine::UiFactory::Theme();
        // Fonts are set while the pointer still has the concrete SDL type, before it moves into
        // the general Renderer pointer.
        sdl->SetFontFiles(theme.fontDirectory / theme.regularFont,
                          theme.fontDirectory / theme.boldFont);
        renderer = std::move(sdl);
    } else {
        renderer = std::make_unique<Engine::NullRenderer>(
            Engine::Vector2{static_cast<float>(width), static_cast<float>(height)});
    }
    if (!renderer) return Fail("no renderer could be created", "see the log lines above");

    std::unique_ptr<Engine::Clock> clock;
    // Only an interactive window runs on the real clock. A screenshot run uses the virtual clock
    // even with --window, and the same condition decides the frame limiter below, so the two must
    // stay in step.
    if (windowed && !screenshot) {
        clock = std::make_unique<Engine::RealClock>();
    } else {
        clock = std::make_unique<Engine::VirtualClock>();
    }
    Engine::Engine engine(std::move(clock));
    Engine::Localization::Main().Load(Engine::Localization::DefaultDirectory());
    Engine::Localization::Main().SelectIndex(0);

    Engine::SdlInputSource input;
    // Gives the input source a size up front; with a window it is then synced again in every
    // PlatformEvents phase.
    input.SetScreenSize(renderer->ScreenSize());
    if (windowed) {
        // The cast holds because a windowed run always took the SdlRenderer branch above. The hook
        // keeps this raw pointer and a reference to input, so both must stay alive for the whole
        // of engine.Run.
        auto* sdl = static_cast<Engine::SdlRenderer*>(renderer.get());
        engine.AddPhaseHook(Engine::FramePhase::PlatformEvents, [&input, sdl] {
            SDL_Event event;
            // Synced before the queue is drained, so that this frame's events are handled against
            // the window's current size.
            input.SyncWithWindow(sdl->Window(), sdl->ScreenSize());
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_QUIT) Engine::Application::Quit();
                if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F12) {
                    sdl->SaveScreenshot("velmora-gallery.png");
                }
                // Each event is passed on, including the quit and F12 events already acted upon
                // above.
                input.Handle(event);
            }
        });
    }
    Engine::InstallTweenPhase(engine);
    Engine::Renderer& target = *renderer;
    // Registered before the UI system is installed, with EndFrame registered after it, so that the
    // UI's drawing falls between the two. Moving any of these three steps would break that
    // bracket.
    engine.AddPhaseHook(Engine::FramePhase::Render,
                        [&target] { target.BeginFrame(Engine::UiFactory::Theme().background); });
    Engine::UiSystem::Main().SetRenderer(renderer.get());
    Engine::UiSystem::Main().Install(engine);
    engine.AddPhaseHook(Engine::FramePhase::Render, [&target] { target.EndFrame(); });
    engine.SetFrameLimiter(windowed && !screenshot);

    // BuildUiGallery reads UiArt::Current() for its background tile and icons, so the art must be
    // loaded first.
    UiArt::Load(*renderer);
    App::BuildUiGallery(page);
    // An explicit --frames is used as it is. Otherwise a headless run without a screenshot gets
    // 120 frames, a screenshot run already has its 90, and a plain window passes 0 and is closed
    // through SDL_QUIT.
    std::uint64_t ran = engine.Run(frames.value_or(headless ? 120 : 0));
    int result = 0;
    // The picture is taken after the last frame. A failure is only stored in result, so that the
    // log line and the detaching of the renderer below still happen.
    if (screenshot && !renderer->SaveScreenshot(*screenshot)) {
        result =
            Fail("the screenshot could not be written", "check the folder exists and is writable");
    }
    Log::Info("ui-gallery ran " + std::to_string(ran) + " frames");
    // The UI system is shared and outlives this function, while the renderer is destroyed on
    // return; without this it would be left holding a dangling pointer.
    Engine::UiSystem::Main().SetRenderer(nullptr);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const GameRegistry& games = InstalledGames();
    // A missing command is an error, so the usage text goes to the error stream with code 2,
    // whereas a request for help prints it to standard output with code 0.
    if (argc < 2) {
        std::cerr << Usage(games);
        return kBadCommandLine;
    }
    std::string command = argv[1];
    // Skips the program name and the command: ui-gallery --page popup leaves --page and popup. The
    // range is empty when argc is 2, and the check above rules out anything smaller.
    std::vector<std::string> rest(argv + 2, argv + argc);
    if (command == "--help" || command == "help") {
        std::cout << Usage(games);
        return 0;
    }
    try {
        if (command == "ui-gallery") return RunUiGallery(rest);
        if (command == "board") return App::RunBoardCommand(rest, games);
        // games takes no arguments; with any, it falls through to the unknown-command message.
        if (command == "games" && rest.empty()) {
            for (const GameModule* game : games) std::cout << game->commandName << "\n";
            return 0;
        }
        if (command == "load") return Load::RunLoadCommand(rest);
        if (command == "audio-stats") return App::RunAudioStatsCommand(rest);
        if (command == "sounds") return App::RunSoundsCommand(rest);
    } catch (const std::exception& failure) {
        std::cerr << "velmora-tool: stopped by an error: " << failure.what() << "\n";
        return kFailed;
    }
    std::cerr << "velmora-tool: unknown command '" << command << "' (see velmora-tool --help)\n";
    return kBadCommandLine;
}
