/*
 * Checks how scene objects reach the screen through the world renderer. Each test places game
 * objects with sprite or mesh components, and the fixture draws a whole frame and hands back one
 * pixel, so expectations are screen coordinates worked out from the camera. The bend test asks for
 * moved points directly instead of drawing. Shader globals outlive a single test, so the fixture
 * clears them before and after each one.
 */
#include "engine/render/scene/world_renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/scene/mesh_renderer.hpp"
#include "engine/render/scene/shader_globals.hpp"
#include "engine/render/scene/sprite_renderer.hpp"
#include "engine/render/sdl_renderer.hpp"

namespace Velmora::Engine {
namespace {

class WorldRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ShaderGlobals::Clear();
        renderer = SdlRenderer::CreateOffscreen(200, 200);
        ASSERT_NE(renderer, nullptr);
        // The camera must have the same size as the offscreen picture, or the projected positions
        // would not match the pixels probed.
        camera.SetScreenSize({200, 200});
    }
    void TearDown() override {
        // This runs even when the assertion in SetUp fails. The engine is made by its member
        // initialiser, so it is there in that case too.
        engine->Shutdown();
        ShaderGlobals::Clear();
    }
    // The colour at a pixel of one freshly drawn frame, read back from its screenshot.
    SDL_Color Draw(int x, int y) {
        Renderer& r = *renderer;
        r.BeginFrame(Color::Black());
        // The renderer is given no list of objects: it finds the active ones itself, so a test
        // only has to create or change them before calling this.
        WorldRenderer::Draw(r, camera);
        r.EndFrame();
        auto path = std::filesystem::temp_directory_path() /
                    ("velmora_world_" + std::to_string(::getpid()) + ".png");
        // The screenshot is taken after EndFrame, once the frame is complete. The file can go as
        // soon as it is loaded, because the surface holds the pixels in memory.
        EXPECT_TRUE(r.SaveScreenshot(path));
        SDL_Surface* image = IMG_Load(path.string().c_str());
        std::filesystem::remove(path);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
        const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        SDL_Color c{p[0], p[1], p[2], p[3]};
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(image);
        return c;
    }

    std::unique_ptr<Engine> engine = std::make_unique<Engine>(std::make_unique<VirtualClock>());
    std::unique_ptr<SdlRenderer> renderer;
    Camera camera;
};

TEST_F(WorldRendererTest, SpritesSitWhereTheCameraSeesThemAndSortByOrder) {
    camera.SetOrthographicSize(5);  // 20 px per unit
    camera.SetPosition({0, 0, -10});
    GameObject& back = GameObject::Create("Back");
    auto& red = back.AddComponent<SpriteRenderer>();
    red.SetColor({1, 0, 0, 1});
    red.SetSize({2, 2});
    red.SetSortingOrder(1);
    GameObject& front = GameObject::Create("Front");
    front.GetTransform().SetPosition({1, 0, 0});
    auto& green = front.AddComponent<SpriteRenderer>();
    green.SetColor({0, 1, 0, 1});
    green.SetSize({2, 2});
    green.SetSortingOrder(0);  // lower order: drawn first, so under the red one
    struct Probe {
        int x, y;
        Uint8 r, g;
    } probes[] = {{90, 100, 255, 0}, {115, 100, 255, 0}, {130, 100, 0, 255}, {100, 70, 0, 0}};
    for (const Probe& p : probes) {
        SDL_Color c = Draw(p.x, p.y);
        EXPECT_EQ(c.r, p.r) << p.x << "," << p.y;
        EXPECT_EQ(c.g, p.g) << p.x << "," << p.y;
    }
    back.SetActive(false);
    // Column 95 was covered by red alone, so black here shows that red is gone and not merely
    // hidden under green.
    EXPECT_EQ(Draw(95, 100).r, 0) << "a disabled renderer draws nothing";
}

TEST_F(WorldRendererTest, MeshesDrawThroughAPerspectiveCamera) {
    camera.SetProjection(Camera::Projection::Perspective);
    camera.SetFieldOfView(60);
    camera.SetPosition({0, 0, 0});
    GameObject& box = GameObject::Create("Box");
    box.GetTransform().SetPosition({0, 0, 5});
    box.AddComponent<MeshRenderer>().SetMesh(Mesh::Box({1, 1, 1}, {0, 0, 1, 1}));
    // The near face is 4.5 away, where half the view is 4.5 * tan 30° = 2.6 units high. Half a
    // unit is then about 19 pixels, so the box covers the middle but not (10, 10).
    EXPECT_GT(Draw(100, 100).b, 100);
    EXPECT_EQ(Draw(10, 10).b, 0);
    box.GetTransform().SetPosition({0, 0, -5});  // behind the camera
    EXPECT_EQ(Draw(100, 100).b, 0);
}

// World vertices are kept between frames, and follow a moved parent and a new mesh.
TEST_F(WorldRendererTest, KeptWorldVerticesFollowTheParentAndANewMesh) {
    camera.SetProjection(Camera::Projection::Perspective);
    camera.SetFieldOfView(60);
    camera.SetPosition({0, 0, 0});
    GameObject& track = GameObject::Create("Track");
    track.GetTransform().SetPosition({0, 0, 5});
    GameObject& box = GameObject::Create("Box", &track);
    auto& mesh = box.AddComponent<MeshRenderer>();
    mesh.SetMesh(Mesh::Box({1, 1, 1}, {0, 0, 1, 1}));
    EXPECT_GT(Draw(100, 100).b, 100);
    // Only the parent moves; the box's own transform is not touched. The draw before this one has
    // already built the vertices, so stale ones would still show blue in the middle.
    track.GetTransform().SetPosition({0, 0, -5});  // the box goes behind the camera with it
    EXPECT_EQ(Draw(100, 100).b, 0);
    track.GetTransform().SetPosition({0, 0, 5});
    mesh.SetMesh(Mesh::Box({1, 1, 1}, {1, 0, 0, 1}));
    const SDL_Color now = Draw(100, 100);
    EXPECT_GT(now.r, 100);
    EXPECT_EQ(now.b, 0);
    // The first vertex is the box's lowest corner carried through both transforms: with the track
    // at z 5 it comes to (-0.5, -0.5, 4.5).
    EXPECT_EQ(mesh.WorldPositions()[0], box.GetTransform().TransformPoint({-0.5f, -0.5f, -0.5f}));
}

TEST_F(WorldRendererTest, BendDropsPointsBeyondTheDistance) {
    camera.SetPosition({0, 0, 0});
    ShaderGlobals::SetVector("_Curvature", {0.002f, 0, 0});
    ShaderGlobals::SetFloat("_Distance", 10);
    struct Case {
        float z, dropped;
    } cases[] = {{5, 0}, {10, 0}, {20, 0.2f}, {40, 1.8f}};
    for (const Case& c : cases) {
        Vector3 bent = WorldRenderer::Bend({1, 2, c.z}, camera);
        EXPECT_NEAR(bent.y, 2 - c.dropped, 1e-5) << c.z;
        EXPECT_FLOAT_EQ(bent.x, 1);
    }
    // With zero curvature the points stay put even though the distance is still set.
    ShaderGlobals::SetVector("_Curvature", {});
    EXPECT_FLOAT_EQ(WorldRenderer::Bend({1, 2, 40}, camera).y, 2);
}

}  // namespace
}  // namespace Velmora::Engine
