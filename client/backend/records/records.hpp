#pragma once

// Every backend record, and ReadJson / WriteJson for them.
#include "client/backend/records/account.hpp"
#include "client/backend/records/cosmetic.hpp"
#include "client/backend/records/game.hpp"
#include "client/backend/records/match.hpp"
#include "client/backend/records/quest.hpp"
#include "client/backend/records/record_json.hpp"
#include "client/backend/records/request_bodies.hpp"
#include "client/backend/records/shop.hpp"
#include "client/backend/records/standard_response.hpp"
#include "client/backend/records/startup_data.hpp"
