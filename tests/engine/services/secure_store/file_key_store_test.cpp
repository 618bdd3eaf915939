/*
 * Checks that the key store keeps its values in a file across restarts, restricts that file to its
 * user and copes with damaged contents. A restart is played by building another store on the same
 * folder, so what it returns must have come from disk. The fixture gives each test a folder of its
 * own and removes it afterwards.
 */
#include "engine/services/secure_store/file_key_store.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/log/log.hpp"

namespace Velmora::Engine {
namespace {

class FileKeyStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        folder = std::filesystem::temp_directory_path() /
                 ("velmora-keys-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an earlier run with the same process id may have left, so each test
        // starts with no store at all.
        std::filesystem::remove_all(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        Log::SetStderrEnabled(true);
    }
    // The mask drops the file type bits and leaves the permissions. A file that cannot be examined
    // leaves the zeroed struct at mode 0, which fails a comparison with 0600.
    mode_t ModeOf(const std::filesystem::path& file) {
        struct stat info {};
        ::stat(file.c_str(), &info);
        return info.st_mode & 0777;
    }
    std::filesystem::path folder;
};

TEST_F(FileKeyStoreTest, ValuesSurviveARestartUntilDeleted) {
    {
        FileKeyStore store(folder);
        EXPECT_FALSE(store.Get("Refresh_token", "Refresh_token_key"));
        EXPECT_TRUE(store.Save("Refresh_token", "Refresh_token_key", "r-1"));
        EXPECT_TRUE(store.Save("Access_token", "Access_token_key", "a-1"));
        // Saving under the same key replaces the value: a-2 must be read after the restart, not
        // a-1.
        EXPECT_TRUE(store.Save("Access_token", "Access_token_key", "a-2"));
    }
    FileKeyStore reopened(folder);
    EXPECT_EQ(reopened.Get("Refresh_token", "Refresh_token_key"), "r-1");
    EXPECT_EQ(reopened.Get("Access_token", "Access_token_key"), "a-2");
    EXPECT_FALSE(reopened.Get("Other_alias", "Access_token_key")) << "alias and key go together";
    EXPECT_TRUE(reopened.Delete("Refresh_token_key"));
    EXPECT_FALSE(reopened.Get("Refresh_token", "Refresh_token_key"));
    // Deleting a key that was never stored counts as success, so callers need not look first.
    EXPECT_TRUE(reopened.Delete("Never_stored_key"));
    // The store that deleted the key is still open here, so the change must reach the file at once
    // and not when the store is destroyed.
    EXPECT_FALSE(FileKeyStore(folder).Get("Refresh_token", "Refresh_token_key"));
    EXPECT_EQ(FileKeyStore(folder).Get("Access_token", "Access_token_key"), "a-2");
}

TEST_F(FileKeyStoreTest, FileIsForTheUserAloneAndNoTemporaryStaysBehind) {
    FileKeyStore store(folder);
    store.Save("ID_token", "ID_token_key", "secret");
    EXPECT_EQ(ModeOf(store.File()), 0600u);
    // Saving must not leave its temporary file next to the real one, since that would be a second
    // copy of the secret.
    EXPECT_FALSE(std::filesystem::exists(store.File().string() + ".tmp"));

    ::chmod(store.File().c_str(), 0644);
    FileKeyStore reopened(folder);
    EXPECT_EQ(ModeOf(store.File()), 0600u) << "a loosened file is tightened when opened";
    EXPECT_EQ(reopened.Get("ID_token", "ID_token_key"), "secret");
}

// A damaged file is kept, never written over: a lost token is a lost player.
TEST_F(FileKeyStoreTest, ADamagedFileIsKeptAsideAndWhatCanBeReadIsUsed) {
    const std::filesystem::path file = folder / FileKeyStore::kFileName;
    const std::filesystem::path kept = file.string() + ".damaged";
    // The first two texts yield no entries: one is not JSON, the other is an array instead of an
    // object. In the third a number stands where an entry belongs, so that key is lost while the
    // guest entry is still used and the file stays in place.
    const struct {
        const char* text;
        bool movedAway;  // nothing in it could be read
        const char* stillRead;
    } cases[] = {
        {"{not json", true, nullptr},
        {"[1,2]", true, nullptr},
        {R"({"ID_token_key": 5, "Guest_token_key": {"alias": "Guest_token", "value": "g-1"}})",
         false, "g-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Without a fresh folder the copy from the previous case would still hold the .damaged
        // name.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the store opens it.
        std::ofstream(file) << c.text;
        FileKeyStore store(folder);
        EXPECT_FALSE(store.Get("ID_token", "ID_token_key"));
        EXPECT_EQ(store.Get("Guest_token", "Guest_token_key"),
                  c.stillRead ? std::optional<std::string>(c.stillRead) : std::nullopt);
        std::ifstream in(kept);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The copy must hold the whole original text, including the parts that could be read.
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(ModeOf(kept), 0600u);
        EXPECT_EQ(std::filesystem::exists(file), !c.movedAway);

        EXPECT_TRUE(store.Save("ID_token", "ID_token_key", "fresh"));
        EXPECT_EQ(FileKeyStore(folder).Get("ID_token", "ID_token_key"), "fresh");
        if (c.stillRead) {
            // Saving after the damage must carry the rescued entry along, not write a file with
            // the new key alone.
            EXPECT_EQ(FileKeyStore(folder).Get("Guest_token", "Guest_token_key"), c.stillRead);
        }
    }
    // A second damage keeps the first copy as it was.
    std::ofstream(file) << "{again";
    // The folder still holds the last case's .damaged copy, so this one has to go to .damaged.1.
    FileKeyStore again(folder);
    EXPECT_TRUE(std::filesystem::exists(kept));
    std::ifstream second(file.string() + ".damaged.1");
    std::string text;
    std::getline(second, text);
    EXPECT_EQ(text, "{again");
}

}  // namespace
}  // namespace Velmora::Engine
