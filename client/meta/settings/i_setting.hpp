/*
 * Lets settings of different value types be handled alike: each gives its id and type and converts
 * its value to and from a SettingData record.
 */
#pragma once

#include <string>

#include "client/meta/settings/setting_data.hpp"

namespace Velmora {

class ISetting {
  public:
    virtual ~ISetting() = default;
    virtual std::string GetID() const = 0;
    virtual bool IsActive() const = 0;
    virtual SettingData::DataType GetDataType() const = 0;
    virtual SettingData SerializeValueToData() const = 0;
    virtual void DeserializeValueFromData(const SettingData& data) = 0;
    virtual void ApplyTempValue() = 0;
};

}  // namespace Velmora
