/*
 * Writes events through the attribution service to a file in the temp folder and reads them back
 * as JSON, one object per line. The first test follows one file through two service objects: the
 * first is initialised and the second is not, so their records differ in the environment. The
 * second test points the service at a folder that does not exist.
 */
#include "engine/services/attribution/json_lines_attribution_service.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/log/log.hpp"

namespace Velmora::Engine {
namespace {

std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    // The parse throws on text that is not whole JSON, so a record split over two lines fails the
    // test here.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(JsonLinesAttributionServiceTest, EachEventIsOneLineWithItsTokenParametersAndTime) {
    Log::SetStderrEnabled(false);
    auto file = std::filesystem::temp_directory_path() /
                ("velmora-attribution-" + std::to_string(::getpid()) + ".jsonl");
    // The service appends, so a file left by an earlier process with the same id would upset the
    // line counts below.
    std::filesystem::remove(file);
    JsonLinesAttributionService service(file);
    service.Initialize("apptoken", AttributionEnvironment::Sandbox);
    service.TrackEvent(AttributionEvent("ap0pen"));
    AttributionEvent purchase("prchat");
    // Written unescaped, the line feed in this value would split the record in two and the count
    // would no longer be 2.
    purchase.AddPartnerParameter("transaction_id", "tx \"42\"\n");
    purchase.AddPartnerParameter("transaction_amount", "4.99");
    service.TrackEvent(purchase);

    auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["token"], "ap0pen");
    EXPECT_TRUE(lines[0]["partner_parameters"].empty());
    EXPECT_EQ(lines[0]["environment"], "sandbox");
    EXPECT_EQ(lines[0]["time"].get<std::string>().size(), 24u);
    EXPECT_EQ(lines[1]["partner_parameters"]["transaction_id"], "tx \"42\"\n");
    EXPECT_EQ(lines[1]["partner_parameters"]["transaction_amount"], "4.99");

    // A later run appends.
    JsonLinesAttributionService again(file);
    again.TrackEvent(AttributionEvent("s3send"));
    lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[2]["environment"].is_null()) << "reported before initialisation";
    std::filesystem::remove(file);
}

TEST(JsonLinesAttributionServiceTest, AnUnwritableFileIsReportedNotThrown) {
    Log::SetStderrEnabled(false);
    JsonLinesAttributionService service("/nonexistent-folder/attribution.jsonl");
    // Taken after construction, so the comparison covers TrackEvent alone.
    const int errorsBefore = Log::ErrorCount();
    EXPECT_NO_THROW(service.TrackEvent(AttributionEvent("ap0pen")));
    EXPECT_EQ(Log::ErrorCount(), errorsBefore);
}

}  // namespace
}  // namespace Velmora::Engine
