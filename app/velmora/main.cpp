/*
 * Runs the windowed or headless client, or plays a match record back, as the command line asks.
 * main parses the options and hands over to RunReplay or RunClient. RunClient builds the clock,
 * engine, window and renderer, then adds its services, start-up and scripted runs as engine hooks
 * before engine.Run drives them frame by frame. The hooks share local variables by reference, and
 * the order in which they are installed matters, above all in the render phase. After the loop,
 * the exit status comes from the scripted run that was asked for, or else from start-up.
 */
#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/velmora/client_options.hpp"
#include "app/velmora/data_directory.hpp"
#include "app/velmora/quit_signals.hpp"
#include "app/velmora/sdl_window.hpp"
#include "app/velmora/stage_screenshots.hpp"
#include "client/autoplay/account_steps.hpp"
#include "client/autoplay/auto_play_harness.hpp"
#include "client/autoplay/settings_walkthrough.hpp"
#include "client/backend/pipeline/database_manager.hpp"
#include "client/games/installed/installed_games.hpp"
#include "client/games/replay/match_replay.hpp"
#include "client/match/replay/input_record.hpp"
#include "client/match/scene/game_scenes.hpp"
#include "client/shell/client_audio.hpp"
#include "client/shell/client_startup.hpp"
#include "client/ui/ui_art.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/frame_stats.hpp"
#include "engine/core/real_clock.hpp"
#include "engine/core/time.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/input/sdl_input_source.hpp"
#include "engine/log/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/scene/world_renderer.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/services/ads/simulated_ad_host.hpp"
#include "engine/tween/tween_phase.hpp"
#include "engine/ui/ui_factory.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

using namespace Velmora;
using Engine::Log;

// The status for options that cannot be used. RunClient returns it too, when start-up or
// --settings rejects a value that parsing had let through as plain text.
constexpr int kBadCommandLine = 2;
constexpr int kCannotStart = 1;

int Fail(const std::string& message, const char* advice) {
    std::cerr << "velmora: " << message << " (" << advice << ")\n";
    return kCannotStart;
}

// Tweens run in their phase; preferences flush while dirty every few seconds, on pause
// and on quit, so a kill mid-match still leaves the recovery keys on disk.
void InstallEngineServices(Engine::Engine& engine, const std::filesystem::path& dataDir) {
    Engine::PreferenceStore& prefs = Engine::PreferenceStore::Main();
    // The store has to be open before ApplyTestPreferences writes to it and before start-up reads
    // it, which is why RunClient calls this function ahead of both.
    prefs.Open(dataDir / Engine::PreferenceStore::kFileName);
    Engine::InstallTweenPhase(engine);
    // The flush interval is measured on the wall clock and not on the engine's clock, because a
    // headless run's virtual time can pass far faster than real time.
    engine.AddPhaseHook(Engine::FramePhase::Housekeeping,
                        [&prefs] { prefs.AutoFlush(std::chrono::steady_clock::now()); });
    engine.AddPauseHook([&prefs](bool paused) {
        if (paused) prefs.FlushIfDirty();
    });
    engine.AddPhaseHook(Engine::FramePhase::Quit, [&prefs] {
        prefs.FlushIfDirty();
        Log::Info("Velmora quitting");
    });
}

// Before start-up reads them; a whole number goes in as an int, as the client stores its keys.
void ApplyTestPreferences(const std::vector<std::pair<std::string, std::string>>& prefs) {
    Engine::PreferenceStore& store = Engine::PreferenceStore::Main();
    for (const auto& [key, value] : prefs) {
        int number = 0;
        const char* end = value.data() + value.size();
        // Only text that is a complete int is stored as a number: "12" and "-3" are, while "1.5",
        // "12a" and "+3" become strings. So does a number too large for int, as from_chars reports
        // it out of range.
        const auto parsed = std::from_chars(value.data(), end, number);
        if (!value.empty() && parsed.ec == std::errc() && parsed.ptr == end)
            store.SetInt(key, number);
        else
            store.SetString(key, value);
    }
    // Saved at once instead of waiting for the periodic flush; with no test preferences the file
    // is not touched.
    if (!prefs.empty()) store.Save();
}

