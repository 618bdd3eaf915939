/*
 * Checks the JSON text helpers: how floats are written, how whole records are dumped and how text
 * is parsed. Float text is compared with fixed examples and then read back over a wide range of
 * bit patterns. Dumps are compared with exact text and with the output of nlohmann::json, and
 * parsing must report bad text as an absent value.
 */
#include "engine/json/json_text.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace Velmora::Engine {
namespace {

TEST(JsonTextTest, WritesFloatsThroughTheirShortestText) {
    struct Case {
        float value;
        const char* text;
    };
    // Each text is the shortest one that reads back as the same float, so the smallest subnormal
    // is just "1e-45". Whole numbers keep ".0" and negative zero keeps its sign. JSON has no NaN
    // or infinity, so those become null.
    const Case cases[] = {
        {0.1f, "0.1"},
        {1200.0f, "1200.0"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {-2.5f, "-2.5"},
        {0.3f, "0.3"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216.0"},
        {123456.79f, "123456.79"},
        {1e20f, "1e+20"},
        {2.5e-7f, "2.5e-07"},
        {2.2987322e-38f, "2.2987322e-38"},
        {FLT_MAX, "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {std::numeric_limits<float>::infinity(), "null"},
        {-std::numeric_limits<float>::infinity(), "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(Json::FloatText(c.value), c.text);
}

TEST(JsonTextTest, EveryFloatTextReadsBackAsTheOriginalBits) {
    // A walk over float bit patterns, from subnormals to huge values, both signs.
    for (std::uint64_t bits = 1; bits < 0x7F800000u; bits += 0x00012345u) {
        for (std::uint32_t sign : {0u, 0x80000000u}) {
            const std::uint32_t pattern = static_cast<std::uint32_t>(bits) | sign;
            float value;
            std::memcpy(&value, &pattern, sizeof value);
            const std::string text = Json::FloatText(value);
            // Reads the text as a double and then narrows it, the way a JSON reader that only
            // knows doubles would.
            const float back = static_cast<float>(nlohmann::json::parse(text).get<double>());
            // With zero and NaN left out of the walk, equal values also mean equal bits.
            ASSERT_EQ(back, value) << text;
            // Never longer than the scientific form (sign, 9 digits, point, "e+38") plus ".0".
            ASSERT_LE(text.size(), 17u) << text;
        }
    }
}

TEST(JsonTextTest, DumpsWholeRecordsLikeTheLibraryExceptForFloats) {
    const nlohmann::json record = {
        {"score", Json::Float(1200.0f)},
        {"time", Json::Float(0.1f)},
        {"wide", 0.1},
        {"id", 42},
        {"big", 18446744073709551615ull},
        {"name", "A \"quoted\"\n\u00e9"},
        {"none", nullptr},
        {"flags", {true, false}},
        {"nested", {{"empty_list", nlohmann::json::array()}, {"empty", nlohmann::json::object()}}},
    };
    const std::string text = Json::Dump(record);
    EXPECT_EQ(text, R"({"big":18446744073709551615,"flags":[true,false],"id":42,)"
                    R"("name":"A \"quoted\"\n)"
                    "\u00e9"
                    R"(","nested":{"empty":{},"empty_list":[]},"none":null,"score":1200.0,)"
                    R"("time":0.1,"wide":0.1})");
    EXPECT_EQ(nlohmann::json::parse(text), record);
    EXPECT_EQ(nlohmann::json::parse(Json::Dump(record, 2)), record);
    EXPECT_EQ(Json::Dump(record, 2), record.dump(2));
}

TEST(JsonTextTest, DumpReplacesInvalidUtf8InsteadOfThrowing) {
    // The byte 0xFF never occurs in UTF-8, and 0xC3 needs a following byte that is missing here.
    // The key and the value are both affected, and the library's own dump would throw by default.
    const nlohmann::json record = {{"bad\xff", std::string("x\xc3")}};
    std::string text;
    ASSERT_NO_THROW(text = Json::Dump(record));
    EXPECT_TRUE(Json::Parse(text).has_value()) << text;
}

TEST(JsonTextTest, ParseGivesAbsentForTextThatIsNotJson) {
    // The last case starts with a complete object, yet text after it must still make the parse
    // fail.
    for (const char* bad : {"", "{", "{\"a\":}", "[1,2", "nul", "\x01\x02garbage", "{} trailing"}) {
        EXPECT_FALSE(Json::Parse(bad).has_value()) << bad;
    }
    const auto parsed = Json::Parse(R"({"a":[1,2.5,"x"]})");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ((*parsed)["a"][1].get<double>(), 2.5);
}

}  // namespace
}  // namespace Velmora::Engine
