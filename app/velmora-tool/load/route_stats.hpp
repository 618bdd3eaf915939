#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace Velmora::Load {

// Latencies and outcomes per route ("POST /guests/{id}/matches/join"), printed as a table.
class RouteStats {
  public:
    // `status` 0 means no reply (connection refused, reset, time-out).
    void Record(const std::string& route, long status, double milliseconds);
    void Print(std::ostream& out, double seconds) const;
    long Errors() const;

  private:
    struct Route {
        std::vector<double> milliseconds;
        long refused = 0;  // 4xx: the server said no (limits, not enough coins)
        long errors = 0;   // 5xx or no reply
    };
    std::map<std::string, Route> routes_;
};

}  // namespace Velmora::Load