// Headless, the virtual clock runs frames as fast as it can; while the run only waits (a
// reply, or a wall-clock time nothing is due before) it blocks instead of spinning: for a
// reply at most a frame's length at a time, so the game never runs faster than the wall
// clock while it waits on the network.
void InstallHeadlessIdleWait(Engine::Engine& engine) {
    engine.AddPhaseHook(Engine::FramePhase::Housekeeping, [] {
        using namespace std::chrono;
        constexpr milliseconds kFrame{1000 / 60};
        constexpr milliseconds kLongestBlock{250};  // quit requests are seen at least this often
        // A deadline that is absent or already past leaves wait at zero. With no request in flight
        // either, the hook returns at once and the next frame starts without a pause.
        const auto idle = Engine::Application::TakeIdleDeadline();
        const auto now = steady_clock::now();
        milliseconds wait{0};
        if (idle && *idle > now) {
            // duration_cast drops the fraction of a millisecond, so the extra 1 ms makes the wait
            // end after the deadline and not just before it: 5.7 ms left gives 5 + 1 = 6 ms. A
            // deadline 10 seconds away is cut to 250 ms and picked up again in later frames.
            wait = std::min(kLongestBlock, duration_cast<milliseconds>(*idle - now) + 1ms);
        }
        Engine::HttpClient& http = Engine::HttpClient::Main();
        if (http.InFlight() > 0) {
            // The larger of the two is passed as the limit: with no deadline that is 16 ms (1000 /
            // 60 in whole numbers), and with a deadline exactly 100 ms ahead it is 101 ms. The
            // floor keeps frames from spinning while a request is open.
            http.WaitForActivity(std::max(wait, kFrame));
        } else if (wait.count() > 0) {
            std::this_thread::sleep_for(wait);
        }
    });
}

// Mouse and touch reach the input system; F12 saves the last frame as a PNG.
void ForwardWindowInput(App::SdlWindow& window, Engine::SdlRenderer& renderer,
                        const std::filesystem::path& dataDir) {
    auto pointer = std::make_shared<Engine::SdlInputSource>();
    // The listener holds a share of pointer, so the input source lives as long as the listener
    // does. The window and renderer are held by reference and must outlive the pumping of events.
    // The sync comes before Handle so that each event is read against the current window and
    // screen size.
    window.AddEventListener([pointer, &window, &renderer, dataDir](const SDL_Event& event) {
        pointer->SyncWithWindow(window.Window(), renderer.ScreenSize());
        pointer->Handle(event);
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F12) {
            std::filesystem::path folder = dataDir / "screenshots";
            // The error_code overload does not throw when the folder cannot be made; the problem
            // then shows up as a failed save, which is logged.
            std::error_code ignored;
            std::filesystem::create_directories(folder, ignored);
            std::filesystem::path file =
                folder / ("velmora-" + std::to_string(Engine::Time::FrameCount()) + ".png");
            if (renderer.SaveScreenshot(file)) {
                Log::Info("Screenshot saved: " + file.string());
            } else {
                Log::Error("Screenshot not saved: " + file.string());
            }
        }
    });
}

// The account steps start once the menu is usable and the matches (if any) are played.
void InstallAccountSteps(Engine::Engine& engine, const App::ClientOptions& options,
                         ClientStartup& startup, const AutoPlayHarness& autoPlay,
                         AccountSteps& steps) {
    AccountStepOptions account;
    account.signUpEmail = options.signUp;
    account.username = options.username;
    // Copied only when given, so that the password default in AccountStepOptions stays in force
    // otherwise.
    if (options.password) account.password = *options.password;
    account.referral = options.referral;
    account.logOut = options.logOut;
    account.logInEmail = options.logIn;
    account.accountErrors = options.accountErrors;
    account.resetPassword = options.resetPassword;
    account.deleteAccount = options.deleteAccount;
    // Empty when no outbox was named. Parsing has already refused that for the steps that read
    // codes.
    account.outbox = options.outbox.value_or(std::filesystem::path());
    account.timeoutSeconds = options.timeoutSeconds;
    const bool afterMatches = options.autoplay.has_value();
    // Evaluated later, during the run, so startup and autoPlay are held by reference and must
    // outlive the engine loop. This also lets the steps be installed before autoPlay is. Without
    // matches, autoPlay is never asked, because it is not installed then.
    account.ready = [&startup, &autoPlay, afterMatches] {
        return startup.IsMenuUsable() && (!afterMatches || autoPlay.IsSettled());
    };
    steps.Install(engine, std::move(account));
}

