/*
 * Keeps the blocking owners in one static list, compared by address and never dereferenced; an
 * owner must release its entry before it is destroyed, or touches stay blocked until Clear.
 */
#include "engine/input/touch_blocker.hpp"

#include <algorithm>

namespace Velmora::Engine {

std::vector<const void*>& TouchBlocker::Owners() {
    static std::vector<const void*> owners;
    return owners;
}

void TouchBlocker::Block(const void* owner) {
    if (!IsBlockedBy(owner)) Owners().push_back(owner);
}

void TouchBlocker::Release(const void* owner) {
    std::erase(Owners(), owner);
}

bool TouchBlocker::IsBlocked() {
    return !Owners().empty();
}

bool TouchBlocker::IsBlockedBy(const void* owner) {
    return std::ranges::find(Owners(), owner) != Owners().end();
}

void TouchBlocker::Clear() {
    Owners().clear();
}

}  // namespace Velmora::Engine
