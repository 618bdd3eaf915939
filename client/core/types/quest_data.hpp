/*
 * Numbers the items that quests count and maps each to its backend text. Description is found
 * beside the enumeration by EnumUtils::GetDescription, so both give the same text for a listed
 * value.
 */
#pragma once

#include <string_view>

namespace Velmora {

// The item a quest counts.
enum class QuestData : int {
    SOLITAIRE_HINT = 0,
    SOLITAIRE_COLUMNS = 1,
    SOLITAIRE_FONDATION = 2,
    MATCH3_FRUITS = 3,
    MATCH3_STRAWBERRY = 4,
    MATCH3_KIWI = 5,
    MATCH3_CREAM = 6,
    MATCH3_LEMON = 7,
    BUBBLE_ALL = 8,
    BUBBLE_BOARD = 9,
    BUBBLE_WHITE = 10,
    BUBBLE_PINK = 11,
    BUBBLE_BROWN = 12,
    BUBBLE_SPECIAL = 13,
    RUNNER_JELLY = 14,
    RUNNER_METER = 15,
    RUNNER_CANDY = 16,
    RUNNER_COINS = 17,
    SHARED_BLUE = 18,
};

// The text the backend knows the value by; empty for a value outside the enumeration.
constexpr std::string_view Description(QuestData data) {
    // The game prefix is left out of the text: BUBBLE_PINK gives "PINK". The texts are therefore
    // distinct only as long as no two games use the same item word. Spellings such as "FONDATION"
    // are part of what the backend matches, so they must not be corrected here alone.
    switch (data) {
        case QuestData::SOLITAIRE_HINT:
            return "HINT";
        case QuestData::SOLITAIRE_COLUMNS:
            return "COLUMNS";
        case QuestData::SOLITAIRE_FONDATION:
            return "FONDATION";
        case QuestData::MATCH3_FRUITS:
            return "FRUITS";
        case QuestData::MATCH3_STRAWBERRY:
            return "STRAWBERRY";
        case QuestData::MATCH3_KIWI:
            return "KIWI";
        case QuestData::MATCH3_CREAM:
            return "CREAM";
        case QuestData::MATCH3_LEMON:
            return "LEMON";
        case QuestData::BUBBLE_ALL:
            return "ALL";
        case QuestData::BUBBLE_BOARD:
            return "BOARD";
        case QuestData::BUBBLE_WHITE:
            return "WHITE";
        case QuestData::BUBBLE_PINK:
            return "PINK";
        case QuestData::BUBBLE_BROWN:
            return "BROWN";
        case QuestData::BUBBLE_SPECIAL:
            return "SPECIAL";
        case QuestData::RUNNER_JELLY:
            return "JELLY";
        case QuestData::RUNNER_METER:
            return "METER";
        case QuestData::RUNNER_CANDY:
            return "CANDY";
        case QuestData::RUNNER_COINS:
            return "COINS";
        case QuestData::SHARED_BLUE:
            return "BLUE";
    }
    // Reached by a cast such as static_cast<QuestData>(19). EnumUtils takes the empty text as no
    // description and falls back to a registered name or to "19".
    return {};
}

}  // namespace Velmora