// Plays a match record back: in a window at the record's pace (the record's screen drawn in
// memory and shown scaled), or headless at full speed; prints the score as velmora-verify does.
int RunReplay(const App::ClientOptions& options, const GameRegistry& games) {
    std::ifstream in(*options.replay, std::ios::binary);
    if (!in) return Fail("cannot read " + options.replay->string(), "check the file name");
    // No record is larger than the backend takes.
    constexpr std::size_t kMaxRecordBytes = 64 * 1024;
    // One byte more than the limit is requested so that an oversized file shows itself without
    // being read in full: a 65536-byte file shrinks the buffer to 65536 and passes, while a longer
    // one fills all 65537 bytes and is refused.
    std::vector<std::uint8_t> bytes(kMaxRecordBytes + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kMaxRecordBytes) {
        return Fail(options.replay->string() + " is larger than any match record",
                    "check the file name");
    }
    const Replay::DecodeResult decoded = Replay::Decode(bytes);
    if (!decoded.ok()) {
        return Fail("not a match record we can play: " + decoded.message,
                    "it comes from another build or is damaged");
    }
    const Replay::InputRecord& record = decoded.record;
    Log::SetStderrEnabled(false);
    std::unique_ptr<App::SdlWindow> window;
    std::unique_ptr<Engine::SdlRenderer> picture;
    SDL_Texture* shown = nullptr;
    std::string error;
    if (!options.headless) {
        window = App::SdlWindow::Open("Velmora replay", App::SdlWindow::kDefaultWidth,
                                      App::SdlWindow::kDefaultHeight, error);
        if (!window) return Fail(error, "run with --headless where there is no display");
        picture = Engine::SdlRenderer::CreateOffscreen(static_cast<int>(record.screenWidth),
                                                       static_cast<int>(record.screenHeight));
        if (!picture) return Fail("no renderer for the record's screen", "run with --headless");
        const Engine::UiTheme& theme = Engine::UiFactory::Theme();
        picture->SetFontFiles(theme.fontDirectory / theme.regularFont,
                              theme.fontDirectory / theme.boldFont);
        UiArt::Load(*picture);
        // SDL_UpdateTexture copies pixels without converting them, so this format and size have to
        // agree with the offscreen surface. The texture belongs to the window's renderer, which is
        // why it is destroyed before the window below.
        shown = SDL_CreateTexture(window->Renderer(), SDL_PIXELFORMAT_ARGB8888,
                                  SDL_TEXTUREACCESS_STREAMING, static_cast<int>(record.screenWidth),
                                  static_cast<int>(record.screenHeight));
    }
    App::InstallQuitSignalHandlers();
    auto next = std::chrono::steady_clock::now();
    std::size_t frame = 0;
    auto present = [&]() -> bool {
        window->PumpEvents();
        // Tested after the events are pumped, so a quit that arrives with them ends the playback
        // in this same frame.
        if (Engine::Application::IsQuitRequested()) return false;
        // A frame that is already behind its due time is not copied to the window, which saves
        // time while catching up. Its length is still added to next below.
        const bool drawn = std::chrono::steady_clock::now() <= next;
        if (SDL_Surface* surface = picture->OffscreenSurface(); drawn && surface && shown) {
            SDL_UpdateTexture(shown, nullptr, surface->pixels, surface->pitch);
            SDL_RenderClear(window->Renderer());
            // The two null rectangles stretch the whole picture over the whole window, whatever
            // screen size the record has.
            SDL_RenderCopy(window->Renderer(), shown, nullptr, nullptr);
            SDL_RenderPresent(window->Renderer());
        }
        // The record's own frame lengths set the pace.
        const std::uint32_t subticks =
            record.frames[std::min(frame++, record.frames.size() - 1)].subticks;
        // next moves on from its own last value and not from the current time, so delays do not
        // add up: a frame that ends 5 ms late leaves 5 ms less to sleep in the following one. If
        // there are more calls than recorded frames, the last frame's length is used again.
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(
                static_cast<double>(subticks) /
                (Engine::Clock::kSubticksPerTick * Engine::Clock::kTicksPerSecond)));
        // When next is already past, this returns at once, and the match runs unpaced until it has
        // caught up.
        std::this_thread::sleep_until(next);
        return true;
    };
    Replay::MatchReplay replay(games);
    // Behind the record's pace, pictures are skipped until the match catches up.
    replay.SetDrawGate([&next] { return std::chrono::steady_clock::now() <= next; });
    // Headless, both the picture and the callback are null, so nothing is drawn, nothing sleeps
    // and the match runs at full speed. With a window, present paces the run, and its false result
    // carries a quit request into Run.
    const Replay::ReplayResult result =
        replay.Run(record, {}, picture.get(), window ? std::function<bool()>(present) : nullptr);
    if (shown) SDL_DestroyTexture(shown);
    picture.reset();
    window.reset();
    if (!result.ok()) {
        std::cerr << "velmora: the record cannot be played: " << result.message << '\n';
        return kCannotStart;
    }
    std::cout << "{\"game\":\"" << record.game << "\",\"seed\":" << record.seed
              << ",\"score\":" << result.score << ",\"digest\":\"" << result.digest
              << "\",\"frames\":" << result.frames << "}" << std::endl;
    return 0;
}

