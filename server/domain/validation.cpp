/*
 * Checks the form of addresses, passwords and names with functions that read no database and keep
 * no state beyond constants built on first use. Whether a name or address is already taken is for
 * the caller to find out.
 */
#include "server/domain/validation.hpp"

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>

namespace Velmora::Server::Validation {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

bool IsValidEmail(std::string_view email) {
    // The length bound keeps the pattern's backtracking small.
    if (email.empty() || email.size() > 254) return false;
    static const std::regex pattern(
        "^[0-9a-zA-Z]+([0-9a-zA-Z]*[-._+])*[0-9a-zA-Z]+@[0-9a-zA-Z]+([-.][0-9a-zA-Z]+)*([0-9a-zA-"
        "Z]*[.])[a-zA-Z]{2,6}$");
    return std::regex_match(email.begin(), email.end(), pattern);
}

bool IsValidPassword(std::string_view password) {
    // The length counts bytes, so an accented letter takes two in UTF-8.
    if (password.size() < 8 || password.size() > 35) return false;
    static const std::string specials = "!@#~$%-*()/_[]+^&}{\">'<|=:,;?.`";
    bool digit = false, lower = false, upper = false, special = false;
    for (unsigned char c : password) {
        if (std::isspace(c)) return false;
        digit |= c >= '0' && c <= '9';
        lower |= c >= 'a' && c <= 'z';
        upper |= c >= 'A' && c <= 'Z';
        special |= specials.find(static_cast<char>(c)) != std::string::npos;
    }
    return digit && lower && upper && special;
}

bool IsValidUsername(std::string_view username) {
    if (username.size() < 3 || username.size() > 20) return false;
    for (unsigned char c : username) {
        if (!std::isalnum(c) && c != '_' && c != '.' && c != '-') return false;
    }
    // Compared in lower case, so `GUEST_1` is refused like `guest_1`. rfind from position 0 looks
    // only at the start, so `my_guest_` is allowed.
    std::string lower = Lower(username);
    if (lower.rfind("guest_", 0) == 0 || lower.rfind("house_", 0) == 0) return false;
    return !ContainsExpiryPhrase(lower);
}

bool ContainsExpiryPhrase(std::string_view text) {
    return Lower(text).find("token is expired") != std::string::npos;
}

}  // namespace Velmora::Server::Validation
