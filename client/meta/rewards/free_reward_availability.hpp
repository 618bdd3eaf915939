#pragma once

#include <chrono>
#include <string>

namespace Velmora {

class Account;
struct GlobalValues;

// Whether the free coin reward can be taken now, from the account's counters, all in UTC.
struct FreeRewardAvailability {
    enum class Case {
        NewDay = 1,      // nothing redeemed today: free
        DailyCap = 2,    // the day's allowance is used: wait for 00:00 UTC
        HourPassed = 3,  // the hourly window is over: free
        HourlyCap = 4,   // the hour's allowance is used: wait for the window's end
        AdNeeded = 5,    // some left this hour, behind an advert
    };

    Case which = Case::NewDay;
    bool unlocked = true;
    bool watchAd = false;
    // The timer's start ("" for no timer) and whether it counts an hour from it.
    std::string timer;
    bool isHourly = false;

    // Without the global values no cap is known: only the server's refusal limits.
    static FreeRewardAvailability Of(const Account& account, const GlobalValues* values,
                                     std::chrono::sys_seconds now);
    // Seconds left on a timer: to its start itself when `exact`, else an hour after it when
    // hourly, else to the next 00:00 UTC. An unreadable start counts as zero left.
    static std::chrono::seconds Left(const std::string& timer, bool isHourly, bool exact,
                                     std::chrono::sys_seconds now);
};

}  // namespace Velmora
