#pragma once

#include <string_view>

namespace Velmora::Server::Validation {

bool IsValidEmail(std::string_view email);
// 8 to 35 code points of UTF-8, an ASCII digit, lower-case and upper-case letter, one of the
// 31 ASCII specials (no backslash), and no white space (the client's ECMAScript set).
bool IsValidPassword(std::string_view password);
// 3 to 20 of [A-Za-z0-9_.-], not reserved ("Guest_", "House_") and never the
// phrase that makes clients renew their token.
bool IsValidUsername(std::string_view username);
bool ContainsExpiryPhrase(std::string_view text);

}  // namespace Velmora::Server::Validation
