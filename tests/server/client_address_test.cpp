#include <gtest/gtest.h>

#include "tests/server/server_harness.hpp"

namespace Velmora::Server::Testing {
namespace {

// The IP echo answers the address every limit counts.
TEST(ClientAddressTest, TheForwardedAddressIsBelievedOnlyFromTheProxy) {
    struct Case {
        const char* trusted_proxy;
        const char* forwarded;
        const char* seen;
    };
    const Case cases[] = {
        {"", "203.0.113.7", "127.0.0.1"},              // no proxy configured
        {"10.0.0.9", "203.0.113.7", "127.0.0.1"},      // a client that is not the proxy
        {"127.0.0.1", "203.0.113.7", "203.0.113.7"},   // the proxy names its client
        {"127.0.0.1", "2001:db8::1", "2001:db8::1"},   // IPv6 clients too
        {"127.0.0.1", "not an address", "127.0.0.1"},  // garbage is not an address
        {"127.0.0.1", "", "127.0.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.trusted_proxy) + " / " + c.forwarded);
        ServerHarness h([&](ServerOptions& options) { options.trusted_proxy = c.trusted_proxy; });
        httplib::Client client("127.0.0.1", h.server().port());
        httplib::Headers headers;
        if (*c.forwarded) headers.emplace("X-Real-IP", c.forwarded);
        auto reply = client.Get("/", headers);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->body, c.seen);
    }
}

TEST(ClientAddressTest, GuestCreationsBehindTheProxyAreCountedPerClient) {
    ServerHarness h([](ServerOptions& options) {
        options.trusted_proxy = "127.0.0.1";
        options.settings.guests_per_address_per_hour = 2;
    });
    auto create = [&](const std::string& client, int n) {
        return h
            .Call(
                "POST", "/guests",
                ServerHarness::ClientBody(Json::object(), client + "-device-" + std::to_string(n)),
                {{"X-Real-IP", client}})
            .status;
    };
    EXPECT_EQ(create("198.51.100.1", 1), 200);
    EXPECT_EQ(create("198.51.100.1", 2), 200);
    EXPECT_NE(create("198.51.100.1", 3), 200);
    EXPECT_EQ(create("198.51.100.2", 1), 200);
}

}  // namespace
}  // namespace Velmora::Server::Testing
