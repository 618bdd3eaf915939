/*
 * Checks that clicking a button raises exactly one request for its sound cue. A small listener on
 * the request event collects the cues, so no sound manager is involved. Buttons get their sound
 * either by a pass over everything below a root or, while that is switched on, as they are
 * created; the tests mix both ways to show that a button never gets two.
 */
#include "client/audio/request_sfx.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "client/audio/audio_cue_so.hpp"
#include "client/core/events/event_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_factory.hpp"
#include "tests/client/core/scenes/client_test_loop.hpp"

namespace Velmora {
namespace {

struct Requests {
    std::vector<AudioCueSO*> cues;
    // The signature has to match the event, though the configuration is not looked at.
    void Heard(AudioCueSO* cue, AudioConfiguration*) { cues.push_back(cue); }
};

TEST(RequestSFXTest, EveryButtonUnderARootClicksItsCueOnce) {
    Testing::ClientTestLoop loop;
    Requests requests;
    EventManager::Get<GameEvent::OnSFXPlayRequested>().Subscribe(&requests, &Requests::Heard);
    AudioCueSO click;
    Engine::GameObject& canvas = Engine::UiFactory::CreateCanvas("Canvas");
    Engine::Button& shown = Engine::UiFactory::CreateButton("Shown", canvas, "A", {});
    Engine::Button& hidden = Engine::UiFactory::CreateButton("Hidden", canvas, "B", {});
    // The inactive button must be counted by the pass too, hence the expected 2; otherwise it
    // would stay silent once shown.
    hidden.GetGameObject().SetActive(false);
    EXPECT_EQ(RequestSFX::AddToButtons(canvas, &click), 2);
    EXPECT_EQ(RequestSFX::AddToButtons(canvas, &click), 0) << "a button keeps one";
    hidden.GetGameObject().SetActive(true);
    shown.OnClick().Invoke();
    hidden.OnClick().Invoke();
    EXPECT_EQ(requests.cues, (std::vector<AudioCueSO*>{&click, &click}));

    Engine::Button& silent = Engine::UiFactory::CreateButton("Silent", canvas, "C", {});
    // The button itself is the root here, so the pass includes the object it starts from.
    RequestSFX::AddToButtons(silent.GetGameObject(), nullptr);
    silent.OnClick().Invoke();  // logged, nothing raised
    EXPECT_EQ(requests.cues.size(), 2u);
    // The listener is a local object, so it must leave the event before the test returns.
    EventManager::Get<GameEvent::OnSFXPlayRequested>().Unsubscribe(&requests, &Requests::Heard);
}

TEST(RequestSFXTest, ButtonsMadeLaterClickTooUntilStopped) {
    Testing::ClientTestLoop loop;
    Requests requests;
    EventManager::Get<GameEvent::OnSFXPlayRequested>().Subscribe(&requests, &Requests::Heard);
    AudioCueSO click;
    AudioCueSO own;
    Engine::GameObject& canvas = Engine::UiFactory::CreateCanvas("Canvas");
    // This stays in force until StopOnNewButtons, which has to come before the local cue goes
    // away.
    RequestSFX::AddToNewButtons(&click);
    Engine::Button& card = Engine::UiFactory::CreateButton("Card", canvas, "A", {});
    card.OnClick().Invoke();
    EXPECT_EQ(requests.cues, (std::vector<AudioCueSO*>{&click}));
    EXPECT_EQ(RequestSFX::AddToButtons(canvas, &own), 0) << "a builder's pass adds no second";
    card.OnClick().Invoke();
    EXPECT_EQ(requests.cues.size(), 2u) << "one click, one sound";

    RequestSFX::StopOnNewButtons();
    Engine::Button& after = Engine::UiFactory::CreateButton("After", canvas, "B", {});
    after.OnClick().Invoke();
    // The count stays at 2, so the button made after the stop raised nothing.
    EXPECT_EQ(requests.cues.size(), 2u);
    EventManager::Get<GameEvent::OnSFXPlayRequested>().Unsubscribe(&requests, &Requests::Heard);
}

}  // namespace
}  // namespace Velmora
