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
#include "tests/client/core/scenes/client_test_loop.hpp"
#include "tests/engine/net/fault_server.hpp"

namespace Velmora {
namespace {

using Testing::ScriptedReply;

const char* kStartup = R"({"info":{"id":-1},"is_guest":false,"games_and_templates":[]})";
const char* kGuestStartup = R"({"info":{"id":55},"is_guest":true})";

class StartupManagerTest : public ::testing::Test {
  protected:
    StartupManagerTest() : location_(Engine::LocationReading{48.85, 2.35}) {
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
        GeoChecker::SetGeocoderUrl(backend_.BaseUrl() + "/reverse");
        backend_.Script("GET", "/reverse",
                        {ScriptedReply{200, R"({"address":{"country_code":"fr"}})"}});
    }
    ~StartupManagerTest() override {
        Engine::LocationService::SetCurrent(nullptr);
        Engine::HapticsService::SetCurrent(nullptr);
        EnvironmentConfig::OverrideServerUrl(std::nullopt);
        GeoChecker::SetGeocoderUrl(std::nullopt);
        AccountManager::Instance().Reset();
        ErrorPopup::Reset();
        std::filesystem::remove_all(folder_);
    }
    void Launch() {
        auto& managers = Engine::GameObject::Create("Managers");
        session_ = &managers.AddComponent<SessionManager>();
        auto& geo = managers.AddComponent<GeoChecker>();
        startup_ = &managers.AddComponent<StartupManager>();
        startup_->SetGeoChecker(&geo);
    }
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
    EXPECT_FALSE(SecureStorageManager::GetToken(kAccessToken).value_or("").size());
    EXPECT_FALSE(SecureStorageManager::GetToken(kRefreshToken));

    ErrorPopup::Close();
    ASSERT_TRUE(RunUntilReadyOrPopup());
    EXPECT_TRUE(session_->IsSessionReady());
    EXPECT_EQ(AccountManager::Instance().CurrentAccount->id, 55);
    EXPECT_EQ(backend_.Received("POST", "/guests").size(), 1u);
}

TEST_F(StartupManagerTest, NoGuestMeansNoAccountAndThePopupsRetryStartsAgain) {
    backend_.Script("POST", "/guests",
                    {ScriptedReply{500, "{}"}, ScriptedReply{500, "{}"},
                     ScriptedReply{200, R"({"id":55,"guest_token":"g"})"}});
    backend_.Script("GET", "/guests/55/startup", {ScriptedReply{200, kGuestStartup}});
    Launch();
    ASSERT_TRUE(RunUntilReadyOrPopup());
    EXPECT_EQ(ErrorPopup::LastMessage(), StartupManager::kGuestCreationMessage);
    EXPECT_FALSE(AccountManager::Instance().CurrentAccount);
    loop_.RunFrames(30);
    EXPECT_TRUE(backend_.Received("GET", "/guests/0/startup").empty())
        << "no start-up for an absent account";

    ErrorPopup::Close();
    ASSERT_TRUE(RunUntilReadyOrPopup());
    EXPECT_TRUE(session_->IsSessionReady());
    EXPECT_EQ(Engine::PreferenceStore::Main().GetInt("GuestID"), 55);
}

TEST_F(StartupManagerTest, ARetryAfterStartUpFinishedDoesNothing) {
    Engine::PreferenceStore::Main().SetInt("GuestID", 55);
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

TEST_F(StartupManagerTest, AfterALogOutAFailedGuestRestoreIsRetriedByItsPopup) {
    Engine::PreferenceStore::Main().SetInt("GuestID", 55);
    Engine::PreferenceStore::Main().SetInt("appTutorialCompleted", 1);
    backend_.Script("GET", "/guests/55/startup", {ScriptedReply{200, kGuestStartup}});
    backend_.Script(
        "GET", "/guests/55",
        {ScriptedReply{500, "{}"}, ScriptedReply{500, "{}"}, ScriptedReply{200, R"({"id":55})"}});
    Launch();
    ASSERT_TRUE(RunUntilReadyOrPopup());
    ASSERT_TRUE(session_->IsSessionReady());
    session_->OwnedCosmetics().push_back(std::make_shared<Cosmetic>());

    AccountManager::Instance().Logout();
    ASSERT_TRUE(loop_.RunUntil([] { return ErrorPopup::IsShowing(); }));
    EXPECT_EQ(ErrorPopup::LastMessage(), StartupManager::kGuestCreationMessage);
    EXPECT_FALSE(AccountManager::Instance().CurrentAccount);
    EXPECT_TRUE(session_->OwnedCosmetics().empty());

    ErrorPopup::Close();
    ASSERT_TRUE(
        loop_.RunUntil([] { return AccountManager::Instance().CurrentAccount != nullptr; }));
    EXPECT_EQ(AccountManager::Instance().CurrentAccount->id, 55);
    EXPECT_TRUE(AccountManager::Instance().CurrentAccount->IsGuestAccount);
}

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
        haptics_.SetEnabled(!c.enabled);
        auto& object = Engine::GameObject::Create("Startup");
        object.AddComponent<GeoChecker>();
        object.AddComponent<StartupManager>();
        loop_.RunFrames(1);
        EXPECT_EQ(haptics_.IsEnabled(), c.enabled) << c.haptics;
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

TEST_F(StartupManagerTest, TheFirstSceneBringsUpTheManagersAndTheMenuThenGoes) {
    Engine::PreferenceStore::Main().SetInt("GuestID", 55);
    backend_.Script("GET", "/guests/55/startup", {ScriptedReply{200, kGuestStartup}});
    backend_.Fallback([](const Testing::ReceivedRequest&) { return ScriptedReply{200, "[]"}; });
    ScenesReady() = 0;
    EventManager::Get<GameEvent::OnSceneReady>().Subscribe(
        Engine::EventHandler<GameSceneSO*>(&OnSceneReady));
    RegisterClientScenes();
    Engine::SceneManager::LoadAsync(kInitialisationScene);
    ASSERT_TRUE(loop_.RunUntil([] {
        return SessionManager::Instance() && SessionManager::Instance()->IsSessionReady() &&
               ScenesReady() > 0;
    }));
    loop_.RunFrames(10);
    std::vector<std::string> loaded;
    for (auto* scene : Engine::SceneManager::LoadedScenes()) loaded.push_back(scene->Name());
    EXPECT_EQ(loaded, (std::vector<std::string>{kPersistentManagersScene, kMainMenuScene}));
    EXPECT_EQ(Engine::SceneManager::Active().Name(), kMainMenuScene);
    EXPECT_EQ(ScenesReady(), 1);
    EventManager::Get<GameEvent::OnSceneReady>().Unsubscribe(
        Engine::EventHandler<GameSceneSO*>(&OnSceneReady));
    Engine::SceneManager::UnloadAllNow();
}

}  // namespace
}  // namespace Velmora
