#pragma once

#include <filesystem>
#include <string>

namespace Velmora::Testing {

class ServerProcess;

// An account made over HTTP the way a player signs up (the mailed code read from the outbox),
// its tokens left in the client's data folder so the client starts signed in.
bool SeedRegisteredAccount(const ServerProcess& server, const std::filesystem::path& dataDir,
                           const std::string& email, const std::string& username);

}  // namespace Velmora::Testing
