/*
 * Drives the pointer input system frame by frame and checks what its press and position actions
 * report. Events come from the injector, from direct Enqueue calls or from SDL events translated
 * by the SDL source. They wait in the system until BeginFrame takes them up, and DispatchPerformed
 * then notifies the tap handlers. Time is passed in by the tests, so results do not depend on the
 * speed of the machine.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input_injector.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/sdl_input_source.hpp"
#include "engine/render/camera.hpp"

namespace Velmora::Engine {
namespace {

class InputTest : public ::testing::Test {
  protected:
    // Both actions are enabled here because a disabled one reads nothing. The handler counts
    // completed taps for all tests of the fixture.
    void SetUp() override {
        system.Press().Enable();
        system.Position().Enable();
        system.Press().AddPerformed([this] { ++taps; });
    }
    // One frame at 60 fps of unscaled time.
    void Frame() {
        // BeginFrame takes the running time, not the length of the frame. It must come before
        // DispatchPerformed, which reports taps found in the new frame.
        time += 1.0 / 60.0;
        system.BeginFrame(time);
        system.DispatchPerformed();
    }

    InputSystem system;
    // Declared after system because it is built from it.
    InputInjector injector{system};
    double time = 0.0;
    int taps = 0;
};

TEST_F(InputTest, TapIsHeldForOneFrameBeforeItsRelease) {
    injector.Tap({100, 200});
    Frame();
    EXPECT_TRUE(system.Press().WasPressedThisFrame());
    EXPECT_TRUE(system.Press().IsPressed());
    EXPECT_FALSE(system.Press().WasReleasedThisFrame());
    EXPECT_EQ(system.Position().Read(), (Vector2{100, 200}));
    // The tap counts on release, one frame later, not on press.
    EXPECT_EQ(taps, 0);
    Frame();
    EXPECT_FALSE(system.Press().WasPressedThisFrame());
    EXPECT_TRUE(system.Press().WasReleasedThisFrame());
    EXPECT_FALSE(system.Press().IsPressed());
    EXPECT_EQ(taps, 1);
    Frame();
    EXPECT_FALSE(system.Press().WasReleasedThisFrame());
    EXPECT_TRUE(injector.IsIdle());
}

TEST_F(InputTest, SourceThatPressesAndReleasesInOneFrameIsSpreadToo) {
    // All four events are queued before the first frame. They must come out one per frame as down,
    // up, down, up, so that game code polling once per frame misses neither tap.
    system.Enqueue({PointerEvent::Kind::Down, {1, 1}});
    system.Enqueue({PointerEvent::Kind::Up, {1, 1}});
    system.Enqueue({PointerEvent::Kind::Down, {2, 2}});
    system.Enqueue({PointerEvent::Kind::Up, {2, 2}});
    int pressedFrames = 0, releasedFrames = 0;
    for (int i = 0; i < 4; ++i) {
        Frame();
        pressedFrames += system.Press().WasPressedThisFrame();
        releasedFrames += system.Press().WasReleasedThisFrame();
        EXPECT_FALSE(system.Press().WasPressedThisFrame() && system.Press().WasReleasedThisFrame());
    }
    EXPECT_EQ(pressedFrames, 2);
    EXPECT_EQ(releasedFrames, 2);
    EXPECT_EQ(taps, 2);
}

TEST_F(InputTest, LongPressIsNotATap) {
    // Thirty waits at 60 fps hold the pointer for about half a second, too long for a tap. The 40
    // frames below leave room for the press, the waits and the release.
    injector.Press({5, 5});
    for (int i = 0; i < 30; ++i) {
        injector.WaitFrame();
    }
    injector.Release();
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(injector.IsIdle());
}

TEST_F(InputTest, DisabledActionReadsNothingAndDoesNotNotify) {
    system.Press().Disable();
    injector.Tap({5, 5});
    Frame();
    EXPECT_FALSE(system.Press().IsPressed());
    // Disabling affects the action alone; the system still tracks the pointer.
    EXPECT_TRUE(system.IsPointerDown());
    Frame();
    EXPECT_EQ(taps, 0);
}

TEST_F(InputTest, HandlerRemovingItselfDuringNotificationIsSafe) {
    int id = 0;
    int calls = 0;
    // The handler captures id by reference because its value is known only once AddPerformed has
    // returned.
    id = system.Press().AddPerformed([&] {
        ++calls;
        system.Press().RemovePerformed(id);
    });
    injector.Tap({0, 0});
    injector.Tap({0, 0});
    // Two taps take four frames, and the fifth is spare. The removed handler runs once, while the
    // fixture's own handler must still see both taps.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(taps, 2);
}

TEST_F(InputTest, SwipeMovesAcrossFramesWhileHeld) {
    injector.Swipe({0, 0}, {100, 0}, 4);
    std::vector<float> xs;
    while (!injector.IsIdle()) {
        Frame();
        // The release frame is not recorded, since IsPressed is false by then. The starting point
        // plus four moves gives five positions.
        if (system.Press().IsPressed()) xs.push_back(system.Position().Read().x);
    }
    ASSERT_EQ(xs.size(), 5u);
    EXPECT_EQ(xs.front(), 0.0f);
    EXPECT_EQ(xs.back(), 100.0f);
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
    EXPECT_TRUE(system.Press().WasReleasedThisFrame());
}

TEST_F(InputTest, TapWorldGoesThroughTheCamera) {
    Camera camera;
    // An orthographic size of 10 is half the view height, so 20 units cover 2000 pixels, or 100
    // per unit. The target lies 2.5 units right of and 5 above the camera, whose centre is pixel
    // (500, 1000). That gives x = 500 + 250 and y = 1000 - 500, with y counted downwards.
    camera.SetScreenSize({1000, 2000});
    camera.SetOrthographicSize(10);
    camera.SetPosition({5, 0, -10});
    injector.TapWorld(camera, {5 + 2.5f, 5, 0});
    Frame();
    EXPECT_EQ(system.Position().Read(), (Vector2{750, 500}));
}

TEST(SdlInputSourceTest, MouseAndFirstFingerBecomePointerEvents) {
    InputSystem system;
    SdlInputSource source(system);
    source.SetScreenSize({1000, 2000});
    // The scale applies to mouse coordinates: (10, 20) becomes (20, 40).
    source.SetScale({2, 2});

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 10;
    down.button.y = 20;
    EXPECT_TRUE(source.Handle(down));
    SDL_Event synthetic = down;
    // SDL can also report a touch as a mouse event marked with this id. Accepting it would count
    // the same touch twice.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(source.Handle(synthetic));
    SDL_Event right = down;
    right.button.button = SDL_BUTTON_RIGHT;
    EXPECT_FALSE(source.Handle(right));
    system.BeginFrame(0.1);
    EXPECT_TRUE(system.IsPointerDown());
    EXPECT_EQ(system.PointerPosition(), (Vector2{20, 40}));

    SDL_Event finger{};
    finger.type = SDL_FINGERMOTION;
    finger.tfinger.fingerId = 7;
    EXPECT_FALSE(source.Handle(finger));  // no finger is down
    finger.type = SDL_FINGERDOWN;
    // SDL gives finger positions as fractions of the window, so they are multiplied by the screen
    // size and not by the scale: 0.5 * 1000 and 0.25 * 2000.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    EXPECT_TRUE(source.Handle(finger));
    SDL_Event second = finger;
    // Finger 7 is still down, so another finger must not take over the pointer.
    second.tfinger.fingerId = 8;
    EXPECT_FALSE(source.Handle(second));
    system.BeginFrame(0.2);
    EXPECT_EQ(system.PointerPosition(), (Vector2{500, 500}));
}

}  // namespace
}  // namespace Velmora::Engine
