/*
 * Exercises the key store against the desktop's real Secret Service, so its items land in the
 * user's own store. Each test therefore works with a token key of its own, which TearDown deletes,
 * and is skipped when no service answers.
 */
#include "engine/services/secure_store/secret_service_key_store.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/services/secure_store/make_key_store.hpp"

namespace Velmora::Engine {
namespace {

// Runs only where a Secret Service answers (a desktop session); build machines have none.
class SecretServiceKeyStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!SecretServiceKeyStore::ServiceAnswers()) GTEST_SKIP() << "no Secret Service answers";
        // The process id and clock ticks make the key differ from run to run, so it does not meet
        // an item left by another.
        tokenKey = "velmora-test-" + std::to_string(::getpid()) + "-" +
                   std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    void TearDown() override {
        // TearDown also runs after a skip in SetUp; the key is then still empty and there is
        // nothing to delete.
        if (!tokenKey.empty()) SecretServiceKeyStore().Delete(tokenKey);
    }
    std::string tokenKey;
};

TEST_F(SecretServiceKeyStoreTest, ValuesSurviveANewStoreAndFollowTheirLastAlias) {
    {
        SecretServiceKeyStore store;
        ASSERT_TRUE(store.Save("First_alias", tokenKey, "value-1"));
        EXPECT_EQ(store.Get("First_alias", tokenKey), "value-1");
        EXPECT_FALSE(store.Get("Other_alias", tokenKey)) << "the alias is part of the key";
        // Saving the same token key under another alias replaces the item, so First_alias finds
        // nothing afterwards.
        ASSERT_TRUE(store.Save("Second_alias", tokenKey, "value-2"));
    }
    SecretServiceKeyStore reopened;
    EXPECT_EQ(reopened.Get("Second_alias", tokenKey), "value-2");
    EXPECT_FALSE(reopened.Get("First_alias", tokenKey)) << "one item per token key";
    EXPECT_TRUE(reopened.Delete(tokenKey));
    EXPECT_FALSE(reopened.Get("Second_alias", tokenKey));
    EXPECT_TRUE(reopened.Delete(tokenKey)) << "deleting what is not there is no failure";
}

TEST_F(SecretServiceKeyStoreTest, IsTheChoiceWhenTheSystemStoreIsPreferred) {
    auto store = MakeKeyStore(true, std::filesystem::temp_directory_path() / "velmora-unused");
    EXPECT_NE(dynamic_cast<SecretServiceKeyStore*>(store.get()), nullptr);
    // The folder handed to the chooser is not created when the system store is chosen.
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::temp_directory_path() / "velmora-unused"));
}

}  // namespace
}  // namespace Velmora::Engine
