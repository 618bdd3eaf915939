#pragma once

#include <string>
#include <vector>

namespace Velmora::Load {

// `velmora-tool load --players N --minutes M --server URL`: scripted players against a
// running server or cluster; prints throughput, latencies per route and errors. Exit code 1
// when any request got a 5xx or no reply.
int RunLoadCommand(const std::vector<std::string>& arguments);

}  // namespace Velmora::Load
