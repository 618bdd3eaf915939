// Requests per second and latency percentiles of the hot routes (start-up,
// the cheapest authenticated reads, join, save) next to a trivial route on the
// same server, with 1, 16 and 64 concurrent clients on loopback, and the cost
// of the history reads as one player's history grows. Every request opens its
// own connection, as the client does (Connection: close).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "server/http/velmora_server.hpp"
#include "server/store/sqlite_store.hpp"
#include "server/support/log.hpp"

namespace {

using Json = nlohmann::json;
using namespace Velmora::Server;

// One registered player as the benchmarks need it: the id goes into request paths, the token
// authenticates them and the device is sent again with joins. match_id stays 0 until MakeGuests is
// asked to join the guest, so only guests of the save pool carry a usable one.
struct Guest {
    int64_t id = 0;
    std::string token;
    std::string device;
    int64_t match_id = 0;
};

// Iterations per run, by client count: enough for stable percentiles, few
// enough that each join and each save has its own guest.
constexpr int kJoinRuns = 2000 + 16 * 150 + 64 * 40;

// The running server and its prepared guests, shared by the benchmarks up to the history ones. It
// is built on the first Get call, which the benchmarks make before their timed loop, so creating
// thousands of guests is not measured. Client threads that arrive during construction wait for it,
// as C++ guarantees for a local static.
class Bench {
  public:
    static Bench& Get() {
        static Bench bench;
        return bench;
    }

    // Read back from the server because the options ask for port 0 and so name no fixed port.
    int port() const { return server_->port(); }

    // Builds a new client for each call, so the cost of connecting is part of every measured
    // request. The body is ignored for GET, and any other method is sent as a POST. The result is
    // empty when the exchange itself fails, so the benchmarks test it before reading the status.
    httplib::Result Send(const std::string& method, const std::string& path, const Json& body,
                         const std::string& token) {
        httplib::Client client("127.0.0.1", port());
        httplib::Headers headers{{"accept", "application/json"}, {"Connection", "close"}};
        // An empty token means no header at all, as for /health and for creating a guest.
        if (!token.empty()) headers.emplace("guest_token", token);
        if (method == "GET") return client.Get(path.c_str(), headers);
        return client.Post(path.c_str(), headers, body.dump(), "application/json");
    }

    Guest NewGuest(const std::string& device) {
        auto reply =
            Send("POST", "/guests", {{"device_uid", device}, {"ip_address", "127.0.0.1"}}, "");
        Json body = Json::parse(reply->body);
        return {body["id"].get<int64_t>(), body["guest_token"].get<std::string>(), device, 0};
    }

    // Guests made ahead in parallel: `count` fresh ones, joined when asked.
    std::vector<Guest> MakeGuests(int count, bool joined) {
        // Sized before the threads start: each thread writes only to the slots it has claimed, so
        // the vector needs no lock and never reallocates under them.
        std::vector<Guest> guests(count);
        std::atomic<int> next{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 32; ++t) {
            threads.emplace_back([&] {
                // The atomic increment hands each index to exactly one thread. A thread stops at
                // its first index past the end, so faster threads simply take more guests.
                for (int i = next++; i < count; i = next++) {
                    // devices_ runs on across calls, which keeps device names unique over all
                    // pools: the start-up guests get bench-0 to bench-63, the join pool bench-64
                    // to bench-7023 and the save pool bench-7024 to bench-13983.
                    guests[i] = NewGuest("bench-" + std::to_string(devices_++));
                    if (!joined) continue;
                    auto reply = Send(
                        "POST", "/guests/" + std::to_string(guests[i].id) + "/matches/join",
                        {{"game_id", 1}, {"template_id", 12}, {"device_uid", guests[i].device}},
                        guests[i].token);
                    // BM_Save has to name the match it saves, so the id is kept from the join
                    // reply.
                    guests[i].match_id = Json::parse(reply->body)["match"]["match_id"];
                }
            });
        }
        for (auto& thread : threads) thread.join();
        return guests;
    }

    // Guests that have not joined yet, 2000 + 2400 + 2560 = 6960 of them, one for each iteration
    // of the three BM_Join runs.
    std::vector<Guest> join_pool;
    // As many guests again, each already in a match that BM_Save can finish.
    std::vector<Guest> save_pool;
    std::vector<Guest> startup_guests;
    // These two positions are shared by all client threads and are not reset between runs. The run
    // with 1 client takes guests 0 to 1999, the one with 16 takes 2000 to 4399 and the one with 64
    // takes 4400 to 6959.
    std::atomic<size_t> next_join{0};
    std::atomic<size_t> next_save{0};

