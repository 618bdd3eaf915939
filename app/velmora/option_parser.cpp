/*
 * Turns command-line words into a map from option name to the list of values given for it, checked
 * against the declared options. AddFlag and AddValue must come before Parse, since an undeclared
 * name is an error. Parse refills the map, and Has, Value, Values and PositiveInteger then read
 * from it. Parse and PositiveInteger share one error text.
 */
#include "app/velmora/option_parser.hpp"

#include <charconv>
#include <limits>

namespace Velmora::App {

OptionParser::OptionParser(std::string program, std::string summary)
    : program_(std::move(program)), summary_(std::move(summary)) {}

OptionParser& OptionParser::AddFlag(std::string name, std::string help) {
    options_.push_back({std::move(name), "", std::move(help)});
    return *this;
}

// An empty valueName would make this a flag, because that field alone tells the two kinds apart in
// Parse and HelpText.
OptionParser& OptionParser::AddValue(std::string name, std::string valueName, std::string help) {
    options_.push_back({std::move(name), std::move(valueName), std::move(help)});
    return *this;
}

const OptionParser::Option* OptionParser::Find(std::string_view name) const {
    for (const auto& option : options_) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

bool OptionParser::Parse(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return Parse(arguments);
}

bool OptionParser::Parse(const std::vector<std::string>& arguments) {
    given_.clear();
    error_.clear();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        if (!argument.starts_with("--") || argument.size() == 2) {
            error_ = "unexpected argument '" + std::string(argument) + "'";
            return false;
        }
        std::string_view body = argument.substr(2);
        std::size_t equals = body.find('=');
        // Without an equals sign find gives npos and substr takes the whole body; with
        // --frames=60, equals is 6, the name is frames and the value 60.
        std::string_view name = body.substr(0, equals);
        const Option* option = Find(name);
        if (!option) {
            error_ = "unknown option --" + std::string(name);
            return false;
        }
        if (option->valueName.empty()) {
            if (equals != std::string_view::npos) {
                error_ = "--" + option->name + " takes no value";
                return false;
            }
            given_[option->name].push_back("");
            continue;
        }
        if (equals != std::string_view::npos) {
            given_[option->name].emplace_back(body.substr(equals + 1));
        } else if (i + 1 < arguments.size()) {
            // The next word is taken whatever it looks like, even one starting with --, and ++i
            // keeps the loop from reading it as an option.
            given_[option->name].push_back(arguments[++i]);
        } else {
            error_ = "--" + option->name + " needs a value (" + option->valueName + ")";
            return false;
        }
    }
    return true;
}

bool OptionParser::Has(std::string_view name) const {
    return given_.find(name) != given_.end();
}

std::optional<std::string> OptionParser::Value(std::string_view name) const {
    auto it = given_.find(name);
    if (it == given_.end()) return std::nullopt;
    // Parse creates a map entry only together with a value, so the list here has a last element;
    // for a flag it is empty text.
    return it->second.back();
}

std::vector<std::string> OptionParser::Values(std::string_view name) const {
    auto it = given_.find(name);
    return it == given_.end() ? std::vector<std::string>{} : it->second;
}

std::optional<std::uint64_t> OptionParser::PositiveInteger(std::string_view name) {
    auto text = Value(name);
    if (!text) return std::nullopt;
    std::uint64_t value = 0;
    const char* end = text->data() + text->size();
    auto [last, status] = std::from_chars(text->data(), end, value);
    bool inRange =
        value > 0 && value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // from_chars stops at the first non-digit, so 12x parses as 12 but leaves last short of end;
    // empty text, a minus sign or overflow sets status.
    if (status != std::errc() || last != end || !inRange) {
        error_ = "--" + std::string(name) + " needs a positive whole number, not '" + *text + "'";
        return std::nullopt;
    }
    return value;
}

std::string OptionParser::HelpText() const {
    std::string text = "Usage: " + program_ + " [options]\n" + summary_ + "\n\nOptions:\n";
    std::size_t width = 0;
    std::vector<std::string> heads;
    for (const auto& option : options_) {
        std::string head = "--" + option.name;
        if (!option.valueName.empty()) head += " " + option.valueName;
        width = std::max(width, head.size());
        heads.push_back(std::move(head));
    }
    for (std::size_t i = 0; i < options_.size(); ++i) {
        // With the heads --help (6) and --frames N (10), width is 10 and the paddings are 6 and 2
        // spaces.
        text += "  " + heads[i] + std::string(width - heads[i].size() + 2, ' ') + options_[i].help +
                "\n";
    }
    return text;
}

}  // namespace Velmora::App
