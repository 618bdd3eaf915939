/*
 * Runs the reconnection popup in an engine on a virtual clock, against a local port that is closed
 * until a test opens a FaultServer on it. Waiters reach the popup in two ways: directly through
 * CheckForInternet, or through a DatabaseManager request that was refused. Either way they stay
 * until a check at the end of a countdown finds the backend, or until the popup is removed. The
 * URLs, the waiter, the scheduler and the tweens are process-wide, so the fixture has to reset
 * them around each test.
 */
#include "client/compliance/connectivity/internet_checker_popup.hpp"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client/backend/pipeline/backend_reachability.hpp"
#include "client/backend/pipeline/database_manager.hpp"
#include "client/backend/pipeline/environment_config.hpp"
#include "client/compliance/connectivity/internet_checker_popup_builder.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/net/http_client.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/tween/tween_manager.hpp"
#include "tests/engine/net/fault_server.hpp"
#include "tests/engine/ui/ui_test_fixture.hpp"

namespace Velmora {
namespace {

using namespace Engine;
using Velmora::Testing::FaultServer;

// No slash at the end, since paths such as "/ip" are appended as they are.
std::string BaseAt(int port) {
    return "http://127.0.0.1:" + std::to_string(port);
}

// The popup in a real engine on the virtual clock (60 frames a second), with the network pumped
// each frame as the client does. The backend starts out at a port where nothing listens.
class InternetCheckerPopupTest : public Engine::Testing::UiFixture {
  protected:
    // Frames() comes last, so the first frame already runs with the hooks, the redirected URLs and
    // the popup in place.
    void SetUp() override {
        UiFixture::SetUp();
        TweenManager::Main().KillAll();
        engine->AddPhaseHook(FramePhase::PlatformEvents, [] { HttpClient::Main().Pump(); });
        engine->AddPhaseHook(FramePhase::Tweens, [] {
            TweenManager::Main().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
        });
        // Kept in a member so that a test can later open a FaultServer on this same number, at
        // which point the URLs set below start to work.
        port = FaultServer::ClosedPort();
        EnvironmentConfig::OverrideServerUrl(BaseAt(port));
        DatabaseManager::SetIpEchoUrl(BaseAt(port) + "/ip");
        DatabaseManager::SetDeviceUid("device-1");
        BackendReachability::Forget();
        GameObject& canvas = UiFactory::CreateCanvas("OverlayCanvas", 100);
        popup = &BuildInternetCheckerPopup(canvas);
        Frames();
    }
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        UiFixture::TearDown();
        // Cleared after the engine's own teardown, so that whatever is queued while the world goes
        // down is removed too.
        Scheduler::Main().Clear();
        TweenManager::Main().KillAll();
        // The popup acts as the waiter for refused requests; unhooking it keeps later requests
        // from turning to a popup that is gone.
        DatabaseManager::SetReconnectionWaiter(nullptr);
        EnvironmentConfig::OverrideServerUrl(std::nullopt);
        DatabaseManager::SetIpEchoUrl(std::nullopt);
        BackendReachability::Forget();
    }

    // Frames until `done` holds, giving the network a moment of wall time in each; false when
    // the guard against a hung test ran out first.
    template <class Done>
    bool FramesUntil(Done done, int maxFrames = 6000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames();
            // The clock is virtual but the sockets are not, so without this pause many frames
            // could pass before a reply arrives. The default 6000 frames are 100 s of engine time
            // and at least 3 s of wall time.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // The last frame may have met the condition after the loop's own test.
        return done();
    }
    // Rounds to whole frames: 2.8 s gives 168. The lambda is asked once before each frame and
    // counts down, so exactly that many frames run, up to the limit of 6000 in FramesUntil.
    void Seconds(double seconds) {
        int frames = static_cast<int>(seconds * 60.0 + 0.5);
        FramesUntil([&] { return frames-- <= 0; });
    }
    bool Shown() const { return popup->GetGameObject().ActiveSelf(); }

