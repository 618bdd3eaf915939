#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace Velmora::Engine {

// Turns a content name ("EnvironmentConfig", "match3/Boards") into a file below a
// content folder. Names are segments of letters, digits, '_', '-', '.' and ' ',
// separated by '/'; empty, "." and ".." segments are refused, so a name can never
// reach outside its folder.
class ContentName {
  public:
    static bool IsValid(std::string_view name);
    // folder / name + extension, or absent for an invalid name.
    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& folder,
                                                        std::string_view name,
                                                        std::string_view extension);
};

}  // namespace Velmora::Engine
