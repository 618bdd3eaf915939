/*
 * Writes one error line for a reply that could not be parsed, including the parser's message.
 */
#include "client/backend/pipeline/dao_base.hpp"

#include "engine/log/log.hpp"

namespace Velmora {

void LogUnreadableReply(const std::string& path, long status, const std::string& error) {
    Engine::Log::Error("Unreadable reply " + std::to_string(status) + " " + path + ": " + error);
}

}  // namespace Velmora
