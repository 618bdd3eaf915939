#pragma once

#include <filesystem>

#include "engine/services/attribution/attribution_service.hpp"

namespace Velmora::Engine {

// The desktop attribution service: each event is appended to a file as one JSON line,
//   {"token":"ab12cd","partner_parameters":{"transaction_id":"..."},"environment":"sandbox",
//    "time":"2026-12-23T05:40:00.123Z"}
// Events reported before Initialize are written too, with the environment absent.
class JsonLinesAttributionService : public AttributionService {
  public:
    static constexpr const char* kFileName = "attribution.jsonl";

    explicit JsonLinesAttributionService(std::filesystem::path file) : file_(std::move(file)) {}

    void Initialize(const std::string& appToken, AttributionEnvironment environment) override;
    void TrackEvent(const AttributionEvent& event) override;

    bool IsInitialized() const { return initialized_; }
    const std::filesystem::path& FilePath() const { return file_; }

  private:
    std::filesystem::path file_;
    AttributionEnvironment environment_ = AttributionEnvironment::Sandbox;
    bool initialized_ = false;
    bool warned_ = false;
};

}  // namespace Velmora::Engine
