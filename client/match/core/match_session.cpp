/*
 * Hands callers one process-wide session, falling back to a built-in one while none is installed.
 */
#include "client/match/core/match_session.hpp"

#include <utility>

#include "client/match/core/session_manager_match_session.hpp"

namespace Velmora {
namespace {

std::shared_ptr<MatchSession>& Installed() {
    static std::shared_ptr<MatchSession> session;
    return session;
}

}  // namespace

MatchSession& MatchSession::Current() {
    static SessionManagerMatchSession standIn;
    std::shared_ptr<MatchSession>& session = Installed();
    return session ? *session : standIn;
}

// Don't keep a reference from Current() across this call: the replaced session is destroyed if
// nothing else owns it.
void MatchSession::Install(std::shared_ptr<MatchSession> session) {
    Installed() = std::move(session);
}

}  // namespace Velmora
