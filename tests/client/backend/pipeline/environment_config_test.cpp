/*
 * Checks how the server address is chosen: an override set in code wins over the environment
 * variable, and the IP echo address follows the chosen base until it is given one of its own.
 */
#include "client/backend/pipeline/environment_config.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "client/backend/pipeline/database_manager.hpp"

namespace Velmora {
namespace {

class EnvironmentConfigTest : public ::testing::Test {
  protected:
    // These settings belong to the process and not to the fixture, so a value left behind would
    // steer later tests.
    void TearDown() override {
        EnvironmentConfig::OverrideServerUrl(std::nullopt);
        unsetenv("VELMORA_SERVER");
        DatabaseManager::SetIpEchoUrl(std::nullopt);
    }
};

TEST_F(EnvironmentConfigTest, AssetIsReadByNameAndKept) {
    EnvironmentConfig::Reload();
    auto* config = EnvironmentConfig::Get();
    ASSERT_NE(config, nullptr) << "content/resources/EnvironmentConfig.json";
    EXPECT_FALSE(config->prodServerUrl.empty());
    EXPECT_EQ(EnvironmentConfig::Get(), config);
    config->isDev = true;
    EXPECT_TRUE(EnvironmentConfig::ServerUrl().has_value());
    EXPECT_FALSE(config->isDev) << "reading the address resets isDev";
}

TEST_F(EnvironmentConfigTest, OverridesComeFirstAndLoseTheirTrailingSlash) {
    setenv("VELMORA_SERVER", "https://api.example.org/prod/", 1);
    EXPECT_EQ(EnvironmentConfig::ServerUrl(), "https://api.example.org/prod");
    // The echo address keeps scheme and host and drops the /prod path.
    EXPECT_EQ(DatabaseManager::IpEchoUrl(), "https://api.example.org/") << "origin of the base";
    // The variable is still set at this point, so the result shows that the override has
    // precedence.
    EnvironmentConfig::OverrideServerUrl("http://127.0.0.1:8480");
    EXPECT_EQ(EnvironmentConfig::ServerUrl(), "http://127.0.0.1:8480");
    EXPECT_EQ(DatabaseManager::IpEchoUrl(), "http://127.0.0.1:8480/");
    DatabaseManager::SetIpEchoUrl("https://echo.example.org/");
    EXPECT_EQ(DatabaseManager::IpEchoUrl(), "https://echo.example.org/");
}

}  // namespace
}  // namespace Velmora
