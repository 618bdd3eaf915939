/*
 * Converts records to and from JSON by walking a per-record list of field descriptors. Field turns
 * a member pointer into a descriptor whose two functions forward to JsonValue for that member's
 * type; JsonValue for a nested record calls back into ReadRecord or WriteRecord, so conversion
 * recurses through the whole tree. Reads return false on the first problem and fill in a Fault,
 * whose path grows from the inner field outwards as the calls return. Null is filtered out by the
 * callers before a JsonValue reader runs, so absent and null members alike keep their defaults.
 */
#pragma once

// The field descriptors behind ReadJson and WriteJson. Only the records' own
// sources include this header: it carries the JSON library and the templates.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "client/backend/records/record_json.hpp"
#include "client/backend/records/records.hpp"

namespace Velmora::RecordJson {

using Json = nlohmann::json;

// Where a read went wrong: the path of the field ("info.level", "quests[2].quest_id")
// and what was wrong with it.
struct Fault {
    std::string path;
    std::string what;

    // Puts one segment in front of the path, since the innermost level reports first. For
    // quests[2].quest_id the calls are Enter("quest_id"), Enter("[2]") giving "[2].quest_id", then
    // Enter("quests"). No dot is added before an index, hence the test for '['.
    void Enter(std::string_view segment) {
        if (path.empty() || path.front() == '[') {
            path.insert(0, segment);
        } else {
            path.insert(0, std::string(segment) + ".");
        }
    }
    // An empty path means the top-level value itself was wrong, so there is no field to name.
    std::string Message() const { return path.empty() ? what : "field '" + path + "': " + what; }
};

template <class R>
struct FieldSpec {
    // The pointer is stored, not the text, so it has to outlive the list; string literals do.
    const char* name;
    // Plain function pointers suffice because the member is fixed at compile time and nothing is
    // captured.
    bool (*read)(R& record, const Json& value, Fault& fault);
    Json (*write)(const R& record);
};

template <class R>
using FieldList = std::vector<FieldSpec<R>>;

// One descriptor list per record, defined beside the record.
template <class R>
const FieldList<R>& FieldsOf();

// The list of records is expanded twice: here to declare each FieldsOf specialization, and in
// record_json.cpp to instantiate ReadJson and WriteJson. A new record needs an entry here and a
// FieldsOf definition in its own source; with the entry but no definition the program does not
// link.
#define VELMORA_BACKEND_RECORDS(X) \
    X(Account)                     \
    X(Cosmetic)                    \
    X(IndividualReward)            \
    X(Reward)                      \
    X(Tournament)                  \
    X(Game)                        \
    X(Match)                       \
    X(Ranking)                     \
    X(JoinMatch)                   \
    X(SaveMatch)                   \
    X(MatchReward)                 \
    X(MatchResult)                 \
    X(MatchRedeemResponse)         \
    X(Quest)                       \
    X(QuestDetails)                \
    X(Level)                       \
    X(LevelRedeemResponse)         \
    X(RewardRedeemResponse)        \
    X(GlobalValues)                \
    X(VelmoraProduct)              \
    X(TransactionResponse)         \
    X(TransactionCheck)            \
    X(BankingInfo)                 \
    X(StartupData)                 \
    X(StandardResponse)            \
    X(Token)                       \
    X(StandardLogin)               \
    X(StandardVerification)        \
    X(StandardRefreshToken)        \
    X(RefreshTokenResponse)        \
    X(SignUpBody)                  \
    X(ReferralCodeBody)            \
    X(EmailBody)                   \
    X(VerificationCodeBody)        \
    X(LoginBody)                   \
    X(RefreshTokenBody)            \
    X(PasswordResetBody)           \
    X(JoinMatchBody)               \
    X(JoinFirstMatchBody)          \
    X(SaveMatchBody)               \
    X(SaveMatchWithQuestsBody)     \
    X(WithdrawAmountBody)          \
    X(WithdrawPayPalBody)

#define VELMORA_DECLARE_FIELDS(R) \
    template <>                   \
    const FieldList<R>& FieldsOf<R>();
// C++ requires a specialization to be declared before a use that would instantiate the primary
// template, so this expansion must stay above the code that calls FieldsOf.
VELMORA_BACKEND_RECORDS(VELMORA_DECLARE_FIELDS)
#undef VELMORA_DECLARE_FIELDS

inline const char* TypeName(const Json& value) {
    return value.type_name();
}

// Declared ahead because JsonValue<Ref<R>> below calls both functions, while they reach JsonValue
// again through the field list.
template <class R>
bool ReadRecord(const Json& value, R& record, Fault& fault);
template <class R>
Json WriteRecord(const R& record);

// How one field type is read from and written to JSON.
template <class T>
struct JsonValue;

template <>
struct JsonValue<int> {
    static bool Read(const Json& value, int& out, Fault& fault) {
        constexpr auto low = std::numeric_limits<int>::min();
        constexpr auto high = std::numeric_limits<int>::max();
        // Unsigned has to be tested first: is_number_integer is also true for unsigned values, and
        // reading 18446744073709551615 as int64 would turn it into -1 and pass the range check.
        if (value.is_number_unsigned()) {
            auto number = value.get<std::uint64_t>();
            if (number <= static_cast<std::uint64_t>(high)) {
                out = static_cast<int>(number);
                return true;
            }
        } else if (value.is_number_integer()) {
            auto number = value.get<std::int64_t>();
            if (number >= low && number <= high) {
                out = static_cast<int>(number);
                return true;
            }
        } else if (value.is_number_float()) {
            // Some writers send integers as 5.0; accept those, never 5.5.
            double number = value.get<double>();
            // The range is checked before the cast because converting an out-of-range double to
            // int is undefined. 5.0 passes, 5.5 differs from its truncation 5, and 3000000000.0 is
            // whole but above the int maximum.
            if (std::trunc(number) == number && number >= low && number <= high) {
                out = static_cast<int>(number);
                return true;
            }
        } else {
            fault.what = std::string("expected an integer, got ") + TypeName(value);
            return false;
        }
        // Reached by numbers that failed their branch's test, which includes fractions such as 5.5
        // as well as values too large or too small.
        fault.what = "integer out of range";
        return false;
    }
    static Json Write(int value) { return value; }
};

template <>
struct JsonValue<float> {
    static bool Read(const Json& value, float& out, Fault& fault) {
        if (!value.is_number()) {
            fault.what = std::string("expected a number, got ") + TypeName(value);
            return false;
        }
        // Integers are accepted too, so 12 reads as 12.0f.
        out = value.get<float>();
        return true;
    }
    // The shortest text that reads back as this float, so 0.1f is written 0.1
    // (not 0.10000000149011612) and 1200 is written 1200.0.
    static Json Write(float value) {
        // JSON has no infinity or NaN. The null written instead is skipped on reading, so the
        // member then keeps its default.
        if (!std::isfinite(value)) return nullptr;
        // The shortest form of a float takes far fewer than 32 characters, which leaves room for
        // the terminator that strtod needs and to_chars does not write.
        char text[32];
        auto end = std::to_chars(text, text + sizeof text, value).ptr;
        *end = '\0';
        return std::strtod(text, nullptr);
    }
};

template <>
struct JsonValue<bool> {
    static bool Read(const Json& value, bool& out, Fault& fault) {
        if (!value.is_boolean()) {
            fault.what = std::string("expected a boolean, got ") + TypeName(value);
            return false;
        }
        out = value.get<bool>();
        return true;
    }
    static Json Write(bool value) { return value; }
};

template <>
struct JsonValue<Text> {
    static bool Read(const Json& value, Text& out, Fault& fault) {
        if (!value.is_string()) {
            fault.what = std::string("expected a string, got ") + TypeName(value);
            return false;
        }
        out = value.get<std::string>();
        return true;
    }
    static Json Write(const Text& value) { return value ? Json(*value) : Json(nullptr); }
};

template <class R>
struct JsonValue<Ref<R>> {
    static bool Read(const Json& value, Ref<R>& out, Fault& fault) {
        // Reads into a fresh record and hands it over only on success, so a failure halfway leaves
        // out untouched.
        auto record = std::make_shared<R>();
        if (!ReadRecord(value, *record, fault)) return false;
        out = std::move(record);
        return true;
    }
    static Json Write(const Ref<R>& value) { return value ? WriteRecord(*value) : Json(nullptr); }
};

// Arrays: null elements are skipped, like null members.
template <class E>
struct JsonValue<std::vector<E>> {
    static bool Read(const Json& value, std::vector<E>& out, Fault& fault) {
        if (!value.is_array()) {
            fault.what = std::string("expected an array, got ") + TypeName(value);
            return false;
        }
        std::vector<E> items;
        items.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Skipping shifts later elements: [7, null, 9] becomes {7, 9}. The index in a fault is
            // the position in the JSON array, not in the result.
            if (value[i].is_null()) continue;
            E item{};
            if (!JsonValue<E>::Read(value[i], item, fault)) {
                fault.Enter("[" + std::to_string(i) + "]");
                return false;
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
    static Json Write(const std::vector<E>& value) {
        Json array = Json::array();
        // A null Ref in the list is written as null, so the array keeps its length when written
        // even though a read would drop that element.
        for (const auto& item : value) array.push_back(JsonValue<E>::Write(item));
        return array;
    }
};

template <class E>
struct JsonValue<std::optional<std::vector<E>>> {
    // Any array makes the optional present, even []. Absence comes from the callers, which skip
    // missing and null values before getting here.
    static bool Read(const Json& value, std::optional<std::vector<E>>& out, Fault& fault) {
        std::vector<E> items;
        if (!JsonValue<std::vector<E>>::Read(value, items, fault)) return false;
        out = std::move(items);
        return true;
    }
    static Json Write(const std::optional<std::vector<E>>& value) {
        return value ? JsonValue<std::vector<E>>::Write(*value) : Json(nullptr);
    }
};

// Goes by the record's list, not by the JSON keys, so unknown keys are ignored. On failure the
// fields before the bad one are already set; callers must discard the record, as JsonValue<Ref<R>>
// does.
template <class R>
bool ReadRecord(const Json& value, R& record, Fault& fault) {
    if (!value.is_object()) {
        fault.what = std::string("expected an object, got ") + TypeName(value);
        return false;
    }
    for (const auto& field : FieldsOf<R>()) {
        auto found = value.find(field.name);
        if (found == value.end() || found->is_null()) continue;
        if (!field.read(record, *found, fault)) {
            fault.Enter(field.name);
            return false;
        }
    }
    return true;
}

template <class R>
Json WriteRecord(const R& record) {
    Json object = Json::object();
    // Each listed key is written, with null for absent values. This JSON type keeps object keys
    // sorted, so list order does not affect the text; it only decides which of several bad fields
    // is reported first.
    for (const auto& field : FieldsOf<R>()) object[field.name] = field.write(record);
    return object;
}

// Splits a member pointer into its record type and value type by partial specialization, so Field
// needs only the pointer and the reader is picked from the member's declared type.
template <auto Member>
struct MemberOf;
template <class R, class T, T R::*Member>
struct MemberOf<Member> {
    using Record = R;
    using Value = T;
};

// Field<&Account::id>("id"): the descriptor of one member under its JSON key.
template <auto Member>
FieldSpec<typename MemberOf<Member>::Record> Field(const char* name) {
    using R = typename MemberOf<Member>::Record;
    using T = typename MemberOf<Member>::Value;
    return {
        name,
        [](R& record, const Json& value, Fault& fault) {
            return JsonValue<T>::Read(value, record.*Member, fault);
        },
        [](const R& record) { return JsonValue<T>::Write(record.*Member); },
    };
}

}  // namespace Velmora::RecordJson
