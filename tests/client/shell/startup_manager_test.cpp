/*
 * Drives the client's start-up against a scripted server and checks which account it ends with,
 * which requests it sent and which error popup it showed. A test first prepares the stored tokens,
 * preferences and server replies, then calls Launch, then runs frames until the session is ready
 * or a popup appears. Closing the popup is what triggers the retry. Account manager, key store,
 * preferences, popup and services are process-wide, so the fixture points them at its own folder
 * and members and releases them afterwards.
 */
#include "client/shell/startup_manager.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include "client/backend/account/account_manager.hpp"
#include "client/backend/account/keystore_manager.hpp"
#include "client/backend/account/secure_storage_manager.hpp"
#include "client/backend/pipeline/environment_config.hpp"
#include "client/compliance/location/geo_checker.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/shell/client_scenes.hpp"
#include "client/ui/error_popup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/i18n/localization.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/services/haptics/haptics_service.hpp"
#include "engine/services/location/configured_location_service.hpp"
#include "engine/services/secure_store/file_key_store.hpp"
#include "tests/client/core/scenes/client_test_loop.hpp"
#include "tests/engine/net/fault_server.hpp"

namespace Velmora {
namespace {

using Testing::ScriptedReply;

// The id -1 matches the path /accounts/-1/startup, which start-up requests when it holds an access
// token but no guest.
const char* kStartup = R"({"info":{"id":-1},"is_guest":false,"games_and_templates":[]})";
const char* kGuestStartup = R"({"info":{"id":55},"is_guest":true})";

class StartupManagerTest : public ::testing::Test {
  protected:
    StartupManagerTest() : location_(Engine::LocationReading{48.85, 2.35}) {
        // The process id keeps test processes running side by side apart. Tests within one process
        // share the name, so leftovers are removed first, and the folder must exist before the key
        // store and preferences open in it.
        folder_ = std::filesystem::temp_directory_path() /
                  ("velmora-startup-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        KeystoreManager::UseDataFolder(folder_);
        Engine::PreferenceStore::Main().Open(folder_ / "preferences.json");
        AccountManager::Instance().Reset();
        ErrorPopup::Reset();
        Engine::LocationService::SetCurrent(&location_);
        Engine::HapticsService::SetCurrent(&haptics_);
        EnvironmentConfig::OverrideServerUrl(backend_.BaseUrl());
        // The location check asks this server too, and the country it gets back, fr, fits the
        // coordinates given to location_. The reply is scripted here because start-up in the tests
        // below runs through it.
        GeoChecker::SetGeocoderUrl(backend_.BaseUrl() + "/reverse");
        backend_.Script("GET", "/reverse",
                        {ScriptedReply{200, R"({"address":{"country_code":"fr"}})"}});
    }
    ~StartupManagerTest() override {
        // The services hold pointers to members of this fixture, so they are detached before those
        // members are destroyed.
        Engine::LocationService::SetCurrent(nullptr);
        Engine::HapticsService::SetCurrent(nullptr);
        EnvironmentConfig::OverrideServerUrl(std::nullopt);
        GeoChecker::SetGeocoderUrl(std::nullopt);
        AccountManager::Instance().Reset();
        ErrorPopup::Reset();
        std::filesystem::remove_all(folder_);
    }
    // Only creates the components; the start-up itself proceeds in the frames run afterwards.
    // Tokens, preferences and server replies therefore have to be in place before this call. A
    // further call overwrites session_ and startup_ with the new components.
    void Launch() {
        auto& managers = Engine::GameObject::Create("Managers");
        session_ = &managers.AddComponent<SessionManager>();
        auto& geo = managers.AddComponent<GeoChecker>();
        startup_ = &managers.AddComponent<StartupManager>();
        startup_->SetGeoChecker(&geo);
    }
    // A guest of an earlier run: its id in the preferences, its credential in the key store.
    static void StoreGuest(int id) {
        Engine::PreferenceStore::Main().SetInt("GuestID", id);
        SecureStorageManager::SaveToken(kGuestToken, "guest-" + std::to_string(id));
    }
    // Ends on success and on failure alike, so a true result says only that start-up came to an
    // outcome; the caller must check which. A popup still open makes it return at once, so close
    // it before waiting for a retry.
    bool RunUntilReadyOrPopup() {
        return loop_.RunUntil(
            [this] { return session_->IsSessionReady() || ErrorPopup::IsShowing(); });
    }

    Testing::ClientTestLoop loop_;
    Testing::FaultServer backend_;
    Engine::ConfiguredLocationService location_;
    Engine::RecordingHapticsService haptics_{false};
    std::filesystem::path folder_;
    SessionManager* session_ = nullptr;
    StartupManager* startup_ = nullptr;
};

// With an access token stored, start-up must use it as a request header and never ask for a guest.
// No tutorial key is stored in the fresh preferences, so the session also enters the tutorial.
TEST_F(StartupManagerTest, AStoredAccessTokenStartsTheRegisteredAccountWithoutAGuest) {
    SecureStorageManager::SaveToken(kAccessToken, "stored-token");
    backend_.Script("GET", "/accounts/-1/startup", {ScriptedReply{200, kStartup}});
    Launch();
    ASSERT_TRUE(RunUntilReadyOrPopup());
    EXPECT_TRUE(session_->IsSessionReady());
    EXPECT_TRUE(backend_.Received("POST", "/guests").empty());
    auto sent = backend_.Received("GET", "/accounts/-1/startup");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Header("access_token"), "stored-token");
    EXPECT_TRUE(session_->IsInTutorial()) << "first run: the menu tutorial starts";
}

// A failed start of a registered account drops both tokens. The retry then finds no access token
// and goes the guest way: POST /guests gives id 55, and /guests/55/startup completes the session.
TEST_F(StartupManagerTest, ALostStartUpSignsOutAndTheRetryStartsAsAGuest) {
    SecureStorageManager::SaveToken(kAccessToken, "stored-token");
    SecureStorageManager::SaveToken(kRefreshToken, "refresh");
    backend_.Script("GET", "/accounts/-1/startup", {ScriptedReply{503, "{}"}});
    backend_.Script("POST", "/guests", {ScriptedReply{200, R"({"id":55,"guest_token":"g"})"}});
    backend_.Script("GET", "/guests/55/startup", {ScriptedReply{200, kGuestStartup}});
    Launch();
    ASSERT_TRUE(RunUntilReadyOrPopup());
    ASSERT_TRUE(ErrorPopup::IsShowing());
    EXPECT_EQ(ErrorPopup::LastMessage(), StartupManager::kLostConnectionMessage);
    // An access token that is missing and one that is stored empty both pass here, whereas the
    // refresh token has to be absent.
    EXPECT_FALSE(SecureStorageManager::GetToken(kAccessToken).value_or("").size());
    EXPECT_FALSE(SecureStorageManager::GetToken(kRefreshToken));

    ErrorPopup::Close();
    ASSERT_TRUE(RunUntilReadyOrPopup());
    EXPECT_TRUE(session_->IsSessionReady());
    EXPECT_EQ(AccountManager::Instance().CurrentAccount->id, 55);
    EXPECT_EQ(backend_.Received("POST", "/guests").size(), 1u);
}

// Two failures are scripted before the success but one popup is closed. The first start and its
// retry together must therefore use up both 500 replies before the 200, or the session would not
// become ready.
TEST_F(StartupManagerTest, NoGuestMeansNoAccountAndThePopupsRetryStartsAgain) {
    backend_.Script("POST", "/guests",
                    {ScriptedReply{500, "{}"}, ScriptedReply{500, "{}"},
                     ScriptedReply{200, R"({"id":55,"guest_token":"g"})"}});
    backend_.Script("GET", "/guests/55/startup", {ScriptedReply{200, kGuestStartup}});
    Launch();
    ASSERT_TRUE(RunUntilReadyOrPopup());
    EXPECT_EQ(ErrorPopup::LastMessage(), StartupManager::kGuestCreationMessage);
    EXPECT_FALSE(AccountManager::Instance().CurrentAccount);
    // Gives a wrongly started request time to reach the server before its absence is checked. Id 0
    // is what such a request would carry with no account present.
    loop_.RunFrames(30);
    EXPECT_TRUE(backend_.Received("GET", "/guests/0/startup").empty())
        << "no start-up for an absent account";

    ErrorPopup::Close();
    ASSERT_TRUE(RunUntilReadyOrPopup());
    EXPECT_TRUE(session_->IsSessionReady());
    EXPECT_EQ(Engine::PreferenceStore::Main().GetInt("GuestID"), 55);
}

// A stored guest that cannot be used (its credential lost, or refused by the server) is
// replaced by a new guest, never a "lost connection" retried for ever.
TEST_F(StartupManagerTest, AStoredGuestThatCannotBeUsedGivesWayToANewGuest) {
    // startupsOfTheOldGuest tells the two ways apart: without a credential guest 55 is not even
    // tried (0 requests), while a refused one costs a single request before the new guest is made.
    struct Case {
        const char* label;
        bool credentialKept;
        ScriptedReply startup;
        std::size_t startupsOfTheOldGuest;
    };
    const Case cases[] = {
        {"no credential in the key store", false, {200, kGuestStartup}, 0},
        {"credential refused",
         true,
         {403, R"({"state":false,"message":"This guest account belongs to another device."})"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A server per case starts with empty request records, so the counts below belong to this
        // case alone. Both URLs and the geocoder reply have to be set again, because the fixture
        // set them for backend_.
        Testing::FaultServer backend;
        EnvironmentConfig::OverrideServerUrl(backend.BaseUrl());
        GeoChecker::SetGeocoderUrl(backend.BaseUrl() + "/reverse");
        backend.Script("GET", "/reverse",
                       {ScriptedReply{200, R"({"address":{"country_code":"fr"}})"}});
        AccountManager::Instance().Reset();
        StoreGuest(55);
        if (!c.credentialKept) SecureStorageManager::DeleteToken(kGuestToken);
        // Reset again once the stores hold this case's state, so the launch does not work from an
        // account manager that was reset before the guest was written.
        AccountManager::Instance().Reset();
        backend.Script("GET", "/guests/55/startup", {c.startup});
        backend.Script("POST", "/guests", {ScriptedReply{200, R"({"id":56,"guest_token":"new"})"}});
        backend.Script("GET", "/guests/56/startup",
                       {ScriptedReply{200, R"({"info":{"id":56},"is_guest":true})"}});
        Launch();
        ASSERT_TRUE(RunUntilReadyOrPopup());
        EXPECT_FALSE(ErrorPopup::IsShowing()) << ErrorPopup::LastMessage();
        EXPECT_TRUE(session_->IsSessionReady());
        EXPECT_EQ(backend.Received("GET", "/guests/55/startup").size(), c.startupsOfTheOldGuest);
        EXPECT_EQ(backend.Received("POST", "/guests").size(), 1u);
        // The new id and credential have to replace the old ones in storage, not just in memory,
        // or the next run would try guest 55 again.
        EXPECT_EQ(Engine::PreferenceStore::Main().GetInt("GuestID"), 56);
        EXPECT_EQ(SecureStorageManager::GetToken(kGuestToken), "new");
        EXPECT_EQ(backend.Received("GET", "/guests/56/startup").at(0).Header("guest_token"), "new");
        // Removes this case's managers, so the next Launch does not run beside an earlier
        // SessionManager and StartupManager.
        Engine::SceneManager::UnloadAllNow();
    }
}

// The data folder's key store, as slow as a locked desktop keyring until it `answers`.
class UnansweringKeyStore : public Engine::KeyStore {
  public:
    UnansweringKeyStore(const std::filesystem::path& folder, const bool& answers)
        : inner_(folder), answers_(answers) {}
    bool Save(std::string_view alias, std::string_view key, std::string_view value) override {
        return answers_ && inner_.Save(alias, key, value);
    }
    std::optional<std::string> Get(std::string_view alias, std::string_view key) override {
        // An empty result alone could mean that nothing is stored or that the store did not
        // answer. This flag separates the two and is renewed on each Get, so it speaks for the
        // latest read.
        failed_ = !answers_;
        return answers_ ? inner_.Get(alias, key) : std::nullopt;
    }
    bool Delete(std::string_view key) override { return answers_ && inner_.Delete(key); }
    bool LastGetFailed() const override { return failed_; }

  private:
    Engine::FileKeyStore inner_;
    // A reference, so the test can let the store start answering after ownership has passed to
    // KeystoreManager.
    const bool& answers_;
    bool failed_ = false;
};

// A key store that does not answer says nothing about the credential: the guest is kept.
TEST_F(StartupManagerTest, AKeyStoreThatDoesNotAnswerKeepsTheStoredGuestForARetry) {
    // The guest has to be saved before the store is swapped, since Save stores nothing while
    // answers is false. The new store opens the same folder and so finds this credential later.
    StoreGuest(55);
    bool answers = false;
    KeystoreManager::SetStore(std::make_unique<UnansweringKeyStore>(folder_, answers));
    AccountManager::Instance().Reset();
    backend_.Script("GET", "/guests/55/startup", {ScriptedReply{200, kGuestStartup}});
    Launch();
    ASSERT_TRUE(RunUntilReadyOrPopup());
    EXPECT_EQ(ErrorPopup::LastMessage(), StartupManager::kKeyStoreMessage);
    EXPECT_EQ(Engine::PreferenceStore::Main().GetInt("GuestID"), 55);
    // Neither request may be sent: a new guest would replace the player's own, and a start-up for
    // 55 has no credential to send yet.
    EXPECT_TRUE(backend_.Received("POST", "/guests").empty());
    EXPECT_TRUE(backend_.Received("GET", "/guests/55/startup").empty());

    // The same popup retry now reads the credential, and the header proves that it is the one
    // stored before the outage.
    answers = true;
    ErrorPopup::Close();
    ASSERT_TRUE(RunUntilReadyOrPopup());
    EXPECT_TRUE(session_->IsSessionReady());
    EXPECT_EQ(AccountManager::Instance().CurrentAccount->id, 55);
    EXPECT_EQ(backend_.Received("GET", "/guests/55/startup").at(0).Header("guest_token"),
              "guest-55");
}

// StartupApp is what a retry runs. Once the session is ready a further call must send nothing, so
// the request count stays at 1. The stored tutorial key also shows the opposite of a first run: no
// tutorial starts.
TEST_F(StartupManagerTest, ARetryAfterStartUpFinishedDoesNothing) {
    StoreGuest(55);
    Engine::PreferenceStore::Main().SetInt("appTutorialCompleted", 1);
    backend_.Script("GET", "/guests/55/startup", {ScriptedReply{200, kGuestStartup}});
    Launch();
    ASSERT_TRUE(RunUntilReadyOrPopup());
    ASSERT_TRUE(session_->IsSessionReady());
    EXPECT_FALSE(session_->IsInTutorial());
    startup_->StartupApp();
    loop_.RunFrames(30);
    EXPECT_EQ(backend_.Received("GET", "/guests/55/startup").size(), 1u);
}

// Covers the path after a log out, where the stored guest is fetched through /guests/55 instead of
// being started again. As one popup is closed, both 500 replies must be used up before the 200 is
// reached.
TEST_F(StartupManagerTest, AfterALogOutAFailedGuestRestoreIsRetriedByItsPopup) {
    StoreGuest(55);
    Engine::PreferenceStore::Main().SetInt("appTutorialCompleted", 1);
    backend_.Script("GET", "/guests/55/startup", {ScriptedReply{200, kGuestStartup}});
    backend_.Script(
        "GET", "/guests/55",
        {ScriptedReply{500, "{}"}, ScriptedReply{500, "{}"}, ScriptedReply{200, R"({"id":55})"}});
    Launch();
    ASSERT_TRUE(RunUntilReadyOrPopup());
    ASSERT_TRUE(session_->IsSessionReady());
    // Puts something into the session that the log out has to clear; an empty list would pass the
    // check below without proving it.
    session_->OwnedCosmetics().push_back(std::make_shared<Cosmetic>());

    AccountManager::Instance().Logout();
    ASSERT_TRUE(loop_.RunUntil([] { return ErrorPopup::IsShowing(); }));
    EXPECT_EQ(ErrorPopup::LastMessage(), StartupManager::kGuestCreationMessage);
    EXPECT_FALSE(AccountManager::Instance().CurrentAccount);
    EXPECT_TRUE(session_->OwnedCosmetics().empty());

    ErrorPopup::Close();
    // Waits for the account itself, because that is what the restore brings back.
    ASSERT_TRUE(
        loop_.RunUntil([] { return AccountManager::Instance().CurrentAccount != nullptr; }));
    EXPECT_EQ(AccountManager::Instance().CurrentAccount->id, 55);
    EXPECT_TRUE(AccountManager::Instance().CurrentAccount->IsGuestAccount);
}

// Without a stored haptics value the service ends up enabled. Of the stored values, 1.0 enables it
// while 0.0 and 0.5 do not, so a value between the two counts as off.
TEST_F(StartupManagerTest, StoredPreferencesForHapticsAndLanguage) {
    struct Case {
        bool hasHaptics;
        float haptics;
        bool enabled;
    };
    for (const Case& c : {Case{false, 0, true}, Case{true, 1.0f, true}, Case{true, 0.0f, false},
                          Case{true, 0.5f, false}}) {
        Engine::PreferenceStore::Main().DeleteAll();
        if (c.hasHaptics) Engine::PreferenceStore::Main().SetFloat("isHapticActivated", c.haptics);
        Engine::PreferenceStore::Main().SetInt("LocaleSelected", 99);
        Engine::Localization::Main().ClearSelection();
        // Starts from the opposite of the expected result, so the check passes only if start-up
        // really set the value. For a case expecting true, the service begins as false.
        haptics_.SetEnabled(!c.enabled);
        auto& object = Engine::GameObject::Create("Startup");
        object.AddComponent<GeoChecker>();
        object.AddComponent<StartupManager>();
        loop_.RunFrames(1);
        EXPECT_EQ(haptics_.IsEnabled(), c.enabled) << c.haptics;
        // The selection was cleared above, so -1 means that the stored index 99 was not applied.
        EXPECT_EQ(Engine::Localization::Main().SelectedIndex(), -1)
            << "an unknown language index is ignored";
    }
}

int& ScenesReady() {
    static int count = 0;
    return count;
}
void OnSceneReady(GameSceneSO*) {
    ++ScenesReady();
}

// Runs the real scene chain instead of Launch, so session_ stays null and the session is reached
// through SessionManager::Instance(). The initialisation scene must be gone at the end, leaving
// the managers scene first and the menu second, with the menu active.
TEST_F(StartupManagerTest, TheFirstSceneBringsUpTheManagersAndTheMenuThenGoes) {
    StoreGuest(55);
    backend_.Script("GET", "/guests/55/startup", {ScriptedReply{200, kGuestStartup}});
    // Answers requests that have no script of their own with an empty list, so the menu's loading
    // does not depend on listing them here.
    backend_.Fallback([](const Testing::ReceivedRequest&) { return ScriptedReply{200, "[]"}; });
    ScenesReady() = 0;
    EventManager::Get<GameEvent::OnSceneReady>().Subscribe(
        Engine::EventHandler<GameSceneSO*>(&OnSceneReady));
    RegisterClientScenes();
    Engine::SceneManager::LoadAsync(kInitialisationScene);
    // The instance is tested for null first, because the SessionManager exists only once its scene
    // has loaded.
    ASSERT_TRUE(loop_.RunUntil([] {
        return SessionManager::Instance() && SessionManager::Instance()->IsSessionReady() &&
               ScenesReady() > 0;
    }));
    // Extra frames let the first scene finish unloading and would expose a second OnSceneReady,
    // which the count of 1 below rules out.
    loop_.RunFrames(10);
    std::vector<std::string> loaded;
    for (auto* scene : Engine::SceneManager::LoadedScenes()) loaded.push_back(scene->Name());
    EXPECT_EQ(loaded, (std::vector<std::string>{kPersistentManagersScene, kMainMenuScene}));
    EXPECT_EQ(Engine::SceneManager::Active().Name(), kMainMenuScene);
    EXPECT_EQ(ScenesReady(), 1);
    EventManager::Get<GameEvent::OnSceneReady>().Unsubscribe(
        Engine::EventHandler<GameSceneSO*>(&OnSceneReady));
    // Destroys the scenes' objects while the server and the services of the fixture still exist.
    Engine::SceneManager::UnloadAllNow();
}

}  // namespace
}  // namespace Velmora
