#pragma once

#include <string>
#include <string_view>

namespace Velmora::Server {

// The regular expression a route's pattern stands for, so a route is written once:
// "{id}" is a number ("(-?\d+)"), "{kind}" is "(guests|accounts)", "{tid}" a payment id
// ("([0-9A-Za-z]{1,64})"), "{art}" a picture key ("avatar/Icon_Fox.png": a few segments of
// [A-Za-z0-9_.-] none starting with a dot, ending in ".png"); every other character matches
// itself. Captures come in the
// pattern's order. An unknown or unclosed "{" is a typo in a registration and throws
// std::invalid_argument at start-up.
std::string PathPattern(std::string_view pattern);

}  // namespace Velmora::Server
