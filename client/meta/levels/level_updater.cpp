/*
 * Keeps the header's level display in step with the account. Awake subscribes UpdateLevel to
 * account updates while the component is enabled, and Start wires the button and does the first
 * refresh from the current account.
 */
#include "client/meta/levels/level_updater.hpp"

#include <string>

#include "client/backend/account/account_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/levels/level_progress.hpp"
#include "client/meta/levels/levels_popup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {

void LevelUpdater::Awake() {
    SubscribeWhileEnabled<GameEvent::OnAccountUpdated>(this, &LevelUpdater::UpdateLevel);
}

// The builder sets the parts after waking; they are read from the first frame on.
void LevelUpdater::Start() {
    if (_button) {
        _button->OnClick().AddListener([this] {
            if (_levelsPopup) _levelsPopup->Show();
        });
    }
    // Fills the display without waiting for an update event.
    UpdateLevel(AccountManager::Instance().CurrentAccount.get());
}

void LevelUpdater::UpdateLevel(Account* account) {
    // Without an account the display keeps what it last showed.
    if (!account) return;
    if (_levelText) _levelText->SetText(std::to_string(account->level));
    SessionManager* session = SessionManager::Instance();
    const LevelProgress progress = LevelProgress::Of(account->level, account->accumulated_xp,
                                                     session ? session->Levels() : Array<Level>{});
    // Past the last level, or without a session, the bar is hidden and its old fill and text stay
    // untouched; the number is still shown.
    if (_xpBarContainer) _xpBarContainer->SetActive(progress.hasBar);
    if (!progress.hasBar) return;
    if (_xpBar) _xpBar->SetFillAmount(progress.fill);
    if (_xpText)
        _xpText->SetText(std::to_string(progress.progress) + "/" + std::to_string(progress.span));
}

}  // namespace Velmora
