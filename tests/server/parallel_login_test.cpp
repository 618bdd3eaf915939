/*
 * Checks the two bounds on password hashing under load: how many log-ins may wait for a hash, and
 * how many hashes run together. The first test takes every slot of the shared limit, sends twenty
 * log-ins for one account and counts the refusals while the rest are stuck; only then does it free
 * the slots and collect the statuses. The second sends threads through its own limit of three
 * slots and records the most it saw inside at one time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "server/support/crypto.hpp"
#include "tests/server/server_harness.hpp"

namespace Velmora::Server::Testing {
namespace {

TEST(ParallelLogIns, AttemptsBeyondTheLimitAreRefusedWithoutCheckingThePassword) {
    ServerHarness h;
    AccountLogin account = h.NewAccount("maya");
    ConcurrencyLimit& hashes = Crypto::PasswordHashLimit();
    // Read after the account is made, so slots taken in making it stay out of the difference at
    // the end.
    int64_t taken_before = hashes.taken();
    // Every hash slot is held, so any attempt that reaches the password check waits.
    std::vector<std::unique_ptr<ConcurrencyLimit::Slot>> held;
    for (int i = 0; i < hashes.slots(); ++i) {
        held.push_back(std::make_unique<ConcurrencyLimit::Slot>(hashes));
    }
    constexpr int kAttempts = 20;
    // Each thread writes its own element and the vector is read after the joins, so it needs no
    // lock; the shared counter has to be atomic.
    std::vector<int> statuses(kAttempts);
    std::atomic<int> refused = 0;
    std::vector<std::thread> attempts;
    for (int i = 0; i < kAttempts; ++i) {
        attempts.emplace_back([&, i] {
            statuses[i] = h.Call("POST", "/accounts/login",
                                 ServerHarness::ClientBody(
                                     {{"email", account.email}, {"password", "Guess#0000"}}, "d"))
                              .status;
            if (statuses[i] == 429) ++refused;
        });
    }
    auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (refused < kAttempts - 5 && std::chrono::steady_clock::now() < patience) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    int refused_while_checks_wait = refused;
    // The slots must be freed before the joins, or the five waiting attempts would never end and
    // join would block.
    held.clear();
    for (auto& attempt : attempts) attempt.join();
    EXPECT_EQ(refused_while_checks_wait, kAttempts - 5);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 401), 5);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 429), kAttempts - 5);
    // With 8 slots the counter rises by 13: 8 taken by the test and 5 by the attempts that were
    // let through. A refused attempt that still took a slot would make it more.
    EXPECT_EQ(hashes.taken() - taken_before - hashes.slots(), 5);
}

TEST(ParallelLogIns, PasswordHashesRunNoMoreAtOnceThanTheLimitAllows) {
    ConcurrencyLimit limit(3);
    std::atomic<int> inside = 0;
    std::atomic<int> most_inside = 0;
    std::vector<std::thread> holders;
    for (int i = 0; i < 32; ++i) {
        holders.emplace_back([&] {
            ConcurrencyLimit::Slot slot(limit);
            int now = ++inside;
            // Raises the maximum without a lock: a failed exchange reloads seen, so the loop ends
            // once this thread's count is stored or another thread has stored one at least as
            // high.
            for (int seen = most_inside;
                 now > seen && !most_inside.compare_exchange_weak(seen, now);) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            --inside;
        });
    }
    for (auto& holder : holders) holder.join();
    EXPECT_LE(most_inside, 3);
    EXPECT_LE(limit.peak(), 3);
    EXPECT_EQ(limit.taken(), 32);
    // hardware_concurrency may return 0 when the number is unknown, hence the floor of one slot.
    EXPECT_EQ(Crypto::PasswordHashLimit().slots(),
              static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}

}  // namespace
}  // namespace Velmora::Server::Testing
