/*
 * Holds a setting as an id, a type tag and three value lists, so settings of different types share
 * one shape.
 */
#pragma once

#include <string>
#include <vector>

namespace Velmora {

// The generic record a typed setting serialises to.
struct SettingData {
    enum class DataType {
        Unknown = 0,
        Int = 1,
        Float = 2,
        Bool = 3,
        String = 4,
        Color = 5,
        KeyCombination = 6,
        Option = 7,
        ColorOption = 8
    };

    std::string ID;
    DataType Type = DataType::Unknown;
    // A SettingBool writes one entry here, 1 or 0, and leaves the other lists empty.
    std::vector<int> IntValues;
    std::vector<float> FloatValues;
    std::vector<std::string> StringValues;
};

struct SettingFieldsData {
    std::vector<SettingData> Fields;
};

}  // namespace Velmora
