#pragma once

#include <string>
#include <utility>
#include <vector>

#include "client/meta/settings/i_setting.hpp"

namespace Velmora {

// A setting with an id and a value of type T. The group names given at creation are not kept.
template <class T>
class SettingWithValue : public ISetting {
  public:
    std::string GetID() const override { return ID; }
    bool IsActive() const override { return _isActive; }

    virtual T GetValue() const = 0;
    virtual void SetValue(T value) = 0;

    static bool CheckDataType(SettingData::DataType serializedDataType,
                              SettingData::DataType dataType) {
        return serializedDataType == dataType;
    }

    std::string ID;

  protected:
    SettingWithValue(std::string id, T defaultValue, const std::vector<std::string>&)
        : ID(std::move(id)), _defaultValue(std::move(defaultValue)) {}

    bool _hasUserData = false;
    bool _isActive = true;
    T _defaultValue;
};

}  // namespace Velmora
