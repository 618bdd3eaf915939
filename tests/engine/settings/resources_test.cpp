/*
 * Loads resources by bare name, as text or as JSON depending on the requested type, first from the
 * fixture's temporary folder and then from the real content folder. The requested type picks the
 * file: text comes from a .txt and JSON from a .json. Failures are judged by two signs together,
 * an empty result and exactly one more logged error.
 */
#include "engine/settings/resources.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/settings/content_root.hpp"
#include "engine/settings/settings_assets.hpp"
#include "tests/engine/settings/content_fixture.hpp"

namespace Velmora::Engine {
namespace {

using ResourcesTest = Testing::ContentFixture;

TEST_F(ResourcesTest, LoadsTextAndAssetsByName) {
    Write("resources/countryData.txt", "Country,Code\nFrance,FR\n");
    Write("resources/EnvironmentConfig.json", R"({"_guid": "e1", "prodServerUrl": "http://h"})");

    EXPECT_EQ(Resources::Load<std::string>("countryData"), "Country,Code\nFrance,FR\n");
    const auto config = Resources::Load<nlohmann::json>("EnvironmentConfig");
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(SettingsAssets::Read(*config, "prodServerUrl", ""), "http://h");
}

TEST_F(ResourcesTest, AMissingOrBrokenResourceIsAbsentAndLogged) {
    Write("resources/Broken.json", "{\"prodServerUrl\": ");
    Write("resources/Text.json", "\"just text\"");
    Write("resources/OnlyJson.json", "{}");
    // Lands in the content root, one level above resources, where the name "../secret" would lead;
    // the load must refuse it although the file exists.
    Write("secret.txt", "outside");

    struct Case {
        const char* name;
        bool asText;
    };
    // "Text" is valid JSON but a bare string, which is not accepted as an asset. "OnlyJson" exists
    // only as .json, so asking for it as text finds nothing.
    const Case cases[] = {
        {"EnvironmentConfig", false}, {"countryData", true}, {"Broken", false}, {"Text", false},
        {"OnlyJson", true},           {"../secret", true},   {"", true},
    };
    for (const Case& c : cases) {
        const int errorsBefore = Log::ErrorCount();
        const bool found = c.asText ? Resources::Load<std::string>(c.name).has_value()
                                    : Resources::Load<nlohmann::json>(c.name).has_value();
        EXPECT_FALSE(found) << c.name;
        // Counted afresh for each case, so a failure that is logged twice is caught as well as one
        // that is not logged.
        EXPECT_EQ(Log::ErrorCount(), errorsBefore + 1) << c.name;
    }
}

// The resources the game ships with, read from the real content folder.
TEST(ShippedResourcesTest, TheBuiltInResourcesAreThereAndWellFormed) {
    // Drops any folder set in code, so the root comes from the environment or the built-in source
    // folder.
    ContentRoot::Reset();
    const auto config = Resources::Load<nlohmann::json>("EnvironmentConfig");
    ASSERT_TRUE(config.has_value());
    EXPECT_FALSE(SettingsAssets::Guid(*config).empty());
    EXPECT_FALSE(SettingsAssets::Read(*config, "prodServerUrl", "").empty());
    EXPECT_NE(SettingsAssets::Read(*config, "prodServerUrl", "").back(), '/');

    const auto countries = Resources::Load<std::string>("countryData");
    ASSERT_TRUE(countries.has_value());
    // The reader skips the header and ignores the last line, so the file ends with a
    // line feed and that last line is the empty one.
    ASSERT_FALSE(countries->empty());
    EXPECT_EQ(countries->back(), '\n');
    std::istringstream lines(*countries);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "Country,Code");
    int rows = 0;
    // getline gives no extra row after the final line feed, so each row seen here must be a full
    // record.
    while (std::getline(lines, line)) {
        ++rows;
        const auto comma = line.find(',');
        ASSERT_NE(comma, std::string::npos) << line;
        EXPECT_EQ(line.find(',', comma + 1), std::string::npos) << line;
        // The code after the comma has two characters: "France,FR" has 9 with its comma at 6, and
        // 9 - 6 - 1 = 2. A carriage return at the line's end would make it 3 and fail.
        EXPECT_EQ(line.size() - comma - 1, 2u) << line;
    }
    // At least 11 rows are needed, so a file cut down to its header or a few lines does not pass.
    EXPECT_GT(rows, 10);
}

}  // namespace
}  // namespace Velmora::Engine
