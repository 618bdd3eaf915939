/*
 * Gives route handlers checked access to the path captures and headers of one request.
 */
#include "server/http/request_context.hpp"

namespace Velmora::Server {

RequestContext::RequestContext(const httplib::Request& request, std::string peer)
    : request(request), peer(std::move(peer)) {}

std::string RequestContext::PathText(size_t index) const {
    // An index past the last capture gives an empty text, which PathId then turns into a
    // BadRequest.
    if (index >= request.matches.size()) return {};
    return request.matches[index].str();
}

int64_t RequestContext::PathId(size_t index) const {
    std::string text = PathText(index);
    // Twelve characters, sign included, always fit in 64 bits, so stoll cannot overflow here.
    if (text.empty() || text.size() > 12) throw BadRequest("This id is not valid.");
    try {
        return std::stoll(text);
    } catch (const std::exception&) {
        throw BadRequest("This id is not valid.");
    }
}

std::string RequestContext::Header(const char* name) const {
    return request.get_header_value(name);
}

}  // namespace Velmora::Server
