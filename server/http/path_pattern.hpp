#pragma once

#include <string>
#include <string_view>

namespace Velmora::Server {

// The regular expression a route's pattern stands for, so a route is written once:
// "{id}" is a number ("(-?\d+)"), "{kind}" is "(guests|accounts)", "{tid}" a payment id
// ("([0-9A-Za-z]{1,64})"); every other character matches itself. Captures come in the
// pattern's order. An unknown or unclosed "{" is a typo in a registration and throws
// std::invalid_argument at start-up.
std::string PathPattern(std::string_view pattern);

}  // namespace Velmora::Server