// The locals here are captured by reference in engine hooks, gates and callbacks, so they have to
// stay in this function and alive until engine.Run returns. Hooks of one phase rely on the order
// of installation, so moving a block can change what a frame does even where it still compiles.
int RunClient(const App::ClientOptions& options, const GameRegistry& games) {
    std::filesystem::path dataDir = options.dataDir.value_or(App::DefaultDataDirectory());
    if (dataDir.empty()) return Fail("no data folder: HOME is not set", "pass --data-dir DIR");
    std::string error;
    if (!App::EnsureDirectory(dataDir, error)) return Fail(error, "pass another --data-dir");
    // The log file comes after EnsureDirectory, because its folder may not exist before that.
    Log::SetFile(dataDir / "velmora.log");
    Engine::Application::SetPersistentDataPath(dataDir);
    Engine::Application::SetHeadless(options.headless);
    App::InstallQuitSignalHandlers();

    std::unique_ptr<Engine::Clock> clock;
    if (options.headless) {
        clock = std::make_unique<Engine::VirtualClock>();
    } else {
        clock = std::make_unique<Engine::RealClock>();
    }
    Engine::Engine engine(std::move(clock));

    std::unique_ptr<App::SdlWindow> window;
    std::unique_ptr<Engine::SdlRenderer> renderer;
    if (!options.headless) {
        window = App::SdlWindow::Open("Velmora", App::SdlWindow::kDefaultWidth,
                                      App::SdlWindow::kDefaultHeight, error);
        if (!window) return Fail(error, "run with --headless where there is no display");
        engine.AddPhaseHook(Engine::FramePhase::PlatformEvents,
                            [&window] { window->PumpEvents(); });
        renderer = Engine::SdlRenderer::ForWindow(window->Window(), window->Renderer());
        ForwardWindowInput(*window, *renderer, dataDir);
    } else if (options.screenshot || options.screenshotDir) {
        // Pictures of a headless run are drawn in memory, at the window's size.
        renderer = Engine::SdlRenderer::CreateOffscreen(App::SdlWindow::kDefaultWidth,
                                                        App::SdlWindow::kDefaultHeight);
        if (!renderer) return Fail("no offscreen renderer", "run without --screenshot");
    }
    ClientStartup startup;
    std::unique_ptr<App::StageScreenshots> stageShots;
    if (options.screenshotDir) {
        // Parsing took --screenshot-dir only with the --autoplay of a listed game.
        stageShots = std::make_unique<App::StageScreenshots>(
            *options.screenshotDir, [&startup] { return startup.IsMenuUsable(); },
            games.Find(*options.autoplay)->matchShots);
    }
    bool screenshotTaken = false;
    bool screenshotDue = false;
    std::optional<std::chrono::steady_clock::time_point> usableSince;
    // A window shows every frame; headless draws only the frames a picture is taken of.
    bool drawFrame = true;
    if (renderer) {
        const Engine::UiTheme& theme = Engine::UiFactory::Theme();
        renderer->SetFontFiles(theme.fontDirectory / theme.regularFont,
                               theme.fontDirectory / theme.boldFont);
        Engine::UiSystem::Main().SetRenderer(renderer.get());
        UiArt::Load(*renderer);
        // The gate, the render hook below and the closing hook after it all read the one drawFrame
        // flag, so they agree on whether a frame is drawn.
        Engine::UiSystem::Main().SetDrawGate([&drawFrame] { return drawFrame; });
        engine.AddPhaseHook(Engine::FramePhase::Render, [&, headless = options.headless] {
            // The picture once the menu is usable and the loading screen has faded out.
            screenshotDue = false;
            if (options.screenshot && !screenshotTaken && startup.IsMenuUsable()) {
                auto now = std::chrono::steady_clock::now();
                // The first frame with a usable menu starts a one-second wall-clock wait: at 0.9
                // seconds the picture is not yet due, and the first frame at or after 1 second
                // takes it. The wait uses real time even when the engine runs on the virtual
                // clock.
                if (!usableSince) usableSince = now;
                screenshotDue = now - *usableSince >= std::chrono::seconds(1);
            }
            drawFrame = !headless || screenshotDue || (stageShots && stageShots->IsDue());
            // A skipped frame is never begun, so the closing hook must not end it either; it tests
            // the same flag.
            if (!drawFrame) return;
            renderer->BeginFrame(Engine::UiFactory::Theme().background);
            // The game's world goes under the UI, which draws in its own render hook.
            if (const Engine::Camera* camera = Engine::Camera::Main()) {
                Engine::WorldRenderer::Draw(*renderer, *camera);
            }
        });
    }
    // Installed between the two render hooks on purpose: the one above begins the frame and draws
    // the world, the UI draws over it, and the one below takes pictures and ends the frame.
    // Putting it elsewhere would draw the UI under the world or leave it out of the pictures.
    Engine::UiSystem::Main().Install(engine);
    if (renderer) {
        engine.AddPhaseHook(Engine::FramePhase::Render, [&] {
            // Every frame, as it follows the screens shown; it saves only in drawn frames.
            if (stageShots) stageShots->TakeDue(*renderer);
            if (screenshotDue) {
                // Set before the save is tried, so a failed save is logged once and not repeated
                // each frame, and the quit gate below still opens.
                screenshotTaken = true;
                if (!renderer->SaveScreenshot(*options.screenshot)) {
                    Log::Error("Screenshot not saved: " + options.screenshot->string());
                }
            }
            if (drawFrame) renderer->EndFrame();
        });
        if (options.screenshot) startup.SetQuitGate([&screenshotTaken] { return screenshotTaken; });
    }
    InstallEngineServices(engine, dataDir);
    ApplyTestPreferences(options.prefs);
    ClientAudio audio;
    audio.Install(engine, options.headless);
    // A window always runs with the limiter, and so does --headless with --realtime. Plain
    // --headless runs without it and gets the idle wait instead, so that it does not spin while it
    // has nothing to do.
    engine.SetFrameLimiter(!options.headless || options.realtime);
    if (options.headless && !options.realtime) InstallHeadlessIdleWait(engine);

    ClientStartupOptions startupOptions;
    startupOptions.dataDir = dataDir;
    startupOptions.headless = options.headless;
    // The system key store is preferred only for a windowed run in the default data folder. A run
    // with its own --data-dir, or a headless one, does not ask for it.
    startupOptions.preferSystemKeyStore = !options.dataDir && !options.headless;
    startupOptions.serverUrl = options.server;
    startupOptions.location = options.location;
    startupOptions.geocoderUrl = options.geocoder;
    startupOptions.quitWhenReady = options.quitWhenReady;
    startupOptions.timeoutSeconds = options.timeoutSeconds;
    // A failure here is reported like a bad option, with status 2 and a pointer to the help,
    // because it comes from the values passed in startupOptions.
    if (!startup.Install(engine, startupOptions, error)) {
        std::cerr << "velmora: " << error << " (see velmora --help)\n";
        return kBadCommandLine;
    }
    if (options.ipEcho) DatabaseManager::SetIpEchoUrl(*options.ipEcho);
    Engine::SimulatedAdSettings ads;
    ads.fillRate = options.adFillRate;
    ads.displayFailureRate = options.adFailureRate;
    ads.adSeconds = options.adSeconds;
    Engine::SimulatedAdHost::SetDefaultSettings(ads);
    RegisterGameScenes(games);
    // --settings goes first: the match starts on the menu it leaves.
    SettingsWalkthrough settingsRun;
    std::function<bool()> menuUsable = [&startup] { return startup.IsMenuUsable(); };
    if (options.settings) {
        auto choice = SettingsChoice::Parse(*options.settings, error);
        if (!choice) {
            std::cerr << "velmora: " << error << " (see velmora --help)\n";
            return kBadCommandLine;
        }
        settingsRun.Install(engine, *choice, menuUsable);
        // Replaces the plain menu test, so that auto-play, which receives menuUsable below, holds
        // back until the settings have been changed.
        menuUsable = [&startup, &settingsRun] {
            return startup.IsMenuUsable() && settingsRun.Done();
        };
        if (!options.autoplay) {
            engine.AddPhaseHook(Engine::FramePhase::Housekeeping, [&settingsRun] {
                if (settingsRun.Done()) Engine::Application::Quit();
            });
        }
    }
    AutoPlayHarness autoPlay;
    AccountSteps accountSteps;
    if (options.HasAccountSteps())
        InstallAccountSteps(engine, options, startup, autoPlay, accountSteps);
    if (options.autoplay) {
        AutoPlayOptions play;
        // Dereferenced without a test, since parsing accepted only names that the registry knows.
        play.game = *AutoPlayHarness::FindGame(*options.autoplay, games);
        play.menuUsable = menuUsable;
        play.timeoutSeconds = options.timeoutSeconds;
        play.matches = static_cast<int>(options.matches);
        play.tournament = options.tournament;
        play.collections = {options.collectQuests, options.collectLevels, options.freeCoins};
        play.skipGameTutorials = options.tutorials == "skip";
        // Auto-play may end the program only when the stage pictures and the account steps are
        // done. The account steps in turn wait for autoPlay.IsSettled(), so that has to become
        // true while this gate is still closed; otherwise each would wait for the other.
        if (stageShots || options.HasAccountSteps()) {
            play.quitGate = [&stageShots, &accountSteps, &options] {
                return (!stageShots || stageShots->IsDone()) &&
                       (!options.HasAccountSteps() || accountSteps.IsDone());
            };
        }
        autoPlay.Install(engine, std::move(play));
    }

    Engine::FrameStats frameStats;
    if (options.frameStats) frameStats.Install(engine);  // last: it closes each frame

    Log::Info(std::string("Velmora ") + std::string(Engine::Application::Version()) + " started" +
              (options.headless ? " (headless)" : ""));
    // Zero stands for no frame limit. It cannot come from the user, because --frames takes
    // positive numbers only.
    std::uint64_t frames = engine.Run(options.frames.value_or(0));
    Log::Info("Velmora stopped after " + std::to_string(frames) + " frames");
    if (options.frameStats) {
        std::cerr << frameStats.JsonLine(Engine::FrameStats::PeakRssMegabytes()) << std::endl;
    }
    // UiSystem::Main() is reached globally and holds a pointer to the renderer and a gate that
    // refers to the local drawFrame. Both are cleared before the renderer goes, and the renderer
    // goes before the window whose SDL renderer it was made for.
    Engine::UiSystem::Main().SetRenderer(nullptr);
    Engine::UiSystem::Main().SetDrawGate({});
    renderer.reset();
    window.reset();
    if (options.autoplay) {
        if (!autoPlay.IsSettled())
            std::cerr << "velmora: auto-play: the run ended before the match was saved\n";
        // A failed match decides the exit status even when account steps were asked for. If the
        // matches ended with 0, the account steps decide: codes 0 and 1 give 1, while 3 and 0 give
        // 3. start-up's own code counts only when neither kind of run was requested.
        if (autoPlay.ExitCode() != 0 || !options.HasAccountSteps()) return autoPlay.ExitCode();
    }
    if (options.HasAccountSteps()) return accountSteps.ExitCode();
    return startup.ExitCode();
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::string help;
    const GameRegistry& games = InstalledGames();
    auto options = App::ClientOptions::Parse(argc, argv, games, error, &help);
    if (!options) {
        std::cerr << "velmora: " << error << " (see velmora --help)\n";
        return kBadCommandLine;
    }
    if (options->help) {
        std::cout << help;
        return 0;
    }
    try {
        // A replay takes precedence over a normal run, and of the other options RunReplay looks
        // only at headless. It does not open the data folder or the preferences.
        if (options->replay) return RunReplay(*options, games);
        return RunClient(*options, games);
    } catch (const std::exception& failure) {
        // Reported twice because the log may go to a file the user is not watching, while stderr
        // reaches the terminal. An exception that gets this far ends the program with status 1.
        Log::Error(std::string("Velmora stopped by an error: ") + failure.what());
        std::cerr << "velmora: stopped by an error: " << failure.what()
                  << " (see the log in the data folder)\n";
        return kCannotStart;
    }
}
