#pragma once

#include <cstddef>

#include "client/backend/records/record_json.hpp"

namespace Velmora {

enum class CosmeticType { Undefined = 0, Avatar = 1, Border = 2, Background = 3 };

// An avatar, border or background item.
struct Cosmetic {
    int cosmetic_id = 0;
    Text name;
    Text image_path;
    float price = 0;
    Text price_type;
    Text type;

    // Items priced 0 or exactly 1 are given, never sold.
    bool IsBuyable() const;
    CosmeticType GetCosmeticType() const;
};

// Equality by cosmetic id, for set operations over cosmetic lists (the shop
// shows the catalogue minus what is owned).
struct CosmeticComparer {
    bool operator()(const Ref<Cosmetic>& a, const Ref<Cosmetic>& b) const;
    std::size_t operator()(const Ref<Cosmetic>& cosmetic) const;
};

}  // namespace Velmora
