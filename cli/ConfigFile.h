#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace veltrano::cli {

// A configuration file of a long-running command: one `key = value` a line, the keys being the
// command's long option names without their dashes, so that a service needs no long command
// line and a person reads the same words in the manual page. Blanks around keys and values are
// dropped; a line whose first character that is not a blank is '#' is a comment; blank lines
// are ignored. A key of no option, a key given twice and a line without '=' are faults: a
// service that silently ignored a misspelt "pasword-file" would run without a password.
struct ConfigFault {
    int line = 0; // from 1
    std::string reason;
};

using ConfigValues = std::map<std::string, std::string>;

// The values of `text`, or its first fault. `keys` are the keys allowed.
std::variant<ConfigValues, ConfigFault> ParseConfigFile(std::string_view text,
                                                        const std::set<std::string>& keys);

// The longest configuration file read: a few dozen lines are expected.
inline constexpr std::size_t kMostConfigFileBytes = 64 * 1024;

} // namespace veltrano::cli
