/*
 * Reads the system's wall clock and cuts it down to whole epoch seconds.
 */
#include "server/support/clock.hpp"

#include <chrono>

namespace Velmora::Server {

int64_t SystemClock::Now() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace Velmora::Server
