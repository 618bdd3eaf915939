// A frame in memory takes shortcuts past SDL (triangles filled in place, pictures copied or
// scaled once); each scene here is drawn both ways and the pictures must look the same.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/image_buffer.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "tests/engine/render/picture_difference.hpp"

namespace Velmora::Engine {
namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 160;
constexpr Color kBackground{0.05f, 0.30f, 0.18f, 1.0f};
// Rounding of blended and interpolated bytes.
constexpr int kTolerance = 6;
// Pixels allowed past it: a centre within a hair of a side may fall either way.
constexpr double kMostDiffering = 0.002;

// Pictures each renderer makes for itself: a translucent disc and an opaque tile.
struct Pictures {
    TextureId disc = kNoTexture;
    TextureId tile = kNoTexture;
};

Pictures MakePictures(Renderer& renderer) {
    ImageBuffer disc(40, 40);
    disc.FillCircle({20, 20}, 18, {0.9f, 0.2f, 0.3f, 1.0f});
    disc.FillRing({20, 20}, 12, 8, {1.0f, 1.0f, 1.0f, 0.5f});
    ImageBuffer tile(32, 24, {0.2f, 0.3f, 0.8f, 1.0f});
    tile.FillRoundedRect(4, 4, 24, 16, 3, {1.0f, 0.9f, 0.2f, 1.0f});
    return {renderer.CreateTexture(disc), renderer.CreateTexture(tile)};
}

using Scene = std::function<void(Renderer&, const Pictures&)>;

// The scene's frame after it was drawn `frames` times (pictures scaled the same way two frames
// running are kept at that size from the second on).
std::vector<std::uint8_t> Picture(bool plain, const Scene& scene, int frames = 1) {
    auto renderer = SdlRenderer::CreateOffscreen(kWidth, kHeight);
    if (!renderer) return {};
    renderer->SetPlainSdl(plain);
    const Pictures pictures = MakePictures(*renderer);
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < frames; ++i) {
        renderer->BeginFrame(kBackground);
        scene(*renderer, pictures);
        pixels = renderer->ReadPixels();
        renderer->EndFrame();
    }
    return pixels;
}

struct Case {
    const char* name;
    Scene scene;
};

