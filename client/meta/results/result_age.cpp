/*
 * Turns the time since a match into a rounded-down number of minutes, hours or days and then into
 * localised text. Of parses the stored date and hands it to Between, and Describe picks the text
 * by the resulting unit.
 */
#include "client/meta/results/result_age.hpp"

#include "client/backend/records/date_text.hpp"
#include "engine/i18n/localization.hpp"

namespace Velmora {

ResultAge ResultAge::Between(std::chrono::sys_seconds now, std::chrono::sys_seconds matchDate) {
    using namespace std::chrono;
    const seconds age = now - matchDate;
    if (age < minutes(1)) return {Unit::Seconds, 0};
    if (age < hours(1))
        return {Unit::Minutes, static_cast<int>(duration_cast<minutes>(age).count())};
    if (age < hours(24)) return {Unit::Hours, static_cast<int>(duration_cast<hours>(age).count())};
    // The tests above run from the smallest unit up, and the casts cut off the remainder: 90
    // seconds is 1 minute, 47 hours is 47 / 24 = 1 day.
    return {Unit::Days, static_cast<int>(duration_cast<hours>(age).count() / 24)};
}

ResultAge ResultAge::Of(const Text& matchDate, std::chrono::sys_seconds now) {
    if (!matchDate) return {};
    const auto date = ParseUtcDate(*matchDate);
    if (!date) return {};
    return Between(now, *date);
}

const char* ResultAge::LocalisationKey() const {
    switch (unit) {
        case Unit::Minutes:
            return "Results_MinutesAgo";
        case Unit::Hours:
            return "Results_HoursAgo";
        case Unit::Days:
            return "Results_DaysAgo";
        case Unit::Seconds:
            break;
    }
    return "";
}

std::string ResultAge::Describe(const std::string& secondsText) const {
    // Seconds has no localisation key, so it must leave before the lookup.
    if (unit == Unit::Seconds) return secondsText;
    return Engine::Localization::Main().Get("Menu_General", LocalisationKey(),
                                            {{"duration", std::to_string(duration)}});
}

}  // namespace Velmora
