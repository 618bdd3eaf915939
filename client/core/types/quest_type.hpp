#pragma once

#include <string_view>

namespace Velmora {

// The kind of quest progress a game reports.
enum class QuestType : int {
    DESTROY_ITEM_NB = 0,
    COMPLETE_CONDITION = 1,
};

// The text the backend knows the value by; empty for a value outside the enumeration.
constexpr std::string_view Description(QuestType type) {
    switch (type) {
        case QuestType::DESTROY_ITEM_NB:
            return "DESTROY_ITEM_NB";
        case QuestType::COMPLETE_CONDITION:
            return "COMPLETE_CONDITION";
    }
    return {};
}

}  // namespace Velmora