std::vector<Case> Cases() {
    return {
        {"opaque outlined cards",
         [](Renderer& r, const Pictures&) {
             for (int i = 0; i < 6; ++i) {
                 const Rect card{8.3f + i * 31.7f, 12.6f + i * 9.1f, 28.4f, 40.2f};
                 r.FillRoundedRect(card, 5.0f, {0.35f, 0.35f, 0.4f, 1.0f});
                 r.FillRoundedRect({card.x + 1.5f, card.y + 1.5f, card.width - 3, card.height - 3},
                                   3.5f, {0.99f, 0.98f, 0.95f, 1.0f});
             }
         }},
        {"translucent shapes overlapping",
         [](Renderer& r, const Pictures&) {
             r.FillRoundedRect({20, 20, 120, 90}, 12, {1, 1, 1, 0.10f});
             r.FillRoundedRect({60, 40, 120, 90}, 0, {1, 1, 1, 0.35f});
             r.FillCircle({100, 80}, 50, {0.2f, 0.6f, 1.0f, 0.5f});
             r.OutlineCircle({60, 60}, 30, {1, 0.8f, 0.1f, 0.8f}, 4);
         }},
        {"gradients",
         [](Renderer& r, const Pictures&) {
             r.FillRoundedRectGradient({0, 0, kWidth, kHeight}, 0, {0.05f, 0.36f, 0.22f, 1},
                                       {0.03f, 0.22f, 0.14f, 1});
             r.FillRoundedRectGradient({30, 50, 140, 50}, 14, {0.3f, 0.3f, 0.9f, 1},
                                       {0.2f, 0.2f, 0.6f, 0.6f});
         }},
        {"rays far beyond the frame",
         [](Renderer& r, const Pictures&) {
             std::vector<Vertex> vertices{{{90, 70}, {1, 1, 0.85f, 0.06f}, {}}};
             std::vector<int> indices;
             for (int i = 0; i < 14; ++i) {
                 for (float a : {i * 0.4488f + 0.1f, i * 0.4488f + 0.3244f})
                     vertices.push_back({{90 + std::cos(a) * 1300, 70 + std::sin(a) * 1300},
                                         {1, 1, 0.85f, 0},
                                         {}});
                 indices.insert(indices.end(), {0, 1 + 2 * i, 2 + 2 * i});
             }
             r.DrawMesh(vertices, indices);
         }},
        {"lines, thin slivers and shapes with no area",
         [](Renderer& r, const Pictures&) {
             for (int i = 0; i < 8; ++i)
                 r.DrawLine({10.0f + i * 3, 10}, {190.0f - i * 20, 150}, {1, 1, 1, 0.7f},
                            0.6f + i * 0.9f);
             r.FillRoundedRect({40, 40, 0, 30}, 4, {1, 0, 0, 1});
             const Vertex flat[3] = {{{10, 10}, {1, 0, 0, 1}, {}},
                                     {{50, 10}, {1, 0, 0, 1}, {}},
                                     {{90, 10}, {1, 0, 0, 1}, {}}};
             const int order[3] = {0, 1, 2};
             r.DrawMesh(flat, order);
         }},
        {"clipped",
         [](Renderer& r, const Pictures&) {
             r.SetClip(Rect{30.5f, 20.2f, 100.0f, 70.0f});
             r.FillCircle({80, 60}, 70, {0.9f, 0.9f, 0.2f, 0.8f});
             r.FillRoundedRect({0, 0, 200, 40}, 10, {0.1f, 0.1f, 0.1f, 1});
             r.SetClip(std::nullopt);
             r.FillCircle({180, 140}, 25, {1, 1, 1, 1});
         }},
        {"pictures at their size, scaled, tinted and turned",
         [](Renderer& r, const Pictures& p) {
             r.DrawTexture(p.disc, std::nullopt, {10.4f, 10.6f, 40, 40});
             r.DrawTexture(p.tile, std::nullopt, {60.2f, 8.7f, 32.4f, 23.6f});
             r.DrawTexture(p.disc, std::nullopt, {100, 10, 68, 68});
             r.DrawTexture(p.disc, std::nullopt, {10, 80, 24, 24});
             r.DrawTexture(p.disc, std::nullopt, {40, 80, 24, 24}, {1, 1, 1, 0.5f});
             r.DrawTexture(p.tile, std::nullopt, {70, 90, 64, 48}, {0.5f, 1, 1, 1});
             r.DrawTexture(p.tile, Rect{4, 4, 24, 16}, {140, 100, 48, 32});
             r.DrawTexture(p.tile, std::nullopt, {150, 40, 32, 24}, {1, 1, 1, 1}, 30.0f);
         }},
    };
}

TEST(MemoryShortcutsTest, EachSceneLooksAsSdlAloneDrawsIt) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        for (int frames : {1, 3}) {
            const auto plain = Picture(true, c.scene, frames);
            const auto shortcut = Picture(false, c.scene, frames);
            ASSERT_FALSE(plain.empty());
            const PictureDifference d = PictureDifference::Of(plain, shortcut, kTolerance);
            EXPECT_LE(d.DifferingShare(), kMostDiffering) << d << " after " << frames << " frames";
        }
    }
}

// Every pixel of a translucent shape made of many triangles is blended once: shared sides
// show no seam, and no pixel between them is left out.
TEST(MemoryShortcutsTest, ATranslucentMeshOfManyTrianglesShowsNoSeam) {
    const Scene grid = [](Renderer& r, const Pictures&) {
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        const Color c{1, 1, 1, 0.5f};
        for (int y = 0; y <= 6; ++y)
            for (int x = 0; x <= 8; ++x)
                vertices.push_back(
                    {{20.0f + x * 17.3f + (y % 2) * 2.1f, 15.0f + y * 21.7f + x * 0.37f}, c, {}});
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                const int a = y * 9 + x, b = a + 1, d = a + 9, e = d + 1;
                indices.insert(indices.end(), {a, b, e, a, e, d});
            }
        r.DrawMesh(vertices, indices);
        r.FillCircle({100, 80}, 10, {0, 0, 0, 1});  // a fan too, over it
        r.FillCircle({100, 80}, 8, {1, 1, 1, 0.5f});
    };
    const auto pixels = Picture(false, grid);
    ASSERT_FALSE(pixels.empty());
    std::set<std::uint32_t> blended;
    const auto background = Picture(false, [](Renderer&, const Pictures&) {});
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const std::uint32_t value = pixels[i] | pixels[i + 1] << 8 | pixels[i + 2] << 16;
        const std::uint32_t behind =
            background[i] | background[i + 1] << 8 | background[i + 2] << 16;
        if (value != behind && value != 0) blended.insert(value);
    }
    // The grid's half-white over the background, and the disc's half-white over black.
    EXPECT_EQ(blended.size(), 2u);
}

