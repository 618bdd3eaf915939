#include "server/http/peer_connections.hpp"

namespace Velmora::Server {

PeerConnections::PeerConnections(int max_per_peer) : max_per_peer_(max_per_peer) {}

PeerConnections::Admission::Admission(PeerConnections& owner, std::string peer)
    : owner_(owner), peer_(std::move(peer)), admitted_(owner_.TryOpen(peer_)) {}

PeerConnections::Admission::~Admission() {
    if (admitted_) owner_.Close(peer_);
}

bool PeerConnections::TryOpen(const std::string& peer) {
    if (max_per_peer_ <= 0) return true;
    std::lock_guard lock(mutex_);
    int& open = open_[peer];
    if (open >= max_per_peer_) return false;
    ++open;
    return true;
}

void PeerConnections::Close(const std::string& peer) {
    if (max_per_peer_ <= 0) return;
    std::lock_guard lock(mutex_);
    auto entry = open_.find(peer);
    if (entry != open_.end() && --entry->second <= 0) open_.erase(entry);
}

}  // namespace Velmora::Server
