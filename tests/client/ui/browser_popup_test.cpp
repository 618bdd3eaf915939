/*
 * Tests the popup that opens a web page and polls until a condition is met, using a recording
 * browser service and a loop with a virtual clock. Open passes the popup two callbacks: one counts
 * closings, the other answers polls from a script that each test sets. The tests then compare
 * opened addresses, poll count and closing count after a stretch of virtual time.
 */
#include "client/ui/browser_popup.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "client/ui/browser_popup_builder.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/services/browser/browser_service.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/ui/ui_factory.hpp"
#include "tests/client/core/scenes/client_test_loop.hpp"

namespace Velmora {
namespace {

constexpr const char* kPage = "https://pay.example/checkout/1";

// What the poll answers: paid, not paid, or (nullopt) no reply, which reads as not paid.
struct PollScript {
    std::optional<bool> answer = false;
    int polls = 0;
};

class BrowserPopupTest : public testing::Test {
  protected:
    BrowserPopupTest() {
        // The recording service is put in place before the popup is built, so no real browser
        // opens.
        Engine::BrowserService::SetCurrent(&browser_);
        popup_ = &BuildBrowserPopup(Engine::UiFactory::CreateCanvas("Popups"));
    }
    // The body of a destructor runs before the members go, so the service is unregistered while
    // browser_ still exists.
    ~BrowserPopupTest() override { Engine::BrowserService::SetCurrent(nullptr); }

    void Open(const std::string& url) {
        popup_->DisplayWindow(
            url, false, [this] { ++closed_; }, [this] { return Poll(); });
    }
    Engine::Task<bool> Poll() {
        ++script_.polls;
        // The answer arrives one frame later, as a reply that is not immediate would.
        co_await Engine::NextFrame();
        co_return script_.answer.value_or(false);
    }
    // Seconds of the virtual clock, as the poll waits on it.
    void RunSeconds(double seconds) { loop_.RunFrames(static_cast<int>(seconds * 60.0) + 2); }

    // Declared first, so it is built before the popup's canvas and destroyed after the other
    // members.
    Testing::ClientTestLoop loop_;
    Engine::RecordingBrowserService browser_;
    BrowserPopup* popup_ = nullptr;
    PollScript script_;
    int closed_ = 0;
};

TEST_F(BrowserPopupTest, ASecondCallWhileOpenIsIgnored) {
    Open(kPage);
    Open("https://pay.example/other");
    loop_.RunFrames(2);
    ASSERT_EQ(browser_.Opened().size(), 1u);
    EXPECT_EQ(browser_.Opened()[0], kPage) << "nothing is added to the address";
    EXPECT_TRUE(popup_->IsOpen());
}

TEST_F(BrowserPopupTest, ARefusedAddressClosesAtOnceAndStillRunsTheCallback) {
    // Plain http, a local file and text that is no address at all; the accepted addresses in these
    // tests use https.
    for (const char* url : {"http://pay.example/checkout/1", "file:///etc/passwd", "nonsense"}) {
        SCOPED_TRACE(url);
        const int before = closed_;
        Open(url);
        EXPECT_FALSE(popup_->IsOpen());
        EXPECT_EQ(closed_, before + 1);
    }
    EXPECT_TRUE(browser_.Opened().empty());
}

TEST_F(BrowserPopupTest, PollsDecideOrThePlayerClosesFirst) {
    struct Row {
        const char* label;
        std::optional<bool> answer;
        bool playerCloses;
        bool openAfter;
    } rows[] = {
        {"the poll says paid", true, false, false},
        {"not paid: stays open", false, false, true},
        {"no reply: ignored", std::nullopt, false, true},
        {"the player closes first", false, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        // The rows share one fixture, so script and counter start afresh for each.
        script_ = {r.answer, 0};
        closed_ = 0;
        Open(kPage);
        if (r.playerCloses) popup_->Close();
        // Two and a half periods: with 2 s per poll that is 5 s, which holds the polls at 2 s and
        // 4 s but not a third.
        RunSeconds(BrowserPopup::kPollSeconds * 2.5);
        EXPECT_EQ(popup_->IsOpen(), r.openAfter);
        EXPECT_EQ(closed_, r.openAfter ? 0 : 1) << "the callback runs once";
        if (r.playerCloses) {
            EXPECT_EQ(script_.polls, 0) << "a closed popup stops polling";
        }
        if (r.openAfter) {
            EXPECT_EQ(script_.polls, 2) << "one poll every 2 s";
            // An open popup ignores further calls, so leaving it open would break the next row.
            popup_->Close();
        }
    }
}

TEST_F(BrowserPopupTest, DestroyedWhileOpenStopsPollingWithoutTheCallback) {
    Open(kPage);
    Engine::World::Destroy(popup_->GetGameObject());
    RunSeconds(BrowserPopup::kPollSeconds * 2.5);
    EXPECT_EQ(script_.polls, 0);
    EXPECT_EQ(closed_, 0);
}

}  // namespace
}  // namespace Velmora
