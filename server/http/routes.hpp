#pragma once

#include "server/http/route_table.hpp"

namespace Velmora::Server {

// One function per domain; each adds that domain's routes.
void AddAccountRoutes(RouteTable& routes);
void AddMatchRoutes(RouteTable& routes);
void AddRewardRoutes(RouteTable& routes);
void AddShopRoutes(RouteTable& routes);
void AddCosmeticRoutes(RouteTable& routes);
// The IP echo and the geocoder sit at the server root, outside any stage prefix.
void AddExtraRoutes(RouteTable& routes);

}  // namespace Velmora::Server
