#pragma once

#include <string>
#include <vector>

#include "client/meta/settings/setting_with_value.hpp"

namespace Velmora {

class SettingBool : public SettingWithValue<bool> {
  public:
    static constexpr SettingData::DataType kDataType = SettingData::DataType::Bool;

    // Takes the record's id, then reads its value.
    SettingBool(const SettingData& data, const std::vector<std::string>& groups = {});
    SettingBool(std::string id, bool value, const std::vector<std::string>& groups = {});

    bool GetValue() const override { return _value; }
    // Assigns only when different.
    void SetValue(bool value) override;
    void SetTempValue(bool tempValue) { _tempValue = tempValue; }
    void ApplyTempValue() override { _value = _tempValue; }
    SettingData::DataType GetDataType() const override { return kDataType; }
    SettingData SerializeValueToData() const override;
    // Only a Bool record is read: true when its first int is 1 (a missing one is false).
    void DeserializeValueFromData(const SettingData& data) override;

  private:
    bool _value = false;
    bool _tempValue = false;
};

}  // namespace Velmora
