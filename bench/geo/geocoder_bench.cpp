// Reverse-geocoding lookups on the shipped boundaries: cities, coasts and open sea.
#include <benchmark/benchmark.h>

#include <vector>

#include "server/domain/geocoder.hpp"
#include "server/domain/region_map.hpp"

namespace {

using Velmora::Server::Geocoder;
using Velmora::Server::RegionMap;

// The boundaries load on the first call and are then shared by the lookups, which so measure Find
// on one map.
const RegionMap& Map() {
    static const RegionMap map = RegionMap::Load(Geocoder::DefaultBoundaries());
    return map;
}

struct Place {
    double latitude, longitude;
};

// The index is the benchmark's argument: BM_Lookup/9 looks up {30.0, -40.0}.
const std::vector<Place> kPlaces = {
    {48.8566, 2.3522},    {40.7831, -73.9712},  {61.2181, -149.9003}, {21.3069, -157.8583},
    {55.7558, 37.6173},   {-33.8688, 151.2093}, {35.6762, 139.6503},  {64.1466, -21.9426},
    {-22.9068, -43.1729}, {30.0, -40.0},        {0.0, 0.0},           {78.2232, 15.6267},
};

void BM_Lookup(benchmark::State& state) {
    const Place& place = kPlaces[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) benchmark::DoNotOptimize(Map().Find(place.latitude, place.longitude));
}
// DenseRange includes both ends, hence the minus one: twelve places give 0 to 11. The size is read
// during static initialisation, so kPlaces must stay defined above this.
BENCHMARK(BM_Lookup)
    ->DenseRange(0, static_cast<int>(kPlaces.size()) - 1)
    ->Unit(benchmark::kMicrosecond);

// Loads afresh each iteration instead of going through Map(), which would load only once.
void BM_Load(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(RegionMap::Load(Geocoder::DefaultBoundaries()));
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
