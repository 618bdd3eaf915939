/*
 * Checks the drawing layer from the camera's arithmetic up to finished pixels. Camera, ImageBuffer
 * and the null renderer are asked directly for positions, coverage and counts. The SDL tests draw
 * a frame offscreen and then probe it: two of them end the frame, save it as a PNG, load it back
 * and compare chosen pixels with the colours worked out from the shapes' coordinates. The tests
 * share no state beyond the two helpers for file names and pixel reading.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/camera.hpp"
#include "engine/render/image_buffer.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/sdl_renderer.hpp"

namespace Velmora::Engine {
namespace {

// The process id in the name keeps test runs going on at the same time from overwriting each
// other's pictures. Within one run each caller has to pass a name of its own.
std::filesystem::path TempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("velmora_render_" + std::to_string(::getpid()) + "_" + name);
}

TEST(CameraTest, OrthographicRoundTripAndAxes) {
    Camera camera;
    camera.SetScreenSize({1080, 1920});
    // The size is half the visible height: 8 units fill 960 of the 1920 pixels, 120 pixels per
    // unit. World y 10 lies 8 units above the camera's 2, so it lands on row 0.
    camera.SetOrthographicSize(8);
    camera.SetPosition({1, 2, -10});
    Vector3 center = camera.WorldToScreen({1, 2, 0});
    EXPECT_FLOAT_EQ(center.x, 540);
    EXPECT_FLOAT_EQ(center.y, 960);
    Vector3 top = camera.WorldToScreen({1, 10, 0});
    EXPECT_NEAR(top.y, 0.0f, 1e-3);  // world up is screen up
    // The second argument is the depth in front of the camera. With the camera at z -10, depth 10
    // gives a point on the plane z 0.
    Vector3 back = camera.ScreenToWorld({100, 300}, 10);
    Vector3 again = camera.WorldToScreen(back);
    EXPECT_NEAR(again.x, 100, 1e-3);
    EXPECT_NEAR(again.y, 300, 1e-3);
}

TEST(CameraTest, PerspectiveShrinksWithDepthAndRoundTrips) {
    Camera camera;
    camera.SetProjection(Camera::Projection::Perspective);
    camera.SetScreenSize({1000, 1000});
    camera.SetFieldOfView(90);
    camera.SetPosition({0, 0, 0});
    Vector3 near = camera.WorldToScreen({1, 0, 1});
    Vector3 far = camera.WorldToScreen({1, 0, 4});
    EXPECT_NEAR(near.x, 1000, 1e-2);  // at depth 1 the half width is 1 unit
    // The offset from the middle shrinks with depth: 500 + 500 / 4 = 625. The returned z is the
    // depth itself, and zero or less marks a point behind the camera.
    EXPECT_NEAR(far.x, 625, 1e-2);
    EXPECT_FLOAT_EQ(far.z, 4);
    Vector3 world = camera.ScreenToWorld({250, 750}, 3);
    Vector3 screen = camera.WorldToScreen(world);
    EXPECT_NEAR(screen.x, 250, 1e-2);
    EXPECT_NEAR(screen.y, 750, 1e-2);
    EXPECT_LE(camera.WorldToScreen({0, 0, -1}).z, 0.0f);
}

TEST(ImageBufferTest, ShapesCoverInsideAndLeaveOutsideClear) {
    ImageBuffer image(64, 64);
    image.FillCircle({32, 32}, 20.3f, {1, 0, 0, 1});
    EXPECT_EQ(image.GetPixel(32, 32), (Color{1, 0, 0, 1}));
    EXPECT_EQ(image.GetPixel(2, 2).a, 0.0f);
    // The rim crosses the middle row at 32 + 20.3 = 52.3, inside the pixel that spans 52 to 53, so
    // its alpha must lie strictly between 0 and 1.
    float edge = image.GetPixel(52, 32).a;  // on the rim: partly covered
    EXPECT_GT(edge, 0.0f);
    EXPECT_LT(edge, 1.0f);
    ImageBuffer ring(64, 64);
    ring.FillRing({32, 32}, 30, 10, Color::White());
    EXPECT_EQ(ring.GetPixel(32, 32).a, 0.0f);
    // This pixel is about 20 from the centre, between the radii 10 and 30. The last number is the
    // inner radius, not the band's thickness, which would leave the pixel just outside.
    EXPECT_EQ(ring.GetPixel(32, 12).a, 1.0f);
    ImageBuffer star(64, 64);
    star.FillStar({32, 32}, 30, 12, 5, Color::White());
    EXPECT_EQ(star.GetPixel(32, 32).a, 1.0f);
    EXPECT_EQ(star.GetPixel(32, 10).a, 1.0f);  // the top point
    // Straight down from the centre the star reaches only its inner radius of 12, and this pixel
    // is 28 below.
    EXPECT_EQ(star.GetPixel(32, 60).a, 0.0f);  // between the two lower points
}

TEST(NullRendererTest, CountsTheFrameAndItsTexts) {
    NullRenderer renderer;
    EXPECT_EQ(renderer.ScreenSize(), (Vector2{1080, 1920}));
    renderer.BeginFrame(Color::Black());
    renderer.FillRoundedRect({0, 0, 100, 50}, 10, Color::White());
    renderer.DrawText("Play", {0, 0}, {});
    renderer.EndFrame();
    // The rectangle and the text count as one call each. The figures are read after EndFrame and
    // describe the frame just closed.
    EXPECT_EQ(renderer.LastFrameDrawCalls(), 2);
    EXPECT_EQ(renderer.LastFrameTexts(), std::vector<std::string>{"Play"});
    EXPECT_EQ(renderer.FrameCount(), 1u);
    EXPECT_FALSE(renderer.SaveScreenshot(TempFile("none.png")));
}

// RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, whatever format the
// PNG was loaded in. Rows are stepped by pitch because they may be padded, and the colour is
// copied out before the converted surface is freed.
SDL_Color PixelAt(SDL_Surface* surface, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    SDL_Color c{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    return c;
}

TEST(SdlRendererTest, ScreenshotHoldsTheLastFrame) {
    auto created = SdlRenderer::CreateOffscreen(200, 100);
    ASSERT_NE(created, nullptr);
    Renderer* renderer = created.get();
    auto path = TempFile("shot.png");
    EXPECT_FALSE(renderer->SaveScreenshot(path));  // nothing drawn yet

    renderer->BeginFrame({0, 0, 1, 1});
    renderer->FillRect({0, 0, 50, 100}, {1, 0, 0, 1});
    renderer->FillCircle({150, 50}, 30, {0, 1, 0, 1});
    ImageBuffer white(10, 10, Color::White());
    TextureId texture = renderer->CreateTexture(white);
    EXPECT_EQ(renderer->QueryTexture(texture).width, 10);
    // The tint multiplies the white picture channel by channel, so (1, 1, 0) must come out as pure
    // yellow at the probe (65, 15).
    renderer->DrawTexture(texture, std::nullopt, {60, 10, 10, 10}, {1, 1, 0, 1});
    Vector2 size = renderer->MeasureText("Velmora", {24, true, {}});
    // Lower bounds only, since the exact extent of the text depends on the font.
    EXPECT_GT(size.x, 50);
    EXPECT_GT(size.y, 20);
    renderer->EndFrame();

    ASSERT_TRUE(renderer->SaveScreenshot(path));
    SDL_Surface* shot = IMG_Load(path.string().c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 200);
    EXPECT_EQ(shot->h, 100);
    struct Expect {
        int x, y;
        Uint8 r, g, b;
    } expected[] = {
        {10, 50, 255, 0, 0}, {150, 50, 0, 255, 0}, {100, 90, 0, 0, 255}, {65, 15, 255, 255, 0}};
    for (const Expect& e : expected) {
        SDL_Color c = PixelAt(shot, e.x, e.y);
        EXPECT_EQ(c.r, e.r) << e.x << "," << e.y;
        EXPECT_EQ(c.g, e.g) << e.x << "," << e.y;
        EXPECT_EQ(c.b, e.b) << e.x << "," << e.y;
    }
    SDL_FreeSurface(shot);
    std::filesystem::remove(path);
}

TEST(SdlRendererTest, ARoundedOutlineIsABandAndLeavesItsMiddleAlone) {
    auto created = SdlRenderer::CreateOffscreen(200, 100);
    ASSERT_NE(created, nullptr);
    Renderer* renderer = created.get();
    auto path = TempFile("outline.png");
    renderer->BeginFrame({0, 0, 1, 1});
    renderer->OutlineRoundedRect({20, 20, 160, 60}, 16, {1, 1, 0, 1}, 6);
    renderer->EndFrame();
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    SDL_Surface* shot = IMG_Load(path.string().c_str());
    ASSERT_NE(shot, nullptr);
    struct Expect {
        int x, y;
        bool band;
    } expected[] = {{100, 22, true},  {100, 77, true}, {22, 50, true}, {177, 50, true},
                    {100, 50, false}, {40, 40, false}, {21, 21, false} /* outside the corner */};
    for (const Expect& e : expected) {
        SDL_Color c = PixelAt(shot, e.x, e.y);
        // Taken together the two checks also reject a blend of yellow and blue, which would be
        // neither band nor background.
        EXPECT_EQ(c.r == 255 && c.b == 0, e.band) << e.x << "," << e.y;
        EXPECT_EQ(c.b == 255, !e.band) << e.x << "," << e.y;
    }
    SDL_FreeSurface(shot);
    std::filesystem::remove(path);
}

TEST(SdlRendererTest, MissingPictureIsReportedNotFatal) {
    auto created = SdlRenderer::CreateOffscreen(10, 10);
    ASSERT_NE(created, nullptr);
    Renderer* renderer = created.get();
    EXPECT_EQ(renderer->LoadTexture("/nonexistent/picture.png"), kNoTexture);
    renderer->BeginFrame(Color::Black());
    // Drawing with the id that a failed load returns must be harmless; the test passes if the
    // frame simply completes.
    renderer->DrawTexture(kNoTexture, std::nullopt, {0, 0, 5, 5});
    renderer->EndFrame();
}

}  // namespace
}  // namespace Velmora::Engine
