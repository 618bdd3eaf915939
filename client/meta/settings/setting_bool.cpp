/*
 * Converts a bool setting to a record whose IntValues holds a single 1 or 0, and reads it back
 * from one.
 */
#include "client/meta/settings/setting_bool.hpp"

#include "engine/log/log.hpp"

namespace Velmora {

SettingBool::SettingBool(const SettingData& data, const std::vector<std::string>& groups)
    : SettingWithValue<bool>(data.ID, false, groups) {
    // A record of another type leaves _value at its initial false.
    DeserializeValueFromData(data);
}

SettingBool::SettingBool(std::string id, bool value, const std::vector<std::string>& groups)
    : SettingWithValue<bool>(std::move(id), false, groups), _value(value) {}

void SettingBool::SetValue(bool value) {
    if (_value != value) _value = value;
}

SettingData SettingBool::SerializeValueToData() const {
    SettingData data;
    data.ID = ID;
    data.Type = kDataType;
    data.IntValues = {_value ? 1 : 0};
    return data;
}

void SettingBool::DeserializeValueFromData(const SettingData& data) {
    // On a type mismatch the current value stays as it was and nothing is logged.
    if (!CheckDataType(data.Type, kDataType)) return;
    _value = !data.IntValues.empty() && data.IntValues[0] == 1;
    Engine::Log::Info("Deserialized value for ID : " + ID + " - " + (_value ? "True" : "False"));
}

}  // namespace Velmora
