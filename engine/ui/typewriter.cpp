/*
 * Reveals a text by raising the Text's visible character limit as time passes. Show starts a run,
 * Update advances it, and both Skip and the last character end in Finish, which lifts the limit
 * and calls the callback.
 */
#include "engine/ui/typewriter.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/ui/text.hpp"

namespace Velmora::Engine {

Text* Typewriter::Target() const {
    return GetGameObject().GetComponent<Text>();
}

void Typewriter::Show(std::string text) {
    Text* target = Target();
    if (!target) return;
    target->SetText(std::move(text));
    progress_ = 0.0;
    typing_ = true;
    target->SetMaxVisibleCharacters(0);
    // An empty text finishes here, without waiting for an Update.
    if (target->VisibleLength() == 0) Finish();
}

void Typewriter::Skip() {
    if (typing_) Finish();
}

void Typewriter::Finish() {
    typing_ = false;
    if (Text* target = Target()) target->SetMaxVisibleCharacters(-1);
    if (onShown_) {
        // typing_ is already cleared and the callback copied, so it may call Show or replace
        // onShown_ while it runs.
        auto callback = onShown_;
        callback();
    }
}

void Typewriter::Update() {
    if (!typing_) return;
    Text* target = Target();
    if (!target) return;
    // The fraction carries over: at 40 characters per second and frames of 0.02 s, progress goes
    // 0.8, 1.6 and shows 0, then 1.
    progress_ += (unscaled_ ? Time::UnscaledDeltaTime() : Time::DeltaTime()) * speed_;
    int shown = static_cast<int>(progress_);
    if (shown >= target->VisibleLength()) {
        Finish();
        return;
    }
    target->SetMaxVisibleCharacters(shown);
}

Task<> Typewriter::Shown() {
    ObjectRef<Typewriter> self = RefAs<Typewriter>();
    // Named first: a lambda temporary with non-trivial captures inside co_await is unsafe
    // with GCC 12.
    auto done = [self] {
        Typewriter* t = self.Get();
        return !t || t->IsDestroyed() || !t->IsTyping();
    };
    co_await Until(done);
}

}  // namespace Velmora::Engine
