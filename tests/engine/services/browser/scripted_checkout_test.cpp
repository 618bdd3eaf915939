/*
 * Checks how the scripted checkout reads a page and its own step names. A table of small HTML
 * pages goes through the form lookup, which must return the absolute address of a matching form or
 * an empty string. A separate test covers the parsing of steps.
 */
#include <gtest/gtest.h>

#include "engine/services/browser/scripted_checkout_service.hpp"

namespace Velmora::Engine {
namespace {

// Relative actions are resolved against this address: the last path segment and the query are
// dropped, so "t1/pay" becomes /checkout/t1/pay.
constexpr const char* kPage = "http://127.0.0.1:8080/checkout/t1?sandbox=1";

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. An empty expected string means no form qualifies.
struct FormCase {
    const char* name;
    const char* html;
    const char* suffix;
    const char* expected;
};

class FormActionTest : public testing::TestWithParam<FormCase> {};

TEST_P(FormActionTest, FindsOnlyASameOriginPostForm) {
    const FormCase& c = GetParam();
    EXPECT_EQ(ScriptedCheckoutService::FormAction(c.html, kPage, c.suffix), c.expected);
}

// Two forms on one page, so the suffix alone decides which action is returned.
constexpr const char* kBoth =
    "<form method=\"post\" action=\"/checkout/t1/pay\"><button>Pay</button></form>"
    "<form method=\"post\" action=\"/checkout/t1/cancel\"><button>Cancel</button></form>";

// The port counts as part of the origin, so port 9 on the same host is refused. Tag and attribute
// names match in any case, and single quotes work like double ones.
INSTANTIATE_TEST_SUITE_P(
    Pages, FormActionTest,
    testing::Values(
        FormCase{"Pay", kBoth, "/pay", "http://127.0.0.1:8080/checkout/t1/pay"},
        FormCase{"Cancel", kBoth, "/cancel", "http://127.0.0.1:8080/checkout/t1/cancel"},
        FormCase{"NoForm", "<h1>This checkout is closed.</h1>", "/pay", ""},
        FormCase{"GetFormIgnored", "<form method=\"get\" action=\"/checkout/t1/pay\">", "/pay", ""},
        FormCase{"OtherOrigin", "<form method=\"post\" action=\"https://evil.example/pay\">",
                 "/pay", ""},
        FormCase{"OtherPort", "<form method=\"post\" action=\"http://127.0.0.1:9/x/pay\">", "/pay",
                 ""},
        FormCase{"AbsoluteSameOrigin",
                 "<FORM METHOD='POST' ACTION='http://127.0.0.1:8080/checkout/t1/pay'>", "/pay",
                 "http://127.0.0.1:8080/checkout/t1/pay"},
        FormCase{"RelativeToThePage", "<form method=\"post\" action=\"t1/pay\">", "/pay",
                 "http://127.0.0.1:8080/checkout/t1/pay"}),
    [](const testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

TEST(ScriptedCheckoutStep, ReadsTheThreeStepsOnly) {
    EXPECT_EQ(ScriptedCheckoutService::ParseStep("pay"), ScriptedCheckoutService::Step::Pay);
    EXPECT_EQ(ScriptedCheckoutService::ParseStep("cancel"), ScriptedCheckoutService::Step::Cancel);
    EXPECT_EQ(ScriptedCheckoutService::ParseStep("close"), ScriptedCheckoutService::Step::Close);
    // Matching is exact on case, and an unknown or empty word gives no step instead of a default
    // one.
    EXPECT_FALSE(ScriptedCheckoutService::ParseStep("Pay"));
    EXPECT_FALSE(ScriptedCheckoutService::ParseStep(""));
}

}  // namespace
}  // namespace Velmora::Engine