    int port = 0;
    // Not owned. The component lives in the world, so the pointer must not be used once its object
    // has been destroyed.
    InternetCheckerPopup* popup = nullptr;
};

TEST_F(InternetCheckerPopupTest, StartsHiddenAndIsTheOnlyOneAndThePipelinesWaiter) {
    EXPECT_EQ(InternetCheckerPopup::Instance(), popup);
    EXPECT_FALSE(Shown());
    GameObject& other = UiFactory::CreateCanvas("OtherCanvas", 100);
    BuildInternetCheckerPopup(other);
    Frames();
    EXPECT_EQ(InternetCheckerPopup::Instance(), popup) << "a second popup removes itself";
    EXPECT_EQ(GameObject::Find("OtherCanvas")->FindChild("InternetCheckerPopup"), nullptr);

    // A refused request waits on this popup, not silently.
    auto request = DatabaseManager::SendRequest("GET", "/guests/1", {}, false);
    // The refusal comes over the network and takes some frames. A count of 1 shows that the
    // request went to the popup and did not end with an error.
    ASSERT_TRUE(FramesUntil([&] { return popup->Waiting() == 1; }));
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(popup->IsInternetBack());
}

TEST_F(InternetCheckerPopupTest, CountdownRunsFromTheWaitTimeToZeroInEveryCycleInRealTime) {
    // Game time stands still; the countdown does not.
    Time::SetTimeScale(0.0f);
    auto wait = popup->CheckForInternet();
    // Taken with no frame since the call, so it is the moment the countdown began.
    const double start = Time::UnscaledTime();
    EXPECT_EQ(popup->Description(), "Trying to reconnect in 5...");
    struct Sample {
        double at;
        std::string text;
    };
    std::vector<Sample> samples;
    // Two whole cycles and the start of a third; nobody listens, so every check fails.
    while (Time::UnscaledTime() - start < 10.9) {
        Frames();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        // One sample for each frame, about 650 in all, so even a line shown for a single frame is
        // caught.
        samples.push_back({Time::UnscaledTime() - start, popup->Description()});
    }
    EXPECT_FALSE(wait.IsDone());
    EXPECT_TRUE(Shown());

    // What the line says a little after each whole second of the first cycle.
    const struct {
        double at;
        int number;
    } expected[] = {{0.1, 5}, {0.9, 5}, {1.1, 4}, {2.1, 3}, {3.1, 2}, {4.1, 1}, {4.9, 1}};
    // The line shows the seconds left, rounded up: at 1.1 s there are 3.9 left and it says 4, at
    // 4.9 s it still says 1. The points stay 0.1 s, or six frames, away from the whole seconds, so
    // a frame more or less does not matter.
    for (const auto& point : expected) {
        auto sample = std::find_if(samples.begin(), samples.end(),
                                   [&](const Sample& s) { return s.at >= point.at; });
        ASSERT_NE(sample, samples.end());
        EXPECT_EQ(sample->text, InternetCheckerPopup::CountdownText(point.number))
            << "at " << point.at << " s";
    }
    // The distinct lines in order: each cycle counts 5 down to 0 (shown while the check runs).
    std::vector<std::string> lines;
    for (const auto& s : samples) {
        // Merges only equal neighbours, so the repeats within a second go but the 5 of the next
        // cycle stays.
        if (lines.empty() || lines.back() != s.text) lines.push_back(s.text);
    }
    std::vector<std::string> cycle;
    for (int n = 5; n >= 0; --n) cycle.push_back(InternetCheckerPopup::CountdownText(n));
    std::vector<std::string> twoCycles = cycle;
    twoCycles.insert(twoCycles.end(), cycle.begin(), cycle.end());
    // A cycle has six lines, 5 down to 0, so two make 12. One more is required because lines[12]
    // is read below.
    ASSERT_GE(lines.size(), twoCycles.size() + 1);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 12), twoCycles);
    EXPECT_EQ(lines[12], InternetCheckerPopup::CountdownText(5)) << "a failed check starts again";
}

