#pragma once

// The save decision lives with the match service, so the session state and the
// redemptions below the match runtime use the same one.
#include "client/backend/matches/save_outcome.hpp"
