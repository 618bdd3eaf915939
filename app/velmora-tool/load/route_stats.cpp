/*
 * Collects one latency per request under its route name and prints counts, rates and percentiles
 * as a table. Record keeps the raw values, and sorting waits until Print.
 */
#include "app/velmora-tool/load/route_stats.hpp"

#include <algorithm>
#include <cstdio>

namespace Velmora::Load {
namespace {

// Needs values in ascending order and returns the one nearest to the wanted rank: for 11 values,
// 0.99 gives 0.99 * 10 + 0.5 = 10.4, so index 10, the largest.
double Percentile(std::vector<double> sorted, double fraction) {
    if (sorted.empty()) return 0;
    size_t index = static_cast<size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(index, sorted.size() - 1)];
}

}  // namespace

// The first request of a route creates its entry. Failed requests add their time as well, so
// time-outs show up in the percentiles.
void RouteStats::Record(const std::string& route, long status, double milliseconds) {
    Route& r = routes_[route];
    r.milliseconds.push_back(milliseconds);
    if (status == 0 || status >= 500) {
        ++r.errors;
    } else if (status >= 400) {
        ++r.refused;
    }
}

long RouteStats::Errors() const {
    long errors = 0;
    for (const auto& [name, route] : routes_) errors += route.errors;
    return errors;
}

void RouteStats::Print(std::ostream& out, double seconds) const {
    char line[256];
    std::snprintf(line, sizeof line, "%-48s %8s %8s %8s %8s %8s %7s %6s\n", "route", "requests",
                  "per s", "p50 ms", "p99 ms", "max ms", "4xx", "errors");
    out << line;
    long total = 0;
    for (const auto& [name, route] : routes_) {
        // Print is const, so it sorts a copy and leaves the recorded order alone.
        std::vector<double> sorted = route.milliseconds;
        std::sort(sorted.begin(), sorted.end());
        total += static_cast<long>(sorted.size());
        std::snprintf(line, sizeof line, "%-48s %8zu %8.1f %8.1f %8.1f %8.1f %7ld %6ld\n",
                      name.c_str(), sorted.size(), static_cast<double>(sorted.size()) / seconds,
                      Percentile(sorted, 0.50), Percentile(sorted, 0.99),
                      sorted.empty() ? 0.0 : sorted.back(), route.refused, route.errors);
        out << line;
    }
    std::snprintf(line, sizeof line, "%-48s %8ld %8.1f %44ld\n", "all", total,
                  static_cast<double>(total) / seconds, Errors());
    out << line;
}

}  // namespace Velmora::Load
