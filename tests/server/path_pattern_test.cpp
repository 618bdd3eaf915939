/*
 * Pins down what PathPattern turns a route into, by compiling its result as a std::regex and
 * matching whole paths against it. A table covers prefixes, placeholders and the captures they
 * yield; two further tests cover literal characters that have a meaning in a regex and
 * placeholders that must be refused.
 */
#include "server/http/path_pattern.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace Velmora::Server {
namespace {

// One row of the table: the regex is built from prefix and pattern, then tried on path. The
// captures are listed in the order of the placeholders and are compared only when the path is
// meant to match.
struct MatchCase {
    std::string prefix;  // the stage, as the route table puts it in front
    std::string pattern;
    std::string path;
    bool matches;
    std::vector<std::string> captures;
};

// The route table registers prefix + PathPattern(pattern), and the HTTP server
// matches a request's whole path against it (std::regex_match).
TEST(PathPatternTest, MatchesTheSamePathsAsTheRegexesWrittenOutByHand) {
    // The rows sit on the edges of each placeholder: {id} takes 42 and -7 but not abc or nothing,
    // {kind} takes accounts and guests but not admins, and {tid} takes 64 letters or digits but
    // not 65, nor a hyphen. The last rows show that a prefix must be present exactly when the
    // route has one.
    const std::vector<MatchCase> cases = {
        {"", "/guests", "/guests", true, {}},
        {"", "/guests", "/guests/", false, {}},
        {"", "/guests", "/guests/1", false, {}},
        {"", "/", "/", true, {}},
        {"", "/", "/x", false, {}},
        {"", "/guests/{id}", "/guests/42", true, {"42"}},
        {"", "/guests/{id}", "/guests/-7", true, {"-7"}},
        {"", "/guests/{id}", "/guests/42/", false, {}},
        {"", "/guests/{id}", "/guests/abc", false, {}},
        {"", "/guests/{id}", "/guests/", false, {}},
        {"", "/{kind}/{id}/matches/save", "/accounts/5/matches/save", true, {"accounts", "5"}},
        {"", "/{kind}/{id}/matches/save", "/guests/5/matches/save", true, {"guests", "5"}},
        {"", "/{kind}/{id}/matches/save", "/admins/5/matches/save", false, {}},
        {"", "/{kind}/{id}/matches/save", "/guests/5/matches/saved", false, {}},
        {"",
         "/accounts/guests/{id}/verification/{id}",
         "/accounts/guests/3/verification/9",
         true,
         {"3", "9"}},
        {"", "/accounts/{id}/refresh-token", "/accounts/8/refresh-token", true, {"8"}},
        {"", "/payment/{tid}/verification", "/payment/AbC123/verification", true, {"AbC123"}},
        {"", "/payment/{tid}/verification", "/payment/a-b/verification", false, {}},
        {"",
         "/payment/{tid}/verification",
         "/payment/" + std::string(64, 'a') + "/verification",
         true,
         {std::string(64, 'a')}},
        {"",
         "/payment/{tid}/verification",
         "/payment/" + std::string(65, 'a') + "/verification",
         false,
         {}},
        {"/dev", "/matches/{id}/ranking", "/dev/matches/12/ranking", true, {"12"}},
        {"/dev", "/matches/{id}/ranking", "/matches/12/ranking", false, {}},
        {"/dev", "/matches/{id}/ranking", "/prod/matches/12/ranking", false, {}},
        {"", "/matches/{id}/ranking", "/dev/matches/12/ranking", false, {}},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.prefix + c.pattern + " against " + c.path);
        // The match keeps iterators into c.path, so the path has to outlive it; a temporary string
        // would not do here.
        std::smatch match;
        std::regex regex(c.prefix + PathPattern(c.pattern));
        // Stops the test on a mismatch, since the captures of a failed match mean nothing.
        ASSERT_EQ(std::regex_match(c.path, match, regex), c.matches);
        if (!c.matches) continue;
        std::vector<std::string> captures;
        // Starts at 1 because element 0 is the whole matched path.
        for (size_t i = 1; i < match.size(); ++i) captures.push_back(match[i].str());
        EXPECT_EQ(captures, c.captures);
    }
}

TEST(PathPatternTest, LiteralCharactersMatchOnlyThemselves) {
    // Left unescaped, the dot would match any character and the plus would repeat the b, so
    // /files/aXbbc would match as well.
    std::regex regex(PathPattern("/files/a.b+c"));
    EXPECT_TRUE(std::regex_match(std::string("/files/a.b+c"), regex));
    EXPECT_FALSE(std::regex_match(std::string("/files/aXbbc"), regex));
}

TEST(PathPatternTest, AnUnknownPlaceholderIsRefusedAtRegistration) {
    // In turn: a known name in the wrong case, a brace that is never closed, an unknown name and
    // an empty one. Each must throw while the pattern is being built, before any request is
    // matched.
    for (const char* pattern : {"/guests/{ID}", "/guests/{id", "/{player}/quests", "/a/{}"}) {
        SCOPED_TRACE(pattern);
        EXPECT_THROW(PathPattern(pattern), std::invalid_argument);
    }
}

}  // namespace
}  // namespace Velmora::Server