  private:
    Bench() {
        Log::SetEnabled(false);
        // The process id keeps two benchmark processes running at once out of each other's
        // database.
        folder_ = std::filesystem::temp_directory_path() /
                  ("velmora-server-bench-" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left by a run that was cut short could otherwise
        // bring its old database into this one.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        ServerOptions options;
        options.port = 0;
        options.database = folder_ / "bench.db";
        options.threads = 16;
        // 64 clients on one address open connections faster than closed ones are counted off.
        options.connections.max_per_peer = 0;
        options.settings.house_wait_seconds = 20;
        // Nearly 14000 guests are created from one address within moments, so both hourly limits
        // are raised far above that number.
        options.settings.guests_per_device_per_hour = 1000000;
        options.settings.guests_per_address_per_hour = 1000000;
        // Saves come the moment after their joins here; the plausibility check is not measured.
        options.settings.save_allowance_seconds = 86400;
        server_ = std::make_unique<VelmoraServer>(options);
        // Must come before the pools are filled, since guests are created over HTTP.
        server_->Start();
        // One guest for each thread of the largest run, so concurrent clients do not read the same
        // player.
        startup_guests = MakeGuests(64, false);
        join_pool = MakeGuests(kJoinRuns, false);
        save_pool = MakeGuests(kJoinRuns, true);
    }
    ~Bench() {
        // The server goes first, while its database file still exists. Left to the member
        // destructors, it would outlive the folder removed on the next line.
        server_.reset();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    std::unique_ptr<VelmoraServer> server_;
    std::atomic<int> devices_{0};
};

// Times each request; reports per-thread percentiles (averaged over threads).
template <typename Request>
void Measure(benchmark::State& state, Request request) {
    std::vector<double> latencies;
    // Reserved for all iterations of this thread, so the loop never pauses to grow the vector.
    latencies.reserve(state.max_iterations);
    int failures = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        bool ok = request();
        // The end time is taken while the argument is evaluated, so storing the sample is not part
        // of it.
        latencies.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        // A failed request keeps its latency sample, so the percentiles are only meaningful when
        // the failures counter is 0.
        if (!ok) ++failures;
    }
    std::sort(latencies.begin(), latencies.end());
    // Picks the sample at q times the count, rounded down and capped at the last one. With the 40
    // samples a thread has in the 64-client run, p50 is index 20, p95 index 38 and p99 index 39,
    // which is that thread's slowest request.
    auto at = [&](double q) {
        return latencies.empty()
                   ? 0.0
                   : latencies[std::min(latencies.size() - 1, size_t(q * latencies.size()))];
    };
    // Each thread reports its own iterations and the library adds them up; with real time this
    // gives requests per second for all clients together.
    state.SetItemsProcessed(state.iterations());
    state.counters["p50_ms"] = benchmark::Counter(at(0.50), benchmark::Counter::kAvgThreads);
    state.counters["p95_ms"] = benchmark::Counter(at(0.95), benchmark::Counter::kAvgThreads);
    state.counters["p99_ms"] = benchmark::Counter(at(0.99), benchmark::Counter::kAvgThreads);
    // Without a flag the counter is summed over the threads, so this is the total for the run.
    state.counters["failures"] = benchmark::Counter(failures);
}

void BM_TrivialRoute(benchmark::State& state) {
    Bench& bench = Bench::Get();
    Measure(state, [&] {
        auto reply = bench.Send("GET", "/health", nullptr, "");
        return reply && reply->status == 200;
    });
}

void BM_Startup(benchmark::State& state) {
    Bench& bench = Bench::Get();
    // With at most 64 threads and 64 guests, each thread gets a guest of its own.
    const Guest& guest = bench.startup_guests[state.thread_index() % bench.startup_guests.size()];
    std::string path = "/guests/" + std::to_string(guest.id) + "/startup";
    Measure(state, [&] {
        auto reply = bench.Send("GET", path, nullptr, guest.token);
        return reply && reply->status == 200;
    });
}

// The cheapest authenticated reads: one guest per client thread.
void MeasureGuestGet(benchmark::State& state, const std::string& route) {
    Bench& bench = Bench::Get();
    const Guest& guest = bench.startup_guests[state.thread_index() % bench.startup_guests.size()];
    std::string path = "/guests/" + std::to_string(guest.id) + route;
    Measure(state, [&] {
        auto reply = bench.Send("GET", path, nullptr, guest.token);
        return reply && reply->status == 200;
    });
}

void BM_Templates(benchmark::State& state) {
    MeasureGuestGet(state, "/templates");
}

void BM_Quests(benchmark::State& state) {
    MeasureGuestGet(state, "/quests");
}

// One client that keeps its connection open: a reply written in two parts must not wait
// for the peer's delayed acknowledgement.
void MeasureKeptConnection(benchmark::State& state, const std::string& path,
                           const std::string& token) {
    // Created outside the timed request, unlike in Bench::Send, so that the connection carries
    // over from one iteration to the next.
    httplib::Client client("127.0.0.1", Bench::Get().port());
    client.set_keep_alive(true);
    httplib::Headers headers{{"accept", "application/json"}};
    if (!token.empty()) headers.emplace("guest_token", token);
    Measure(state, [&] {
        auto reply = client.Get(path.c_str(), headers);
        return reply && reply->status == 200;
    });
}

void BM_TrivialRouteKeptConnection(benchmark::State& state) {
    MeasureKeptConnection(state, "/health", "");
}

void BM_TemplatesKeptConnection(benchmark::State& state) {
    const Guest& guest = Bench::Get().startup_guests.front();
    MeasureKeptConnection(state, "/guests/" + std::to_string(guest.id) + "/templates", guest.token);
}

void BM_Join(benchmark::State& state) {
    Bench& bench = Bench::Get();
    Measure(state, [&] {
        // The modulo only guards the index: the pool covers the registered runs exactly. Raising
        // an iteration count without kJoinRuns would make guests join a second time.
        const Guest& guest = bench.join_pool[bench.next_join++ % bench.join_pool.size()];
        auto reply = bench.Send("POST", "/guests/" + std::to_string(guest.id) + "/matches/join",
                                {{"game_id", 1},
                                 {"template_id", 12},
                                 {"device_uid", guest.device},
                                 {"ip_address", "127.0.0.1"}},
                                guest.token);
        return reply && reply->status == 200;
    });
}

void BM_Save(benchmark::State& state) {
    Bench& bench = Bench::Get();
    Measure(state, [&] {
        // Takes the next guest just as BM_Join does, because each save should finish a match that
        // has not been saved before.
        const Guest& guest = bench.save_pool[bench.next_save++ % bench.save_pool.size()];
        auto reply = bench.Send("POST", "/guests/" + std::to_string(guest.id) + "/matches/save",
                                {{"match_id", guest.match_id},
                                 {"score", 1234.0},
                                 {"match_duration", 170.0},
                                 {"device_uid", guest.device},
                                 {"ip_address", "127.0.0.1"}},
                                guest.token);
        return reply && reply->status == 200;
    });
}

// Iterations are per thread, so the runs send 2000, 16 * 150 = 2400 and 64 * 40 = 2560 requests.
// kJoinRuns repeats these numbers and must change with them. Real time is used because a client
// mostly waits for the server, which its own CPU time would not show.
#define VELMORA_CLIENTS(bm)                                     \
    BENCHMARK(bm)->Threads(1)->Iterations(2000)->UseRealTime(); \
    BENCHMARK(bm)->Threads(16)->Iterations(150)->UseRealTime(); \
    BENCHMARK(bm)->Threads(64)->Iterations(40)->UseRealTime()

VELMORA_CLIENTS(BM_TrivialRoute);
VELMORA_CLIENTS(BM_Startup);
VELMORA_CLIENTS(BM_Templates);
VELMORA_CLIENTS(BM_Quests);
BENCHMARK(BM_TrivialRouteKeptConnection)->Iterations(200)->UseRealTime();
BENCHMARK(BM_TemplatesKeptConnection)->Iterations(200)->UseRealTime();
VELMORA_CLIENTS(BM_Join);
VELMORA_CLIENTS(BM_Save);

// A second server whose guests have long histories, seeded straight into
// SQLite: finished and collected matches, a few prizes still to collect and
// one match still being played. House players never come, so every run reads
// the same data.
class HistoryBench {
  public:
    // The arguments in VELMORA_HISTORY must be among these sizes, since GuestWith throws for any
    // other.
    static constexpr int64_t kSizes[] = {1000, 10000, 100000};

