/*
 * Holds the pointer to the attribution service in use and falls back to one that ignores its
 * calls, so callers of Current need no null check.
 */
#include "engine/services/attribution/attribution_service.hpp"

namespace Velmora::Engine {
namespace {

class DroppingAttributionService : public AttributionService {
  public:
    void Initialize(const std::string&, AttributionEnvironment) override {}
    void TrackEvent(const AttributionEvent&) override {}
};

AttributionService*& CurrentService() {
    // A function-local static is initialised on first use, whatever the start-up order of other
    // files.
    static AttributionService* current = nullptr;
    return current;
}

}  // namespace

AttributionService& AttributionService::Current() {
    static DroppingAttributionService dropping;
    AttributionService* current = CurrentService();
    return current ? *current : dropping;
}

void AttributionService::SetCurrent(AttributionService* service) {
    CurrentService() = service;
}

}  // namespace Velmora::Engine
