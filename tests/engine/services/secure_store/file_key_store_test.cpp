/*
 * Saves, reads and deletes values through file-backed key stores that share one folder, opening
 * new stores on it to see what really reached the disk. The fixture gives each test a folder of
 * its own and removes it afterwards. Besides the values, the tests check the file's permissions
 * and how a store starts from content it cannot use.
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
        // The process id and the test name keep parallel runs and the tests of one run out of each
        // other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("velmora-keys-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Only clears the folder and does not create it, so a store's first Save has to cope with
        // a folder that is not there yet.
        std::filesystem::remove_all(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        Log::SetStderrEnabled(true);
    }
    mode_t ModeOf(const std::filesystem::path& file) {
        struct stat info {};
        ::stat(file.c_str(), &info);
        // Drops the file type bits, so the result can be compared with a plain mode such as 0600.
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
        // A second Save under the same alias and key replaces the value: the reopened store gives
        // "a-2".
        EXPECT_TRUE(store.Save("Access_token", "Access_token_key", "a-2"));
    }
    FileKeyStore reopened(folder);
    EXPECT_EQ(reopened.Get("Refresh_token", "Refresh_token_key"), "r-1");
    EXPECT_EQ(reopened.Get("Access_token", "Access_token_key"), "a-2");
    EXPECT_FALSE(reopened.Get("Other_alias", "Access_token_key")) << "alias and key go together";
    // Delete takes the key alone, whereas Get needs the alias as well.
    EXPECT_TRUE(reopened.Delete("Refresh_token_key"));
    EXPECT_FALSE(reopened.Get("Refresh_token", "Refresh_token_key"));
    EXPECT_TRUE(reopened.Delete("Never_stored_key"));
    // New stores read the folder again, which shows that the deletion was written out and left the
    // other entry alone.
    EXPECT_FALSE(FileKeyStore(folder).Get("Refresh_token", "Refresh_token_key"));
    EXPECT_EQ(FileKeyStore(folder).Get("Access_token", "Access_token_key"), "a-2");
}

TEST_F(FileKeyStoreTest, FileIsForTheUserAloneAndNoTemporaryStaysBehind) {
    FileKeyStore store(folder);
    store.Save("ID_token", "ID_token_key", "secret");
    EXPECT_EQ(ModeOf(store.File()), 0600u);
    EXPECT_FALSE(std::filesystem::exists(store.File().string() + ".tmp"));

    ::chmod(store.File().c_str(), 0644);
    FileKeyStore reopened(folder);
    EXPECT_EQ(ModeOf(store.File()), 0600u) << "a loosened file is tightened when opened";
    EXPECT_EQ(reopened.Get("ID_token", "ID_token_key"), "secret");
}

TEST_F(FileKeyStoreTest, DamagedFileStartsEmptyAndIsReplacedOnSave) {
    std::filesystem::create_directories(folder);
    // The texts fail at different depths: one does not parse, one is an array instead of an
    // object, and one is an object whose value is a number instead of a string.
    for (const char* text : {"{not json", "[1,2]", R"({"ID_token_key": 5})"}) {
        SCOPED_TRACE(text);
        // Overwrites the good file that the previous round's Save left, so each round starts
        // damaged.
        std::ofstream(folder / FileKeyStore::kFileName) << text;
        FileKeyStore store(folder);
        EXPECT_FALSE(store.Get("ID_token", "ID_token_key"));
        EXPECT_TRUE(store.Save("ID_token", "ID_token_key", "fresh"));
        EXPECT_EQ(FileKeyStore(folder).Get("ID_token", "ID_token_key"), "fresh");
    }
}

}  // namespace
}  // namespace Velmora::Engine
