/*
 * Answers questions about a cosmetic's price and type, compares cosmetics by id for hashed
 * containers, and maps the record to its JSON keys.
 */
#include "client/backend/records/cosmetic.hpp"

#include <functional>

#include "client/backend/records/record_fields.hpp"

namespace Velmora {

bool Cosmetic::IsBuyable() const {
    // The comparison is exact, so a price of 0.99 is buyable while 1.0 is not.
    return price != 0.0f && price != 1.0f;
}

CosmeticType Cosmetic::GetCosmeticType() const {
    // Matching is case-sensitive; an absent or unknown type falls through to Undefined.
    if (type == "avatar") return CosmeticType::Avatar;
    if (type == "border") return CosmeticType::Border;
    if (type == "background") return CosmeticType::Background;
    return CosmeticType::Undefined;
}

bool CosmeticComparer::operator()(const Ref<Cosmetic>& a, const Ref<Cosmetic>& b) const {
    // Covers two nulls as well as the same object, so below this line at most one side is null.
    if (a == b) return true;
    if (!a || !b) return false;
    return a->cosmetic_id == b->cosmetic_id;
}

std::size_t CosmeticComparer::operator()(const Ref<Cosmetic>& cosmetic) const {
    // Hashes the same id that equality compares, as hashed containers require; null shares its
    // hash with some ids harmlessly, because equality still tells them apart.
    return cosmetic ? std::hash<int>{}(cosmetic->cosmetic_id) : 0;
}

namespace RecordJson {

template <>
const FieldList<Cosmetic>& FieldsOf<Cosmetic>() {
    static const FieldList<Cosmetic> fields = {
        Field<&Cosmetic::cosmetic_id>("cosmetic_id"), Field<&Cosmetic::name>("name"),
        Field<&Cosmetic::image_path>("image_path"),   Field<&Cosmetic::price>("price"),
        Field<&Cosmetic::price_type>("price_type"),   Field<&Cosmetic::type>("type"),
    };
    return fields;
}

}  // namespace RecordJson
}  // namespace Velmora
