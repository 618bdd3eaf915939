/*
 * Holds the random number code to fixed results, bit for bit, and to its rules at the edges. A
 * separate reference generator runs beside the real one, pinned values fix known sequences, and
 * states worked out backwards from a wanted output drive the range formulas to both ends. The
 * number of draws matters as much as the values, since a call that took none or two would shift
 * every later result. The log and the shared generators are process-wide, so tests set the state
 * they need first.
 */
#include "engine/random/random_generator.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/random/presentation_random.hpp"
#include "engine/random/shared_random.hpp"

namespace Velmora::Engine {
namespace {

// A second, deliberately plain implementation of the published algorithms, written
// from their descriptions, so the generator is checked against something it does
// not share code with.
struct ReferenceGenerator {
    std::uint64_t counter = 0;
    std::uint32_t s[4] = {};

    // The counter moves by a fixed step and the mixing works on the copy z, never feeding back.
    // Output n therefore depends only on the starting counter and n.
    std::uint64_t SplitMix() {
        counter = counter + 0x9E3779B97F4A7C15ull;
        std::uint64_t z = counter;
        z = z ^ (z >> 30);
        z = z * 0xBF58476D1CE4E5B9ull;
        z = z ^ (z >> 27);
        z = z * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    explicit ReferenceGenerator(std::int32_t seed) {
        // The cast to 32 bits comes first, so a negative seed is zero-extended: -1 starts the
        // counter at 0x00000000FFFFFFFF, not at 64 one bits, which would give another sequence.
        counter = static_cast<std::uint32_t>(seed);
        std::uint64_t a = SplitMix();
        std::uint64_t b = SplitMix();
        s[0] = a & 0xFFFFFFFFu;
        s[1] = a >> 32;
        s[2] = b & 0xFFFFFFFFu;
        s[3] = b >> 32;
    }
    static std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    std::uint32_t Next() {
        // The output and t both need s[1] as it was before the XOR steps change it. Those steps
        // read words updated just above them, so their order is part of the algorithm.
        std::uint32_t out = Rotl(s[1] * 5, 7) * 9;
        std::uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return out;
    }
};

TEST(ReferenceGeneratorTest, SplitMixMatchesItsPublishedFirstOutput) {
    ReferenceGenerator reference(0);
    // The constructor has already called SplitMix twice, so the counter goes back to 0 to show the
    // first output again.
    reference.counter = 0;
    EXPECT_EQ(reference.SplitMix(), 0xE220A8397B1DCDAFull);
}

// Values pinned once from the reference above. A change here breaks every client.
TEST(RandomGeneratorTest, FixedSeedGivesThePinnedSequence) {
    RandomGenerator generator(12345);
    EXPECT_EQ(generator.GetState(),
              (RandomGenerator::State{0xA9D111A0u, 0x22118258u, 0xF713F8EDu, 0x346EDCE5u}));

    const std::vector<std::uint32_t> raw = {0x89F4BEFDu, 0x94E95A78u, 0x7A8293BCu, 0xF0F3CCF8u};
    for (std::uint32_t expected : raw) EXPECT_EQ(generator.NextUInt32(), expected);

    // Reseeding replays the same raw words through the integer formula. The first, 0x89F4BEFD, is
    // about 0.5389 of 2^32, and 0.5389 * 52 = 28.02, cut down to 28.
    generator.Seed(12345);
    const std::vector<int> cards = {28, 30, 24, 48, 15, 6, 17, 41, 34, 29};
    for (int expected : cards) EXPECT_EQ(generator.RangeInt(0, 52), expected);

    generator.Seed(12345);
    const std::vector<float> units = {0.538890779f, 0.581685722f, 0.478554964f, 0.941220164f,
                                      0.295183331f};
    for (float expected : units) EXPECT_EQ(generator.RangeFloat(0.0f, 1.0f), expected);
}

TEST(RandomGeneratorTest, OtherSeedsGiveThePinnedSequences) {
    struct Case {
        std::int32_t seed;
        std::vector<int> cards;
    };
    const std::vector<Case> cases = {
        {0, {45, 31, 34, 39, 18, 19, 39, 33, 32, 30}},
        {-1, {4, 27, 33, 21, 0, 5, 1, 30, 11, 7}},
    };
    for (const Case& c : cases) {
        RandomGenerator generator(c.seed);
        for (int expected : c.cards) EXPECT_EQ(generator.RangeInt(0, 52), expected) << c.seed;
    }
}

TEST(RandomGeneratorTest, MatchesTheReferenceOverLongMixedSequences) {
    for (std::int32_t seed : {0, 1, 7, 999, -5, INT_MAX, INT_MIN}) {
        RandomGenerator generator(seed);
        ReferenceGenerator reference(seed);
        for (int i = 0; i < 2000; ++i) {
            const std::int64_t min = (i % 7) - 3;
            const std::int64_t max = min + 1 + (i % 100);
            const std::uint32_t x = reference.Next();
            // The 64-bit span widens the product, so its high part survives, and below 2^32 * 100
            // it cannot overflow. The shift then leaves a value from 0 to span - 1.
            const auto expected = static_cast<std::int32_t>(min + ((x * (max - min)) >> 32));
            ASSERT_EQ(
                generator.RangeInt(static_cast<std::int32_t>(min), static_cast<std::int32_t>(max)),
                expected)
                << "seed " << seed << " draw " << i;
        }
    }
}

TEST(RandomGeneratorTest, ReseedingRestartsTheSequenceWhateverCameBefore) {
    RandomGenerator fresh(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(fresh.RangeInt(0, 1000));

    RandomGenerator used(7);
    for (int i = 0; i < 137; ++i) used.RangeFloat(-1.0f, 1.0f);
    used.Seed(42);
    std::vector<int> again;
    for (int i = 0; i < 20; ++i) again.push_back(used.RangeInt(0, 1000));
    EXPECT_EQ(again, first);
}

// Sends the log to a temporary file so that a test can tell whether a call logged something. The
// log targets are static settings, so TearDown puts them back for the tests that follow.
class LogCapture : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = std::filesystem::temp_directory_path() /
                ("velmora_random_log_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".txt");
        std::filesystem::remove(path_);
        Log::SetStderrEnabled(false);
        Log::SetFile(path_);
    }
    void TearDown() override {
        Log::SetFile({});
        Log::SetStderrEnabled(true);
        std::filesystem::remove(path_);
    }
    std::string Logged() const {
        // If the file does not exist yet, the stream yields no characters and the result is an
        // empty string.
        std::ifstream in(path_);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::filesystem::path path_;
};

using RandomGeneratorDrawTest = LogCapture;

// After each call the state must equal that of a twin generator moved on by one plain draw, and
// the log must have grown exactly in the cases marked empty. An empty or reversed integer range
// returns min and logs, yet still uses up its draw, so later results stay in step. Equal or
// reversed float bounds are accepted without a message.
TEST_F(RandomGeneratorDrawTest, EveryCallTakesExactlyOneDraw) {
    struct Case {
        const char* name;
        bool empty;
        void (*draw)(RandomGenerator&);
    };
    const Case cases[] = {
        {"int", false, [](RandomGenerator& g) { g.RangeInt(0, 52); }},
        {"int, span of one", false, [](RandomGenerator& g) { g.RangeInt(3, 4); }},
        {"int, full span", false, [](RandomGenerator& g) { g.RangeInt(INT_MIN, INT_MAX); }},
        {"int, max == min", true, [](RandomGenerator& g) { EXPECT_EQ(g.RangeInt(5, 5), 5); }},
        {"int, max < min", true, [](RandomGenerator& g) { EXPECT_EQ(g.RangeInt(9, -2), 9); }},
        {"float", false, [](RandomGenerator& g) { g.RangeFloat(0.0f, 1.0f); }},
        {"float, max == min", false,
         [](RandomGenerator& g) { EXPECT_EQ(g.RangeFloat(2.5f, 2.5f), 2.5f); }},
        {"float, max < min", false, [](RandomGenerator& g) { g.RangeFloat(4.0f, -4.0f); }},
    };
    for (const Case& c : cases) {
        RandomGenerator generator(2024);
        RandomGenerator oneAhead(2024);
        oneAhead.NextUInt32();
        const std::string before = Logged();
        c.draw(generator);
        EXPECT_EQ(generator.GetState(), oneAhead.GetState()) << c.name;
        EXPECT_EQ(Logged().size() > before.size(), c.empty) << c.name;
    }
}

// The output depends on s[1] alone: out = rotl(s1 * 5, 7) * 9. Inverting that picks
// a state whose next output is any wanted x, so both ends of the formulas are checked.
RandomGenerator::State StateWhoseNextOutputIs(std::uint32_t x) {
    const std::uint32_t inverseOf9 = 0x38E38E39u;  // 9 * inverseOf9 == 1 (mod 2^32)
    const std::uint32_t inverseOf5 = 0xCCCCCCCDu;  // 5 * inverseOf5 == 1 (mod 2^32)
    // Undoes the output steps in reverse order: the factor 9, then the left rotation by 7, then
    // the factor 5. Odd factors have an inverse modulo 2^32, so each x leads to exactly one s1.
    const std::uint32_t rotated = x * inverseOf9;
    const std::uint32_t s1 = ((rotated >> 7) | (rotated << 25)) * inverseOf5;
    // For x = 0 the computed s1 is 0 too, so the other words must not all be zero, or this would
    // be the state that SetState rejects.
    return {0x12345678u, s1, 0x9ABCDEF0u, 0x0F0F0F0Fu};
}

RandomGenerator GeneratorWhoseNextOutputIs(std::uint32_t x) {
    RandomGenerator generator;
    generator.SetState(StateWhoseNextOutputIs(x));
    return generator;
}

TEST(RandomGeneratorTest, RangesReachTheirEndsAtTheExtremeOutputs) {
    // Proves the inversion first; if it were off, the table below would test outputs other than
    // the ones it names.
    ASSERT_EQ(GeneratorWhoseNextOutputIs(0xFFFFFFFFu).NextUInt32(), 0xFFFFFFFFu);
    ASSERT_EQ(GeneratorWhoseNextOutputIs(0u).NextUInt32(), 0u);

    struct Case {
        std::uint32_t x;
        float min, max, expectedFloat;
        std::int32_t intMin, intMax, expectedInt;
    };
    // Integer ranges leave max out: 0xFFFFFFFF * 52 >> 32 is 51. Float ranges reach max, because
    // the upper 24 bits are divided by 16777215, their largest value. From INT_MIN to INT_MAX the
    // span is 2^32 - 1 and the product comes close to 2^64, too large for a signed 64-bit integer;
    // the result is INT_MAX - 1.
    const Case cases[] = {
        {0u, 0.0f, 1.0f, 0.0f, 0, 52, 0},
        {0xFFu, 0.0f, 1.0f, 0.0f, -10, -5, -10},  // the low byte is not used by floats
        {0xFFFFFFFFu, 0.0f, 1.0f, 1.0f, 0, 52, 51},
        {0xFFFFFFFFu, -3.0f, 7.0f, 7.0f, -10, -5, -6},
        {0u, -100.0f, 100.0f, -100.0f, INT_MIN, INT_MAX, INT_MIN},
        {0xFFFFFFFFu, 200.0f, 400.0f, 400.0f, INT_MIN, INT_MAX, INT_MAX - 1},
        {0x80000000u, 0.0f, 1.0f, 8388608.0f / 16777215.0f, 0, 52, 26},
    };
    for (const Case& c : cases) {
        RandomGenerator forFloat = GeneratorWhoseNextOutputIs(c.x);
        EXPECT_EQ(forFloat.RangeFloat(c.min, c.max), c.expectedFloat) << std::hex << c.x;
        RandomGenerator forInt = GeneratorWhoseNextOutputIs(c.x);
        EXPECT_EQ(forInt.RangeInt(c.intMin, c.intMax), c.expectedInt) << std::hex << c.x;
    }
}

TEST(RandomGeneratorTest, DrawsStayInsideTheirRangesAndCoverThem) {
    struct Case {
        std::int32_t min, max;
    };
    for (Case c : {Case{0, 52}, Case{-10, -5}, Case{-3, 4}, Case{0, 1}, Case{0, 4}}) {
        RandomGenerator generator(77);
        std::vector<int> counts(static_cast<std::size_t>(c.max - c.min), 0);
        // Gives each value 200 expected hits. The standard deviation is about 14 at most, so the
        // limits 120 and 280 lie more than five deviations away.
        const int draws = 200 * static_cast<int>(counts.size());
        for (int i = 0; i < draws; ++i) {
            const std::int32_t value = generator.RangeInt(c.min, c.max);
            // These two must stop the test, since a value out of range would index outside the
            // vector below.
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            ++counts[static_cast<std::size_t>(value - c.min)];
        }
        for (int count : counts) {
            EXPECT_GT(count, 120) << "[" << c.min << ", " << c.max << ")";
            EXPECT_LT(count, 280) << "[" << c.min << ", " << c.max << ")";
        }
    }

    RandomGenerator generator(78);
    float lowest = 1000.0f, highest = -1000.0f;
    for (int i = 0; i < 10000; ++i) {
        const float value = generator.RangeFloat(-100.0f, 100.0f);
        ASSERT_GE(value, -100.0f);
        ASSERT_LE(value, 100.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        const float reversed = generator.RangeFloat(5.0f, -5.0f);
        ASSERT_GE(reversed, -5.0f);
        ASSERT_LE(reversed, 5.0f);
    }
    EXPECT_LT(lowest, -99.0f);
    EXPECT_GT(highest, 99.0f);
}

TEST(RandomGeneratorTest, SetStateResumesTheSequenceAndRejectsTheDeadState) {
    RandomGenerator generator(5);
    generator.RangeInt(0, 10);
    const RandomGenerator::State saved = generator.GetState();
    const int next = generator.RangeInt(0, 1000000);
    // One more draw moves the generator past the saved point, so SetState has to rewind it.
    generator.RangeInt(0, 10);
    generator.SetState(saved);
    EXPECT_EQ(generator.RangeInt(0, 1000000), next);

    Log::SetStderrEnabled(false);
    // From all zero words the XORs, shifts and rotation only make zeros again, so the generator
    // would return 0 for good. SetState puts the state of seed 0 in its place.
    generator.SetState(RandomGenerator::State{});
    Log::SetStderrEnabled(true);
    EXPECT_NE(generator.GetState(), RandomGenerator::State{});
    EXPECT_EQ(generator.GetState(), RandomGenerator(0).GetState());
}

TEST(SharedRandomTest, SeedsTheProcessWideGeneratorAndIgnoresPresentationDraws) {
    SharedRandom::Seed(12345);
    // 28 and 30 are the first two pinned draws of seed 12345, so getting 30 next shows that the
    // presentation draws in between took nothing from this generator.
    EXPECT_EQ(SharedRandom::RangeInt(0, 52), 28);
    const RandomGenerator::State afterOne = SharedRandom::State();

    for (int i = 0; i < 50; ++i) {
        PresentationRandom::RangeInt(0, 10);
        PresentationRandom::RangeFloat(0.0f, 1.0f);
    }
    EXPECT_EQ(SharedRandom::State(), afterOne);
    EXPECT_EQ(SharedRandom::RangeInt(0, 52), 30);

    SharedRandom::SetState(afterOne);
    EXPECT_EQ(SharedRandom::RangeInt(0, 52), 30);
    EXPECT_NE(&SharedRandom::Generator(), &PresentationRandom::Generator());
}

}  // namespace
}  // namespace Velmora::Engine
