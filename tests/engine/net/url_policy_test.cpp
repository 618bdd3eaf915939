/*
 * Pins down which URLs the client may contact and how a URL is split into parts and reduced to its
 * origin. The first test runs a table through Refusal, where an empty optional means allowed; the
 * second checks Parse and Origin.
 */
#include "engine/net/url_policy.hpp"

#include <gtest/gtest.h>

namespace Velmora::Engine {
namespace {

TEST(UrlPolicy, HttpsAnywherePlainHttpOnlyToLoopback) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://api.example.org/prod", true},
        {"HTTPS://API.EXAMPLE.ORG", true},
        {"http://127.0.0.1:8480", true},
        {"http://127.10.0.3/stage", true},
        {"http://localhost:8480/x", true},
        {"http://[::1]:8480/", true},
        {"http://api.example.org/prod", false},
        {"http://10.0.2.2:8480", false},
        {"http://127.0.0.1.example.org/", false},
        {"http://localhost@evil.example.org/", false},
        {"http://[::ffff:127.0.0.1]/", false},
        {"ftp://127.0.0.1/", false},
        {"127.0.0.1:8480", false},
        {"http://127.0.0.1:99999/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(!UrlPolicy::Refusal(c.url).has_value(), c.allowed) << c.url;
    }
}

TEST(UrlPolicy, PartsAndOrigin) {
    auto parts = UrlPolicy::Parse("https://Api.Example.org:8443/prod/v1?x=1");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->scheme, "https");
    EXPECT_EQ(parts->host, "api.example.org");
    EXPECT_EQ(parts->port, 8443);
    EXPECT_EQ(parts->path, "/prod/v1?x=1");
    EXPECT_EQ(UrlPolicy::Origin("https://api.example.org:8443/prod"),
              "https://api.example.org:8443");
    // An explicit port is kept even when it is the scheme's default, and none is added when the
    // URL has none.
    EXPECT_EQ(UrlPolicy::Origin("http://[::1]:80/a"), "http://[::1]:80");
    EXPECT_EQ(UrlPolicy::Origin("http://127.0.0.1"), "http://127.0.0.1");
    EXPECT_EQ(UrlPolicy::Origin("nonsense"), "");
}

}  // namespace
}  // namespace Velmora::Engine
