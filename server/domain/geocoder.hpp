#pragma once

#include "server/domain/reply.hpp"

namespace Velmora::Server {

// An offline stand-in for a reverse geocoder: a few boxes of latitude and
// longitude, enough to exercise the client's region rules.
class Geocoder {
  public:
    static Json Reverse(double latitude, double longitude);
};

}  // namespace Velmora::Server
