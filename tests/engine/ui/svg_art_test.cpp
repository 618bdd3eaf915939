#include "engine/ui/svg_art.hpp"

#include <gtest/gtest.h>

#include <fstream>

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

}  // namespace
}  // namespace Velmora::Engine
