// What the request pipeline adds to one exchange with a loopback server, against
// a bare blocking libcurl request to the same route. The frame loop here spins
// (pump + scheduler phases, no sleep), so the figures are the pipeline's own cost;
// a game at 60 frames per second notices a reply at its next frame on top of this.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>

#include "client/backend/pipeline/dao_base.hpp"
#include "client/backend/pipeline/database_manager.hpp"
#include "client/backend/pipeline/environment_config.hpp"
#include "client/backend/records/records.hpp"
#include "engine/log/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/tasks/scheduler.hpp"
#include "tests/engine/net/fault_server.hpp"

namespace {

using namespace Velmora;

constexpr const char* kAccount =
    R"({"id":48213377,"login":null,"soft_currency_amount":1450,"hard_currency_amount":12.5,)"
    R"("level":3,"accumulated_xp":1250,"level_reward_collected_ids":"1,2","is_online":1})";

Testing::FaultServer& Server() {
    static Testing::FaultServer* server = [] {
        Engine::Log::SetStderrEnabled(false);
        auto* s = new Testing::FaultServer();
        s->Script("GET", "/accounts/5", {{200, kAccount}});
        s->Script("POST", "/accounts/5/rewards/quests/redeemall", {{200, R"({"state":true})"}});
        s->Script("GET", "/", {{200, "127.0.0.1", 0, false, "text/plain"}});
        EnvironmentConfig::OverrideServerUrl(s->BaseUrl());
        DatabaseManager::SetDeviceUid("bench-device");
        return s;
    }();
    return *server;
}

template <class T>
T Spin(Engine::Task<T>& task) {
    auto& scheduler = Engine::Scheduler::Main();
    static std::uint64_t frame = 0;
    while (!task.IsDone()) {
        double now =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        scheduler.BeginFrame(now, now, ++frame);
        Engine::HttpClient::Main().Pump();
        scheduler.RunFrameWaiters();
        scheduler.RunEndOfFrameWaiters();
    }
    return std::move(task.Result());
}

size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

void BM_BareCurlGet(benchmark::State& state) {
    std::string url = Server().BaseUrl() + "/accounts/5";
    for (auto _ : state) {
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Discard);
        curl_easy_perform(easy);
        curl_easy_cleanup(easy);
    }
}
BENCHMARK(BM_BareCurlGet)->Unit(benchmark::kMicrosecond);

void BM_HttpClientGet(benchmark::State& state) {
    std::string url = Server().BaseUrl() + "/accounts/5";
    for (auto _ : state) {
        auto task = Engine::HttpClient::Main().Get(url);
        benchmark::DoNotOptimize(Spin(task).status);
    }
}
BENCHMARK(BM_HttpClientGet)->Unit(benchmark::kMicrosecond);

void BM_PipelineTypedGet(benchmark::State& state) {
    Server();
    for (auto _ : state) {
        auto task = DAOBase::SendRequest<Ref<Account>>("GET", "/accounts/5", std::nullopt, false);
        benchmark::DoNotOptimize(Spin(task));
    }
}
BENCHMARK(BM_PipelineTypedGet)->Unit(benchmark::kMicrosecond);

// A POST looks the device's address up first: two exchanges per request.
void BM_PipelinePostWithDeviceFields(benchmark::State& state) {
    Server();
    for (auto _ : state) {
        auto task = DatabaseManager::SendRequest("POST", "/accounts/5/rewards/quests/redeemall",
                                                 std::nullopt, false);
        benchmark::DoNotOptimize(Spin(task).success);
    }
}
BENCHMARK(BM_PipelinePostWithDeviceFields)->Unit(benchmark::kMicrosecond);

}  // namespace
