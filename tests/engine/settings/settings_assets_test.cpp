/*
 * Writes small JSON files through the fixture, loads them by name and checks the fields that come
 * back. Load gives an optional, which is empty for a refused name, a missing file or content that
 * is not a JSON object, with one error logged. Read takes the loaded object, a key and a default,
 * and the default's type picks the conversion, so 1.0f and 1.0 at a call exercise different ones.
 * An absent or null field falls back to the default in silence, while a scalar of the wrong type
 * falls back with a warning that names the field and the asset.
 */
#include "engine/settings/settings_assets.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/log/log.hpp"
#include "tests/engine/settings/content_fixture.hpp"

namespace Velmora::Engine {
namespace {

using SettingsAssetsTest = Testing::ContentFixture;

TEST_F(SettingsAssetsTest, LoadsAnAssetByName) {
    Write("settings/GameSO_Match3.json",
          R"({"_guid": "a1b2", "GameDuration": 90.5, "TimerType": 1})");
    // The asset name is the path below settings/ without its extension, so this file is loaded as
    // "match3/Boards".
    Write("settings/match3/Boards.json", R"({"_guid": "c3d4", "boards": [1, 2]})");

    const auto asset = SettingsAssets::Load("GameSO_Match3");
    ASSERT_TRUE(asset.has_value());
    EXPECT_EQ(SettingsAssets::Guid(*asset), "a1b2");
    // 90.5 has an exact binary form, so the float can be compared without a tolerance.
    EXPECT_EQ(SettingsAssets::Read(*asset, "GameDuration", 120.0f), 90.5f);
    EXPECT_EQ(SettingsAssets::Read(*asset, "TimerType", 0), 1);
    EXPECT_EQ(SettingsAssets::Read(*asset, "IDGame", 7), 7) << "absent fields keep the default";

    const auto nested = SettingsAssets::Load("match3/Boards");
    ASSERT_TRUE(nested.has_value());
    EXPECT_EQ(SettingsAssets::Guid(*nested), "c3d4");
    EXPECT_EQ(SettingsAssets::Guid(nlohmann::json::object()), "");
}

TEST_F(SettingsAssetsTest, AMissingOrBrokenAssetIsAbsentAndLogged) {
    // Cut off inside a string, so parsing fails. List.json below parses well but its root is an
    // array, which has no named fields to read.
    Write("settings/Truncated.json", R"({"_guid": "a1)");
    Write("settings/List.json", "[1, 2, 3]");
    Write("settings/Empty.json", "");
    // A directory with a file's name passes a plain existence test, so the failure has to be
    // noticed when its content is read.
    std::filesystem::create_directories(root_ / "settings" / "Folder.json");
    // This file exists one level above settings/, so "../Outside" has to be refused for leaving
    // the folder and not for want of a file.
    Write("Outside.json", R"({"_guid": "outside"})");
    Write("settings/Good.json", R"({"_guid": "good"})");

    for (const char* name : {"Missing", "Truncated", "List", "Empty", "Folder", "../Outside",
                             "/Outside", "sub/../Good", "", "a//b", "Good/", "Go\\od", "Good\n"}) {
        // The counter is a running total, so it is sampled again for each name. The comparison
        // below demands exactly one new error: a silent failure and a doubly reported one both
        // break it.
        const int errorsBefore = Log::ErrorCount();
        EXPECT_FALSE(SettingsAssets::Load(name).has_value()) << name;
        EXPECT_EQ(Log::ErrorCount(), errorsBefore + 1) << name;
    }
    // The counterpart to the loop: the plain name of an existing file still loads, so the refusals
    // above do not come from a loader that rejects everything.
    EXPECT_TRUE(SettingsAssets::Load("Good").has_value());
}

TEST_F(SettingsAssetsTest, ReadKeepsTheDefaultForAbsentNullAndWrongTypes) {
    const nlohmann::json asset = nlohmann::json::parse(R"({
        "_guid": "g1",
        "count": 120, "negative": -5, "integral float": 3.0, "fraction": 3.5,
        "too big": 10000000000, "count as text": "3", "count as bool": true,
        "flag": true, "flag as one": 1, "flag as zero": 0, "flag as two": 2,
        "flag as text": "true",
        "speed": 0.1, "speed as int": 4, "speed as text": "fast",
        "title": "Match 3", "title as number": 5,
        "none": null
    })");
    // The reads up to the next log comparison must add no text, which separates ordinary fallbacks
    // from content errors.
    const std::string before = Logged();

