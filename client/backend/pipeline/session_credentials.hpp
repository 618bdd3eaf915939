#pragma once

#include <optional>
#include <string>

#include "engine/tasks/task.hpp"

namespace Velmora {

// What the pipeline needs from whoever holds the player's credentials.
class SessionCredentials {
  public:
    virtual ~SessionCredentials() = default;

    // Sent in the "access_token" header whenever present (an empty one too).
    virtual std::optional<std::string> CurrentAccessToken() const = 0;
    // Sent in the "guest_token" header on the guest's own routes.
    virtual std::optional<std::string> CurrentGuestToken() const = 0;
    // Renews the access token; true when a new one is in place for the next attempt.
    virtual Engine::Task<bool> RenewAccessToken() = 0;
};

}  // namespace Velmora
