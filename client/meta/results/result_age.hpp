#pragma once

#include <chrono>
#include <string>

#include "client/backend/records/record_json.hpp"

namespace Velmora {

// How long ago a match was played, in the unit a results row shows.
struct ResultAge {
    enum class Unit { Seconds, Minutes, Hours, Days };

    Unit unit = Unit::Seconds;
    // Whole units; 0 for Seconds.
    int duration = 0;

    // Under a minute (a date in the future too) is Seconds, then whole minutes under an hour,
    // whole hours under a day, whole days after that.
    static ResultAge Between(std::chrono::sys_seconds now, std::chrono::sys_seconds matchDate);
    // Seconds when the date is absent or unreadable.
    static ResultAge Of(const Text& matchDate, std::chrono::sys_seconds now);

    // "Results_MinutesAgo", "Results_HoursAgo", "Results_DaysAgo"; empty for Seconds.
    const char* LocalisationKey() const;
    // The localised text from table "Menu_General", or `secondsText` under a minute.
    std::string Describe(const std::string& secondsText) const;

    bool operator==(const ResultAge&) const = default;
};

}  // namespace Velmora
