#include "app/velmora/option_parser.hpp"

#include <gtest/gtest.h>

#include "app/velmora/client_options.hpp"

namespace Velmora::App {
namespace {

OptionParser Sample() {
    OptionParser parser("tool", "A sample.");
    parser.AddFlag("verbose", "Talk more.").AddValue("frames", "N", "Stop after N frames.");
    return parser;
}

TEST(OptionParserTest, AcceptsFlagsAndBothValueForms) {
    struct Case {
        std::vector<std::string> arguments;
        bool verbose;
        std::optional<std::string> frames;
    };
    const Case cases[] = {
        {{}, false, std::nullopt},
        {{"--verbose"}, true, std::nullopt},
        {{"--frames", "600"}, false, "600"},
        {{"--frames=42", "--verbose"}, true, "42"},
        {{"--frames", "1", "--frames", "2"}, false, "2"},
        {{"--frames="}, false, ""},
    };
    for (const Case& c : cases) {
        OptionParser parser = Sample();
        ASSERT_TRUE(parser.Parse(c.arguments)) << parser.Error();
        EXPECT_EQ(parser.Has("verbose"), c.verbose);
        EXPECT_EQ(parser.Value("frames"), c.frames);
    }
}

TEST(OptionParserTest, RejectsBadCommandLinesWithAReason) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"--nope"}, "unknown option --nope"},
        {{"--frames"}, "--frames needs a value (N)"},
        {{"--verbose=yes"}, "--verbose takes no value"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--"}, "unexpected argument '--'"},
        {{"-v"}, "unexpected argument '-v'"},
    };
    for (const Case& c : cases) {
        OptionParser parser = Sample();
        EXPECT_FALSE(parser.Parse(c.arguments));
        EXPECT_EQ(parser.Error(), c.error);
    }
}

TEST(OptionParserTest, PositiveIntegerRejectsAnythingButAWholePositiveNumber) {
    for (const char* bad : {"0", "-5", "12x", "", " 7", "1.5", "99999999999999999999"}) {
        OptionParser parser = Sample();
        ASSERT_TRUE(parser.Parse({"--frames", bad}));
        EXPECT_EQ(parser.PositiveInteger("frames"), std::nullopt) << bad;
        EXPECT_FALSE(parser.Error().empty()) << bad;
    }
    OptionParser parser = Sample();
    ASSERT_TRUE(parser.Parse({"--frames", "600"}));
    EXPECT_EQ(parser.PositiveInteger("frames"), 600u);
    EXPECT_EQ(parser.PositiveInteger("missing"), std::nullopt);
    EXPECT_TRUE(parser.Error().empty());
}

TEST(ClientOptionsTest, HelpListsEveryOption) {
    std::string help = ClientOptions::MakeParser().HelpText();
    for (const char* option :
         {"--help", "--headless", "--realtime", "--frames N", "--data-dir DIR"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

TEST(ClientOptionsTest, ParsesTheClientsOptions) {
    const char* argv[] = {"velmora",    "--headless", "--frames",  "600",
                          "--data-dir", "/tmp/v",     "--realtime"};
    std::string error;
    auto options = ClientOptions::Parse(7, argv, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_TRUE(options->realtime);
    EXPECT_EQ(options->frames, 600u);
    EXPECT_EQ(options->dataDir, std::filesystem::path("/tmp/v"));

    const char* bad[] = {"velmora", "--frames", "ten"};
    EXPECT_FALSE(ClientOptions::Parse(3, bad, error));
    EXPECT_EQ(error, "--frames needs a positive whole number, not 'ten'");
}

}  // namespace
}  // namespace Velmora::App
