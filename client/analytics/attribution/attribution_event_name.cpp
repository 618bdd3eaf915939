/*
 * Fills the static token strings from one JSON file in the content folder. Load builds the path
 * and calls LoadFrom, which rejects an unusable file before it assigns anything, then copies the
 * app token and the event tokens into the fields. The strings are shared by the whole process and
 * are empty until a load succeeds, so Load has to run before they are read.
 */
#include "client/analytics/attribution/attribution_event_name.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log/log.hpp"
#include "engine/settings/content_root.hpp"
#include "engine/settings/settings_assets.hpp"

namespace Velmora {

std::string AttributionEventName::AppOpenEvent;
std::string AttributionEventName::SessionStartEvent;
std::string AttributionEventName::SessionEndEvent;
std::string AttributionEventName::RegisterUserEvent;
std::string AttributionEventName::LoginEvent;
std::string AttributionEventName::LogoutEvent;
std::string AttributionEventName::TutorialSkipEvent;
std::string AttributionEventName::RewardReceivedEvent;
std::string AttributionEventName::CashoutRequestedEvent;
std::string AttributionEventName::CashoutCompletedEvent;
std::string AttributionEventName::PurchaseAttemptEvent;
std::string AttributionEventName::PurchaseSuccessfulEvent;
std::string AttributionEventName::AppToken;

bool AttributionEventName::Load() {
    // The local static runs LoadFrom on the first call only and remembers its result. A failure is
    // remembered too: later calls return false without another attempt, while a direct call to
    // LoadFrom reads the file each time.
    static const bool loaded =
        LoadFrom(Engine::ContentRoot::Get() / "analytics" / "AttributionEventName.json");
    return loaded;
}

bool AttributionEventName::LoadFrom(const std::filesystem::path& file) {
    std::ifstream in(file);
    auto asset = nlohmann::json::parse(in, nullptr, false);
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object. The same test also refuses valid JSON whose root is, say, an array.
    if (!in || !asset.is_object()) {
        Engine::Log::Error("Attribution tokens unreadable: " + file.string());
        return false;
    }
    using Engine::SettingsAssets;
    AppToken = SettingsAssets::Read(asset, "appToken", AppToken);
    struct Entry {
        const char* key;
        std::string* field;
    };
    // Pairs each JSON key with the address of its string, so the loop writes to the static itself.
    // A new event needs a row here, or its token stays empty.
    const Entry entries[] = {{"AppOpenEvent", &AppOpenEvent},
                             {"SessionStartEvent", &SessionStartEvent},
                             {"SessionEndEvent", &SessionEndEvent},
                             {"RegisterUserEvent", &RegisterUserEvent},
                             {"LoginEvent", &LoginEvent},
                             {"LogoutEvent", &LogoutEvent},
                             {"TutorialSkipEvent", &TutorialSkipEvent},
                             {"RewardReceivedEvent", &RewardReceivedEvent},
                             {"CashoutRequestedEvent", &CashoutRequestedEvent},
                             {"CashoutCompletedEvent", &CashoutCompletedEvent},
                             {"PurchaseAttemptEvent", &PurchaseAttemptEvent},
                             {"PurchaseSuccessfulEvent", &PurchaseSuccessfulEvent}};
    for (const Entry& entry : entries)
        *entry.field = SettingsAssets::Read(asset, entry.key, *entry.field);
    return true;
}

}  // namespace Velmora
