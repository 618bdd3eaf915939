/*
 * Tests the parts that surround the menus: screen switching, information popup, waiting and
 * loading screens, both navigation bars and small visual effects. The fixture loads the art and
 * advances tweens with the frames, so a test triggers something, lets a stated time pass and reads
 * the resulting state. The popup fixture adds the full set of overlays. Many parts are driven
 * through EventManager channels instead of direct calls, so the subscriptions are tested too.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/core/events/event_manager.hpp"
#include "client/ui/button_size_text_animation.hpp"
#include "client/ui/dynamic_navigation_ui.hpp"
#include "client/ui/information_popup.hpp"
#include "client/ui/loading_screen.hpp"
#include "client/ui/loading_screen_builder.hpp"
#include "client/ui/main_navigation_ui.hpp"
#include "client/ui/menu_overlays.hpp"
#include "client/ui/override_sort_checker.hpp"
#include "client/ui/screen_base.hpp"
#include "client/ui/screen_controller.hpp"
#include "client/ui/scrolling_background_ui.hpp"
#include "client/ui/ui_art.hpp"
#include "client/ui/waiting_screen.hpp"
#include "engine/core/application.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/random/presentation_random.hpp"
#include "engine/settings/content_root.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/svg_art.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/ui/ui_test_fixture.hpp"

namespace Velmora {
namespace {

using namespace Engine;

class ShellTest : public Engine::Testing::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        TweenManager::Main().KillAll();
        // Passes both the scaled and the unscaled frame time. The unscaled one is what lets popup
        // tweens run on while the time scale is 0.
        engine->AddPhaseHook(FramePhase::Tweens, [] {
            TweenManager::Main().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
        });
        // Needs the fixture's renderer, so it comes after the base SetUp; tests read the loaded
        // pictures through UiArt::Current().
        UiArt::Load(renderer);
    }
    void TearDown() override {
        UiFixture::TearDown();
        TweenManager::Main().KillAll();
    }
    // Turns seconds into frames at 60 per second. The added half rounds to the nearest frame, so
    // 0.15 s gives 9, and a product just below a whole number does not lose one.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

// A screen that counts how often it was filled.
class CountingScreen : public ScreenBase {
  public:
    void DisplayScreen() override {
        ++fills;
        // Goes on to the base class, so the screen still behaves like an ordinary one.
        ScreenBase::DisplayScreen();
    }
    int fills = 0;
};

TEST_F(ShellTest, ChangeScreenShowsOneScreenAndIgnoresTheCurrentOne) {
    GameObject& canvas = UiFactory::CreateCanvas("Menu");
    auto& controller = canvas.AddComponent<ScreenController>();
    auto& first = UiFactory::CreateRect("First", canvas).AddComponent<CountingScreen>();
    auto& second = UiFactory::CreateRect("Second", canvas).AddComponent<CountingScreen>();
    controller.SetFirstScreen(&first);
    Frames();
    ASSERT_EQ(ScreenController::Instance(), &controller);
    EXPECT_TRUE(first.GetGameObject().ActiveSelf());
    EXPECT_FALSE(second.GetGameObject().ActiveSelf()) << "screens start hidden";
    // Neither call may do anything: one names the current screen, the other no screen. The single
    // fill counted below is the one from the first showing.
    controller.ChangeScreen(&first);
    controller.ChangeScreen(nullptr);
    EXPECT_EQ(first.fills, 1) << "no re-fill of the current screen";
    controller.ChangeScreen(&second);
    EXPECT_FALSE(first.GetGameObject().ActiveSelf());
    EXPECT_TRUE(second.GetGameObject().ActiveSelf());
    EXPECT_EQ(controller.CurrentScreen(), &second);

    // The second controller takes its whole object with it, which is why the canvas named Other
    // can no longer be found after a frame.
    GameObject& other = UiFactory::CreateCanvas("Other");
    other.AddComponent<ScreenController>();
    Frames();
    EXPECT_EQ(ScreenController::Instance(), &controller) << "a second controller removes itself";
    EXPECT_EQ(GameObject::Find("Other"), nullptr);
}

// Builds the menu overlays and runs a frame, so each test finds the information popup registered
// and hidden.
class PopupTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        overlays = MenuOverlays::Build();
        popup = overlays.informationPopup;
        Frames();
    }
    MenuOverlays overlays;
    InformationPopup* popup = nullptr;
};

// The window's own opacity: the product of its groups' alphas.
static float WindowAlpha(Engine::GameObject& window) {
    // Starts at 1, so a window without groups counts as opaque. Two groups at 0.5 each give 0.25.
    float alpha = 1.0f;
    for (Engine::OpacityGroup* group : window.GetComponents<Engine::OpacityGroup>())
        alpha *= group->Alpha();
    return alpha;
}

TEST_F(PopupTest, StartsHiddenAndShowsWithAnimation) {
    ASSERT_EQ(InformationPopup::Instance(), popup);
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
    popup->DisplayInformation("Saved");
    EXPECT_TRUE(popup->GetGameObject().ActiveSelf());
    EXPECT_EQ(popup->Title(), "Information");
    GameObject* window = popup->GetGameObject().FindChild("Window");
    // No frame has run since the call, so the window is active but still fully transparent.
    EXPECT_EQ(WindowAlpha(*window), 0.0f);
    // The extra 0.1 s is a margin, so the check does not depend on the exact frame in which the
    // animation ends.
    Seconds(Popup::AnimationSeconds() + 0.1f);
    EXPECT_FLOAT_EQ(WindowAlpha(*window), 1.0f);
    auto* dim = popup->GetGameObject().FindChild("Background")->GetComponent<Image>();
    EXPECT_NEAR(dim->Alpha(), 0.909f, 1e-4);
}

// Building the overlays twice must not replace the popup in use. The text is sent through
// Instance() and read from the first popup, which shows that both are the same object.
TEST_F(PopupTest, ALaterInformationPopupRemovesItself) {
    MenuOverlays second = MenuOverlays::Build();
    Frames();
    EXPECT_EQ(InformationPopup::Instance(), popup);
    InformationPopup::Instance()->DisplayInformation("still the first");
    EXPECT_EQ(popup->Description(), "still the first");
    (void)second;
}

TEST_F(PopupTest, HidingTwiceWhileClosingRunsTheHidingOnce) {
    int hides = 0;
    popup->DisplayError("Connection lost");
    popup->SetupHideCallback([&] { ++hides; });
    // Long enough for the showing animation to end, so that Hide starts from rest.
    Seconds(0.4f);
    popup->Hide();
    Seconds(0.1f);
    popup->Hide();  // still closing: ignored
    EXPECT_TRUE(popup->IsClosing());
    Seconds(0.5f);
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
    // The second Hide comes 0.1 s into the closing. Had it started a new closing, the callback
    // could have run twice.
    EXPECT_EQ(hides, 1);
}

TEST_F(PopupTest, HideCallbackRunsOnceThenIsForgotten) {
    std::vector<std::string> calls;
    popup->DisplayError("first");
    // The callback shows the popup again from within its own hiding, so the hiding must not switch
    // the popup off after the callback returns.
    popup->SetupHideCallback([&] {
        calls.push_back("retry");
        popup->DisplayError("second");  // a retry that fails again
    });
    Seconds(0.4f);
    popup->Hide();
    Seconds(0.5f);
    EXPECT_TRUE(popup->GetGameObject().ActiveSelf()) << "shown again by the callback";
    EXPECT_EQ(popup->Description(), "second");
    popup->Hide();
    Seconds(0.5f);
    // One entry after two hidings. A callback that was kept would run again on the second one and
    // bring the popup back each time it closed.
    EXPECT_EQ(calls, std::vector<std::string>{"retry"});
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
}

TEST_F(PopupTest, ErrorReplacesAVisibleInformation) {
    popup->DisplayInformation("Your reward is ready");
    Seconds(0.4f);
    auto* window = popup->GetGameObject().FindChild("Window")->GetComponent<Image>();
    EXPECT_EQ(window->GetColor(), popup->InformationBackgroundColor());
    popup->DisplayError("Not enough coins");
    EXPECT_EQ(popup->Title(), "Error");
    EXPECT_EQ(popup->Description(), "Not enough coins");
    // Read without a frame in between: title, text and colour change at once, not with an
    // animation.
    EXPECT_EQ(window->GetColor(), popup->ErrorBackgroundColor());
    // If both colours were equal, the colour checks above could not tell an error from an
    // information.
    EXPECT_NE(popup->ErrorBackgroundColor(), popup->InformationBackgroundColor());
    Seconds(0.4f);
    EXPECT_TRUE(popup->GetGameObject().ActiveSelf());
}

TEST_F(PopupTest, ShowDuringTheClosingAnimationStaysShown) {
    popup->DisplayInformation("one");
    Seconds(0.4f);
    popup->Hide();
    Seconds(0.1f);
    popup->DisplayError("two");
    // Waits past the moment when the interrupted closing would have ended, so a leftover
    // completion that still hid the popup would show up here.
    Seconds(0.6f);
    EXPECT_TRUE(popup->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->IsClosing());
}

TEST_F(PopupTest, ExitButtonClosesAndPermanentHidesIt) {
    popup->DisplayInformation("Tap OK");
    Seconds(0.4f);
    ASSERT_EQ(popup->ExitButtons().size(), 1u);
    popup->ExitButtons()[0]->Click();
    Seconds(0.4f);
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
    // Set while the popup is hidden; the next showing then comes without its exit button, so the
    // player cannot dismiss it.
    popup->SetPermanent();
    popup->DisplayError("This region is not allowed");
    EXPECT_FALSE(popup->ExitButtons()[0]->GetGameObject().ActiveSelf());
}

TEST_F(PopupTest, PopupAnimationsRunWhileTheGameIsPausedAndEndAtRest) {
    Engine::GameObject& window = *popup->GetGameObject().FindChild("Window");
    auto* rect = window.GetComponent<Engine::RectTransform>();
    const Engine::Vector2 rest = rect->AnchoredPosition();
    // With the time scale at 0 the scaled delta is 0 on each frame, so only animations that use
    // unscaled time move.
    Time::SetTimeScale(0);
    popup->DisplayInformation("Paused");
    Frames(2);
    EXPECT_LT(rect->AnchoredPosition().y, rest.y);  // still sliding up
    EXPECT_LT(WindowAlpha(window), 1.0f);
    Seconds(Popup::AnimationSeconds() + 0.1f);
    EXPECT_FLOAT_EQ(WindowAlpha(window), 1.0f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, rest.y);
    // The time scale is global and would freeze later tests. A failed EXPECT does not return, so
    // this line is still reached.
    Time::SetTimeScale(1);
}

TEST_F(PopupTest, AHideCutShortByAShowLeavesTheWindowWhereItRests) {
    Engine::GameObject& window = *popup->GetGameObject().FindChild("Window");
    auto* rect = window.GetComponent<Engine::RectTransform>();
    // Measured before the popup is first shown, when no animation has moved the window yet.
    const Engine::Vector2 rest = rect->AnchoredPosition();
    // Each round cuts the showing short after 3 frames and the hiding after 2. If an animation
    // took the window's current place as its rest, the error would add up over the rounds and the
    // final position would be off.
    for (int round = 0; round < 3; ++round) {
        popup->DisplayInformation("Again");
        Frames(3);
        popup->ExitButtons()[0]->Click();
        Frames(2);
    }
    popup->DisplayInformation("Last");
    Seconds(Popup::AnimationSeconds() + 0.1f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, rest.y);
    EXPECT_FLOAT_EQ(WindowAlpha(window), 1.0f);
    // A full hiding has to bring the window back to its rest as well, or the next showing would
    // begin from the wrong place.
    popup->ExitButtons()[0]->Click();
    Seconds(Popup::AnimationSeconds() + 0.1f);
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, rest.y);
}

TEST_F(PopupTest, HeadlessRunsLogEachPopupAsOneLine) {
    // The process id in the name keeps test processes that run side by side from writing to the
    // same file.
    auto logFile = std::filesystem::temp_directory_path() /
                   ("velmora_popup_" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(logFile);
    Engine::Log::SetFile(logFile);
    Application::SetHeadless(true);
    popup->DisplayError("Server unreachable");
    // Headless mode and the log file are both global, so they are set back as soon as the one
    // popup has been shown.
    Application::SetHeadless(false);
    Engine::Log::SetFile({});
    std::ifstream in(logFile);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("popup Error: Server unreachable\n"), std::string::npos)
        << text.str();
    std::filesystem::remove(logFile);
}

// The waiting screen obeys the last request and keeps no count, so two requests to show are undone
// by one to hide.
TEST_F(PopupTest, WaitingScreenFollowsTheLastRequestAndSpinsTheEmblem) {
    WaitingScreen& waiting = *overlays.waitingScreen;
    auto& toggle = EventManager::Get<GameEvent::OnToggleWaitingScreen>();
    toggle.Invoke(true);
    toggle.Invoke(true);
    EXPECT_TRUE(waiting.IsShown());
    GameObject* crown = GameObject::Find("Crown");
    ASSERT_NE(crown, nullptr);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(crown->GetTransform().LocalRotation().ZDegrees(), 0.0f) << "starts after 0.8 s";
    // By now 1.5 s have passed, so the emblem has been turning for about 0.7 s.
    Seconds(1.0f);
    float turned = crown->GetTransform().LocalRotation().ZDegrees();
    EXPECT_NE(turned, 0.0f);
    toggle.Invoke(false);  // no counter: one false hides it
    EXPECT_FALSE(waiting.IsShown());
    Seconds(0.5f);
    // An exact comparison, since not even a small turn is allowed while the screen is hidden.
    EXPECT_EQ(crown->GetTransform().LocalRotation().ZDegrees(), turned) << "paused while hidden";
    // The overlay blocks the menu under it.
    GameObject& menu = UiFactory::CreateCanvas("Menu");
    Button& button = UiFactory::CreateButton("Play", menu, "Play", Color::White());
    int clicks = 0;
    button.OnClick().AddListener([&] { ++clicks; });
    toggle.Invoke(true);
    Frames();
    // The centre of the 1080 by 1920 screen, where the button sits.
    injector.Tap({540, 960});
    RunInput();
    EXPECT_EQ(clicks, 0);
    toggle.Invoke(false);
    // The same tap with the overlay gone. It shows that the earlier tap missed because of the
    // overlay and not because of its position.
    injector.Tap({540, 960});
    RunInput();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PopupTest, LoadingBarCreepsToNinetyPercentAndJumpsToAHundred) {
    LoadingScreen& loading = *overlays.loadingScreen;
    // The bar's random steps are seeded, so each run sees the same progress.
    PresentationRandom::Seed(7);
    EventManager::Get<GameEvent::OnToggleLoadingBar>().Invoke(true);
    EXPECT_TRUE(loading.IsVisible());
    Frames();
    float maxSeen = 0;
    // 3600 frames, far more than the bar needs to reach its cap, so any overshoot would be caught
    // in maxSeen.
    for (int i = 0; i < 60 * 60; ++i) {  // a minute of loading
        Frames();
        maxSeen = std::max(maxSeen, loading.DisplayedProgress());
    }
    EXPECT_LE(maxSeen, 0.9f + 1e-6f);
    EXPECT_FLOAT_EQ(loading.Progress(), 0.9f) << "it reaches the cap";
    auto* amount = GameObject::Find("Amount")->GetComponent<Text>();
    EXPECT_EQ(amount->GetText(), "90.00%");
    // Asks the screen to hide while the bar is still running, which must not cut the bar off.
    EventManager::Get<GameEvent::OnToggleLoadingScreen>().Invoke(nullptr, false);
    EXPECT_TRUE(loading.IsVisible()) << "the screen stays while the bar runs";

    EventManager::Get<GameEvent::OnToggleLoadingBar>().Invoke(false);
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(loading.DisplayedProgress(), 1.0f);
    EXPECT_EQ(amount->GetText(), "100.00%");
    // No further request to hide is sent; once the bar is full, the screen goes away by itself.
    Seconds(1.0f);
    EXPECT_FALSE(loading.IsVisible());
}

TEST_F(ShellTest, TheBuiltLoadingBarIsDrawnCutToItsProgress) {
    GameObject& canvas = UiFactory::CreateCanvas("Loading");
    LoadingScreen& loading = BuildLoadingScreen(canvas);
    PresentationRandom::Seed(7);
    loading.OnToggleLoadingBar(true);
    // Long enough for some progress, while the cap of 0.9 keeps the bar from being full, so the
    // picture has to be cut.
    Seconds(3.0f);
    auto* fill = canvas.FindChild("LoadingScreenHolder/LoadingScreen/LoadingBar/Fill");
    ASSERT_NE(fill, nullptr);
    const Image& image = *fill->GetComponent<Image>();
    EXPECT_EQ(image.GetFillMethod(), FillMethod::Horizontal);
    // Ties the drawn fill to the progress shown as text, so the two cannot disagree.
    EXPECT_FLOAT_EQ(image.FillAmount(), loading.DisplayedProgress());
    EXPECT_LT(image.FillAmount(), 1.0f);
}

TEST_F(PopupTest, LoadingScreenShowsAGameOrTheProductLogo) {
    // Stands in for the lookup of a game's picture and text. With no scene it returns nothing, and
    // the loading screen then falls back to the product logo.
    LoadingScreen::SetGameInfoResolver([](GameSceneSO* scene) -> std::optional<LoadingGameInfo> {
        if (!scene) return std::nullopt;
        return LoadingGameInfo{UiArt::Current().coin, "Match three gems!"};
    });
    auto& toggle = EventManager::Get<GameEvent::OnToggleLoadingScreen>();
    auto* fakeGame = reinterpret_cast<GameSceneSO*>(0x1);  // only its identity is used
    toggle.Invoke(fakeGame, true);
    // Find is used as a check for visibility here: a logo that is not shown is expected not to be
    // found.
    EXPECT_FALSE(GameObject::Find("Velmora Logo"));
    EXPECT_EQ(GameObject::Find("Flavor Text")->GetComponent<Text>()->GetText(),
              "Match three gems!");
    toggle.Invoke(nullptr, true);
    EXPECT_TRUE(GameObject::Find("Velmora Logo"));
    EXPECT_FALSE(GameObject::Find("Game Logo"));
    toggle.Invoke(nullptr, false);
    Seconds(0.6f);
    EXPECT_FALSE(overlays.loadingScreen->IsVisible());
    // The resolver is static and would outlive this test, so it is cleared again.
    LoadingScreen::SetGameInfoResolver(nullptr);
}

TEST(LoadingScreenFormat, PercentWithTwoDecimals) {
    EXPECT_EQ(LoadingScreen::FormatPercent(0.0f), "0.00%");
    // The fraction is scaled to a percentage: 0.4527 becomes 45.27.
    EXPECT_EQ(LoadingScreen::FormatPercent(0.4527f), "45.27%");
    EXPECT_EQ(LoadingScreen::FormatPercent(1.0f), "100.00%");
}

TEST_F(ShellTest, MainNavigationRaisesTheSelectedSlotAndNoneSelectsNothing) {
    GameObject& canvas = UiFactory::CreateCanvas("Menu");
    MainNavigationUI& navigation = BuildMainNavigation(canvas);
    Frames();
    // Looks the holder up on each call, so it returns the position at that moment.
    auto holderY = [&](const char* slot) {
        return navigation.GetGameObject()
            .FindChild(std::string(slot) + "/Holder")
            ->GetComponent<RectTransform>()
            ->AnchoredPosition()
            .y;
    };
    auto& channel = EventManager::Get<GameEvent::OnSetNavigationState>();
    channel.Invoke(NavigationState::Game);
    Seconds(0.8f);
    // The selected slot's holder rests 35 units up and an unselected one at 0; 0.8 s is enough for
    // the move in either direction.
    EXPECT_NEAR(holderY("Game"), 35.0f, 1e-3);
    channel.Invoke(NavigationState::Shop);
    Seconds(0.8f);
    EXPECT_NEAR(holderY("Game"), 0.0f, 1e-3);
    EXPECT_NEAR(holderY("Shop"), 35.0f, 1e-3);
    // None has no slot to raise, but the slot that was up still has to come down.
    channel.Invoke(NavigationState::None);
    Seconds(0.8f);
    EXPECT_NEAR(holderY("Shop"), 0.0f, 1e-3);
    EXPECT_EQ(navigation.LastState(), NavigationState::None);
}

TEST_F(ShellTest, DynamicNavigationWidensTheSelectedButton) {
    GameObject& canvas = UiFactory::CreateCanvas("Menu");
    DynamicNavigationUI& navigation = BuildDynamicNavigation(canvas);
    Frames(2);
    // With nothing selected, the four buttons share the width equally, 270 each.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(navigation.TargetWidth(i), 1080.0f / 4);
    EventManager::Get<GameEvent::OnSetNavigationState>().Invoke(NavigationState::Results);
    EXPECT_EQ(navigation.SelectedIndex(), 1);
    EXPECT_FLOAT_EQ(navigation.TargetWidth(1), 250.0f);
    // The selected button takes 250 and the other three split the remaining 830, about 276.67
    // each.
    EXPECT_FLOAT_EQ(navigation.TargetWidth(0), (1080.0f - 250.0f) / 3);
    Seconds(3);
    // The current width eases towards its target, so it is compared with a small tolerance.
    EXPECT_NEAR(navigation.CurrentWidth(1), 250.0f, 0.11f);
    // A click on a button selects it.
    GameObject* quest = navigation.GetGameObject().FindChild("Quest");
    quest->GetComponent<Button>()->Click();
    EXPECT_EQ(navigation.SelectedIndex(), 3);
    // An index of -1 clears the selection, and all four targets return to 270.
    navigation.Select(-1);
    EXPECT_FLOAT_EQ(navigation.TargetWidth(3), 1080.0f / 4);
}

TEST_F(ShellTest, OverrideSortCheckerRaisesItsCanvasAndHidesObjectsMeanwhile) {
    GameObject& header = UiFactory::CreateCanvas("Header", 3);
    GameObject& hidden = UiFactory::CreateRect("Plus", header);
    auto& checker = header.AddComponent<OverrideSortChecker>();
    checker.SetCanvas(header.GetComponent<Canvas>());
    checker.SetToHideOnOverride({&hidden});
    auto& channel = EventManager::Get<GameEvent::OnCurrencyOverrideSort>();
    Frames();
    // The canvas is not raised yet, so a request to lower it must leave the order at 3.
    channel.Invoke(false);  // not raised: nothing to give back
    EXPECT_EQ(header.GetComponent<Canvas>()->SortingOrder(), 3);
    channel.Invoke(true);
    // Raised twice on purpose: if the second request saved the order again, it would save 9999,
    // and lowering would no longer bring back 3.
    channel.Invoke(true);
    EXPECT_EQ(header.GetComponent<Canvas>()->SortingOrder(), 9999);
    EXPECT_FALSE(hidden.ActiveSelf());
    channel.Invoke(false);
    EXPECT_EQ(header.GetComponent<Canvas>()->SortingOrder(), 3);
    EXPECT_TRUE(hidden.ActiveSelf());
}

TEST_F(ShellTest, PressScalesTheButtonDownAndReleaseBack) {
    GameObject& canvas = UiFactory::CreateCanvas("Menu");
    Button& button = UiFactory::CreateButton("Play", canvas, "Play", Color::White());
    button.GetGameObject().AddComponent<ButtonSizeTextAnimation>();
    Frames();
    // The press is held while the tween runs, so the button is measured at its pressed size.
    injector.Press({540, 960});
    Seconds(0.3f);
    EXPECT_NEAR(button.GetTransform().LocalScale().x, 0.9f, 1e-4);
    injector.Release();
    Seconds(0.3f);
    EXPECT_NEAR(button.GetTransform().LocalScale().x, 1.0f, 1e-4);
}

TEST_F(ShellTest, ScrollingBackgroundShiftsAgainstItsDirection) {
    GameObject& canvas = UiFactory::CreateCanvas("Menu");
    GameObject& object = UiFactory::CreateRect("Background", canvas);
    auto& image = object.AddComponent<RawImage>();
    image.SetTexture(UiArt::Current().backgroundTile.texture);
    auto& scroller = object.AddComponent<ScrollingBackgroundUI>();
    scroller.SetImage(&image);
    Frames(60);
    EXPECT_EQ(image.UvRect().x, 0.0f) << "no direction, no movement";
    // The direction is normalised: (3, 4) has length 5 and becomes (0.6, 0.8). At 0.2 per second,
    // one second of frames moves the picture by -0.12 and -0.16; the sign is negative because it
    // shifts against the direction.
    scroller.SetDirection({3, 4});
    Frames(60);
    EXPECT_NEAR(image.UvRect().x, -0.6f * 0.2f, 1e-3);
    EXPECT_NEAR(image.UvRect().y, -0.8f * 0.2f, 1e-3);
}

TEST(UiArtTest, EveryVectorPictureTheMenusUseIsShipped) {
    // This test has no fixture to prepare the content folder, so the root is reset here.
    ContentRoot::Reset();
    for (const std::string& name : UiArt::VectorNames()) {
        auto file = SvgArt::Folder() / (name + ".svg");
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
        // A file can exist and still not be drawable, so each one is also rendered at a small
        // size.
        EXPECT_TRUE(SvgArt::Render(file, 64, 64)) << file;
    }
}

}  // namespace
}  // namespace Velmora
