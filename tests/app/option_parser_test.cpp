/*
 * Checks how command-line words become options, first with a bare OptionParser and then with
 * ClientOptions, which adds rules between options and falls back to the environment for some
 * settings. Many tests are tables of words with the expected value or error, and each row gets a
 * new parser so that nothing carries over. ParseWords turns a row into the argument array that
 * ClientOptions::Parse takes. Tests that set environment variables must unset them, because these
 * belong to the whole process and later parses would read them.
 */
#include "app/velmora/option_parser.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/velmora/client_options.hpp"
#include "client/games/installed/installed_games.hpp"

namespace Velmora::App {
namespace {

// The value name N is part of what is tested: it comes back in the message "--frames needs a value
// (N)".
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
    // Value gives the last of repeated values, so "1" then "2" reads as "2". `--frames=` is an
    // empty value, which differs from the nullopt of an option that was not given.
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

TEST(OptionParserTest, ARepeatedValueKeepsEveryValueInOrder) {
    OptionParser parser = Sample();
    ASSERT_TRUE(parser.Parse({"--frames", "1", "--verbose", "--frames=2"})) << parser.Error();
    // Values collects both spellings in command-line order, whatever stands between them. A name
    // the parser does not know gives an empty list, not an error.
    EXPECT_EQ(parser.Values("frames"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(parser.Value("frames"), "2");
    EXPECT_TRUE(parser.Values("nope").empty());
}

TEST(OptionParserTest, RejectsBadCommandLinesWithAReason) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // A lone `--` does not end the options here, and `-v` counts as a stray argument, not as an
    // unknown option.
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
    // Parse takes all of these, even `-5`, because a value is only text to it; PositiveInteger is
    // what refuses them and sets the error. The last one is near 10^20 and fits no 64-bit integer,
    // so an overflow has to be refused too, not wrapped.
    for (const char* bad : {"0", "-5", "12x", "", " 7", "1.5", "99999999999999999999"}) {
        OptionParser parser = Sample();
        ASSERT_TRUE(parser.Parse({"--frames", bad}));
        EXPECT_EQ(parser.PositiveInteger("frames"), std::nullopt) << bad;
        EXPECT_FALSE(parser.Error().empty()) << bad;
    }
    OptionParser parser = Sample();
    ASSERT_TRUE(parser.Parse({"--frames", "600"}));
    EXPECT_EQ(parser.PositiveInteger("frames"), 600u);
    // An absent option also gives nullopt but leaves Error empty. That is how a caller tells "not
    // given" from "given and wrong".
    EXPECT_EQ(parser.PositiveInteger("missing"), std::nullopt);
    EXPECT_TRUE(parser.Error().empty());
}

TEST(ClientOptionsTest, HelpListsEveryOption) {
    std::string help = ClientOptions::MakeParser(InstalledGames()).HelpText();
    // The value names are searched for as well, so renaming N or DIR in the parser fails this
    // test.
    for (const char* option :
         {"--help", "--headless", "--realtime", "--frames N", "--data-dir DIR"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

TEST(ClientOptionsTest, ParsesTheClientsOptions) {
    const char* argv[] = {"velmora",    "--headless", "--frames",  "600",
                          "--data-dir", "/tmp/v",     "--realtime"};
    std::string error;
    // The count includes the program name, as in main: seven words here, three in the bad line
    // below.
    auto options = ClientOptions::Parse(7, argv, InstalledGames(), error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_TRUE(options->realtime);
    EXPECT_EQ(options->frames, 600u);
    EXPECT_EQ(options->dataDir, std::filesystem::path("/tmp/v"));

    const char* bad[] = {"velmora", "--frames", "ten"};
    EXPECT_FALSE(ClientOptions::Parse(3, bad, InstalledGames(), error));
    EXPECT_EQ(error, "--frames needs a positive whole number, not 'ten'");
}

// Puts the program name in front, where Parse expects it. The pointers are collected only after
// the insert, which may move the strings, and they stay valid because `words` outlives the call.
std::optional<ClientOptions> ParseWords(std::vector<std::string> words, std::string& error) {
    words.insert(words.begin(), "velmora");
    std::vector<const char*> argv;
    for (const auto& word : words) argv.push_back(word.c_str());
    return ClientOptions::Parse(static_cast<int>(argv.size()), argv.data(), InstalledGames(),
                                error);
}

// The ad network's settings come from the command line, else from the environment, so a test
// can make adverts fail without touching the client.
TEST(ClientOptionsTest, AdSettingsComeFromTheCommandLineElseTheEnvironment) {
    std::string error;
    // This has to run before the variables are set below, and it expects a test environment that
    // does not set them already.
    auto defaults = ParseWords({}, error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_DOUBLE_EQ(defaults->adFillRate, 1.0);
    EXPECT_DOUBLE_EQ(defaults->adFailureRate, 0.0);
    EXPECT_EQ(defaults->adSeconds, 5);

    ::setenv("VELMORA_AD_FILL_RATE", "0.25", 1);
    ::setenv("VELMORA_AD_SECONDS", "2", 1);
    // Both parses run while the variables are set, and the checks wait until they are unset. A
    // failed ASSERT leaves the test at once and would otherwise hand the variables on to later
    // tests.
    auto fromEnvironment = ParseWords({"--ad-failure-rate", "1"}, error);
    auto overridden = ParseWords({"--ad-fill-rate", "0"}, error);
    ::unsetenv("VELMORA_AD_FILL_RATE");
    ::unsetenv("VELMORA_AD_SECONDS");
    ASSERT_TRUE(fromEnvironment) << error;
    EXPECT_DOUBLE_EQ(fromEnvironment->adFillRate, 0.25);
    EXPECT_DOUBLE_EQ(fromEnvironment->adFailureRate, 1.0);
    EXPECT_EQ(fromEnvironment->adSeconds, 2);
    ASSERT_TRUE(overridden) << error;
    EXPECT_DOUBLE_EQ(overridden->adFillRate, 0.0);
}

TEST(ClientOptionsTest, AccountStepsNeedTheirAddressesAndTheOutbox) {
    struct Case {
        std::vector<std::string> words;
        std::string error;
    };
    // The first row has an address but no outbox, the fourth an outbox but no address, so each
    // half of the requirement is tested alone.
    const Case cases[] = {
        {{"--sign-up", "a.player@example.com"},
         "--sign-up, --account-errors and --reset-password need --outbox"},
        {{"--username", "ann"}, "--username and --referral go with --sign-up"},
        {{"--password", "Velm0ra!pass"}, "--password goes with --sign-up or --log-in"},
        {{"--account-errors", "--outbox", "o"},
         "--account-errors and --reset-password need the address"},
        {{"--log-out", "--quit-when-ready"}, "account steps and --quit-when-ready"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseWords(c.words, error)) << c.error;
        // rfind with position 0 matches only at the start, so the table may hold just the
        // beginning of a message.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    std::string error;
    // The address of --log-in is the only one here, and it is enough for --reset-password.
    auto steps = ParseWords(
        {"--autoplay", "match3", "--log-out", "--log-in", "a.player@example.com",
         "--reset-password", "N3w!passw0rd", "--outbox", "out.jsonl", "--delete-account"},
        error);
    ASSERT_TRUE(steps) << error;
    EXPECT_TRUE(steps->HasAccountSteps());
    EXPECT_TRUE(steps->logOut);
    EXPECT_TRUE(steps->deleteAccount);
    EXPECT_EQ(steps->logIn, "a.player@example.com");
    EXPECT_EQ(steps->resetPassword, "N3w!passw0rd");
    EXPECT_FALSE(ParseWords({}, error)->HasAccountSteps());
}

TEST(ClientOptionsTest, ShopFlowsNeedAutoPlayAndTheirValues) {
    struct Case {
        std::vector<std::string> words;
        std::string error;
    };
    // Only the first row lacks --autoplay; the others have it, so that they reach the rule about
    // their own value. The `-1` is taken as the value of --buy-product and refused as an index,
    // not read as another option.
    const Case cases[] = {
        {{"--buy-product", "1"}, "--buy-product, --checkout, --buy-cosmetic, --equip and"},
        {{"--autoplay", "match3", "--buy-product", "x"}, "--buy-product needs a card index"},
        {{"--autoplay", "match3", "--buy-product", "-1"}, "--buy-product needs a card index"},
        {{"--autoplay", "match3", "--checkout", "later"}, "--checkout is pay, cancel or close"},
        {{"--autoplay", "match3", "--withdraw", "10"}, "--withdraw and --paypal go together"},
        {{"--autoplay", "match3", "--withdraw", "0", "--paypal", "a@b.c"}, "--withdraw needs a"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseWords(c.words, error)) << c.error;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    std::string error;
    auto all = ParseWords(
        {"--autoplay", "match3", "--matches", "0", "--buy-product", "2", "--checkout", "cancel",
         "--buy-cosmetic", "--equip", "--withdraw", "10", "--paypal", "payee@example.com"},
        error);
    ASSERT_TRUE(all) << error;
    // Zero matches is allowed because a shop flow follows; the next test expects the same
    // `--matches 0` to be refused without one.
    EXPECT_EQ(all->matches, 0u) << "no match before a shop flow";
    EXPECT_EQ(all->buyProduct, 2);
    EXPECT_EQ(all->checkout, "cancel");
    EXPECT_TRUE(all->buyCosmetic && all->equip);
    EXPECT_EQ(all->withdraw, 10);
    EXPECT_EQ(all->payPal, "payee@example.com");
}

TEST(ClientOptionsTest, RefusesUnusableAdAndTournamentOptions) {
    struct Case {
        std::vector<std::string> words;
        std::string error;
    };
    // 601 is the first value past the range of --ad-seconds. `--tournament=` is given but empty,
    // so it gets its own message instead of passing as absent. `--pref` fails both without an
    // equals sign and without a key before it.
    const Case cases[] = {
        {{"--ad-fill-rate", "1.5"}, "--ad-fill-rate needs a share from 0 to 1, not '1.5'"},
        {{"--ad-failure-rate", "-0.1"}, "--ad-failure-rate needs a share from 0 to 1"},
        {{"--ad-fill-rate", "half"}, "--ad-fill-rate needs a share from 0 to 1"},
        {{"--ad-seconds", "601"}, "--ad-seconds needs whole seconds from 0 to 600"},
        {{"--tournament", "TOURNAMENT_COIN_CLASH"}, "--tournament needs --autoplay"},
        {{"--autoplay", "match3", "--tournament="}, "--tournament needs a template name"},
        {{"--autoplay", "match3", "--matches", "0"}, "--matches needs a positive whole number"},
        {{"--tutorials", "skip"}, "--tutorials needs --autoplay"},
        {{"--autoplay", "match3", "--tutorials", "later"}, "--tutorials takes play or skip"},
        {{"--pref", "rewardTutorialCompleted"}, "--pref needs KEY=VALUE"},
        {{"--pref", "=1"}, "--pref needs KEY=VALUE"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseWords(c.words, error)) << c.error;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    ::setenv("VELMORA_AD_SECONDS", "soon", 1);
    // A bad value in the environment fails the parse even with no options given, and the message
    // names the variable, so a user knows where to look.
    std::string error;
    EXPECT_FALSE(ParseWords({}, error));
    ::unsetenv("VELMORA_AD_SECONDS");
    EXPECT_EQ(error.rfind("VELMORA_AD_SECONDS needs whole seconds", 0), 0u) << error;

    auto several = ParseWords(
        {"--autoplay", "match3", "--matches", "3", "--tournament", "TOURNAMENT_AD_RUSH"}, error);
    ASSERT_TRUE(several) << error;
    EXPECT_EQ(several->matches, 3u);
    EXPECT_EQ(several->tournament, "TOURNAMENT_AD_RUSH");
    EXPECT_EQ(several->tutorials, "play") << "what a new player gets";

    // A preference is split at its first equals sign only. In `--pref=Name=a=b` the first sign
    // ends the option name and the second ends the key, which leaves "a=b" as the value. Repeated
    // preferences are all kept, in order.
    auto tests = ParseWords({"--autoplay", "match3", "--tutorials", "skip", "--pref",
                             "coinExchangeCompleted=1", "--pref=Name=a=b"},
                            error);
    ASSERT_TRUE(tests) << error;
    EXPECT_EQ(tests->tutorials, "skip");
    using Pref = std::pair<std::string, std::string>;
    EXPECT_EQ(tests->prefs, (std::vector<Pref>{{"coinExchangeCompleted", "1"}, {"Name", "a=b"}}));
}

}  // namespace
}  // namespace Velmora::App