    static HistoryBench& Get() {
        static HistoryBench bench;
        return bench;
    }

    const Guest& GuestWith(int64_t matches) const { return guests_.at(matches); }

    // Unlike Bench::Send, this sends the guest_token header even when the token is empty.
    httplib::Result Get(const std::string& path, const std::string& token) {
        httplib::Client client("127.0.0.1", server_->port());
        return client.Get(
            path.c_str(),
            {{"accept", "application/json"}, {"Connection", "close"}, {"guest_token", token}});
    }

  private:
    HistoryBench() {
        Log::SetEnabled(false);
        folder_ = std::filesystem::temp_directory_path() /
                  ("velmora-server-history-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        ServerOptions options;
        options.port = 0;
        options.database = folder_ / "history.db";
        options.threads = 4;
        options.settings.house_wait_seconds = -1;
        server_ = std::make_unique<VelmoraServer>(options);
        server_->Start();
        // Match ids are assigned here rather than by the database, so each history gets its own
        // range: 1 to 1000, 1001 to 11000 and 11001 to 111000.
        int64_t first_id = 1;
        for (int64_t size : kSizes) {
            Guest guest = NewGuest("history-" + std::to_string(size));
            // The guest has to be registered first, because the seeded rows refer to the id the
            // server gave it.
            Seed(guest.id, size, first_id);
            first_id += size;
            guests_[size] = guest;
        }
    }
    ~HistoryBench() {
        server_.reset();
        std::filesystem::remove_all(folder_);
    }

    Guest NewGuest(const std::string& device) {
        httplib::Client client("127.0.0.1", server_->port());
        Json request{{"device_uid", device}, {"ip_address", "127.0.0.1"}};
        auto reply = client.Post("/guests", request.dump(), "application/json");
        Json body = Json::parse(reply->body);
        return {body["id"].get<int64_t>(), body["guest_token"].get<std::string>(), device, 0};
    }

    // Two matches a minute, so every other entry ties on its join time.
    void Seed(int64_t player_id, int64_t count, int64_t first_id) {
        constexpr int64_t kUncollected = 5;
        int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
        // All rows of one history go through a single Write call instead of one for each match.
        server_->store().Write([&](Transaction& tx) {
            for (int64_t i = 0; i < count; ++i) {
                int64_t id = first_id + i;
                bool ongoing = i == count - 1;
                // With 1000 matches, entries 0 to 993 are collected, 994 to 998 are finished but
                // not marked by this flag, and 999 is the ongoing one.
                bool collected = i < count - 1 - kUncollected;
                // The integer division comes before the multiplication, which is what makes pairs:
                // with 1000 matches, entries 997 and 998 both give 1 and join 60 seconds ago,
                // while entry 999 gives 0 and joins now.
                int64_t joined = now - (count - i) / 2 * 60;
                tx.Execute(
                    "INSERT INTO matches (id, template_id, seed, state, created_at, open_places,"
                    " finished_at) VALUES (?, 12, ?, ?, ?, ?, ?)",
                    {id, id * 7919 % 100000, std::string(ongoing ? "ongoing" : "finished"), joined,
                     int64_t{ongoing ? 3 : 0}, ongoing ? Value() : Value(joined + 200)});
                // Rank and prize follow from the id: multiples of 4 rank first and win 500, the
                // others win nothing and are stored as collected. In the history of 1000, entries
                // 994 to 998 have ids 995 to 999, so of these only match 996 still has a prize
                // waiting.
                tx.Execute(
                    "INSERT INTO match_players (match_id, player_id, state, score, duration,"
                    " joined_at, saved_at, rank, prize_soft_cents, reward_collected)"
                    " VALUES (?, ?, ?, ?, 170, ?, ?, ?, ?, ?)",
                    {id, player_id, std::string(ongoing ? "ongoing" : "finished"), id % 5000,
                     joined, ongoing ? Value() : Value(joined + 170),
                     ongoing ? Value() : Value(id % 4 + 1), int64_t{id % 4 == 0 ? 500 : 0},
                     int64_t{collected || id % 4 != 0 ? 1 : 0}});
            }
            return true;
        });
    }

    std::filesystem::path folder_;
    std::unique_ptr<VelmoraServer> server_;
    std::map<int64_t, Guest> guests_;
};

void MeasureHistoryGet(benchmark::State& state, const std::string& route) {
    HistoryBench& bench = HistoryBench::Get();
    // The benchmark argument is the history length, which selects the guest seeded with that many
    // matches.
    const Guest& guest = bench.GuestWith(state.range(0));
    std::string path = "/guests/" + std::to_string(guest.id) + route;
    Measure(state, [&] {
        auto reply = bench.Get(path, guest.token);
        return reply && reply->status == 200;
    });
}

// The baseline for the history reads, taken on the same server and with the same client code, so
// the difference is the cost of the route.
void BM_HistoryTrivialRoute(benchmark::State& state) {
    HistoryBench& bench = HistoryBench::Get();
    Measure(state, [&] {
        auto reply = bench.Get("/health", "");
        return reply && reply->status == 200;
    });
}

void BM_HistoryResults(benchmark::State& state) {
    MeasureHistoryGet(state, "/matches");
}

void BM_HistoryStartup(benchmark::State& state) {
    MeasureHistoryGet(state, "/startup");
}

void BM_HistoryUnredeemed(benchmark::State& state) {
    MeasureHistoryGet(state, "/rewards/matches/unredeemed");
}

// One run per seeded size, with equal iterations, so that growth with history length can be read
// off directly.
#define VELMORA_HISTORY(bm) \
    BENCHMARK(bm)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(200)->UseRealTime()

BENCHMARK(BM_HistoryTrivialRoute)->Iterations(500)->UseRealTime();
VELMORA_HISTORY(BM_HistoryResults);
VELMORA_HISTORY(BM_HistoryStartup);
VELMORA_HISTORY(BM_HistoryUnredeemed);

}  // namespace
