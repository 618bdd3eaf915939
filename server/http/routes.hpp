#pragma once

#include "server/http/route_table.hpp"

namespace Velmora::Server {

class Geocoder;

// One function per domain; each adds that domain's routes.
void AddAccountRoutes(RouteTable& routes);
void AddMatchRoutes(RouteTable& routes);
void AddRewardRoutes(RouteTable& routes);
// `webhook_key` empty: no provider notices are accepted. `sandbox_payments` adds the
// local checkout that pays without money.
void AddShopRoutes(RouteTable& routes, const std::string& webhook_key, bool sandbox_payments);
void AddCosmeticRoutes(RouteTable& routes);
// The terms of service and the privacy policy, the pages the sign-up form links to.
void AddPageRoutes(RouteTable& routes);
// The IP echo and the geocoder sit at the server root, outside any stage prefix.
void AddExtraRoutes(RouteTable& routes, const Geocoder& geocoder);

}  // namespace Velmora::Server