// Corners that are not numbers, infinite or far out, indices past the vertices, and a picture
// asked for at an enormous size draw nothing wrong, and what is drawn after them is right.
TEST(MemoryShortcutsTest, DamagedGeometryDrawsNothingWrong) {
    const Scene sound = [](Renderer& r, const Pictures&) {
        r.FillRoundedRect({40, 30, 100, 80}, 10, {0.9f, 0.9f, 0.9f, 1});
    };
    const Scene damaged = [&sound](Renderer& r, const Pictures& p) {
        const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
        const std::vector<Vertex> vertices{{{nan, 10}, {1, 0, 0, 1}, {}},
                                           {{50, inf}, {1, 0, 0, 1}, {}},
                                           {{-inf, 3e30f}, {1, 0, 0, nan}, {}},
                                           {{1e30f, -1e30f}, {1, 0, 0, 1}, {}},
                                           {{20, 20}, {1, 0, 0, 1}, {}}};
        const std::vector<int> indices{0, 1, 2, 1, 2, 3, 2, 3, 4, 4, 5, 6, -1, 0, 1, 4, 4, 4};
        r.DrawMesh(vertices, indices);
        r.FillCircle({nan, nan}, 30, {1, 0, 0, 1});
        r.FillRoundedRect({0, 0, inf, inf}, 5, {1, 0, 0, 0.5f});
        r.DrawTexture(p.disc, std::nullopt, {0, 0, 1e9f, 1e9f});
        r.DrawTexture(p.disc, std::nullopt, {0, 0, -40, -40});
        r.DrawTexture(p.disc, std::nullopt, {nan, 0, inf, 40});
        r.DrawTexture(kNoTexture + 999, std::nullopt, {0, 0, 40, 40});
        r.BeginFrame(kBackground);  // what came before is covered: only what follows counts
        sound(r, p);
    };
    const auto expected = Picture(true, sound);
    for (int frames : {1, 2}) {
        const auto drawn = Picture(false, damaged, frames);
        const PictureDifference d = PictureDifference::Of(expected, drawn, kTolerance);
        EXPECT_LE(d.DifferingShare(), kMostDiffering) << d;
    }
}

// A picture kept at one drawn size is dropped for a new size, tints apply to it each frame, and
// a line of text kept in its colour shows new words and a new colour in the next frame.
TEST(MemoryShortcutsTest, PicturesAndTextFollowTheirSizeWordsAndTintFromFrameToFrame) {
    int frame = 0;
    const Scene growing = [&frame](Renderer& r, const Pictures& p) {
        const float size = frame < 3 ? 60.0f : 90.0f;
        const Color tint = frame < 4 ? Color::White() : Color{1, 0.3f, 0.3f, 0.6f};
        r.DrawTexture(p.disc, std::nullopt, {20, 20, size, size}, tint);
        r.DrawTexture(p.tile, std::nullopt, {120, 20, 64, 48}, tint);
        TextStyle style;
        style.size = 28;
        style.bold = true;
        style.color =
            frame < 2 ? Color{1, 0.85f, 0.2f, 1} : Color{0.3f, 0.9f, 1, frame < 5 ? 1 : 0.5f};
        r.DrawText(frame < 3 ? "380" : "385", {12.6f, 110.3f}, style);
        ++frame;
    };
    for (int frames = 1; frames <= 6; ++frames) {
        SCOPED_TRACE("frame " + std::to_string(frames));
        frame = 0;
        const auto plain = Picture(true, growing, frames);
        frame = 0;
        const auto shortcut = Picture(false, growing, frames);
        const PictureDifference d = PictureDifference::Of(plain, shortcut, kTolerance);
        EXPECT_LE(d.DifferingShare(), kMostDiffering) << d;
    }
}

}  // namespace
}  // namespace Velmora::Engine