    EXPECT_EQ(SettingsAssets::Read(asset, "count", 0), 120);
    EXPECT_EQ(SettingsAssets::Read(asset, "negative", 0), -5);
    // The parser stores 3.0 as a floating-point number. It still reads as an int because it has no
    // fraction, unlike 3.5 further down.
    EXPECT_EQ(SettingsAssets::Read(asset, "integral float", 0), 3);
    EXPECT_EQ(SettingsAssets::Read(asset, "none", 9), 9);
    EXPECT_EQ(SettingsAssets::Read(asset, "absent", 9), 9);
    EXPECT_EQ(SettingsAssets::Read(asset, "flag", false), true);
    // The numbers 1 and 0 count as bools. The default is the opposite of the stored value in both
    // reads, so a silent fallback would fail the test.
    EXPECT_EQ(SettingsAssets::Read(asset, "flag as one", false), true);
    EXPECT_EQ(SettingsAssets::Read(asset, "flag as zero", true), false);
    EXPECT_EQ(SettingsAssets::Read(asset, "none", true), true);
    // JSON numbers are parsed as double. The float read must round to 0.1f, while the double read
    // on the next line must keep full precision.
    EXPECT_EQ(SettingsAssets::Read(asset, "speed", 1.0f), 0.1f);
    EXPECT_EQ(SettingsAssets::Read(asset, "speed", 1.0), 0.1);
    EXPECT_EQ(SettingsAssets::Read(asset, "speed as int", 1.0f), 4.0f);
    EXPECT_EQ(SettingsAssets::Read(asset, "none", 2.5f), 2.5f);
    // A string literal converts to bool as readily as to text in C++, so this call also checks
    // that a literal default is read as text.
    EXPECT_EQ(SettingsAssets::Read(asset, "title", "default"), "Match 3");
    EXPECT_EQ(SettingsAssets::Read(asset, "absent", "default"), "default");
    EXPECT_EQ(SettingsAssets::Read(asset, "title", std::string("default")), "Match 3");
    EXPECT_EQ(Logged(), before) << "none of these is a content error";

