/*
 * Checks how a player's region is allowed or refused, from the bare rule up to the whole flow.
 * Plain tests cover the rule, the geocoder URL and the parsing of its reply. The fixture tests run
 * a GeoChecker in the client loop, with ScriptedLocation as the device and a FaultServer as the
 * geocoder. A check ends either in a callback that fills outcome_ or in the ErrorPopup, and
 * RunUntilDecided waits for whichever comes. The current location service, the geocoder URL and
 * the popup are global, so the fixture sets and clears them for each test.
 */
#include "client/compliance/location/geo_checker.hpp"

#include <gtest/gtest.h>

#include <locale>
#include <string>

#include "client/ui/error_popup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/services/location/location_service.hpp"
#include "tests/client/core/scenes/client_test_loop.hpp"
#include "tests/engine/net/fault_server.hpp"

namespace Velmora {
namespace {

using Engine::LocationPermission;
using Engine::LocationServiceStatus;

// The country must be listed, and where it has a state list the state must be on it too. That is
// why "fr" passes with an empty state while "us" does not.
TEST(GeoCheckerDecisionTest, AllowedRegions) {
    struct Case {
        const char* country;
        const char* state;
        bool allowed;
    };
    const Case cases[] = {
        {"fr", "FR-IDF", true},  // a listed country without a state list: any region
        {"fr", "", true},        {"be", "BE-VBR", true}, {"us", "US-CA", true},  // a listed state
        {"us", "US-WY", true},   {"us", "US-DE", false},  // a state the list does not name
        {"us", "", false},       {"us", "us-ca", false},  // exact comparisons
        {"US", "US-CA", false},                           // an upper-case country code is refused
        {"FR", "FR-IDF", false}, {"de", "DE-BE", false},  // a country not listed
        {"", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GeoChecker::IsValidRegion(c.country, c.state), c.allowed)
            << c.country << " " << c.state;
    }
}

// Changes only the decimal point; other number output stays as in the classic locale.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(GeoCheckerRequestTest, CoordinatesAreSentWithDotsWhateverTheNumberFormat) {
    // The locale takes ownership of the facet and deletes it, so the new needs no delete. global()
    // returns the former locale, which is put back before the EXPECT so that later tests do not
    // get commas.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // A stream made now takes the global locale and would write 48,8566 unless told otherwise. The
    // URL must have a dot and six decimals.
    const std::string url =
        GeoChecker::ReverseGeocodingUrl("http://127.0.0.1:1/reverse", 48.8566, -2.5);
    std::locale::global(previous);
    EXPECT_EQ(url, "http://127.0.0.1:1/reverse?format=jsonv2&lat=48.856600&lon=-2.500000");
}

// An error object, broken JSON, an address that is not an object, an array and an empty text are
// all refused in the same way, with a result that tests false.
TEST(NominatimResponseTest, ReadsTheCodesAndRefusesAReplyWithoutAddress) {
    auto read = NominatimResponse::Parse(
        R"({"address":{"country":"France","country_code":"fr","ISO3166-2-lvl4":"FR-IDF"}})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->address.country_code, "fr");
    // The JSON key "ISO3166-2-lvl4" cannot be a C++ name, so the field drops the hyphens.
    EXPECT_EQ(read->address.ISO31662lvl4, "FR-IDF");
    for (const char* bad :
         {R"({"error":"Unable to geocode"})", "not json", R"({"address":"x"})", "[]", ""}) {
        EXPECT_FALSE(NominatimResponse::Parse(bad)) << bad;
    }
}

// A location service whose answers the test sets.
class ScriptedLocation : public Engine::LocationService {
  public:
    // Answers with the permission set at that moment and has no co_await, so it adds no wait of
    // its own.
    Engine::Task<LocationPermission> RequestPermission() override {
        ++permissionRequests;
        co_return permission;
    }
    bool IsEnabledByUser() const override { return enabled; }
    void Start() override {
        startedAtFrame = frames;
        // Start never reports Running itself; Status() does that once it has been asked often
        // enough.
        status = LocationServiceStatus::Initializing;
    }
    // Leaves status as it is, so tests look at stopped instead.
    void Stop() override { stopped = true; }
    // Works out Running from the number of calls, without storing it. With readyAfterChecks at 0
    // the first call after Start says Running, since 1 > 0; with 4, the fifth call does if none
    // came before Start. checks is mutable because this method is const, and it is not reset
    // between checks.
    LocationServiceStatus Status() const override {
        ++checks;
        if (status == LocationServiceStatus::Initializing && readyAfterChecks >= 0 &&
            checks > readyAfterChecks) {
            return LocationServiceStatus::Running;
        }
        return status;
    }
    Engine::LocationReading LastReading() const override { return reading; }

    LocationPermission permission = LocationPermission::Granted;
    bool enabled = true;
    int readyAfterChecks = 0;  // -1: never leaves Initializing
    mutable int checks = 0;
    int permissionRequests = 0;
    int frames = 0;
    int startedAtFrame = -1;
    bool stopped = false;
    LocationServiceStatus status = LocationServiceStatus::Stopped;
    Engine::LocationReading reading{48.85, 2.35};
};

class GeoCheckerFlowTest : public ::testing::Test {
  protected:
    GeoCheckerFlowTest() {
        ErrorPopup::Reset();
        Engine::LocationService::SetCurrent(&location_);
        GeoChecker::SetGeocoderUrl(geocoder_.BaseUrl() + "/reverse");
        checker_ = &Engine::GameObject::Create("GeoChecker").AddComponent<GeoChecker>();
    }
    // Runs before the members are destroyed, so the global pointer to location_ is cleared while
    // location_ still exists.
    ~GeoCheckerFlowTest() override {
        Engine::LocationService::SetCurrent(nullptr);
        GeoChecker::SetGeocoderUrl(std::nullopt);
        ErrorPopup::Reset();
    }
    // The callbacks capture the fixture and write outcome_, which is not cleared here; a test that
    // checks again must do that itself.
    void Check() {
        checker_->CheckForValidCountry(
            [this] { outcome_ = "valid"; }, [this] { outcome_ = "invalid"; },
            [this](const std::string& message) { outcome_ = "error: " + message; });
    }
    // The popup counts as a decision too: when it shows, no callback has run, and waiting for
    // outcome_ alone would go on in vain.
    bool RunUntilDecided() {
        return loop_.RunUntil([this] { return !outcome_.empty() || ErrorPopup::IsShowing(); });
    }
    void AnswerGeocoder(int status, const std::string& body) {
        geocoder_.Script("GET", "/reverse", {Testing::ScriptedReply{status, body}});
    }

    // Declared first, so it is built before the server and the location service and destroyed
    // after them.
    Testing::ClientTestLoop loop_;
    Testing::FaultServer geocoder_;
    ScriptedLocation location_;
    // Not owned; the component belongs to the object made in the constructor.
    GeoChecker* checker_ = nullptr;
    std::string outcome_;
};

TEST_F(GeoCheckerFlowTest, TheGeocodersAnswerDecides) {
    struct Case {
        int status;
        const char* body;
        const char* outcome;
    };
    // The third row is a 200 without an address. The last has a body that would pass for France,
    // but its 503 decides first; both give the same message.
    const Case cases[] = {
        {200, R"({"address":{"country_code":"us","ISO3166-2-lvl4":"US-CA"}})", "valid"},
        {200, R"({"address":{"country_code":"us","ISO3166-2-lvl4":"US-DE"}})", "invalid"},
        {200, R"({"error":"Unable to geocode"})", "error: Geolocation failed, please retry"},
        {503, R"({"address":{"country_code":"fr"}})", "error: Geolocation failed, please retry"},
    };
    for (const Case& c : cases) {
        // An old outcome would make RunUntilDecided return at once, before the new check has
        // ended.
        outcome_.clear();
        AnswerGeocoder(c.status, c.body);
        Check();
        ASSERT_TRUE(RunUntilDecided());
        EXPECT_EQ(outcome_, c.outcome) << c.body;
        EXPECT_FALSE(ErrorPopup::IsShowing());
    }
    auto sent = geocoder_.Received("GET", "/reverse");
    ASSERT_FALSE(sent.empty());
}

TEST_F(GeoCheckerFlowTest,
       PermissionIsAskedBeforeTheServiceIsCheckedAndARefusalShowsTheRetryPopup) {
    location_.permission = LocationPermission::Denied;
    location_.enabled = false;
    Check();
    ASSERT_TRUE(RunUntilDecided());
    // The service is switched off as well, so if that were looked at first this count would be 0.
    EXPECT_EQ(location_.permissionRequests, 1);
    EXPECT_EQ(ErrorPopup::LastMessage(), GeoChecker::kLocationServicesMessage);
    EXPECT_TRUE(outcome_.empty());

    // Closing the popup runs the whole check again.
    location_.permission = LocationPermission::Granted;
    location_.enabled = true;
    // Scripted before Close(), because closing is what starts the new check.
    AnswerGeocoder(200, R"({"address":{"country_code":"fr","ISO3166-2-lvl4":"FR-IDF"}})");
    ErrorPopup::Close();
    ASSERT_TRUE(RunUntilDecided());
    EXPECT_EQ(outcome_, "valid");
    EXPECT_EQ(location_.permissionRequests, 2);
}

TEST_F(GeoCheckerFlowTest, AServiceThatNeverFinishesInitialisingGivesThePopupAfterTenWaits) {
    // With -1 Status() stays at Initializing, so only the checker's own limit can end the wait.
    location_.readyAfterChecks = -1;
    const double start = Engine::Time::UnscaledTime();
    Check();
    ASSERT_TRUE(RunUntilDecided());
    EXPECT_EQ(ErrorPopup::LastMessage(), GeoChecker::kLocationServicesMessage);
    EXPECT_TRUE(location_.stopped);
    // One second before the permission, then ten one-second waits.
    EXPECT_GE(Engine::Time::UnscaledTime() - start, 11.0);
    // Without a position nothing may be sent to the geocoder.
    EXPECT_TRUE(geocoder_.Received().empty());
}

TEST_F(GeoCheckerFlowTest, AServiceThatInitialisesWithinTheWaitsGivesAnAnswer) {
    // Running comes within the ten waits. The reply has no region code, so "be" must pass on the
    // country alone.
    location_.readyAfterChecks = 4;
    AnswerGeocoder(200, R"({"address":{"country_code":"be"}})");
    Check();
    ASSERT_TRUE(RunUntilDecided());
    EXPECT_EQ(outcome_, "valid");
    EXPECT_TRUE(location_.stopped);
}

}  // namespace
}  // namespace Velmora
