/*
 * Checks the caching picture store against a real server process, which the fixture starts inside
 * a temporary folder. A test loads keys through a coroutine while the client loop runs frames,
 * then looks at the result, the download counter and the cached files. Stores made in the same
 * test share one cache folder, so a second store behaves like a restarted client, and the counter
 * tells a network fetch from a disk read. The last test needs no server and gives the PNG check a
 * real picture and altered copies of it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/http_asset_store.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/tasks/scheduler.hpp"
#include "tests/client/backend/integration/server_process.hpp"
#include "tests/client/core/scenes/client_test_loop.hpp"

namespace Velmora {
namespace {

using Engine::AssetStore;
using Engine::HttpAssetStore;

// Pictures come from a real server's /art/ over the engine's HTTP client and stay in a cache
// folder; what is not a whole PNG is never kept.
class AssetStoreServerTest : public testing::Test {
  protected:
    // The process id and the test name in the path keep tests that run at the same time out of
    // each other's cache. The folder is emptied first, since a leftover picture would make a first
    // load skip its download.
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("velmora-art-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        server = std::make_unique<Testing::ServerProcess>(folder / "server");
        ASSERT_TRUE(server->IsRunning());
    }
    // The server goes first because its own files live under the folder being removed. Resetting
    // it again is harmless when the test has already stopped it.
    void TearDown() override {
        server.reset();
        std::filesystem::remove_all(folder);
    }
    // Starts the load as a coroutine and runs frames until it has stored a picture. The store, key
    // and result are parameters, not captures, because the lambda object is gone once the
    // statement ends while the coroutine may still be suspended. A load that never finishes fails
    // the test and gives back a picture with an error.
    AssetStore::Picture Load(AssetStore& store, const std::string& key) {
        std::optional<AssetStore::Picture> picture;
        Engine::Scheduler::Main().Spawn(
            [](AssetStore& from, std::string wanted,
               std::optional<AssetStore::Picture>& out) -> Engine::Task<> {
                auto load = from.LoadAsync(std::move(wanted));
                out = co_await load;
            }(store, key, picture));
        EXPECT_TRUE(loop.RunUntil([&] { return picture.has_value(); }));
        return picture.value_or(AssetStore::Picture{{}, "timed out"});
    }
    std::filesystem::path Cached(const std::string& key) const { return folder / "art" / key; }
    std::unique_ptr<HttpAssetStore> Store() {
        return std::make_unique<HttpAssetStore>(server->BaseUrl(), folder / "art", renderer);
    }

    Testing::ClientTestLoop loop;
    Engine::NullRenderer renderer;
    std::filesystem::path folder;
    std::unique_ptr<Testing::ServerProcess> server;
};

TEST_F(AssetStoreServerTest, DownloadedOnceKeptAndADamagedCopyFetchedAgain) {
    const std::string key = "borders/Border_Gold_Front.png";
    auto first = Store();
    EXPECT_TRUE(Load(*first, key).Found());
    EXPECT_TRUE(Load(*first, key).Found());
    EXPECT_EQ(first->Downloads(), 1u) << "decoded once";
    ASSERT_TRUE(std::filesystem::is_regular_file(Cached(key)));

    auto restarted = Store();
    EXPECT_TRUE(Load(*restarted, key).Found());
    EXPECT_EQ(restarted->Downloads(), 0u) << "a restart reads the cache folder";

    // Forty bytes keep the PNG signature and header but lose the end of the picture, so the new
    // store must reject the cached file and download it once more.
    std::filesystem::resize_file(Cached(key), 40);
    auto repaired = Store();
    EXPECT_TRUE(Load(*repaired, key).Found());
    EXPECT_EQ(repaired->Downloads(), 1u);
    std::ifstream in(Cached(key), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(HttpAssetStore::LooksLikePng(bytes));
}

TEST_F(AssetStoreServerTest, MissingInvalidOrUnreachablePicturesAreNotFoundAndNotKept) {
    auto store = Store();
    EXPECT_FALSE(Load(*store, "avatar/Icon_Nobody.png").Found());
    EXPECT_FALSE(std::filesystem::exists(Cached("avatar/Icon_Nobody.png")));
    EXPECT_EQ(Load(*store, "../server/server.db.png").error, AssetStore::kInvalidKey);
    // The one request counted here is the one for the missing icon, so a download that finds
    // nothing counts too.
    EXPECT_EQ(store->Downloads(), 1u) << "an invalid key never makes a request";
    // The next key is well formed, so with the server stopped its load fails at the connection and
    // not at the key check.
    server.reset();
    EXPECT_FALSE(Load(*store, "avatar/Icon_Fox.png").Found());
    EXPECT_FALSE(std::filesystem::exists(Cached("avatar/Icon_Fox.png")));
}

TEST(PngCheckTest, OnlyAWholePngPasses) {
    std::ifstream in(std::filesystem::path(VELMORA_SOURCE_DIR) / "content/art/avatar/Icon_Fox.png",
                     std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(HttpAssetStore::LooksLikePng(png));
    // Dropping only the last byte shows that the check reaches the end of the data and not just
    // the signature.
    EXPECT_FALSE(HttpAssetStore::LooksLikePng(png.substr(0, png.size() - 1)));
    EXPECT_FALSE(HttpAssetStore::LooksLikePng("<html>not found</html>"));
    std::string wide = png;
    // Byte 16 is the highest byte of the width in a PNG header, so this value makes the picture
    // more than two billion pixels wide.
    wide[16] = '\x7f';  // width beyond any picture of ours
    EXPECT_FALSE(HttpAssetStore::LooksLikePng(wide));
    EXPECT_FALSE(HttpAssetStore::LooksLikePng(""));
}

}  // namespace
}  // namespace Velmora