    // Pairs a field with a read of an unsuitable type. The lambdas capture nothing, so they
    // convert to plain function pointers, and they return text so that one loop can compare int,
    // bool, float and string results.
    struct WrongType {
        const char* key;
        std::string (*read)(const nlohmann::json&, const char*);
    };
    // Each default is reported as "-1". "too big" holds 10000000000, beyond the 2147483647 that a
    // 32-bit int can hold, so it must fall back and not wrap round.
    const WrongType wrong[] = {
        {"fraction", [](const nlohmann::json& a,
                        const char* k) { return std::to_string(SettingsAssets::Read(a, k, -1)); }},
        {"too big", [](const nlohmann::json& a,
                       const char* k) { return std::to_string(SettingsAssets::Read(a, k, -1)); }},
        {"count as text",
         [](const nlohmann::json& a, const char* k) {
             return std::to_string(SettingsAssets::Read(a, k, -1));
         }},
        {"count as bool",
         [](const nlohmann::json& a, const char* k) {
             return std::to_string(SettingsAssets::Read(a, k, -1));
         }},
        {"flag as two",
         [](const nlohmann::json& a, const char* k) {
             // A bool has no -1, so the false default is spelled "-1" to fit the shared
             // expectation, and "true" would reveal that the 2 was converted.
             return std::string(SettingsAssets::Read(a, k, false) ? "true" : "-1");
         }},
        {"flag as text",
         [](const nlohmann::json& a, const char* k) {
             return std::string(SettingsAssets::Read(a, k, false) ? "true" : "-1");
         }},
        {"speed as text",
         [](const nlohmann::json& a, const char* k) {
             // The cast drops the decimals, since to_string on the float itself would give
             // "-1.000000".
             return std::to_string(static_cast<int>(SettingsAssets::Read(a, k, -1.0f)));
         }},
        {"title as number",
         [](const nlohmann::json& a, const char* k) { return SettingsAssets::Read(a, k, "-1"); }},
    };
    for (const WrongType& w : wrong) {
        const std::string logBefore = Logged();
        EXPECT_EQ(w.read(asset, w.key), "-1") << w.key;
        // The log text grows at its end, so cutting off the earlier length leaves what this one
        // read added.
        const std::string added = Logged().substr(logBefore.size());
        EXPECT_NE(added.find(std::string("\"") + w.key + "\""), std::string::npos)
            << w.key << ": the warning names the field";
        EXPECT_NE(added.find("g1"), std::string::npos) << w.key << ": and the asset";
    }
}

TEST_F(SettingsAssetsTest, ReadsVectorsAndColoursInObjectOrArrayForm) {
    const nlohmann::json asset = nlohmann::json::parse(R"({
        "offset": {"x": 1.5, "y": -2},
        "half": {"y": 4},
        "pair": [3, 4],
        "position": [1, 2, 3],
        "flat": [5, 6],
        "tint": {"r": 0.5, "g": 0.25, "b": 1},
        "rgb": [0.1, 0.2, 0.3],
        "rgba": [0.1, 0.2, 0.3, 0.4],
        "bad": [1, "x"],
        "too long": [1, 2, 3, 4, 5],
        "text": "red"
    })");
    // The default's components differ from the stored ones, so a result shows which parts came
    // from the asset and which were kept.
    const Vector2 v2{7, 8};
    EXPECT_EQ(SettingsAssets::Read(asset, "offset", v2), (Vector2{1.5f, -2.0f}));
    // Only y is stored, so x stays 7 and the result is (7, 4).
    EXPECT_EQ(SettingsAssets::Read(asset, "half", v2), (Vector2{7.0f, 4.0f}));
    EXPECT_EQ(SettingsAssets::Read(asset, "pair", v2), (Vector2{3.0f, 4.0f}));
    EXPECT_EQ(SettingsAssets::Read(asset, "absent", v2), v2);
    // The second element is text, so the whole default is kept. The valid 1 in front of it must
    // not slip through as (1, 8).
    EXPECT_EQ(SettingsAssets::Read(asset, "bad", v2), v2);
    EXPECT_EQ(SettingsAssets::Read(asset, "position", v2), v2) << "three components for two";

    const Vector3 v3{7, 8, 9};
    EXPECT_EQ(SettingsAssets::Read(asset, "position", v3), (Vector3{1, 2, 3}));
    // A short array fills the leading components and leaves the rest: 5 and 6 are read and z stays
    // 9. Too many components are refused outright, as the next line shows.
    EXPECT_EQ(SettingsAssets::Read(asset, "flat", v3), (Vector3{5, 6, 9}));
    EXPECT_EQ(SettingsAssets::Read(asset, "too long", v3), v3);

    // Its alpha of 1 is what "tint" and "rgb" end up with, since neither stores one.
    const Color white{};
    EXPECT_EQ(SettingsAssets::Read(asset, "tint", white), (Color{0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_EQ(SettingsAssets::Read(asset, "rgb", white), (Color{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_EQ(SettingsAssets::Read(asset, "rgba", white), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    // A colour array needs at least three components, so the leniency shown for the short Vector3
    // array does not apply here.
    EXPECT_EQ(SettingsAssets::Read(asset, "pair", white), white) << "two components for a colour";
    EXPECT_EQ(SettingsAssets::Read(asset, "text", white), white);
}

}  // namespace
}  // namespace Velmora::Engine
