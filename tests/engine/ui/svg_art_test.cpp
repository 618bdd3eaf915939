#include "engine/ui/svg_art.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/settings/content_root.hpp"

namespace Velmora::Engine {
namespace {

int OpaquePixels(const ImageBuffer& image) {
    int count = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.GetPixel(x, y).a > 0.5f) ++count;
    return count;
}

std::vector<std::filesystem::path> ShippedArt() {
    ContentRoot::Reset();
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(SvgArt::Folder()))
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    return files;
}

TEST(SvgArtTest, EveryShippedPictureDrawsAtASmallAndALargeSize) {
    auto files = ShippedArt();
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        for (int side : {24, 256}) {
            auto image = SvgArt::Render(file, side, side);
            ASSERT_TRUE(image) << file;
            EXPECT_EQ(image->Width(), side);
            EXPECT_EQ(image->Height(), side);
            EXPECT_GT(OpaquePixels(*image), 0) << file << " draws nothing at " << side;
        }
    }
}

TEST(SvgArtTest, AMissingOrBrokenFileIsLoggedAndDrawsNothing) {
    auto broken = std::filesystem::temp_directory_path() / "velmora_broken_art.svg";
    std::ofstream(broken) << "<svg xmlns=\"http://www.w3.org/2000/svg\"><circle";
    const std::filesystem::path cases[] = {"/nonexistent/art.svg", broken};
    Log::SetStderrEnabled(false);
    for (const auto& file : cases) {
        int errors = Log::ErrorCount();
        EXPECT_FALSE(SvgArt::Render(file, 64, 64)) << file;
        EXPECT_GT(Log::ErrorCount(), errors) << file;
    }
    Log::SetStderrEnabled(true);
}

TEST(SvgArtTest, APictureIsMadeOncePerSize) {
    ContentRoot::Reset();
    NullRenderer renderer({540, 960});
    SvgArt art;
    Sprite small = art.Get(renderer, "coin", 32, 32);
    Sprite again = art.Get(renderer, "coin", 32, 32);
    Sprite large = art.Get(renderer, "coin", 128, 128);
    ASSERT_TRUE(small.IsValid());
    EXPECT_EQ(again.texture, small.texture);
    EXPECT_NE(large.texture, small.texture);
    EXPECT_EQ(large.size, (Vector2{128, 128}));
    Log::SetStderrEnabled(false);
    EXPECT_FALSE(art.Get(renderer, "no_such_picture", 32, 32).IsValid());
    Log::SetStderrEnabled(true);
}

// Keeps the texture draws of a frame picture; the rest goes to a null renderer.
class DrawRecorder : public Renderer {
  public:
    struct Draw {
        Rect source, destination;
    };
    Vector2 ScreenSize() const override { return inner.ScreenSize(); }
    void BeginFrame(Color clear) override { inner.BeginFrame(clear); }
    void EndFrame() override { inner.EndFrame(); }
    void FillRect(const Rect& rect, Color color) override { inner.FillRect(rect, color); }
    void DrawMesh(std::span<const Vertex> vertices, std::span<const int> indices,
                  TextureId texture) override {
        inner.DrawMesh(vertices, indices, texture);
    }
    void DrawTexture(TextureId, std::optional<Rect> source, const Rect& destination, Color,
                     float) override {
        draws.push_back({source.value_or(Rect{}), destination});
    }
    void DrawText(std::string_view text, Vector2 position, const TextStyle& style) override {
        inner.DrawText(text, position, style);
    }
    Vector2 MeasureText(std::string_view text, const TextStyle& style) override {
        return inner.MeasureText(text, style);
    }
    void SetClip(std::optional<Rect> clip) override { inner.SetClip(clip); }
    TextureId CreateTexture(const ImageBuffer& image) override {
        ++created;
        return inner.CreateTexture(image);
    }
    TextureId LoadTexture(const std::filesystem::path& path) override {
        return inner.LoadTexture(path);
    }
    void DestroyTexture(TextureId texture) override { inner.DestroyTexture(texture); }
    TextureInfo QueryTexture(TextureId texture) const override {
        return inner.QueryTexture(texture);
    }
    bool SaveScreenshot(const std::filesystem::path& path) override {
        return inner.SaveScreenshot(path);
    }
    std::uint64_t FrameCount() const override { return inner.FrameCount(); }

    NullRenderer inner;
    std::vector<Draw> draws;
    int created = 0;
};

TEST(SvgArtTest, ASlicedFrameKeepsItsCornersAtAnySize) {
    ContentRoot::Reset();
    DrawRecorder renderer;
    SvgArt art;
    ASSERT_TRUE(SvgArt::Drawable("field_frame"));
    ASSERT_TRUE(art.DrawSliced(renderer, "field_frame", {100, 200, 700, 110}, 24));
    ASSERT_EQ(renderer.draws.size(), 9u);
    const auto& topLeft = renderer.draws.front();
    const auto& bottomRight = renderer.draws.back();
    EXPECT_EQ(topLeft.source, (Rect{0, 0, 24, 24}));
    EXPECT_EQ(topLeft.destination, (Rect{100, 200, 24, 24}));
    EXPECT_EQ(bottomRight.destination, (Rect{776, 286, 24, 24})) << "the corner is not stretched";
    EXPECT_EQ(renderer.draws[4].destination, (Rect{124, 224, 652, 62})) << "the middle stretches";

    // Another size reuses the picture; a border wider than half the frame is cut to fit.
    ASSERT_TRUE(art.DrawSliced(renderer, "field_frame", {0, 0, 300, 60}, 24));
    EXPECT_EQ(renderer.created, 1);
    ASSERT_TRUE(art.DrawSliced(renderer, "field_frame", {0, 0, 300, 30}, 24));
    EXPECT_EQ(renderer.draws.back().destination.height, 15.0f);
    Log::SetStderrEnabled(false);
    EXPECT_FALSE(art.DrawSliced(renderer, "no_such_picture", {0, 0, 300, 60}, 24));
    Log::SetStderrEnabled(true);
    EXPECT_FALSE(SvgArt::Drawable("no_such_picture"));
}

TEST(SvgArtTest, OnlyAReadablePictureIsDrawable) {
    ContentRoot::Reset();
    const std::filesystem::path shipped = SvgArt::Folder() / "field_frame.svg";
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / "velmora_drawable_art";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "art");
    std::filesystem::copy_file(shipped, root / "art" / "good.svg");
    std::ofstream(root / "art" / "broken.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\"><circle";
    ContentRoot::Set(root);
    Log::SetStderrEnabled(false);
    const int errors = Log::ErrorCount();
    EXPECT_TRUE(SvgArt::Drawable("good"));
    EXPECT_FALSE(SvgArt::Drawable("broken")) << "a damaged file keeps the plain look";
    EXPECT_FALSE(SvgArt::Drawable("missing"));
    EXPECT_EQ(Log::ErrorCount(), errors + 1) << "the damaged file is logged";
    EXPECT_FALSE(SvgArt::Drawable("broken"));
    EXPECT_EQ(Log::ErrorCount(), errors + 1) << "once";
    Log::SetStderrEnabled(true);
    ContentRoot::Reset();
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace Velmora::Engine
