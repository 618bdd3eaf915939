#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::App {

// Long options for the command line: "--flag", "--name value" and "--name=value".
// Each program declares its options once; the help text is generated from them, so
// --help always lists every option.
class OptionParser {
  public:
    OptionParser(std::string program, std::string summary);

    OptionParser& AddFlag(std::string name, std::string help);
    // valueName is shown in the help ("--frames N").
    OptionParser& AddValue(std::string name, std::string valueName, std::string help);

    // False on a bad command line; Error() then says what is wrong. A later
    // repetition of a value option wins.
    bool Parse(int argc, const char* const* argv);
    bool Parse(const std::vector<std::string>& arguments);
    const std::string& Error() const { return error_; }

    bool Has(std::string_view name) const;
    std::optional<std::string> Value(std::string_view name) const;
    // Every value given to a repeatable option, in order.
    std::vector<std::string> Values(std::string_view name) const;
    // A whole number in [1, 2^63); absent when the option was not given. Sets Error()
    // and returns absent for anything else.
    std::optional<std::uint64_t> PositiveInteger(std::string_view name);

    std::string HelpText() const;

  private:
    struct Option {
        std::string name;
        std::string valueName;  // empty for a flag
        std::string help;
    };

    const Option* Find(std::string_view name) const;

    std::string program_;
    std::string summary_;
    std::vector<Option> options_;
    std::map<std::string, std::vector<std::string>, std::less<>> given_;
    std::string error_;
};

}  // namespace Velmora::App