TEST_F(InternetCheckerPopupTest, EveryWaiterGoesOnTogetherAtTheFirstGoodCheckAndThePopupHides) {
    std::vector<Task<>> waits;
    waits.push_back(popup->CheckForInternet());
    Seconds(2.0);
    waits.push_back(popup->CheckForInternet());  // joins the running countdown
    waits.push_back(popup->CheckForInternet());
    // Two of the five seconds are gone, which leaves 3; a restart would show 5.
    EXPECT_EQ(popup->Description(), InternetCheckerPopup::CountdownText(3))
        << "a later request does not restart the countdown";
    EXPECT_EQ(popup->Waiting(), 3u);

    FaultServer back(port);
    ASSERT_EQ(back.Port(), port);
    // Brings the countdown to 4.8 of its 5 seconds. The server is already up, but it goes
    // unnoticed until the check.
    Seconds(2.8);  // just before the check
    for (const auto& w : waits) EXPECT_FALSE(w.IsDone()) << "no check before the wait time";

    ASSERT_TRUE(FramesUntil([&] { return waits.front().IsDone(); }));
    // No frame runs between the first waiter's end and this loop, so a waiter released a frame
    // later would fail here.
    for (const auto& w : waits) EXPECT_TRUE(w.IsDone()) << "released in the same frame";
    EXPECT_TRUE(popup->IsInternetBack());
    EXPECT_EQ(popup->Waiting(), 0u);
    EXPECT_TRUE(back.Received().empty()) << "a reachability check sends no request";
    // Shown() reads the active flag, which may stay set until the hiding animation ends; 0.1 s
    // adds six frames of margin.
    Seconds(InternetCheckerPopup::AnimationSeconds() + 0.1f);
    EXPECT_FALSE(Shown()) << "hidden once the backend is back";

    // The next failure starts afresh.
    auto again = popup->CheckForInternet();
    // Checked without running a frame: the call itself must show the popup and reset its state and
    // text.
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(popup->IsInternetBack());
    EXPECT_EQ(popup->Description(), InternetCheckerPopup::CountdownText(5));
    ASSERT_TRUE(FramesUntil([&] { return again.IsDone(); }));
}

TEST_F(InternetCheckerPopupTest, RefusedRequestWaitsUntilTheServerIsBackThenReplaysOnce) {
    auto first = DatabaseManager::SendRequest("GET", "/guests/1", {}, false);
    auto second = DatabaseManager::SendRequest("POST", "/guests", {}, false);
    ASSERT_TRUE(FramesUntil([&] { return popup->Waiting() == 2; }));
    Seconds(12.0);  // two failed checks
    EXPECT_FALSE(first.IsDone());
    EXPECT_FALSE(second.IsDone());
    EXPECT_TRUE(Shown());

    FaultServer back(port);
    ASSERT_EQ(back.Port(), port);
    // No frame runs from the opening of the server to the last Script call, so the countdown
    // cannot reach its check before the replies are ready.
    back.Script("GET", "/guests/1", {{200, R"({"id":1})"}});
    back.Script("POST", "/guests", {{200, R"({"id":2})"}});
    // SetUp points the IP echo URL at this port too, so the server also needs an answer for /ip,
    // in plain text.
    back.Script("GET", "/ip", {{200, "203.0.113.7", 0, false, "text/plain"}});
    ASSERT_TRUE(FramesUntil([&] { return first.IsDone() && second.IsDone(); }, 20000));
    // Moves the reply out of the task, so first must not be asked for its result again.
    auto reply = std::move(first.Result());
    EXPECT_TRUE(reply.success);
    EXPECT_EQ(reply.responseData, R"({"id":1})");
    EXPECT_TRUE(second.Result().success);
    // The refused attempts never reached a server, so exactly one arrival is expected for each.
    // For the POST a second one could create something twice.
    EXPECT_EQ(back.Received("GET", "/guests/1").size(), 1u);
    EXPECT_EQ(back.Received("POST", "/guests").size(), 1u);
    Seconds(InternetCheckerPopup::AnimationSeconds() + 0.1f);
    EXPECT_FALSE(Shown());
}

TEST_F(InternetCheckerPopupTest, RemovedPopupLetsItsWaitersGoOn) {
    auto wait = popup->CheckForInternet();
    Frames();
    World::Destroy(popup->GetGameObject());
    // The limit of 3 frames is the point: the first check is 300 frames away, so only the removal
    // can end the wait this early.
    EXPECT_TRUE(FramesUntil([&] { return wait.IsDone(); }, 3))
        << "a request must not hang on a popup that is gone";
    EXPECT_EQ(InternetCheckerPopup::Instance(), nullptr);
    // The wait ends normally and not with an exception, so code awaiting it carries on.
    EXPECT_NO_THROW(wait.Result());
}

}  // namespace
}  // namespace Velmora
