/*
 * Checks how ObjectExtensions turns a record into a PropertyMap and adds single properties to it.
 * Backend request bodies, a type with a free to_json, types with a ToJson member and plain json
 * all go through the same two calls. The results are read back by key, by key order or as dumped
 * text, depending on which property of the map matters.
 */
#include "client/core/utils/object_extensions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/backend/records/request_bodies.hpp"
#include "engine/log/log.hpp"

namespace Velmora::Testing {

struct DeviceInfo {
    std::string device_uid;
    int build = 0;
};

// Found through the namespace of DeviceInfo, which is how nlohmann::json picks up conversions for
// user types.
void to_json(nlohmann::json& out, const DeviceInfo& info) {
    out = {{"device_uid", info.device_uid}, {"build", info.build}};
}

struct Tagged {
    nlohmann::json ToJson() const { return {{"tag", "blue"}}; }
};

// Serialises to an array, which has no keys and so cannot become a property map.
struct ListShaped {
    nlohmann::json ToJson() const { return nlohmann::json::array({1, 2}); }
};

namespace {

// Lists the keys in the map's own iteration order, which the check on chained additions depends
// on.
std::vector<std::string> Keys(const PropertyMap& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map.items()) keys.push_back(key);
    return keys;
}

TEST(ObjectExtensionsTest, ABackendRecordGivesEachFieldWithAbsentOnesAsNull) {
    JoinMatchBody join;
    join.game_id = 3;
    join.template_id = 12;
    join.isRewarded = true;
    PropertyMap properties = ObjectExtensions::ToDictionary(join);
    std::vector<std::string> keys = Keys(properties);
    // Sorted so that the check covers which keys exist, not the order the record writes them in.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"game_id", "isRewarded", "template_id"}));
    EXPECT_EQ(properties["template_id"], 12);
    EXPECT_EQ(properties["isRewarded"], true);

    LoginBody login;
    login.email = "a@b.c";
    PropertyMap loginProperties = ObjectExtensions::ToDictionary(login);
    EXPECT_EQ(loginProperties["email"], "a@b.c");
    // The key is tested before its value, because operator[] on a mutable json object inserts null
    // for a missing key and the null check alone would then pass.
    ASSERT_TRUE(loginProperties.contains("password"));
    EXPECT_TRUE(loginProperties["password"].is_null());
}

TEST(ObjectExtensionsTest, FloatFieldsStayFloatsThroughTheMap) {
    SaveMatchBody save;
    save.score = 1200;
    save.match_duration = 0.1f;
    // If 0.1f were widened to double it would print as 0.10000000149011612; the comma in the
    // expected text shows that the digits end after 0.1. A score of 1200 must likewise keep its
    // ".0".
    std::string text = ObjectExtensions::AddProperty(save, "device_uid", "d-1").dump();
    EXPECT_NE(text.find("\"score\":1200.0"), std::string::npos) << text;
    EXPECT_NE(text.find("\"match_duration\":0.1,"), std::string::npos) << text;
}

TEST(ObjectExtensionsTest, AddPropertyAddsANewNameAndKeepsAnExistingOne) {
    struct Case {
        const char* name;
        PropertyMap value;
        PropertyMap expected;
        std::size_t size;
    };
    // The record has three fields, so a new name gives size 4, while the existing game_id keeps
    // its value 3 and the size stays 3.
    const Case cases[] = {
        {"device_uid", "d-42", "d-42", 4},
        {"game_id", 99, 3, 3},
        {"device_fields", {{"os", "linux"}}, {{"os", "linux"}}, 4},
    };
    JoinMatchBody join;
    join.game_id = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PropertyMap properties = ObjectExtensions::AddProperty(join, c.name, c.value);
        EXPECT_EQ(properties[c.name], c.expected);
        EXPECT_EQ(properties.size(), c.size);
    }
    PropertyMap chained = ObjectExtensions::AddProperty(
        ObjectExtensions::AddProperty(join, "device_uid", "d-1"), "device_uid", "d-2");
    EXPECT_EQ(chained["device_uid"], "d-1");
    EXPECT_EQ(Keys(chained).back(), "device_uid") << "added names come after the record's";
}

TEST(ObjectExtensionsTest, OtherJsonWritableTypesAreAccepted) {
    EXPECT_EQ(ObjectExtensions::ToDictionary(DeviceInfo{"u-1", 7})["device_uid"], "u-1");
    EXPECT_EQ(ObjectExtensions::ToDictionary(Tagged{})["tag"], "blue");
    nlohmann::json plain = {{"a", 1}};
    EXPECT_EQ(ObjectExtensions::AddProperty(plain, "b", 2).size(), 2u);
}

TEST(ObjectExtensionsTest, ARecordThatIsNotAnObjectGivesAnEmptyMapAndAnError) {
    Engine::Log::SetStderrEnabled(false);
    // The error counter is not reset by this test, so only its growth is compared.
    int errors = Engine::Log::ErrorCount();
    PropertyMap properties = ObjectExtensions::AddProperty(ListShaped{}, "x", 1);
    // The failed conversion leaves an empty map and one error, and the property is still added to
    // that map.
    EXPECT_EQ(properties, (PropertyMap{{"x", 1}}));
    EXPECT_EQ(Engine::Log::ErrorCount(), errors + 1);
}

}  // namespace
}  // namespace Velmora::Testing
